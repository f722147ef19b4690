// The packager program itself, its boxes answered from PACKAGER_ANSWERS.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

extern char** environ;

#include "install/archive/archive_format.h"
#include "platform/fs/checked_open.h"
#include "platform/sys/build_mark.h"
#include "platform/sys/kit_programs.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/sanitizer_report.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/signal_defaults.h"
#include "tests/support/x_server.h"

namespace velna::install {
namespace {

using testing::RunCommand;
using testing::Utf;
using testing::Win;
using testsupport::TempDir;
namespace stdfs = std::filesystem;

class PackagerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(dir_ / "prog");
    stdfs::create_directories(dir_ / "my game/maps");
    stdfs::create_directories(dir_ / "out");
    stdfs::create_directories(dir_ / "temp");
    // Run through a link, as from a game folder: the program's folder is the link's.
    stdfs::create_symlink(VELNA_PACKAGER_PROGRAM, dir_ / "prog/packager");
    dir_.Write("prog/packager.ini", "[Install file volume size]\r\nVolumeSize=60K\r\n");
    dir_.Write("my game/game.inf", "x");
    dir_.Write("my game/maps/1.map", testing::RandomData(100000, 1));
  }
  testing::CommandResult Run(const std::vector<std::string>& args, const std::string& answers) {
    std::vector<std::string> argv = {(dir_ / "prog/packager").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, {"QT_QPA_PLATFORM=offscreen", "PACKAGER_ANSWERS=" + answers,
                             "TEMP=" + (dir_ / "temp").string()});
  }
  std::string Source() const { return Utf(Win(dir_ / "my game")); }
  TempDir dir_;
};

TEST_F(PackagerProgram, ABuiltSetupEndsWithMinusOneAndItsStubGreetsThePlayer) {
  // The command line may come split at its blanks; the words are joined again.
  const std::string line =
      Source() + "|Quest|{ProgramFiles}\\Quest|" + Utf(Win(dir_ / "out/Quest")) + "|0";
  const size_t blank = line.find(' ');
  const auto r = Run({line.substr(0, blank), line.substr(blank + 1)}, "ok");
  EXPECT_EQ(r.exit_code, 255) << r.err;
  EXPECT_NE(r.err.find("box: 설치화일 만들기 | 설치화일 만들기를 완료했습니다.\n"),
            std::string::npos)
      << r.err;
  std::string why;
  const auto d = testing::DecodeSetup(dir_ / "out/Quest.exe", StubSize, why);
  ASSERT_TRUE(d) << why;
  EXPECT_GE(d->volume_count, 2);
  EXPECT_TRUE(stdfs::is_empty(dir_ / "temp"));

  // The setup runs: its stub opens the archive and greets the player (who cancels).
  stdfs::create_directories(dir_ / "player");
  std::ofstream(dir_ / "answers.txt") << "welcome cancel\n";
  const auto setup = RunCommand(
      {(dir_ / "out/Quest.exe").string()},
      {"HOME=" + (dir_ / "player").string(), "XDG_DATA_HOME=" + (dir_ / "player").string(),
       "TEMP=" + (dir_ / "player").string(), "DISPLAY=", "WAYLAND_DISPLAY=",
       "VLNINST_ANSWERS=" + (dir_ / "answers.txt").string()});
  EXPECT_EQ(setup.exit_code, 2) << setup.out;
  EXPECT_EQ(setup.out.rfind("[welcome] Quest 설치\nQuest의 설치를 시작합니다.\n", 0), 0u) << setup.out;
}

// Run by hand, the packager takes the paths as the system writes them.
TEST_F(PackagerProgram, PathsTypedInTheSystemsFormAreTaken) {
  const auto r = Run({(dir_ / "my game").string() + "/|Quest|{ProgramFiles}\\Quest|" +
                      (dir_ / "out" / "Hand.exe").string()},
                     "ok");
  EXPECT_EQ(r.exit_code, 255) << r.err;
  std::string why;
  const auto d = testing::DecodeSetup(dir_ / "out/Hand.exe", StubSize, why);
  ASSERT_TRUE(d) << why;
  std::vector<std::string> names;
  for (const auto& e : d->entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"QBII", "Src\\game.inf", "Src\\maps\\1.map"}));
}

