// The installer stub run as the player runs it: a setup file built by the packager, started in a
// sandboxed home, answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/installer/drives.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/packager_fixture.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Contains;
using testing::InstallerSandbox;
using testing::kCorruptBox;
using testing::PackagerFixture;
using testing::Win;
namespace fs = std::filesystem;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The system path of a Windows-form one ("C:\\a\\b" is "/a/b").
fs::path HostOf(const std::string& win) {
  std::string host = testing::Utf(win).substr(2);
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

// The packager's fixture game with a program, a script and a library in it, built into
// out/Quest.exe, and a sandbox to install it in.
class InstallerRun : public ::testing::Test {
 protected:
  InstallerRun() : box(pack.root / "box") {
    pack.MakeGameFolder();
    fs::create_directories(pack.src / "bin");
    fs::copy_file(VELNA_PLAIN_LIBRARY, pack.src / "bin" / "game");
    pack.root.Write("src/start.sh", "#!/bin/sh\necho start\n");
    // Both libraries may go again when the installation is undone.
    pack.WriteIni(
        "[Install file language]\nLanguage=0\n[Install file volume size]\nVolumeSize=-1\n"
        "[DLL files]\nDLL1=libs\\one.so,Lib,1,1,0,1,0\nDLL2=two.dll,{WinSysDir},1,1,1,1,0\n");
    pack.SetDefaultCommandLine();
    pack.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(pack.Build(), 1);
    setup = pack.Setup().string();
    game = box.program_files / "퀘스트";
  }
  fs::path InstallDir() const { return game; }
  std::string WinOf(const fs::path& p) const { return testing::Utf(Win(p)); }

  PackagerFixture pack;
  InstallerSandbox box;
  std::string setup;
  fs::path game;
};

constexpr char kInstallAll[] = "welcome next\nfolder install\ncompletion ok\n";

fs::perms Mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }
constexpr fs::perms kProgramMode = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
constexpr fs::perms kDataMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

TEST_F(InstallerRun, InstallsTheGameWithItsLibrariesAndEndsOnTheCompletionPage) {
  const auto run = box.Run({setup}, kInstallAll);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // Every file and folder of the game, byte for byte.
  for (const auto& e : fs::recursive_directory_iterator(pack.src)) {
    const fs::path there = game / fs::relative(e.path(), pack.src);
    SCOPED_TRACE(there.string());
    if (e.is_directory()) {
      EXPECT_TRUE(fs::is_directory(there));
    } else {
      EXPECT_EQ(testing::ReadBytes(there), testing::ReadBytes(e.path()));
    }
  }
  EXPECT_EQ(Mode(game / "bin" / "game"), kProgramMode);
  EXPECT_EQ(Mode(game / "start.sh"), kProgramMode);
  EXPECT_EQ(Mode(game / "maps" / "first.map"), kDataMode);
  // The libraries: one below the install folder, one in the system folder, both registered
  // (their export found, never loaded: one of them aborts whoever loads it), the second counted.
  EXPECT_EQ(testing::ReadBytes(game / "Lib" / "one.so"),
            testing::ReadBytes(VELNA_REGISTER_LIBRARY));
  EXPECT_EQ(Mode(game / "Lib" / "one.so"), kProgramMode);
  const fs::path two = box.windows / "system" / "two.dll";
  EXPECT_TRUE(fs::exists(two));
  const auto store = box.Store();
  EXPECT_TRUE(HasLine(store, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velna\\RegisteredServers/" +
                             Win(game / "Lib" / "one.so") + "=dword:1"))
      << ::testing::PrintToString(store);
  EXPECT_TRUE(HasLine(
      store, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velna\\RegisteredServers/" + Win(two) + "=dword:1"));
  EXPECT_TRUE(HasLine(store,
                  "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                  "SharedDLLs/" +
                      Win(two) + "=dword:1"));
  // The pages in the package's language (Korean), exactly.
  EXPECT_TRUE(
      Contains(run.out,
               "[welcome] 퀘스트 설치\n퀘스트의 설치를 시작합니다.\n설치를 시작하시기 "
               "전에 실행 중인 다른 프로그램은\n종료하시는 것이 좋습니다.\n> welcome next\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out,
                       "[folder] 퀘스트 설치 - 설치 폴더 선택\n퀘스트을(를) 다음 폴더에 "
                       "설치합니다.\n설치에 필요한 공간: "));
  EXPECT_TRUE(Contains(run.out, "[progress] 퀘스트 설치\n퀘스트을(를) 설치하는 중입니다.\n"));
  EXPECT_TRUE(Contains(run.out, "[file] maps/한글맵.map\n"));
  EXPECT_TRUE(Contains(run.out,
                       "[completion] 퀘스트 설치\n퀘스트의 설치를 완료했습니다.\n> completion ok\n"
                       "[open] " +
                           game.string() + "/\n"));
  EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos);
  // Nothing of the run is left: no log, no temporary file, no end-install file.
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_TRUE(fs::is_empty(box.tmp));
  EXPECT_TRUE(box.Wininit().empty());
}

TEST_F(InstallerRun, TheStubCopiesItselfIntoTheWindowsFolderAndRunsOnlyThatCopy) {
  const auto run = box.Run({setup}, "welcome cancel\n");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  const auto copy = testing::ReadBytes(box.windows / "VlnInst10.exe");
  const auto stub = InstallerStubModule();
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), stub.begin(), stub.end()));
  EXPECT_EQ(fs::status(box.windows).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(game));
}

