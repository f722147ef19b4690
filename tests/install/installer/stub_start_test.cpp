// The setup file as the player starts it, in the ways a start can go wrong around it: standard
// descriptors left closed, its name given to another file while it starts, a file the player may
// run but not read, a limit on the size of the files it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
using testing::Contains;
using testing::RunCommand;
using testing::Win;
namespace fs = std::filesystem;

constexpr char kWholeRunAnswers[] = "welcome next\nfolder install\ncompletion ok\n";

class StubStart : public ::testing::Test {
 protected:
  StubStart() : box(dir / "box") {}
  void SetUp() override { ASSERT_EQ(WriteGame(setup, "Quest", "notes"), 0); }
  // A runnable setup of one game, its notes file holding `notes`.
  int WriteGame(const fs::path& file, const std::string& title, const std::string& notes,
                const std::vector<uint8_t>& big = {}) {
    const std::string info = "[General]\r\nTitle=" + title +
                             "\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" + Win(game) +
                             "\r\n";
    std::vector<testing::EntrySpec> entries = {{"QBII", Bytes(info)},
                                               {"Src\\notes.txt", Bytes(notes)}};
    if (!big.empty()) entries.push_back({"Src\\big.dat", big});
    return testing::WriteRunnableSetup(file, kSingleFile, entries);
  }
  // The sandbox's environment with an answers file holding `answers`.
  std::vector<std::string> Env(const std::string& answers) {
    testing::WriteBytes(dir / "answers.txt", Bytes(answers));
    std::vector<std::string> env = box.Env();
    env.push_back("VLNINST_ANSWERS=" + (dir / "answers.txt").string());
    return env;
  }
  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A standard descriptor the setup was started without is no file's: the terminal wizard never
// reads the setup's own bytes as answers, and nothing it writes lands in a file it opened.
TEST_F(StubStart, AClosedStandardDescriptorIsNeverTakenByAFile) {
  // Standard input closed, no answers file, no display: the terminal wizard finds its input
  // ended at the first page, once. (The setup is read up to its second entry when the wizard
  // asks: had it taken descriptor 0, the rest of that entry would be read as answers.)
  std::vector<uint8_t> noise(64u << 10);
  uint32_t x = 1;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  ASSERT_EQ(WriteGame(setup, "Quest", "notes", noise), 0);
  std::vector<std::string> env = box.Env();
  env.push_back("VLNINST_ANSWERS=");
  const auto no_input = RunCommand({"/bin/sh", "-c", "exec \"$0\" <&-", setup.string()}, env);
  EXPECT_EQ(Count(no_input.out, "This will install Quest"), 1u) << no_input.out.substr(0, 2000);
  EXPECT_EQ(Count(no_input.out, "[next] Next  [cancel] Cancel  > "), 1u)
      << no_input.out.substr(0, 2000);
  EXPECT_NE(no_input.exit_code, 0);
  EXPECT_FALSE(fs::exists(game));
  // Standard output or error closed, or both: the run installs as it would with them, and every
  // file it wrote holds what it should.
  for (const char* closed : {">&-", "2>&-", ">&- 2>&-"}) {
    SCOPED_TRACE(closed);
    fs::remove_all(game);
    const auto run = RunCommand(
        {"/bin/sh", "-c", std::string("exec \"$0\" ") + closed, setup.string()}, Env(kWholeRunAnswers));
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "notes.txt"), Bytes("notes"));
    EXPECT_TRUE(box.Leftovers().empty());
    for (const auto& [name, bytes] : box.Snapshot())
      EXPECT_FALSE(Contains(bytes, "[info]") || Contains(bytes, "Velna installer")) << name;
  }
}

