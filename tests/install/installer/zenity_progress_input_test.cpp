// The progress window's wake-up input (more than a pipe holds, written as the window opens) is
// written whole when a stop (Ctrl-Z, then fg) cuts the write short, with what it wrote or with
// nothing (EINTR); only a window gone before reading it all is no window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "install/installer/installer_ui.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

// Against a hang only: a cold start on a busy machine.
constexpr auto kStopWaitBound = std::chrono::seconds(120);
// What the installer writes as the window opens: more than a pipe holds.
constexpr unsigned long kWakeUpBytes = 65536 + 1;

// What the installer, in a process of its own, is waiting in: the call's number and its first
// and third arguments; nr -1 while it runs or when it is gone.
struct Call {
  long nr = -1;
  unsigned long first = 0, third = 0;
};

Call WaitingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  Call call;
  std::string nr;
  if (!(in >> nr) || nr.empty() || nr[0] < '0' || nr[0] > '9') return call;
  unsigned long second = 0;
  in >> std::hex >> call.first >> second >> call.third;
  call.nr = std::stol(nr);
  return call;
}

// The first call the installer is found waiting in that `wanted` takes (polled until the bound).
template <class Wanted>
Call WaitUntil(pid_t pid, Wanted wanted) {
  const auto end = std::chrono::steady_clock::now() + kStopWaitBound;
  for (;;) {
    const Call call = WaitingIn(pid);
    if (wanted(call) || std::chrono::steady_clock::now() > end) return call;
    std::this_thread::yield();
  }
}

// Bytes written to the pipe `fd` of `pid` that nobody has read.
int Unread(pid_t pid, unsigned long fd) {
  const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int n = -1;
  if (reader >= 0 && ::ioctl(reader, FIONREAD, &n) != 0) n = -1;
  if (reader >= 0) ::close(reader);
  return n;
}

// Ctrl-Z, then fg.
void StopAndContinue(pid_t pid) {
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
}

// The exit code of `pid`, waited for within the bound (killed past it: -1).
int EndOf(pid_t pid) {
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  pollfd p{ended, POLLIN, 0};
  const bool done = ended >= 0 && ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kStopWaitBound).count())) == 1;
  if (ended >= 0) ::close(ended);
  if (!done) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

extern "C" void Continued(int) {}

class ZenityProgressInput : public ::testing::Test {
 protected:
  // The stand-in zenity runs `script`; the installer's progress window opens with it in a
  // process of its own, its standard error in "errors": it ends 0 when the window stayed, 1
  // when the terminal took over.
  pid_t OpenProgressWindow(const std::string& script) {
    const fs::path zenity = dir / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\n" << script;
    fs::permissions(zenity, fs::perms::owner_all);
    const std::string errors = (dir / "errors").string();
    const pid_t installer = ::fork();
    if (installer != 0) return installer;
    const int to = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (to < 0 || ::dup2(to, 2) != 2) ::_exit(3);
    // A handler of the continue, as a terminal program may have: the stopped write it cuts
    // ends in EINTR.
    struct sigaction continued {};
    continued.sa_handler = Continued;
    sigemptyset(&continued.sa_mask);
    sigaction(SIGCONT, &continued, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // as ZenityAvailable has it
    InstallerUi ui{};
    ui.kind = UiKind::Zenity;
    ui.progress_fd = -1;
    ui.progress_errors = -1;
    ui.shown_percent = -1;
    ui.buttons[0] = "OK";
    ui.buttons[1] = "Cancel";
    snprintf(ui.zenity, sizeof ui.zenity, "%s", zenity.c_str());
    ZenityProgress(&ui, "Setup", "Copying", nullptr, 0);
    const bool window = ui.kind == UiKind::Zenity && !ui.windows_lost && ui.progress_fd >= 0;
    ZenityProgressClose(&ui);
    ::_exit(window ? 0 : 1);
  }

  std::string Errors() const {
    std::ifstream in(dir / "errors");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testsupport::TempDir dir;
};

TEST_F(ZenityProgressInput, AStopThatCutsTheWriteShortStillDeliversEveryByte) {
  // The window reads nothing until told (zenity reads its input once its window shows).
  const fs::path go = dir / "go", received = dir / "received";
  ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
  const int told = ::open(go.c_str(), O_RDWR | O_CLOEXEC);  // its open never waits
  ASSERT_GE(told, 0);
  const pid_t installer = OpenProgressWindow("read go < '" + go.string() + "'\nexec cat > '" + received.string() + "'\n");
  ASSERT_GT(installer, 0);
  // Stopped where it has written what the pipe holds and waits to write the rest: the write
  // returns what it wrote.
  Call call = WaitUntil(installer, [](const Call& c) { return c.nr == SYS_write && c.third > 1; });
  ASSERT_EQ(call.nr, SYS_write) << "the wake-up write never waited";
  const unsigned long fd = call.first;
  const auto full = std::chrono::steady_clock::now() + kStopWaitBound;
  while (Unread(installer, fd) <= 0 && std::chrono::steady_clock::now() < full) std::this_thread::yield();
  ASSERT_GT(Unread(installer, fd), 0);
  StopAndContinue(installer);
  // The rest is written; stopped again with nothing written, the write ends in EINTR.
  call = WaitUntil(installer, [&](const Call& c) {
    return c.nr == SYS_wait4 || (c.nr == SYS_write && c.first == fd && c.third < kWakeUpBytes);
  });
  EXPECT_EQ(call.nr, SYS_write) << "the short write was taken for the window's end (" << call.nr << ")";
  if (call.nr == SYS_write)
    StopAndContinue(installer);
  else
    ::kill(installer, SIGKILL);  // it would wait for ever on a window that waits for the rest
  ASSERT_EQ(::write(told, "go\n", 3), 3);
  const int end = EndOf(installer);
  ::close(told);
  EXPECT_EQ(end, 0) << Errors();
  std::ifstream in(received, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  // The wake-up bytes (NULs, a pipe's 64 KiB and one), then the progress lines.
  const std::string expected = std::string(kWakeUpBytes, '\0') + "0\n100\n";
  EXPECT_EQ(got.str().size(), expected.size());
  EXPECT_TRUE(got.str() == expected) << "the window's input is not the wake-up bytes and the progress lines";
  EXPECT_EQ(Errors(), "");
}

// A window that ends before it has read its input (EPIPE) showed none: the terminal takes over.
TEST_F(ZenityProgressInput, AWindowGoneBeforeReadingItsInputIsNoWindow) {
  const pid_t installer = OpenProgressWindow("exit 0\n");
  ASSERT_GT(installer, 0);
  EXPECT_EQ(EndOf(installer), 1);
  EXPECT_NE(Errors().find("showed no progress window; the questions go on in the terminal."), std::string::npos)
      << Errors();
}

}  // namespace
}  // namespace velna::install
