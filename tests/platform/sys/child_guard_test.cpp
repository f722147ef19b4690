// Children forked behind the program's back (a dialog shown by a child process, a helper
// program started) keep nothing of the program once it ends.
#include "platform/sys/child_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/sys/instance_lock.h"
#include "platform/sys/termination_signals.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

using testsupport::TempDir;

int WaitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// All a child wrote to the pipe's read end `fd`, which is closed after.
std::string ReadAllOf(int fd) {
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  close(fd);
  return said;
}

// A program holds the instance lock and a child it forked shows a "dialog" (waits); the
// program is killed. The child dies with it, and the lock is free for the next start.
TEST(GuardForkedChildren, AForkedChildDiesWithAKilledProgramAndLetsTheLockGo) {
  TempDir runtime, game;
  int report[2], hold[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(report[0]);
    if (!GuardForkedChildren()) _exit(3);
    auto lock = MakeFileInstanceLockIn(runtime.Path());
    if (!lock->TryAcquire("velnarun", game.Path())) _exit(4);
    const pid_t dialog = fork();
    if (dialog == 0) {
      // Waits until the test lets it go: only a kill ends it sooner.
      close(hold[1]);
      char c;
      [[maybe_unused]] const ssize_t n = read(hold[0], &c, 1);
      _exit(0);
    }
    if (write(report[1], &dialog, sizeof dialog) != sizeof dialog) _exit(5);
    for (;;) pause();
  }
  close(report[1]);
  close(hold[0]);
  pid_t dialog = 0;
  ASSERT_EQ(read(report[0], &dialog, sizeof dialog), static_cast<ssize_t>(sizeof dialog));
  close(report[0]);
  const int dialog_fd = static_cast<int>(syscall(SYS_pidfd_open, dialog, 0));
  ASSERT_GE(dialog_fd, 0);
  EXPECT_FALSE(MakeFileInstanceLockIn(runtime.Path())->TryAcquire("velnarun", game.Path()));

  kill(program, SIGKILL);
  EXPECT_EQ(WaitExit(program), -1);
  // Returns as soon as the child has ended; the bound (a busy machine's) is reached only when it
  // lives on.
  pollfd ended{dialog_fd, POLLIN, 0};
  EXPECT_EQ(poll(&ended, 1, 120000), 1) << "the child outlived the program by two minutes";
  close(hold[1]);  // lets a child that lived on go
  close(dialog_fd);
  EXPECT_TRUE(MakeFileInstanceLockIn(runtime.Path())->TryAcquire("velnarun", game.Path()));
}

// Makes close_range fail with ENOSYS in this process and its children, as on a kernel before
// 5.11 or under a sandbox's filter. False when the filter cannot be installed.
bool RefuseCloseRange() {
#if defined(__x86_64__)
  constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) return false;
  return syscall(SYS_close_range, 3u, 3u, 0u) != 0 && errno == ENOSYS;
}

// A program started by a forked child (as a dialog program is) gets its standard input,
// output and error and nothing else the program had open; also where the system cannot mark
// them all at once (close_range refused), whatever the descriptor's number.
TEST(GuardForkedChildren, AProgramAChildStartsInheritsOnlyTheStandardDescriptors) {
  TempDir dir;
  const std::filesystem::path file = dir / "held-open.txt";
  dir.Write("held-open.txt", "x");
  // A descriptor past 1024, where a guess at the descriptor limit would stop.
  constexpr int kHighFd = 1500;
  const struct {
    const char* name;
    bool guarded;
    bool close_range_refused;
  } cases[] = {
      {"guarded", true, false},
      {"guarded, close_range refused", true, true},
      {"not guarded", false, false},
      {"not guarded, close_range refused", false, true},
  };
  bool no_filter = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      close(out[0]);
      if (c.close_range_refused && !RefuseCloseRange()) _exit(6);
      if (c.guarded && !GuardForkedChildren()) _exit(3);
      // Opened as a stream or a socket is: without close-on-exec, no descriptor flags at all.
      const int fd = ::open(file.c_str(), O_RDONLY);
      if (fd < 0) _exit(4);
      rlimit limit{};
      getrlimit(RLIMIT_NOFILE, &limit);
      if (limit.rlim_cur <= kHighFd) {
        limit.rlim_cur = std::min<rlim_t>(4096, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (dup2(fd, kHighFd) != kHighFd) _exit(7);
      const pid_t child = fork();
      if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        execl("/bin/ls", "ls", "-l", "/proc/self/fd/", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(out[1]);
      _exit(WaitExit(child));
    }
    close(out[1]);
    const std::string listing = ReadAllOf(out[0]);
    const int exit = WaitExit(program);
    if (exit == 6) {
      no_filter = true;  // no seccomp here: the refused close_range cannot be tried
      continue;
    }
    EXPECT_EQ(exit, 0) << listing;
    EXPECT_EQ(listing.find("held-open.txt") != std::string::npos, !c.guarded) << listing;
    EXPECT_EQ(listing.find(" " + std::to_string(kHighFd) + " -> ") != std::string::npos, !c.guarded) << listing;
  }
  if (no_filter) GTEST_SKIP() << "no seccomp filter could be installed: close_range was not refused";
}

// The program's own handlers for SIGTERM and SIGINT would keep a forked child alive.
TEST(GuardForkedChildren, ASignalEndsAForkedChildAsAnyProgram) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      TerminationSignals watch;
      if (!GuardForkedChildren()) _exit(3);
      const pid_t child = fork();
      if (child == 0) {
        std::raise(signal);
        _exit(0);
      }
      int status = 0;
      if (waitpid(child, &status, 0) != child) _exit(5);
      _exit(WIFSIGNALED(status) && WTERMSIG(status) == signal ? 0 : 6);
    }
    EXPECT_EQ(WaitExit(program), 0);
  }
}

// A program a forked child starts has plain signals, as one started by the editor or the
// installer has: nothing blocked that the forking thread blocked, nothing ignored that the
// program ignored. Caught before: the guard reset only SIGTERM's and SIGINT's handlers.
TEST(GuardForkedChildren, AProgramAChildStartsHasPlainSignals) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(out[0]);
    if (!GuardForkedChildren()) _exit(3);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    signal(SIGUSR2, SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl("/bin/grep", "grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    _exit(WaitExit(child));
  }
  close(out[1]);
  const std::string said = ReadAllOf(out[0]);
  EXPECT_EQ(WaitExit(program), 0) << said;
  EXPECT_NE(said.find("SigBlk:\t0000000000000000\n"), std::string::npos) << said;
  EXPECT_NE(said.find("SigIgn:\t0000000000000000\n"), std::string::npos) << said;
}

// A child that forks again and ends (to leave a program running) is no program of ours:
// what it leaves running lives on.
TEST(GuardForkedChildren, WhatAChildLeavesRunningLivesOn) {
  int go[2], report[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(report), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    if (!GuardForkedChildren()) _exit(3);
    const pid_t child = fork();
    if (child == 0) {
      if (fork() == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 1) _exit(4);
        [[maybe_unused]] const ssize_t n = write(report[1], "alive", 5);
        _exit(0);
      }
      _exit(0);
    }
    _exit(WaitExit(child));
  }
  close(go[0]);
  close(report[1]);
  EXPECT_EQ(WaitExit(program), 0);
  // The child has ended; its own child is asked whether it still runs.
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  char said[8] = {};
  EXPECT_EQ(read(report[0], said, sizeof said), 5);
  EXPECT_STREQ(said, "alive");
  close(report[0]);
}

}  // namespace
}  // namespace velna::sys
