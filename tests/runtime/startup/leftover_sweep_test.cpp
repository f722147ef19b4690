// A start removes what writes of an earlier run, killed midway, left in the game folder (they
// piled up, one hidden empty file a kill), each named in the log, and nothing of the player's:
// only names with the kit's mark are taken, whatever else is hidden there and however old.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace leftover_sweep {

using testing::RuntimeHarness;

TEST(LeftoverSweep, AStartRemovesOnlyTheMarkedTemporariesOfKilledWritesAndLogsEach) {
  RuntimeHarness h;
  const auto hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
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
      {".shot0001.bmp.velnatmp.zZ09xY", 0600, true},
      {"maps/.town.map.velnatmp.Q1w2E3", 0644, true},
  };
  for (const auto& r : rows) {
    h.WriteFile(r.name, "");
    ::chmod((h.game / r.name).c_str(), r.mode);
    std::filesystem::last_write_time(h.game / r.name, hour_ago);
  }
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/W"), 0);
  for (const auto& r : rows) {
    EXPECT_EQ(std::filesystem::exists(h.game / r.name), !r.removed) << r.name;
    const std::string line = "removed what a write killed midway left: " + (h.game / r.name).string() + "\n";
    EXPECT_EQ(h.log.str().find(line) != std::string::npos, r.removed) << r.name << "\n" << h.log.str();
  }
}

}  // namespace leftover_sweep
}  // namespace velna::runtime