TEST_F(InstallerRun, AnUnansweredQuestionEndsWithThree) {
  const auto run = box.Run({setup}, "welcome next\n");
  EXPECT_EQ(run.exit_code, 3) << run.out;
  EXPECT_TRUE(Contains(run.out, "[unexpected] folder\n")) << run.out;
}

// A data folder of 235 bytes: its Windows folder's path still fits, the names kept in it do
// not (the stub's copy and the run index would be cut to "VlnInst" and "install"). The start is
// refused in words, and the player's own files of those names stay as they were.
TEST_F(InstallerRun, ADataFolderTooLongForTheNamesInItWritesNothingUnderACutName) {
  const std::string base = (pack.root.Path() / "").string();
  ASSERT_LT(base.size(), 235u - 1);
  const fs::path data = base + std::string(235 - base.size(), 'd');
  ASSERT_EQ(data.string().size(), 235u);
  const fs::path windows = data / "velna" / "windows";
  fs::create_directories(windows);
  testing::WriteBytes(windows / "VlnInst", Bytes("MY TOOL"));
  testing::WriteBytes(windows / "install", Bytes("[Mine]\r\nkept=1\r\n"));
  std::vector<std::string> env;
  for (const std::string& e : box.Env())
    env.push_back(e.rfind("XDG_DATA_HOME=", 0) == 0 ? "XDG_DATA_HOME=" + data.string() : e);
  pack.root.Write("answers.txt", kInstallAll);
  env.push_back("VLNINST_ANSWERS=" + (pack.root / "answers.txt").string());
  const auto run = testing::RunCommand({setup}, env);
  EXPECT_EQ(run.exit_code, 255) << run.out;
  EXPECT_TRUE(Contains(run.out, "Can't initialize installation.")) << run.out;
  EXPECT_TRUE(Contains(run.out, "The data folder's path is too long.")) << run.out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(windows)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VlnInst", "install"}));
  EXPECT_EQ(testing::ReadBytes(windows / "VlnInst"), Bytes("MY TOOL"));
  EXPECT_EQ(testing::ReadBytes(windows / "install"), Bytes("[Mine]\r\nkept=1\r\n"));
  EXPECT_FALSE(fs::exists(game));
}