// The setup is read through the file that was started, from its loader to the archive's reader:
// another game's setup renamed over its name as it starts, or its deletion, changes nothing.
TEST_F(StubStart, TheFileThatWasStartedIsInstalledWhateverItsNameNamesMeanwhile) {
  const fs::path other = dir / "Other.exe";
  struct Case {
    const char* what;
    bool replaced;
  };
  for (const Case& c : {Case{"another game's setup renamed over it", true},
                        Case{"deleted", false}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(game);
    ASSERT_EQ(WriteGame(setup, "Quest", "notes"), 0);
    if (c.replaced) {
      ASSERT_EQ(WriteGame(other, "Other", "other notes, other game"), 0);
    }
    std::vector<std::string> env = Env(kWholeRunAnswers);
    env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
    env.push_back("VELNA_FAULT_AT_START=" + setup.string() + "|" +
                  (c.replaced ? other.string() : ""));
    const auto run = RunCommand({setup.string()}, env);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "This will install Quest")) << run.out;
    EXPECT_EQ(testing::ReadBytes(game / "notes.txt"), Bytes("notes"));
    // The change was made: the name holds the other game, or nothing.
    EXPECT_EQ(fs::exists(setup), c.replaced);
    EXPECT_FALSE(fs::exists(other));
  }
}

// A setup the player may run but not read cannot be installed, and the box says why.
TEST_F(StubStart, ASetupThatCannotBeReadSaysWhy) {
  fs::permissions(setup, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  std::vector<std::string> argv = {setup.string()};
  // Root reads every file: the test takes that power from it (its own files' modes then hold).
  if (geteuid() == 0)
    argv.insert(argv.begin(),
                {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"});
  const auto run = RunCommand(argv, Env(kWholeRunAnswers));
  EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "[error] Velna installer\nCan't initialize installation.\n\n"
                                "Aborting installation.\n\nCan't read the install file '" +
                                    setup.string() + "': Permission denied.\n"))
      << run.out << run.err;
  EXPECT_FALSE(fs::exists(game));
}

// A limit on the size of the files the user writes fails the write that passes it: the run says
// so at the file, is undone and ends as a failed installation, rather than being killed.
TEST_F(StubStart, AFileSizeLimitFailsTheInstallationAtTheFileInWords) {
  ASSERT_EQ(WriteGame(setup, "Quest", "notes", std::vector<uint8_t>(16u << 20, 'z')), 0);
  // 4 MiB: room for the inflated installer and the small files, not the large one.
  const auto run = RunCommand({"/bin/sh", "-c", "ulimit -f 8192; exec \"$0\"", setup.string()},
                              Env(kWholeRunAnswers));
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "Can't install file '" + (game / "big.dat").string() + "'."))
      << run.out << run.err;
  EXPECT_FALSE(fs::exists(game / "notes.txt"));
  EXPECT_TRUE(box.Leftovers().empty());
}

// The installer's line names the descriptor the setup is read through; one of the standard
// descriptors, or one that is no regular file, is never taken for it: the setup is read by its
// name.
TEST_F(StubStart, AHandedOverDescriptorThatIsNoSetupFileIsNotReadAsOne) {
  const fs::path other = dir / "Other.exe", folder = dir / "a folder";
  ASSERT_EQ(WriteGame(other, "Other", "other notes, other game"), 0);
  fs::create_directories(folder);
  struct Case {
    const char* what;
    std::string shell;  // runs $0 with the line $1 and the descriptor $2
  };
  const Case cases[] = {
      {"standard input, another game's setup", "exec \"$0\" \"$1\" \"$2\" <'" + other.string() + "'"},
      {"a folder", "exec 3<'" + folder.string() + "'; exec \"$0\" \"$1\" \"$2\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(game);
    const std::string fd = c.shell.find("3<") != std::string::npos ? "3" : "0";
    const auto run = RunCommand({"/bin/sh", "-c", c.shell, setup.string(), "-I" + setup.string(),
                                 "/proc/self/fd/" + fd},
                                Env(kWholeRunAnswers));
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "This will install Quest")) << run.out;
    EXPECT_EQ(testing::ReadBytes(game / "notes.txt"), Bytes("notes"));
  }
}

}  // namespace
}  // namespace velna::install