// Reported, then the same status as a finished build: the editor reads no status at all.
TEST_F(PackagerProgram, AMalformedCommandLineIsReportedAndEndsWithMinusOne) {
  const auto r = Run({"C:\\x|Quest"}, "ok");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_NE(r.err.find("box: 설치화일 만들기 | 명령행인수의 형식이 올바르지 않습니다.\\n\\n"
                       "설치화일 만들기를 중단합니다.\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(stdfs::is_empty(dir_ / "out"));
}

// An output typed in the system's form whose name holds ":" or "\\" is refused by its name.
TEST_F(PackagerProgram, AnOutputNamedWithAColonOrABackslashIsNamed) {
  for (const std::string name : {"Game 12:30", "Game\\v3"}) {
    SCOPED_TRACE(name);
    const std::string output = (dir_ / "out" / name).string();
    const auto r = Run({Source() + "|Quest|D|" + output}, "ok");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_NE(r.err.find("설치화일의 이름에는 ':' 또는 '\\' 문자를 쓸 수 없습니다:\\n'" + output + "'"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("명령행인수의 형식이"), std::string::npos) << r.err;
    EXPECT_TRUE(stdfs::is_empty(dir_ / "out"));
  }
}

TEST_F(PackagerProgram, AFailedBuildEndsWithZero) {
  const auto r = Run({Source() + "|Quest|D|out\\Quest"}, "ok");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("box: 설치화일 만들기 | 설치화일의 경로는 절대경로로 지정되어야 합니다."),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(stdfs::is_empty(dir_ / "out"));
  EXPECT_TRUE(stdfs::is_empty(dir_ / "temp"));
}

TEST_F(PackagerProgram, AQuestionWithoutAnAnswerGetsNo) {
  const auto r = Run({Source() + "|Quest|D|" + Utf(Win(dir_ / "out/new/Quest"))}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("이 폴더를 지금 만드시겠습니까? (no answer left)"), std::string::npos)
      << r.err;
  EXPECT_FALSE(stdfs::exists(dir_ / "out/new"));
}

// A build ended while it writes its volumes (a game with a big sound): by SIGTERM (the editor
// ended meanwhile), SIGINT (Ctrl-C at a shell), SIGQUIT (Ctrl-\ at a shell that lets cores be
// written) or SIGHUP (a closed terminal) it removes what it has not finished, its install
// information included, and ends by that same signal without a core (a script running it stops
// there); as its display goes, the same at the toolkit's report of that, before its exit, with
// no sanitizer's report hidden in its status; by SIGKILL (or a crash) it leaves files only
// under the kit's mark, never a setup or volume under the names a player runs, and the next
// build clears them, a settled install information file nobody holds included, and ends with
// the setup and its volumes alone.
bool ErrorOutputHolds(const stdfs::path& file, const std::string& part) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find(part) != std::string::npos;
}

TEST_F(PackagerProgram, ABuildEndedMidwayLeavesNoSetupUnderItsName) {
  // 0: the display's end (an X server of the test's own ends), which the toolkit ends it for.
  for (const int signal : {SIGTERM, SIGINT, SIGQUIT, SIGHUP, 0, SIGKILL}) {
    SCOPED_TRACE(signal == 0 ? "the display's end" : strsignal(signal));
    std::optional<testsupport::OwnXServer> x;
    std::vector<std::string> env = {"PACKAGER_ANSWERS=ok", "TEMP=" + (dir_ / "temp").string()};
    if (signal == 0) {
      x.emplace(640, 480);
      if (x->Display() < 0) continue;  // no Xvfb here
      // What it has not finished is gone as the toolkit's exit() is called, not in it.
      env.insert(env.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x->Name(),
                             testsupport::DesktopLeakSuppressions((dir_ / "prog").string()),
                             "LD_PRELOAD=" VELNA_FILES_AT_EXIT, "ASAN_OPTIONS=verify_asan_link_order=0",
                             "VELNA_FILES_AT_EXIT=" + (dir_ / "out").string()});
    } else {
      env.push_back("QT_QPA_PLATFORM=offscreen");
    }
    // Zeros pack small: a gigabyte fills the 60K volumes one by one for a while.
    testsupport::MakeSparseFile(dir_ / "my game/sounds.wav", testing::RandomData(1000, 2), uint64_t{1} << 30);
    const std::string line = Source() + "|Quest|{ProgramFiles}\\Quest|" + Utf(Win(dir_ / "out/Quest")) + "|0";
    // A core, were one dumped, lands in a folder of its own: the sanitizer's own refusal to dump
    // one is lifted, and so is the test's limit (while the build is started).
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":disable_coredump=0");
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    const std::string program = (dir_ / "prog/packager").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(line.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const stdfs::path cores = dir_ / "cores";
    stdfs::remove_all(cores);
    stdfs::create_directories(cores);
    // Its error output is kept: a sanitizer's report hides in the display's end's status 1.
    const stdfs::path errors = dir_ / "prog/errors.txt";
    posix_spawn_file_actions_t actions;
    ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
    ASSERT_EQ(::posix_spawn_file_actions_addchdir_np(&actions, cores.c_str()), 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    struct rlimit core_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core_limit), 0);
    const struct rlimit cores_allowed = {core_limit.rlim_max, core_limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &cores_allowed), 0);
    pid_t pid = 0;
    posix_spawnattr_t attributes;
    ASSERT_EQ(::posix_spawnattr_init(&attributes), 0);
    ASSERT_TRUE(testsupport::DefaultSignalDispositions(attributes));
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::setrlimit(RLIMIT_CORE, &core_limit);
    ::posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    // Ended once it writes its fifth volume, under whatever name: more than the next build makes.
    bool writing = false;
    int status = 0;
    while (!writing && ::waitpid(pid, &status, WNOHANG) == 0) {
      for (const auto& e : stdfs::directory_iterator(dir_ / "out"))
        writing = writing || e.path().filename().string().ends_with(".005");
      std::this_thread::yield();
    }
    ASSERT_TRUE(writing) << "the build ended before its volumes were written";
    if (signal == 0)
      x->End();
    else
      ::kill(pid, signal);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(testsupport::SanitizerReport(errors), "");
    if (signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_TRUE(ErrorOutputHolds(errors, "packager at exit(1): " + (dir_ / "out").string() + " holds 0 entries\n"))
          << "the toolkit's exit came first";
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_FALSE(WCOREDUMP(status)) << "a core was dumped";
    }
    EXPECT_EQ(dir_.List("cores"), std::vector<std::string>{}) << "no core";
    const std::vector<std::string> left = dir_.List("out");
    const std::vector<std::string> scratch = dir_.List("temp");
    if (signal != SIGKILL) {
      EXPECT_EQ(left, std::vector<std::string>{}) << "what it had not finished goes";
      EXPECT_EQ(scratch, std::vector<std::string>{}) << "its install information goes";
      continue;
    }
    EXPECT_FALSE(left.empty());
    for (const std::string& name : left) EXPECT_EQ(name.rfind("velnatmp~Quest.", 0), 0u) << name;
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch[0].rfind("velnatmp~qb", 0), 0u) << "the kit's mark on it";
    // Left a while ago: no build still about to lock it.
    const struct timespec past[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "temp" / scratch[0]).c_str(), past, 0), 0);

    stdfs::resize_file(dir_ / "my game/sounds.wav", 1000);
    const auto r = Run({line}, "ok");
    EXPECT_EQ(r.exit_code, 255) << r.err;
    for (const std::string& name : dir_.List("out")) EXPECT_EQ(name.rfind("Quest.", 0), 0u) << name;
    std::string why;
    EXPECT_TRUE(testing::DecodeSetup(dir_ / "out/Quest.exe", StubSize, why)) << why;
    EXPECT_EQ(dir_.List("temp"), std::vector<std::string>{}) << "the killed build's install information went";
  }
}