// Without a home (unset, empty or relative) and no data folder named, the start says so, and
// nothing is made.
TEST_F(InstallerRun, AStartWithoutAHomeSaysSo) {
  for (const char* home : {"(unset)", "", "home/player"}) {
    SCOPED_TRACE(home);
    // Taken out of what the test's own environment would pass on.
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "XDG_DATA_HOME", "-u", "HOME"};
    if (std::strcmp(home, "(unset)") != 0) argv.push_back(std::string("HOME=") + home);
    argv.push_back(setup);
    pack.root.Write("answers.txt", kInstallAll);
    std::vector<std::string> env = box.Env();
    env.push_back("VLNINST_ANSWERS=" + (pack.root / "answers.txt").string());
    const auto before = box.Snapshot();
    const auto run = testing::RunCommand(argv, env);
    EXPECT_EQ(run.exit_code, 255) << run.out;
    EXPECT_TRUE(Contains(run.out, "Can't initialize installation.\n\nAborting installation.\n\n"
                                  "HOME is unset or not absolute.\n"))
        << run.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
    EXPECT_FALSE(fs::exists("home"));
  }
}

// Where a handed-over answers file goes on is the installer's own word to its copy: one the
// player's environment already holds is no such word, and a fresh setup reads its answers from
// the head.
TEST_F(InstallerRun, AnInheritedAnswersOffsetIsNotTaken) {
  // The offset of "folder install": taken, the welcome page would be asked it, and the run end 3.
  const auto run = box.Run({setup}, kInstallAll,
                           {"VLNINST_ANSWERS_AT=" + std::to_string(std::strlen("welcome next\n"))});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_FALSE(Contains(run.out, "[unexpected]")) << run.out;
  EXPECT_TRUE(fs::exists(game / "bin" / "game"));
}

// Variables whose names begin with one the installer reads, standing before it in the
// environment, are not taken for it: the answers file and the data folder are the ones named.
TEST_F(InstallerRun, AVariableNamedLikeAnotherIsNotTakenForIt) {
  const fs::path elsewhere = pack.root / "elsewhere";
  testing::ScopedEnv env;
  env.Set("VLNINST_ANSWERSX", (pack.root / "no-answers.txt").string());
  env.Set("XDG_DATA_HOMEX", elsewhere.string());
  env.Set("HOMEX", elsewhere.string());
  const auto run = box.Run({setup}, kInstallAll);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(fs::is_regular_file(game / "start.sh"));
  EXPECT_TRUE(fs::exists(box.windows / "VlnInst10.exe"));
  EXPECT_FALSE(fs::exists(elsewhere));
}

// A generic answers file that answers replace questions too: on a fresh install no such
// question comes, and the answers no question took are no unanswered question.
TEST_F(InstallerRun, ReplaceAnswersNoQuestionTookLeaveAFreshInstallWhole) {
  for (const char* answers : {"welcome next\nfolder install\nreplace yes\nreplace no\ncompletion ok\n",
                              "welcome next\nfolder install\ncompletion ok\nreplace yes\n"}) {
    SCOPED_TRACE(answers);
    fs::remove_all(game);
    const auto run = box.Run({setup}, answers);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_FALSE(Contains(run.out, "[unexpected]")) << run.out;
    EXPECT_TRUE(fs::is_regular_file(game / "start.sh"));
  }
}

// Aborted after k program files (and in the libraries, and at the volume prompt): everything
// is as after a run cancelled on the welcome page.
TEST_F(InstallerRun, AnAbortAfterAnyEntryPutsTheSandboxBackAsItWas) {
  // A file of the player's that the installation replaces, one it keeps, and a shared count.
  fs::create_directories(game / "maps");
  pack.root.Write("box/data/velna/Program Files/퀘스트/maps/first.map", "the player's map");
  pack.root.Write("box/data/velna/Program Files/퀘스트/ver.dll", "the player's dll");
  fs::create_directories(box.windows / "system");
  pack.root.Write("box/data/velna/windows/registry.ini",
                  testing::Cp("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                              "SharedDLLs]\r\n") +
                      Win(box.windows / "system" / "two.dll") + "=sz:4\r\n");
  ASSERT_EQ(box.Run({setup}, "welcome cancel\n").exit_code, 2);
  const auto before = box.Snapshot();
  // Files 1 to 7 are the program files (3 replaces the player's map, 7 keeps the player's
  // dll), 8 and 9 the libraries; "abort k" asks to abort at the k-th file shown.
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE("abort at file " + std::to_string(k));
    std::string answers = "welcome next\nfolder install\n";
    if (k > 3) answers += "replace yes\n";
    if (k > 7) answers += "replace no\n";
    answers += "abort " + std::to_string(k) + "\nquestion yes\n";
    const auto run = box.Run({setup}, answers);
    EXPECT_EQ(run.exit_code, 2) << run.out;
    EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
  }
}

