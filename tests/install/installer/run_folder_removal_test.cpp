// A run's files go from its folder as it was opened: a link put in the folder's place once it
// is open leads nowhere, and only the run's own files go, however many names the folder holds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "install/installer/interrupted_runs.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kRunNamesToGo = {"_qbinfo", "_qblog",  "_qblist",
                                                "_qbdone", "_qb0_0", "_qblog.a1B2c3"};

// The folder is swapped for a link to a folder of the player's, holding files of the same
// names, between its opening and the removal, as another process could do at any moment.
TEST(RunFolderRemoval, GoesThroughTheFolderOpenedNeverThroughALinkPutInItsPlace) {
  for (const bool with_end : {true, false}) {
    SCOPED_TRACE(with_end ? "with the end-install file" : "keeping the end-install file");
    testsupport::TempDir dir;
    std::vector<std::string> names = kRunNamesToGo;
    names.push_back("_qbend");
    for (const auto& name : names) {
      dir.Write("run/" + name, "the run's");
      dir.Write("home/" + name, "the player's");
    }
    dir.Write("run/notes.txt", "not the run's");
    dir.Write("run/_qbsub/_qblog", "in a subfolder");
    const int folder = open((dir / "run").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    fs::rename(dir / "run", dir / "opened");
    fs::create_directory_symlink(dir / "home", dir / "run");

    RemoveRunFilesIn(folder, with_end);
    close(folder);

    EXPECT_EQ(dir.List("home").size(), names.size());
    for (const auto& name : names) EXPECT_TRUE(fs::exists(dir / "home" / name)) << name;
    std::vector<std::string> kept = {"_qbsub", "notes.txt"};
    if (!with_end) kept.insert(kept.begin(), "_qbend");
    EXPECT_EQ(dir.List("opened"), kept);
    EXPECT_TRUE(fs::exists(dir / "opened" / "_qbsub" / "_qblog"));
  }
}

// More names than one read of the folder returns: every run file goes, every other name stays.
TEST(RunFolderRemoval, ReadsAFolderOfManyNamesToTheEnd) {
  testsupport::TempDir dir;
  for (int i = 0; i < 300; ++i) {
    dir.Write("run/_qb" + std::to_string(100000 + i), "");
    dir.Write("run/kept" + std::to_string(i), "");
  }
  RemoveRunFiles((dir / "run").c_str(), true);
  const std::vector<std::string> left = dir.List("run");
  EXPECT_EQ(left.size(), 300u);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& name) { return name.rfind("kept", 0) == 0; }),
            300);
}

}  // namespace
}  // namespace velna::install
