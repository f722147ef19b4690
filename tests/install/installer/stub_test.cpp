// The installer stub as the packager embeds it: small, stripped, needing only libc and zlib,
// padded to its place, and runnable at the head of a setup file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <zlib.h>

#include "install/archive/archive_format.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/setup_stream.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::RunCommand;
using testsupport::TempDir;
namespace stdfs = std::filesystem;

TEST(InstallerStub, TheEmbeddedStubIsTheProgramPaddedWithZeros) {
  const std::vector<uint8_t> program = testing::ReadBytes(VELNA_STUB_PROGRAM);
  ASSERT_GT(program.size(), 4u);
  ASSERT_LE(program.size(), StubSize);
  const auto stub = InstallerStubModule();
  ASSERT_EQ(stub.size(), StubSize);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), stub.begin()));
  EXPECT_TRUE(std::all_of(stub.begin() + static_cast<ptrdiff_t>(program.size()), stub.end(),
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(std::string(stub.begin(), stub.begin() + 4),
            "\x7F"
            "ELF");
}

TEST(InstallerStub, NeedsOnlyLibcAndZlibAndCarriesNoSanitizerOrSymbols) {
  const auto dynamic = RunCommand({"/usr/bin/readelf", "-d", VELNA_STUB_PROGRAM});
  ASSERT_EQ(dynamic.exit_code, 0);
  std::vector<std::string> needed;
  for (size_t at = dynamic.out.find("(NEEDED)"); at != std::string::npos;
       at = dynamic.out.find("(NEEDED)", at + 1)) {
    const size_t open = dynamic.out.find('[', at), close = dynamic.out.find(']', at);
    needed.push_back(dynamic.out.substr(open + 1, close - open - 1));
  }
  std::sort(needed.begin(), needed.end());
  EXPECT_EQ(needed, (std::vector<std::string>{"libc.so.6", "libz.so.1"}));
  const auto symbols = RunCommand({"/usr/bin/readelf", "--dyn-syms", "-S", VELNA_STUB_PROGRAM});
  ASSERT_EQ(symbols.exit_code, 0);
  EXPECT_EQ(symbols.out.find("__asan"), std::string::npos);
  EXPECT_EQ(symbols.out.find("__ubsan"), std::string::npos);
  EXPECT_EQ(symbols.out.find(".symtab"), std::string::npos);
}

// The build's check: the stub may fill its place but not grow past it.
TEST(InstallerStub, TheBuildRefusesAStubLargerThanItsPlace) {
  TempDir dir;
  auto check = [&dir](const stdfs::path& stub) {
    return RunCommand({VELNA_CMAKE_COMMAND, "-DSTUB=" + stub.string(),
                       "-DOUT=" + (dir / "blob.inc").string(), "-DSTUB_SIZE=51200",
                       std::string("-DREADELF=") + VELNA_READELF, "-P", VELNA_STUB_BLOB_SCRIPT});
  };
  std::vector<uint8_t> program = testing::ReadBytes(VELNA_STUB_PROGRAM);
  program.resize(StubSize, 0);
  testing::WriteBytes(dir / "full", program);
  const auto full = check(dir / "full");
  EXPECT_EQ(full.exit_code, 0) << full.err;
  program.push_back(0);
  testing::WriteBytes(dir / "over", program);
  const auto over = check(dir / "over");
  EXPECT_NE(over.exit_code, 0);
  EXPECT_NE(over.err.find("vlninst10 is 51201 bytes"), std::string::npos) << over.err;
}

// Alone the stub warns and, having installed nothing, fails; cut short it is a corrupt setup.
TEST(InstallerStub, AloneItWarnsAndFailsAndShorterItIsACorruptSetup) {
  TempDir dir;
  const auto stub = InstallerStubModule();
  const auto setup = dir / "Game.exe";
  testing::WriteBytes(setup, std::vector<uint8_t>(stub.begin(), stub.end()));
  stdfs::permissions(setup, stdfs::perms::owner_all);
  const std::vector<std::string> env = {"HOME=" + (dir / "home").string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string(), "DISPLAY=",
                                        "WAYLAND_DISPLAY=", "VLNINST_ANSWERS="};
  const auto alone = RunCommand({setup.string()}, env);
  EXPECT_EQ(alone.exit_code, 255);
  EXPECT_EQ(alone.out,
            "[warning] Velna installer\nThis file, Velna packager install module V1.0, must be "
            "invoked with proper command line argument.\n");
  const std::vector<uint8_t> program = testing::ReadBytes(VELNA_STUB_PROGRAM);
  const auto shorter = dir / "Short.exe";
  testing::WriteBytes(shorter, program);
  stdfs::permissions(shorter, stdfs::perms::owner_all);
  const auto cut = RunCommand({shorter.string()}, env);
  EXPECT_EQ(cut.exit_code, 255);
  EXPECT_EQ(cut.out,
            "[error] Velna installer\nThis install file was corrupted or truncated, Please get a "
            "new copy of install file.\n\nAborting installation.\n");
  // Neither touched the machine.
  EXPECT_FALSE(stdfs::exists(dir / "data"));
}

// A setup that is damaged, holds nothing to install or cannot start ends with 255 though its
// answers file still has lines to answer.
TEST(InstallerStub, DamagedOrUnstartableEndsWith255WhateverTheAnswersFileHolds) {
  TempDir dir;
  const auto stub = InstallerStubModule();
  const std::vector<uint8_t> whole(stub.begin(), stub.end());
  std::vector<uint8_t> damaged = whole;
  damaged.resize(StubSize + 4096, 'x');
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<std::string> env;
    const char* box;
  };
  const Case cases[] = {
      {"the stub alone", whole, {}, "must be invoked with proper command line argument"},
      {"cut short", testing::ReadBytes(VELNA_STUB_PROGRAM), {}, "corrupted or truncated"},
      {"a damaged archive", damaged, {}, "corrupted or truncated"},
      {"no home to install in", damaged, {"HOME=", "XDG_DATA_HOME="},
       "Can't initialize installation."},
  };
  testing::WriteBytes(dir / "answers.txt", std::vector<uint8_t>{'w', 'e', 'l', 'c', 'o', 'm', 'e',
                                                                ' ', 'n', 'e', 'x', 't', '\n'});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto setup = dir / "Game.exe";
    testing::WriteBytes(setup, c.file);
    stdfs::permissions(setup, stdfs::perms::owner_all);
    std::vector<std::string> env = c.env;
    if (env.empty())
      env = {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string()};
    for (const char* e : {"DISPLAY=", "WAYLAND_DISPLAY="}) env.push_back(e);
    env.push_back("VLNINST_ANSWERS=" + (dir / "answers.txt").string());
    const auto run = RunCommand({setup.string()}, env);
    EXPECT_EQ(run.exit_code, 255) << run.out;
    EXPECT_NE(run.out.find(c.box), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[unexpected] unanswered"), std::string::npos) << run.out;
  }
}