// A file in use is replaced at the next start: its new content waits in a "_qb" file named
// under [Rename], registrations wait in the end-install file, RunOnce runs "-i" with it.
TEST_F(InstallerRun, AFileInUseWaitsForTheNextStartWhichFinishesTheInstallation) {
  const fs::path map = game / "maps" / "first.map";
  fs::create_directories(map.parent_path());
  pack.root.Write("box/data/velna/Program Files/퀘스트/maps/first.map", "the map in use");
  const auto run = box.Run({setup}, "welcome next\nfolder install\nreplace yes\nquestion no\n",
                           {"VLNINST_IN_USE=/elsewhere:" + map.string()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Contains(run.out,
                       "[question] 퀘스트 설치\n설치를 완료하기 위해서는 시스템을 재시작해야 "
                       "합니다.\n\n지금 시스템을 재시작하시겠습니까?\n> question no\n"
                       "[warning] 퀘스트 설치\n시스템을 재시작하시면 설치가 완료됩니다.\n"))
      << run.out;
  EXPECT_EQ(testing::ReadBytes(map),
            testing::ReadBytes(pack.root / "box/data/velna/Program Files/퀘스트/maps/first.map"));
  const auto pending = box.Wininit();
  ASSERT_EQ(pending.size(), 1u);
  const std::string prefix = "Rename/" + Win(map) + "=";
  ASSERT_EQ(pending[0].rfind(prefix, 0), 0u) << pending[0];
  const fs::path waiting = HostOf(pending[0].substr(prefix.size()));
  EXPECT_EQ(waiting.parent_path(), map.parent_path());
  EXPECT_EQ(testing::ReadBytes(waiting), testing::ReadBytes(pack.src / "maps" / "first.map"));
  // Every registration after it waits too; RunOnce names the copy and the end-install file.
  const auto store = box.Store();
  std::string run_once;
  for (const auto& v : store) {
    if (v.find("\\RunOnce/") != std::string::npos) run_once = v;
    EXPECT_EQ(v.find("RegisteredServers"), std::string::npos) << v;
  }
  const std::string expected =
      "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce/" +
      testing::Cp("퀘스트") + "=sz:\"" + Win(box.windows / "VlnInst10.exe") + "\" -i";
  ASSERT_EQ(run_once.rfind(expected, 0), 0u) << run_once;
  const fs::path end_file = HostOf(run_once.substr(expected.size()));
  // The run ended clean: its folder keeps nothing but the end-install file (no list, no log).
  std::vector<std::string> run_files;
  for (const auto& e : fs::directory_iterator(end_file.parent_path())) run_files.push_back(e.path().filename());
  EXPECT_EQ(run_files, std::vector<std::string>{"_qbend"});
  const auto end_values = testing::IniValues(end_file);
  EXPECT_TRUE(HasLine(end_values, "RegisterServer/1=" + Win(game / "Lib" / "one.so")));
  EXPECT_TRUE(HasLine(end_values, "RegisterServer/2=" + Win(box.windows / "system" / "two.dll")));
  EXPECT_TRUE(HasLine(end_values, "General/Language=0"));

  // The next start: the rename, then "-i" (registrations), then "~i" (the completion page).
  const auto next = box.Run({(box.windows / "VlnInst10.exe").string(), "-B"}, "completion ok\n");
  EXPECT_EQ(next.exit_code, 0) << next.out;
  EXPECT_EQ(next.out,
            "[finishing] 설치를 마무리합니다...\n[completion] 퀘스트 설치\n퀘스트의 설치를 "
            "완료했습니다.\n> completion ok\n");
  EXPECT_EQ(testing::ReadBytes(map), testing::ReadBytes(pack.src / "maps" / "first.map"));
  const auto after = box.Store();
  EXPECT_TRUE(HasLine(after, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velna\\RegisteredServers/" +
                             Win(game / "Lib" / "one.so") + "=dword:1"));
  for (const auto& v : after) EXPECT_EQ(v.find("\\RunOnce/"), std::string::npos) << v;
  // Nothing is left pending.
  EXPECT_TRUE(box.Wininit().empty());
  EXPECT_FALSE(fs::exists(end_file));
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_TRUE(fs::is_empty(box.tmp));
}

TEST_F(InstallerRun, AnAbortAfterAFileInUseWithdrawsItsRename) {
  const fs::path map = game / "maps" / "first.map";
  fs::create_directories(map.parent_path());
  pack.root.Write("box/data/velna/Program Files/퀘스트/maps/first.map", "the map in use");
  ASSERT_EQ(box.Run({setup}, "welcome cancel\n").exit_code, 2);
  const auto before = box.Snapshot();
  const auto run =
      box.Run({setup}, "welcome next\nfolder install\nreplace yes\nabort 9\nquestion yes\n",
              {"VLNINST_IN_USE=" + map.string()});
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_TRUE(box.Wininit().empty());
}

TEST_F(InstallerRun, TheCompletionAfterARestartWithoutItsFileIsAnError) {
  ASSERT_EQ(box.Run({setup}, "welcome cancel\n").exit_code, 2);
  const auto lost = box.Run({(box.windows / "VlnInst10.exe").string(), "~i/nowhere/_qb1"}, "");
  EXPECT_EQ(lost.exit_code, 255);
  EXPECT_EQ(
      lost.out,
      "[error] Velna installer\nInstall information file not found.\n\nAborting installation.\n");
}

// Setups made by hand behind the real stub: every hostile or damaged one is refused with its
// box, and leaves the install folder and everything outside it as they were.
class HostileSetup : public ::testing::Test {
 public:
  HostileSetup() : box(dir / "box") {
    fs::create_directories(game);
    fs::create_directories(outside);
    dir.Write("box/game/old.txt", "the player's file");
    dir.Write("box/outside/victim", "untouched");
    fs::create_directory_symlink(outside, game / "link");
  }
  std::vector<uint8_t> Info(const std::string& libraries = "") const {
    const std::string text =
        "[General]\r\nTitle=Evil\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" + Win(game) +
        "\r\n[DLLFiles]\r\n" + libraries;
    return {text.begin(), text.end()};
  }
  // The setup with the real stub in front; `volume_size` splits it.
  // Names the writer refuses go in as "ZZ…" of their length and are put in place afterwards.
  void Write(std::vector<testing::EntrySpec> entries, uint32_t volume_size = kSingleFile) {
    std::vector<std::pair<std::string, std::string>> renames;
    for (auto& e : entries) {
      if (ArchiveNameIsSafe(e.name.c_str(), e.name.size())) continue;
      renames.emplace_back(std::string(e.name.size(), 'Z'), e.name);
      e.name = renames.back().first;
    }
    ASSERT_EQ(testing::WriteSetup(setup, StubSize, volume_size, entries), 0);
    std::vector<uint8_t> bytes = testing::ReadBytes(setup);
    for (const auto& [placeholder, name] : renames) {
      const size_t at = std::string(bytes.begin(), bytes.end()).find(placeholder, StubSize);
      ASSERT_NE(at, std::string::npos);
      std::copy(name.begin(), name.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    }
    testing::WriteBytes(setup, bytes);
    testing::MakeRunnable(setup);
  }
  // Changes a 32-bit field of the n-th entry header (0 the first) at `offset` (4 sizes, 8
  // compressed size, 12 CRC).
  void Patch(int n, size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = testing::ReadBytes(setup);
    size_t at = StubSize;
    for (int found = -1; found < n; ++found)
      at = std::string(bytes.begin(), bytes.end()).find("QBFH", at + 1);
    for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<uint8_t>(value >> (8 * i));
    testing::WriteBytes(setup, bytes);
  }

  testsupport::TempDir dir;
  InstallerSandbox box;
  fs::path game = dir / "box" / "game", outside = dir / "box" / "outside";
  fs::path setup = dir / "Evil.exe";
};

constexpr char kArchiveError[] =
    "[error] Installation of Evil\nThis install file was corrupted or truncated, There were some "
    "errors while extracting files from archive.\n\nAborting Installation.\n";

TEST_F(HostileSetup, RefusedWithTheirBoxLeavingEverythingAsItWas) {
  struct Case {
    const char* what;
    std::vector<testing::EntrySpec> entries;
    std::function<void(HostileSetup&)> damage;
    int exit_code;
    std::string box_text;
  };
  const auto info = Info();
  // The setup is sound: the box names the file refused and, apart, the link on its way.
  const auto link_refused = [&](const fs::path& refused) {
    return "[error] Installation of Evil\nCan't install file '" + refused.string() + "': '" +
           (game / "link").string() +
           "' on its way is a link or a file, not a folder.\n\nAborting installation.\n";
  };
  const std::vector<Case> cases = {
      {"up and out",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\..\\x", Bytes("evil")}},
       {},
       255,
       kCorruptBox},
      {"a drive",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\C:x", Bytes("evil")}},
       {},
       255,
       kCorruptBox},
      {"slashes",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src/../x", Bytes("evil")}},
       {},
       255,
       kCorruptBox},
      {"no separator",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Srcx", Bytes("evil")}},
       {},
       255,
       kArchiveError},
      {"a planted link",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\link\\victim", Bytes("evil")}},
       {},
       1,
       link_refused(game / "link" / "victim")},
      {"a library through a planted link",
       {{"QBII", Info("DLL1={InstallDir}\\link\\victim,2,1,0,0,0\r\n")},
        {"Src\\fine", Bytes("fine")},
        {"DLL1", Bytes("evil")}},
       {},
       1,
       link_refused(game / "link" / "victim")},
      {"a library outside its folders",
       {{"QBII", Info("DLL1={WinDir}\\evil.so,2,1,0,0,0\r\n")},
        {"Src\\fine", Bytes("fine")},
        {"DLL1", Bytes("evil")}},
       {},
       255,
       kArchiveError},
      {"a library climbing out",
       {{"QBII", Info("DLL1={InstallDir}\\..\\outside\\victim,2,1,0,0,0\r\n")},
        {"Src\\fine", Bytes("fine")},
        {"DLL1", Bytes("evil")}},
       {},
       255,
       kArchiveError},
      {"a library entry missing",
       {{"QBII", Info("DLL1={InstallDir}\\a.so,2,1,0,0,0\r\n")}, {"Src\\fine", Bytes("fine")}},
       {},
       255,
       kArchiveError},
      {"data past its size",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\old.txt", Bytes("new content")}},
       [](HostileSetup& h) { h.Patch(2, 4, 3); },
       255,
       kArchiveError},
      {"a CRC mismatch keeps the old file",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\old.txt", Bytes("new content")}},
       [](HostileSetup& h) { h.Patch(2, 12, 0x12345678); },
       255,
       kArchiveError},
      {"install information over 1 MiB",
       {{"QBII", std::vector<uint8_t>((1u << 20) + 1, ';')}, {"Src\\fine", Bytes("fine")}},
       {},
       255,
       kCorruptBox},
      {"a size past the total",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}},
       [](HostileSetup& h) { h.Patch(1, 8, 0x7FFFFFFF); },
       255,
       kCorruptBox},
      {"a short last volume",
       {{"QBII", info}, {"Src\\fine", Bytes("fine")}, {"Src\\big", testing::RandomData(90000, 7)}},
       [](HostileSetup& h) { fs::resize_file(h.dir / "Evil.001", 100); },
       255,
       kArchiveError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& v : testing::VolumeFiles(setup)) fs::remove(v);
    Write(c.entries, std::string(c.what) == "a short last volume" ? 60000 : kSingleFile);
    if (c.damage) c.damage(*this);
    const auto before = box.Snapshot();
    const bool replaces = c.entries.back().name == "Src\\old.txt";
    const auto run =
        box.Run({setup.string()}, c.box_text == kCorruptBox ? ""
                                  : replaces         ? "welcome next\nfolder install\nreplace yes\n"
                                                     : "welcome next\nfolder install\n");
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    EXPECT_TRUE(Contains(run.out, c.box_text)) << run.out;
    EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
    const auto after = box.Snapshot();
    for (const auto& [name, value] : before) {
      if (name.rfind("game", 0) == 0 || name.rfind("outside", 0) == 0) {
        const auto it = after.find(name);
        EXPECT_TRUE(it != after.end() && it->second == value) << name;
      }
    }
    for (const auto& [name, value] : after) {
      if (name.rfind("game", 0) == 0 || name.rfind("outside", 0) == 0) {
        EXPECT_TRUE(before.count(name) == 1) << "new: " << name;
      }
    }
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  }
}

