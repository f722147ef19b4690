// The run's list reaches the disk before the change it records: a player's file is kept as a
// backup (a second link) only once the list naming that backup is flushed, and a run whose list
// cannot be flushed at its end is never counted whole. The calls are seen through the preloaded
// stand-in (tests/support_preload/file_system_faults.cpp), which records them as a tracer does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace list_flush_order {

namespace fs = std::filesystem;

std::vector<uint8_t> TextBytes(const std::string& s) { return {s.begin(), s.end()}; }


class ListFlushOrder : public ::testing::Test {
 protected:
  ListFlushOrder() : box(dir / "box") {}
  // A setup of a new file and one that replaces `old.txt` when the game folder holds it.
  void MakeSetup() {
    fs::create_directories(game);
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", TextBytes(info)},
                                           {"Src\\first.txt", TextBytes("first")},
                                           {"Src\\old.txt", TextBytes("the new content")}}),
              0);
    // The first run puts the stub in place.
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  }
  testing::CommandResult RunWith(std::vector<std::string> env) const {
    env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
    return box.Run({setup.string()}, testing::kInstallReplacing, env);
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe", record = dir / "calls.txt";
};

bool IsListFlush(const std::string& call) { return call.starts_with("fsync ") && call.ends_with("/_qblist"); }

// Replacing the player's file: the list is flushed after the run started and before the old
// file gets its second name, and the run is whole.
TEST_F(ListFlushOrder, ThePlayersFileIsKeptOnlyOnceTheListIsOnDisk) {
  MakeSetup();
  testing::WriteBytes(game / "old.txt", TextBytes("the player's old file"));
  const auto run = RunWith({"VELNA_FAULT_RECORD=" + record.string()});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), TextBytes("the new content"));
  const std::vector<std::string> calls = Calls();
  const std::string kept = "link " + (game / "old.txt").string();
  size_t link = 0;
  while (link < calls.size() && calls[link] != kept) ++link;
  ASSERT_LT(link, calls.size()) << "the old file was never kept: " << ::testing::PrintToString(calls);
  bool flushed = false;
  for (size_t i = 0; i < link; ++i) flushed = flushed || IsListFlush(calls[i]);
  EXPECT_TRUE(flushed) << ::testing::PrintToString(calls);
}

// A list that cannot be flushed fails the run also where nothing was replaced (its only flush is
// at the end): the install is undone, and the player is told it failed (status 1).
TEST_F(ListFlushOrder, AListThatCannotBeFlushedAtTheEndFailsTheRun) {
  MakeSetup();
  const auto before = box.Snapshot();
  const auto run = RunWith({"VELNA_FAULT_FSYNC=" + (box.windows / "_qb000000" / "_qblist").string()});
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
  EXPECT_FALSE(fs::exists(game / "first.txt"));
}

}  // namespace list_flush_order
}  // namespace velna::install
