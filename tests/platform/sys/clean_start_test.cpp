// A started program's clean start where it would break unseen: a signal its starter ignored
// (SIGHUP under nohup, another plain one) is back at its default unless kept (the installer
// keeps its starter's for the programs it starts), and a descriptor held at 3, the first above
// the standard ones, closes as the program starts also where close_range is refused (a kernel
// before 5.11, a sandbox's filter), through the fallbacks; through the last, one just under
// the descriptor limit too.
#include "platform/sys/clean_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/refused_forks.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

// Exit status of a child whose preparation failed (no seccomp here, say).
constexpr int kNotPrepared = 6;

// What `argv` printed, started from a forked child after `prepare` (false: it could not be
// done) and StartClean(kept); "" with `prepared` false when the preparation failed.
std::string StartedCleanSays(const std::function<bool()>& prepare, uint64_t kept, const char* const argv[],
                             bool& prepared) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::dup2(out[1], STDOUT_FILENO) != STDOUT_FILENO) ::_exit(5);
    ::close(out[0]);
    ::close(out[1]);
    if (!prepare()) ::_exit(kNotPrepared);
    StartClean(kept);
    ::execv(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
    if (n > 0) said.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  prepared = !(WIFEXITED(status) && WEXITSTATUS(status) == kNotPrepared);
  return said;
}

// A field of a /proc status text ("SigIgn", say), as a number.
unsigned long long Mask(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1), nullptr, 16);
  return ~0ull;
}

TEST(CleanStart, ASignalTheStarterIgnoredIsAtItsDefaultUnlessKept) {
  const char* const status[] = {"/bin/cat", "/proc/self/status", nullptr};
  for (const int signal : {SIGHUP, SIGUSR2, SIGQUIT}) {
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (kept ? ", kept" : ", not kept"));
      bool prepared = false;
      const std::string said = StartedCleanSays([signal] { return ::signal(signal, SIG_IGN) != SIG_ERR; },
                                                kept ? SignalBit(signal) : 0, status, prepared);
      ASSERT_TRUE(prepared);
      const unsigned long long bit = 1ull << (signal - 1);
      EXPECT_EQ(Mask(said, "SigIgn") & bit, kept ? bit : 0u) << said;
      EXPECT_EQ(Mask(said, "SigBlk"), 0u);
    }
  }
}

TEST(CleanStart, AHeldDescriptorClosesAlsoWhereCloseRangeIsRefused) {
  testsupport::TempDir dir;
  dir.Write("held-open.txt", "x");
  const std::string held = (dir / "held-open.txt").string();
  // Above the C library's usual 1024, so that the last fallback's bound is the limit's.
  constexpr rlim_t kLimit = 1500;
  const struct {
    const char* what;
    int close_range_error;      // 0: close_range works
    bool listing_refused;       // /proc's list of descriptors cannot be read (getdents64 fails)
    bool at_the_limit;          // held just under the soft descriptor limit instead of at 3
  } cases[] = {
      {"close_range works", 0, false, false},
      {"close_range unknown to the kernel (ENOSYS)", ENOSYS, false, false},
      {"close_range refused by a filter (EPERM)", EPERM, false, false},
      {"close_range refused and /proc's list unreadable", ENOSYS, true, false},
      {"close_range refused, /proc's list unreadable, held just under the limit", ENOSYS, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (c.at_the_limit) limit.rlim_cur = std::min(kLimit, limit.rlim_max);
    const int at = c.at_the_limit ? static_cast<int>(limit.rlim_cur) - 1 : 3;
    const auto prepare = [&] {
      if (c.at_the_limit && ::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
      // As a stream or a socket is opened: no close-on-exec.
      const int fd = ::open(held.c_str(), O_RDONLY);
      if (fd < 0 || (fd != at && (::dup2(fd, at) != at || ::close(fd) != 0))) return false;
      if (c.listing_refused && !testsupport::FailCallsFromNowOn({__NR_getdents64}, EIO)) return false;
      return c.close_range_error == 0 || testsupport::FailCallsFromNowOn({__NR_close_range}, c.close_range_error);
    };
    const std::string link = "/proc/self/fd/" + std::to_string(at);
    const char* const listing[] = {"/bin/ls", "-l", link.c_str(), nullptr};
    bool prepared = false;
    const std::string said = StartedCleanSays(prepare, 0, listing, prepared);
    if (!prepared) GTEST_SKIP() << "no seccomp filter could be installed: " << c.what << " was not tried";
    EXPECT_EQ(said.find("held-open.txt"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace velna::sys