// A volume that is not there: Retry or Cancel; Cancel stops without an error box and undoes.
TEST_F(HostileSetup, AMissingVolumeCancelledUndoesWithoutAnErrorBox) {
  Write(
      {{"QBII", Info()}, {"Src\\fine", Bytes("fine")}, {"Src\\big", testing::RandomData(90000, 7)}},
      60000);
  fs::rename(dir / "Evil.001", dir / "Evil.hidden");
  ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  const auto before = box.Snapshot();
  const auto run =
      box.Run({setup.string()}, "welcome next\nfolder install\nwarning retry\nwarning cancel\n");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_TRUE(Contains(
      run.out, "[warning] Installation of Evil\nCan't find volume 'Evil.001' in the folder '" +
                   dir.Path().string() + "'.\n> warning retry\n"))
      << run.out;
  EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  fs::rename(dir / "Evil.hidden", dir / "Evil.001");
  const auto found = box.Run({setup.string()}, "welcome next\nfolder install\ncompletion ok\n");
  EXPECT_EQ(found.exit_code, 0) << found.out;
  EXPECT_EQ(testing::ReadBytes(game / "big"), testing::RandomData(90000, 7));
}

// A folder on a full file system: the box names the mount that lacks the space, not the drive's
// root, and the folder page stays.
TEST_F(HostileSetup, TheSpaceWarningNamesTheMountThatLacksTheSpace) {
  // More than any file system holds: the needed size stands at the 32-bit limit.
  const std::string text =
      "[General]\r\nTitle=Evil\r\nLanguage=1\r\nSpaceNeeded=-1\r\nDefInstallFolder=" +
      Win(game / "new") + "\r\n[DLLFiles]\r\n";
  Write({{"QBII", {text.begin(), text.end()}}, {"Src\\fine", Bytes("fine")}});
  char mount[kPathSize];
  ASSERT_EQ(GetMountFolder(Win(game / "new").c_str(), mount), 1);
  const auto run =
      box.Run({setup.string()}, "welcome next\nfolder install\nfolder cancel\nquestion yes\n");
  EXPECT_TRUE(Contains(run.out, "[warning] Installation of Evil\nNot enough free space on drive '" +
                                    HostOf(mount).string() + "'.\n[folder]"))
      << run.out;
  EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(game / "new"));
}

}  // namespace
}  // namespace velna::install