// The install builder carries this build's mark in its own file: the editor of the same build
// runs it.
TEST_F(PackagerProgram, TheProgramCarriesItsBuildsMark) {
  const velna::fs::FileHandle program(::open(VELNA_PACKAGER_PROGRAM, O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(program.IsOpen());
  EXPECT_TRUE(sys::HoldsBuildMark(program.Fd(), sys::ProgramBuildMark(sys::kPackagerProgram)));
}

// The install information file of a build still running is held: a build beside it leaves it,
// however long it has stood. So does every file of the temp folder that is no install
// information file of the kit's.
TEST_F(PackagerProgram, AnotherBuildsInstallInformationStays) {
  dir_.Write("temp/velnatmp~qbAbC123", "another build's");
  dir_.Write("temp/notes.txt", "the user's");
  const struct timespec long_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "temp/notes.txt").c_str(), long_ago, 0), 0);
  const velna::fs::FileHandle held(::open((dir_ / "temp/velnatmp~qbAbC123").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(::flock(held.Fd(), LOCK_EX), 0);
  const struct timespec past[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "temp/velnatmp~qbAbC123").c_str(), past, 0), 0);
  dir_.Write("temp/velnatmp~qbAbC124", "a killed build's, just made");
  const auto r = Run({Source() + "|Quest|{ProgramFiles}\\Quest|" + Utf(Win(dir_ / "out/Quest")) + "|0"}, "ok");
  EXPECT_EQ(r.exit_code, 255) << r.err;
  EXPECT_EQ(dir_.List("temp"), (std::vector<std::string>{"notes.txt", "velnatmp~qbAbC123", "velnatmp~qbAbC124"}));
}

