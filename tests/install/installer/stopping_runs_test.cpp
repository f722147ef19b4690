// How a run ends when nobody answers, when the setup is damaged or holds nothing, and when the
// installation fails: the status the player's shell sees and a machine left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::kCorruptBox;
using testing::Win;
namespace fs = std::filesystem;

// A game folder holding the player's old.txt, and a setup that replaces it among two new files.
class StoppingRun : public ::testing::Test {
 protected:
  StoppingRun() : box(dir / "box") {}
  void SetUp() override {
    dir.Write("box/game/old.txt", "the player's file");
    Write(Entries());
    // The first run puts the stub in place; the picture of the machine is taken after it.
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
    before = box.Snapshot();
  }
  std::vector<testing::EntrySpec> Entries() const {
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\n"
                             "DefInstallFolder=" + Win(game) + "\r\n[DLLFiles]\r\n";
    return {{"QBII", Bytes(info)},
            {"Src\\first.txt", Bytes("first")},
            {"Src\\old.txt", Bytes("new content")},
            {"Src\\last.txt", Bytes("last")}};
  }
  void Write(const std::vector<testing::EntrySpec>& entries) {
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, entries), 0);
  }
  // The setup run at a terminal whose input (a pipe) holds `typed` and then ends; no answers file.
  testing::CommandResult Typed(const std::string& typed) const {
    std::vector<std::string> env = box.Env();
    env.insert(env.end(), {"VLNINST_ANSWERS=", "PATH=/usr/bin:/bin"});
    return testing::RunCommand({"/bin/sh", "-c", "printf '%s' \"$1\" | \"$0\"", setup.string(), typed}, env);
  }
  void ExpectUntouched(const testing::CommandResult& run) const {
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  std::map<std::string, std::string> before;
};

// Every question of a run, the restart question last (old.txt is in use, so its replacement
// waits for the next start): an answers file that ends before it stops the run, which is undone,
// and ends with 3.
TEST_F(StoppingRun, AnAnswersFileEndingAtAnyQuestionStopsAndUndoesTheRun) {
  const std::vector<std::string> answers = {"welcome next\n", "folder install\n", "replace yes\n",
                                            "question no\n"};
  const std::string in_use = "VLNINST_IN_USE=" + (game / "old.txt").string();
  for (size_t given = 0; given < answers.size(); ++given) {
    SCOPED_TRACE("answers up to " + std::to_string(given));
    std::string script;
    for (size_t i = 0; i < given; ++i) script += answers[i];
    const auto run = box.Run({setup.string()}, script, {in_use});
    EXPECT_EQ(run.exit_code, 3) << run.out;
    EXPECT_NE(run.out.find("[unexpected]"), std::string::npos) << run.out;
    ExpectUntouched(run);
  }
  // The whole script answers every question: the run was stopped at real questions.
  std::string script;
  for (const auto& a : answers) script += a;
  const auto whole = box.Run({setup.string()}, script, {in_use});
  EXPECT_EQ(whole.exit_code, 0) << whole.out;
  EXPECT_EQ(whole.out.find("[unexpected]"), std::string::npos) << whole.out;
}

// At a terminal whose input ends (a pipe run dry) nobody answered: the run stops, undone, and
// fails in words (nobody cancelled it).
TEST_F(StoppingRun, TerminalInputEndingAtAnyQuestionStopsAndUndoesTheRun) {
  for (const std::string typed : {"", "next\n", "next\n\n"}) {
    SCOPED_TRACE("typed: " + typed);
    const auto run = Typed(typed);
    EXPECT_EQ(run.exit_code, 255) << run.out;
    EXPECT_EQ(run.err, "vlninst10: the terminal's input ended with a question unanswered.\n");
    ExpectUntouched(run);
  }
  // The last input reached the replace question: the first file was installed by then.
  EXPECT_NE(Typed("next\n\n").out.find("[replace] Installation of Quest\nFollowing file"),
            std::string::npos);
}

// The archive header's entry count one lower or higher than the entries it holds: the setup is
// refused before anything is installed, whatever its answers.
TEST_F(StoppingRun, AnEntryCountThatDisagreesWithTheDataIsADamagedSetup) {
  for (const int change : {-1, 1}) {
    SCOPED_TRACE(change);
    Write(Entries());
    std::vector<uint8_t> bytes = testing::ReadBytes(setup);
    bytes[StubSize + 13] = static_cast<uint8_t>(bytes[StubSize + 13] + change);
    testing::WriteBytes(setup, bytes);
    const auto run = box.Run({setup.string()},
                             "welcome next\nfolder install\nreplace yes\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, 255) << run.out;
    EXPECT_EQ(run.out.rfind(kCorruptBox, 0), 0u) << run.out;
    ExpectUntouched(run);
  }
}

TEST_F(StoppingRun, ASetupWithNothingToInstallIsRefused) {
  Write({Entries()[0]});
  const auto run = box.Run({setup.string()}, "welcome next\nfolder install\ncompletion ok\n");
  EXPECT_EQ(run.exit_code, 255) << run.out;
  EXPECT_EQ(run.out.rfind(kCorruptBox, 0), 0u) << run.out;
  ExpectUntouched(run);
}

// A failed installation says so even when the answers file holds answers it never reached: 1
// for a file that cannot be installed (a link planted on its way, a folder of the player's in
// its place: never moved aside for it), 255 for a setup found damaged only while its files are
// extracted (the CRC of its last entry).
TEST_F(StoppingRun, AFailedInstallationSaysSoWhateverAnswersAreLeft) {
  enum class Fault { LinkOnTheWay, FolderInItsPlace, Damaged };
  struct Case {
    const char* what;
    Fault fault;
    int status;
  };
  const Case cases[] = {
      {"a link on the way", Fault::LinkOnTheWay, 1},
      {"a folder of the player's in its place", Fault::FolderInItsPlace, 1},
      {"damaged", Fault::Damaged, 255},
  };
  fs::create_directories(dir / "elsewhere");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto entries = Entries();
    entries.back().name = "Src\\sub\\last.txt";
    Write(entries);
    std::vector<uint8_t> bytes = testing::ReadBytes(setup);
    if (c.fault == Fault::Damaged) {
      const std::string text(bytes.begin(), bytes.end());
      const size_t last = text.rfind("QBFH");
      ASSERT_NE(last, std::string::npos);
      bytes[last + 12] ^= 0xFF;
    } else if (c.fault == Fault::LinkOnTheWay) {
      fs::create_directory_symlink(dir / "elsewhere", game / "sub");
    } else {
      dir.Write("box/game/sub/last.txt/saves/slot1.sav", "the player's save");
    }
    testing::WriteBytes(setup, bytes);
    before = box.Snapshot();
    const auto run =
        box.Run({setup.string()}, "welcome next\nfolder install\nreplace yes\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, c.status) << run.out;
    ExpectUntouched(run);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << run.out;
    if (c.fault == Fault::FolderInItsPlace) {
      EXPECT_NE(run.out.find("'" + (game / "sub" / "last.txt").string() + "'"), std::string::npos)
          << run.out;
    }
    fs::remove_all(game / "sub");
  }
}

}  // namespace
}  // namespace velna::install
