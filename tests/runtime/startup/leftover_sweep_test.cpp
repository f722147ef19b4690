// A start removes what writes of an earlier run, killed midway, left in the game folder (they
// piled up, one hidden empty file a kill), each named once in the log however many there are,
// and nothing of the player's: only names with the kit's mark are taken, whatever else is
// hidden there and however old. It goes only as deep as the kit writes, and a termination
// signal ends it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace leftover_sweep {

using testing::RuntimeHarness;
namespace stdfs = std::filesystem;

// The names the log says were removed, by folder, in the order said.
std::map<stdfs::path, std::vector<std::string>> NamedAsRemoved(const std::string& log) {
  const std::string head = "velnarun: removed what writes killed midway left in ";
  std::map<stdfs::path, std::vector<std::string>> named;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(head)) continue;
    const size_t colon = line.find(": ", head.size());
    if (colon == std::string::npos) continue;
    auto& names = named[line.substr(head.size(), colon - head.size())];
    for (size_t at = colon + 2; at <= line.size();) {
      const size_t comma = std::min(line.find(", ", at), line.size());
      names.push_back(line.substr(at, comma - at));
      at = comma + 2;
    }
  }
  for (auto& [folder, names] : named) std::sort(names.begin(), names.end());
  return named;
}

void WriteStale(RuntimeHarness& h, const std::string& name, mode_t mode = 0600) {
  h.WriteFile(name, "");
  ::chmod((h.game / name).c_str(), mode);
  stdfs::last_write_time(h.game / name, stdfs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(LeftoverSweep, AStartRemovesOnlyTheMarkedTemporariesOfKilledWritesAndLogsEach) {
  RuntimeHarness h;
  const struct {
    const char* name;
    mode_t mode;
    bool removed;
  } rows[] = {
      // A player's hidden files, private under a umask of 077 or shared.
      {".notes.backup", 0600, false},
      {"saves/.slot1.sav.backup", 0600, false},
      {".Town.map.ABCdef", 0600, false},
      {"sub/.readme.txt.v2copy", 0600, false},
      {"saves/.game01.sav.Mine01", 0644, false},
      {"saves/.game01.sav.Ab12Cd", 0600, false},  // unmarked: never taken, whoever left it
      // What writes killed midway left.
      {"saves/.game01.sav.velnatmp.Ab12Cd", 0600, true},
      {"saves/.game02.sav.velnatmp.Ab12Cd", 0600, true},
      {".shot0001.bmp.velnatmp.zZ09xY", 0600, true},
      {"maps/.town.map.velnatmp.Q1w2E3", 0644, true},
  };
  std::map<stdfs::path, std::vector<std::string>> want;
  for (const auto& r : rows) {
    WriteStale(h, r.name, r.mode);
    const stdfs::path p = h.game / r.name;
    if (r.removed) want[p.parent_path()].push_back(p.filename().string());
  }
  for (auto& [folder, names] : want) std::sort(names.begin(), names.end());
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/W"), 0);
  for (const auto& r : rows) EXPECT_EQ(stdfs::exists(h.game / r.name), !r.removed) << r.name;
  EXPECT_EQ(NamedAsRemoved(h.log.str()), want) << h.log.str();
}

// Far more leftovers than the log's limiter lets lines through in its window: every one is
// still named, once.
TEST(LeftoverSweep, EveryRemovalIsNamedPastTheLogsLimit) {
  RuntimeHarness h;
  std::map<stdfs::path, std::vector<std::string>> want;
  for (int i = 0; i < 300; ++i) {
    const std::string name = (i % 3 ? "saves/" : "") + std::string(".game") + std::to_string(i) + ".sav.velnatmp.Ab12Cd";
    WriteStale(h, name);
    want[(h.game / name).parent_path()].push_back((h.game / name).filename().string());
  }
  for (auto& [folder, names] : want) std::sort(names.begin(), names.end());
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_EQ(NamedAsRemoved(h.log.str()), want);
  EXPECT_EQ(h.game.List("saves"), std::vector<std::string>{});
}

// The deepest folder the kit writes to is a received file's ("remotes", the title, a data
// folder and eight of its own): a nest far deeper is walked no further.
TEST(LeftoverSweep, TheSweepGoesAsDeepAsTheKitWritesAndNoDeeper) {
  RuntimeHarness h;
  std::string folder = "remotes/";
  std::vector<std::string> files;
  for (int level = 1; level <= 40; ++level) {
    files.push_back(folder + ".f.dat.velnatmp.Ab12Cd");
    WriteStale(h, files.back());
    folder += "a/";
  }
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/W"), 0);
  for (int level = 1; level <= 40; ++level)
    EXPECT_EQ(stdfs::exists(h.game / files[level - 1]), level > 11) << "level " << level;
}

// A termination signal that came before the walk ends the start at the walk's first entry, as
// it ends any wait: the game is not started and nothing more is removed.
TEST(LeftoverSweep, ATerminationSignalEndsTheSweep) {
  RuntimeHarness h;
  for (int i = 0; i < 20; ++i) WriteStale(h, "f" + std::to_string(i) + "/.g.sav.velnatmp.Ab12Cd");
  h.TraceStartParts();
  h.TraceFrameParts(1);
  h.termination.Request();
  EXPECT_EQ(h.Run("/W"), 0);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(stdfs::exists(h.game / ("f" + std::to_string(i) + "/.g.sav.velnatmp.Ab12Cd")));
  EXPECT_NE(h.log.str().find("ended by a termination signal"), std::string::npos) << h.log.str();
  EXPECT_EQ(h.frames_drawn, 0);
}

}  // namespace leftover_sweep
}  // namespace velna::runtime
