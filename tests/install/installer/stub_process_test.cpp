// The stub's own file and process calls (it keeps its own open and spawn, away from the C
// library's), seen from what the player has: the modes of the installed game, and the programs
// a next start runs, each in its own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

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
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

class StubProcess : public ::testing::Test {
 protected:
  StubProcess() : box(dir / "box") {}
  void SetUp() override {
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             Win(game) + "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)},
                                           {"Src\\start.sh", Bytes("#!/bin/sh\nexit 0\n")},
                                           {"Src\\notes.txt", Bytes("notes")},
                                           {"Src\\maps\\deep\\first.map", Bytes("map")}}),
              0);
  }
  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
};

// The player's umask of 022 lets the group and others read the game and run its programs.
TEST_F(StubProcess, TheInstalledGameKeepsTheModesGroupAndOthersNeed) {
  const mode_t was = umask(022);
  const auto run = box.Run({setup.string()}, "welcome next\nfolder install\ncompletion ok\n");
  umask(was);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<std::pair<fs::path, unsigned>> expected = {
      {game, 0755},           {game / "start.sh", 0755},   {game / "notes.txt", 0644},
      {game / "maps", 0755},  {game / "maps" / "deep", 0755}, {game / "maps" / "deep" / "first.map", 0644}};
  for (const auto& [path, mode] : expected) {
    struct stat facts = {};
    ASSERT_EQ(stat(path.c_str(), &facts), 0) << path;
    EXPECT_EQ(facts.st_mode & 07777, mode) << path;
  }
}

// A program the next start runs (a RunOnce record) runs in its own folder, given its argument;
// one that cannot be run (a text file with its run bit) is passed over, its record gone too.
TEST_F(StubProcess, ANextStartRunsEachProgramInItsOwnFolder) {
  ASSERT_EQ(box.Run({setup.string()}, "welcome next\nfolder install\ncompletion ok\n").exit_code, 0);
  const fs::path tools = game / "my tools", where = dir / "where";
  fs::create_directories(tools);
  const std::string script = "#!/bin/sh\n/bin/pwd >> '" + where.string() + "'\necho \"$1\" >> '" +
                             where.string() + "'\n";
  for (const fs::path& program : {tools / "first.sh", game / "second.sh"}) {
    std::ofstream(program) << script;
    fs::permissions(program, fs::perms::owner_all);
  }
  std::ofstream(game / "notes.sh") << "these are notes, not a program\n";
  fs::permissions(game / "notes.sh", fs::perms::owner_all);
  std::ofstream(box.windows / "registry.ini", std::ios::binary)
      << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\n"
      << "A=sz:\"" << Win(tools / "first.sh") << "\" one\r\n"
      << "B=sz:\"" << Win(game / "notes.sh") << "\"\r\n"
      << "C=sz:" << Win(game / "second.sh") << " two\r\n";
  const auto next = box.Run({(box.windows / "VlnInst10.exe").string(), "-B"}, "");
  EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
  std::ifstream in(where);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{tools.string(), "one", game.string(), "two"}));
  for (const auto& v : box.Store()) EXPECT_EQ(v.find("RunOnce"), std::string::npos) << v;
}

// The player may start the setup by a name that is not its file's: relative to the folder they
// are in, or through a link elsewhere. The installer still reads the setup file itself.
TEST_F(StubProcess, ASetupStartedByAnotherNameInstallsFromItsOwnFile) {
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_symlink(setup, elsewhere / "Quest.exe");
  const std::vector<std::pair<std::string, std::vector<std::string>>> starts = {
      {"relative to the folder it is in", {"/usr/bin/env", "-C", dir.Path().string(), "./Quest.exe"}},
      {"through a link in another folder", {(elsewhere / "Quest.exe").string()}}};
  for (const auto& [how, argv] : starts) {
    SCOPED_TRACE(how);
    fs::remove_all(game);
    const auto run = box.Run(argv, "welcome next\nfolder install\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "notes.txt"), Bytes("notes"));
  }
}

// The stub ignores the file-size signal for its own writes; a program it starts has it as the
// player's session gave it, so a game past a file-size limit ends as it would started by hand.
TEST_F(StubProcess, AProgramANextStartRunsHasTheFileSizeSignalAsThePlayersSession) {
  ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  const fs::path program = dir / "signals.sh", where = dir / "signals";
  std::ofstream(program) << "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > '"
                         << where.string() << "'\n";
  fs::permissions(program, fs::perms::owner_all);
  std::ofstream(box.windows / "registry.ini", std::ios::binary)
      << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\n"
      << "A=sz:\"" << Win(program) << "\"\r\n";
  const auto next = box.Run({(box.windows / "VlnInst10.exe").string(), "-B"}, "");
  EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
  std::ifstream in(where);
  std::string mask;
  ASSERT_TRUE(std::getline(in, mask)) << next.out << next.err;
  EXPECT_EQ((std::stoull(mask, nullptr, 16) >> (SIGXFSZ - 1)) & 1u, 0u) << mask;
}

}  // namespace
}  // namespace velna::install