// The sweep removes a killed build's install information file alone: a regular file with no
// other name, and still the file its name names when it goes. A file of the user's with a second
// name there, a pipe, and a name another build takes as the sweep looks at it all stay.
TEST_F(PackagerProgram, TheSweepRemovesOnlyAKilledBuildsOwnFile) {
  const stdfs::path temp = stdfs::canonical(dir_ / "temp");
  dir_.Write("temp/velnatmp~qbGone01", "a killed build's");
  dir_.Write("user/notes.txt", "the user's");
  stdfs::create_hard_link(dir_ / "user/notes.txt", temp / "velnatmp~qbLink01");
  ASSERT_EQ(::mkfifo((temp / "velnatmp~qbPipe01").c_str(), 0600), 0);
  dir_.Write("temp/velnatmp~qbSwap01", "a killed build's");
  dir_.Write("temp/taken.new", "another build's");
  const struct timespec past[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (const char* name : {"velnatmp~qbGone01", "velnatmp~qbLink01", "velnatmp~qbPipe01", "velnatmp~qbSwap01"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (temp / name).c_str(), past, AT_SYMLINK_NOFOLLOW), 0) << name;
  // The preloaded faults come before the sanitizer's own library in the test build.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto r = RunCommand(
      {(dir_ / "prog/packager").string(), Source() + "|Quest|{ProgramFiles}\\Quest|" + Utf(Win(dir_ / "out/Quest")) + "|0"},
      {"QT_QPA_PLATFORM=offscreen", "PACKAGER_ANSWERS=ok", "TEMP=" + temp.string(),
       std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
       "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0",
       "VELNA_FAULT_LOCKED_RENAME=" + (temp / "velnatmp~qbSwap01").string() + "|" + (temp / "taken.new").string()});
  EXPECT_EQ(r.exit_code, 255) << r.err;
  EXPECT_EQ(dir_.List("temp"), (std::vector<std::string>{"velnatmp~qbLink01", "velnatmp~qbPipe01", "velnatmp~qbSwap01"}));
  EXPECT_EQ(dir_.Read("temp/velnatmp~qbSwap01"), testing::Bytes("another build's")) << "the name taken meanwhile";
  EXPECT_EQ(dir_.Read("user/notes.txt"), testing::Bytes("the user's"));
}

}  // namespace
}  // namespace velna::install
