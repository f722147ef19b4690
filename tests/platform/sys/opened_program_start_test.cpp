// A program started from its open file: that file runs, whatever its path leads to by then,
// told the name it is given, in the folder it is given, and outliving the caller.
#include "platform/sys/opened_program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs/checked_open.h"
#include "tests/support/process_end.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

namespace sfs = std::filesystem;

TEST(OpenedProgramStart, TheOpenFileRunsToldItsNameInItsFolder) {
  testsupport::TempDir dir, game;
  sfs::copy_file("/bin/sh", dir / "prog");
  const fs::FileHandle file(::open((dir / "prog").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file.IsOpen());
  // The path leads elsewhere by the start: the file opened runs all the same.
  sfs::remove(dir / "prog");
  dir.Write("prog", "#!/bin/sh\necho swapped > swapped\n");
  std::string error;
  const auto pid = StartOpenedProgram(file.Fd(), game / "velnarun",
                                      {"-c", "tr '\\0' '\\n' < /proc/$$/cmdline > said; pwd >> said"}, game.Path(), error);
  ASSERT_TRUE(pid) << error;
  ASSERT_TRUE(testsupport::EndsWithin(*pid, 60000));
  const std::vector<uint8_t> bytes = game.Read("said");
  const std::string said(bytes.begin(), bytes.end());
  EXPECT_EQ(said.substr(0, said.find('\n')), (game / "velnarun").string()) << "argv[0]";
  EXPECT_NE(said.find("\n" + game.Path().string() + "\n"), std::string::npos) << said;
  EXPECT_FALSE(sfs::exists(game / "swapped"));
}

TEST(OpenedProgramStart, AStartThatFailsSaysWhy) {
  testsupport::TempDir dir;
  const fs::FileHandle sh(::open("/bin/sh", O_RDONLY | O_CLOEXEC));
  dir.Write("text", "no program");
  const fs::FileHandle text(::open((dir / "text").c_str(), O_RDONLY | O_CLOEXEC));
  const struct {
    const char* what;
    int fd;
    sfs::path folder;
  } cases[] = {
      {"a folder that is not there", sh.Fd(), dir / "gone"},
      {"a file that is no program", text.Fd(), dir.Path()},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(StartOpenedProgram(c.fd, dir / "named", {"-c", "true"}, c.folder, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

constexpr int kBound = 120000;  // ms; against a hang only (a cold start at load 30+)

// A field of a /proc status text ("SigIgn", say).
std::string Field(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", name.size() + 1));
  return {};
}

// The shell, started from its open file with `script`, in `dir`.
std::optional<pid_t> StartShell(const testsupport::TempDir& dir, const std::string& script, std::string& error) {
  const fs::FileHandle sh(::open("/bin/sh", O_RDONLY | O_CLOEXEC));
  return StartOpenedProgram(sh.Fd(), dir / "velnarun", {"-c", script}, dir.Path(), error);
}

// The start returns while the program runs, as F5 does while the game plays: the program here
// runs until the test tells it to end. Caught: a report pipe the program inherits (made without
// close-on-exec, and not closed as it starts) would keep the start reading until the program
// ended; a start that waited for the program would too.
TEST(OpenedProgramStart, TheStartReturnsWhileTheProgramRuns) {
  testsupport::TempDir dir;
  const std::filesystem::path fifo = dir / "told";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto start = std::async(std::launch::async, [&dir] {
    std::string error;
    return std::make_pair(StartShell(dir, "read said < told", error), error);
  });
  const bool returned = start.wait_for(std::chrono::milliseconds(kBound)) == std::future_status::ready;
  // Told to end (the open waits for the program to listen): the start returns then at last.
  const int tell = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(tell, 0);
  ::close(tell);
  const auto [pid, error] = start.get();
  EXPECT_TRUE(returned) << "the start waited for the program to end";
  ASSERT_TRUE(pid) << error;
  EXPECT_TRUE(testsupport::EndsWithin(*pid, kBound)) << "the program did not end when told";
}

// The program has a session of its own (the editor's end, or its terminal's hang-up, is not
// the game's) and plain signals: nothing blocked or ignored that the caller blocked or ignored.
// Caught: a start without setsid, or one that handed on the caller's mask or ignored signals.
TEST(OpenedProgramStart, TheProgramHasASessionOfItsOwnAndPlainSignals) {
  testsupport::TempDir dir;
  sigset_t blocked, was;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &was), 0);
  struct sigaction ignore {}, ignored_before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR2, &ignore, &ignored_before);
  std::string error;
  const auto pid = StartShell(dir, "exec cat /proc/self/stat /proc/self/status > said", error);
  ::sigaction(SIGUSR2, &ignored_before, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
  ASSERT_TRUE(pid) << error;
  ASSERT_TRUE(testsupport::EndsWithin(*pid, kBound));
  const std::vector<uint8_t> bytes = dir.Read("said");
  const std::string said(bytes.begin(), bytes.end());
  // stat: "pid (name) state ppid pgrp session ..."
  std::istringstream stat(said.substr(said.find(')') + 2));
  std::string state;
  pid_t parent = 0, group = 0, session = 0;
  stat >> state >> parent >> group >> session;
  EXPECT_NE(session, ::getsid(0)) << "the caller's session";
  EXPECT_EQ(session, group) << "a session of its own is its group too";
  EXPECT_EQ(Field(said, "SigBlk"), "0000000000000000") << "a signal blocked";
  const unsigned long long ignored = std::stoull(Field(said, "SigIgn"), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGUSR2 - 1)), 0u) << "the caller's ignored signal still ignored";
}

// A descriptor the caller holds without close-on-exec (one it inherited, a library's) is not
// the program's: the game would keep a pipe or a lock of the editor's open as long as it runs.
// Caught before: the start handed on every such descriptor.
TEST(OpenedProgramStart, TheProgramGetsNoDescriptorOfTheCallersButTheStandardOnes) {
  testsupport::TempDir dir;
  const int held = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);  // no close-on-exec
  ASSERT_GE(held, 3);
  std::string error;
  const std::string fd = std::to_string(held);
  const auto pid =
      StartShell(dir, "if [ -e /proc/self/fd/" + fd + " ]; then echo held > said; else echo clean > said; fi", error);
  ::close(held);
  ASSERT_TRUE(pid) << error;
  ASSERT_TRUE(testsupport::EndsWithin(*pid, kBound));
  const std::vector<uint8_t> bytes = dir.Read("said");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "clean\n");
}

}  // namespace
}  // namespace velna::sys
