// Two names of one entry: a game folder on a volume that takes names without regard to case
// (exFAT, as USB sticks and SD cards come; vfat; a casefolded folder; a network share). An
// upgrade that ships an installed file under another spelling replaces it, and no move aside,
// removal or undo takes the file just written or the only copy of the old one, at every end.
// Tried on every machine through a folded view of the game folder (preloaded:
// tests/support_preload/file_system_faults.cpp), and on a real exFAT volume where the machine
// can mount one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/exfat_volume.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// v1 as installed, v2's files as the setup ships them (each installed file under another
// spelling, an empty folder where v2 has a file).
const Files kInstalled = {{"mapchips.bmp", "v1 sheet"}, {"notes.txt", "v1 notes"}, {"emptyd", "<folder>"},
                          {"old.txt", "the player's old file"}};
const Files kShipped = {{"Mapchips.bmp", "v2 sheet"}, {"NOTES.TXT", "v2 notes"}, {"Emptyd", "v2 file"},
                        {"after.txt", "after"}};
// What the game folder holds after a whole install, by the name the game finds it by.
const Files kAllNew = {{"mapchips.bmp", "v2 sheet"}, {"notes.txt", "v2 notes"}, {"emptyd", "v2 file"},
                       {"after.txt", "after"}, {"old.txt", "the player's old file"}};
const Files kAllOld = kInstalled;

constexpr char kAllYes[] = "welcome next\nfolder install\nreplace nomore\nreplace yes\ncompletion ok\n";
// The files are shown in the setup's order: after.txt is the fourth.
constexpr char kAbortAtTheLast[] = "welcome next\nfolder install\nreplace nomore\nreplace yes\nabort 4\nquestion yes\n";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The ends of a run, each with what the game folder holds after it (and after the next start).
struct End {
  const char* what;
  const char* answers;
  std::vector<std::string> faults;  // preloaded faults of the run
  int status;                       // -1: killed
  Files left;
};
std::vector<End> Ends() {
  return {
      {"installed whole", kAllYes, {}, 0, kAllNew},
      {"aborted at the last file", kAbortAtTheLast, {}, 2, kAllOld},
      {"killed right after the commit", kAllYes, {"VELNA_FAULT_KILL_RENAMED=_qbdone"}, -1, kAllNew},
  };
}

class FoldedNames : public ::testing::Test {
 protected:
  FoldedNames() : box(dir / "box") {}
  // The game folder at `folder` (made), v1 in it, the setup ready, the stub in place.
  void Prepare(const fs::path& folder) {
    game = folder;
    fs::remove_all(game);
    fs::create_directories(game);
    for (const auto& [name, bytes] : kInstalled) {
      if (bytes == "<folder>") {
        fs::create_directory(game / name);
      } else {
        testing::WriteBytes(game / name, Bytes(bytes));
      }
    }
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             Win(game) + "\r\n[DLLFiles]\r\n";
    std::vector<testing::EntrySpec> entries = {{"QBII", Bytes(info)}};
    for (const char* name : {"Mapchips.bmp", "NOTES.TXT", "Emptyd", "after.txt"})
      entries.push_back({std::string("Src\\") + name, Bytes(kShipped.at(name))});
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, entries), 0);
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  }
  // The game folder by the names the game finds its files by (an empty folder "<folder>"),
  // failing the test on two entries of one such name.
  Files GameFiles() const {
    Files seen;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(game, ec)) {
      const std::string name = Lower(e.path().filename().string());
      const fs::file_status status = fs::symlink_status(e.path(), ec);
      std::string bytes = ec ? "<unreadable: " + ec.message() + ">" : "<folder>";
      if (ec) {
      } else if (!fs::is_directory(status)) {
        std::ifstream in(e.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.good() && !in.eof()) bytes = "<unreadable>";
      } else if (!fs::is_empty(e.path(), ec)) {
        bytes = "<folder with files>";
      }
      EXPECT_TRUE(seen.emplace(name, bytes).second) << "two entries of one name: " << name;
    }
    return seen;
  }
  // Each end on the volume (`faults` making it one where it is not), v1 made afresh each time.
  void TryEachEnd(const fs::path& folder, const std::vector<std::string>& volume) {
    for (const End& end : Ends()) {
      SCOPED_TRACE(end.what);
      Prepare(folder);
      std::vector<std::string> env = volume;
      env.insert(env.end(), end.faults.begin(), end.faults.end());
      if (!env.empty()) env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
      const auto run = box.Run({setup.string()}, end.answers, env);
      if (end.status < 0) {
        EXPECT_NE(run.exit_code, 0) << run.out;
        // The next start (on the same volume) finishes what the kill left.
        std::vector<std::string> next = volume;
        if (!next.empty()) next.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
        const auto again = box.Run({setup.string()}, "welcome cancel\n", next);
        EXPECT_EQ(again.exit_code, 2) << again.out;
      } else {
        EXPECT_EQ(run.exit_code, end.status) << run.out;
      }
      EXPECT_EQ(GameFiles(), end.left) << run.out;
      EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    }
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game, setup = dir / "Quest.exe";
};

// Caught before: on exFAT v2's Mapchips.bmp was written, then moved aside as "another spelling"
// (the move a rename there, of the one entry both names are) and dropped with the backups: the
// setup ended 0 with no mapchips.bmp under any spelling, nor NOTES.TXT; killed after the commit,
// no file at all. A casefolded folder keeps hard links, and the other spelling, moved aside by a
// link and an unlink, would take the new file's only name.
TEST_F(FoldedNames, OnAFoldedVolumeEveryEndIsAllOldOrAllNew) {
  const fs::path folder = dir / "box" / "game";
  const std::string folded = "VELNA_FAULT_FOLDED=" + folder.string(), no_links = "VELNA_FAULT_NO_LINKS=" + folder.string();
  const struct {
    const char* what;
    std::vector<std::string> volume;
  } volumes[] = {
      {"exFAT", {folded, no_links}},
      {"a casefolded folder, with hard links", {folded}},
  };
  for (const auto& v : volumes) {
    SCOPED_TRACE(v.what);
    TryEachEnd(folder, v.volume);
  }
}

// The same on a real exFAT volume (a loop image through FUSE), where the machine lets a test
// mount one: its inode numbers differ between two spellings of one entry, and it answers
// lookups from names it has cached.
TEST_F(FoldedNames, OnARealExfatVolumeEveryEndIsAllOldOrAllNew) {
  testing::ExfatVolume volume(dir / "exfat");
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why();
  TryEachEnd(volume.Folder() / "game", {});
}

}  // namespace
}  // namespace velna::install