// The installer lies deflated in the stub: a stub whose deflated bytes were damaged cannot start
// it, and says so with 255 rather than ending as if it had run.
TEST(InstallerStub, AStubWhoseInstallerCannotBeInflatedSaysSoWith255) {
  TempDir dir;
  std::vector<uint8_t> stub = testing::ReadBytes(VELNA_STUB_PROGRAM);
  // The deflated installer: the one zlib stream in the stub that inflates to more than the stub.
  size_t start = 0, length = 0;
  std::vector<uint8_t> out(1u << 20);
  for (size_t at = 0; at + 2 < stub.size() && length == 0; ++at) {
    if (stub[at] != 0x78) continue;
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) break;
    z.next_in = stub.data() + at;
    z.avail_in = static_cast<uInt>(stub.size() - at);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out > stub.size()) {
      start = at;
      length = z.total_in;
    }
    inflateEnd(&z);
  }
  ASSERT_GT(length, 0u) << "no deflated installer in the stub";
  stub[start + length - 2] ^= 0xFF;  // its check sum
  const auto setup = dir / "Game.exe";
  testing::WriteBytes(setup, stub);
  stdfs::permissions(setup, stdfs::perms::owner_all);
  const auto run = RunCommand({setup.string()}, {"HOME=" + (dir / "home").string(), "DISPLAY="});
  EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
  EXPECT_EQ(run.err,
            "[error] vlninst10: the installer cannot start: this setup file is damaged; get a new "
            "copy\n");
  EXPECT_FALSE(stdfs::exists(dir / "home"));
}

// The stub alone, placed to be run: it inflates its installer and warns that it must be invoked.
class LoaderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stub = InstallerStubModule();
    testing::WriteBytes(setup, std::vector<uint8_t>(stub.begin(), stub.end()));
    stdfs::permissions(setup, stdfs::perms::owner_all);
  }
  std::vector<std::string> Env() const {
    return {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
            "DISPLAY=", "WAYLAND_DISPLAY=", "VLNINST_ANSWERS="};
  }
  TempDir dir;
  stdfs::path setup = dir / "Game.exe";
};

constexpr char kMustBeInvoked[] =
    "[warning] Velna installer\nThis file, Velna packager install module V1.0, must be invoked "
    "with proper command line argument.\n";

// Started with no arguments at all, not even its own name: the stub names itself by its file.
// (Since Linux 5.18 the kernel gives such a program one empty argument; before, none.)
TEST_F(LoaderRun, StartedWithoutArgumentsItNamesItselfByItsFile) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env = Env();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* no_args[] = {nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, setup.c_str(), &actions, nullptr, no_args, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    shown.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(shown, kMustBeInvoked);
}

// Kernels before the flag MFD_EXEC refuse it (EINVAL): the loader asks again without it.
TEST_F(LoaderRun, AKernelThatRefusesMfdExecStillRunsTheInstaller) {
  std::vector<std::string> env = Env();
  env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
  env.push_back("VELNA_FAULT_NO_MFD_EXEC=1");
  env.push_back("VELNA_FAULT_RECORD=" + (dir / "calls").string());
  const auto run = RunCommand({setup.string()}, env);
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(run.out, kMustBeInvoked) << run.err;
  // MFD_CLOEXEC | MFD_EXEC refused, then MFD_CLOEXEC alone.
  EXPECT_EQ(testing::ReadBytes(dir / "calls"), testing::Bytes("memfd_create 11\nmemfd_create 1\n"));
}

// A limit on file sizes below the inflated installer: the loader says so in words, whether the
// signal of the limit was ignored (the write falls short) or not (it would kill the loader).
TEST_F(LoaderRun, AFileSizeLimitBelowTheInstallerIsSaidInWords) {
  for (const char* signal : {"", "trap '' XFSZ; "}) {
    SCOPED_TRACE(signal);
    const auto run = RunCommand(
        {"/bin/sh", "-c", std::string(signal) + "ulimit -f 16; exec \"$0\"", setup.string()},
        Env());
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_EQ(run.err, "[error] vlninst10: the installer cannot start: File too large\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace velna::install
