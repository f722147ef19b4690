// The answers file read through a pipe, in pieces the test hands over one at a time: whole under
// and at its 1 MiB bound, its first 1 MiB over it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <thread>

#include "install/installer/installer_ui.h"
#include "tests/install/support/scoped_env.h"

namespace velna::install {
namespace {

constexpr size_t kBound = 1u << 20;     // the most of an answers file the installer reads
constexpr int kWaitMs = 120000;         // for the installer to take a piece, on a busy machine
constexpr size_t kHead = kBound - 100;  // handed over before the last piece
constexpr size_t kOver = 3000;          // how far the longest text runs past the bound
static_assert(kBound + kOver - kHead <= PIPE_BUF, "the last piece goes in whole");

// Comment lines (no question takes them), as many bytes as asked.
std::string CommentLines(size_t size) {
  std::string text;
  while (text.size() < size) text += "# line at " + std::to_string(text.size()) + "\n";
  text.resize(size);
  return text;
}

// Writes `text` into the pipe `fd` (one page long, so that the reader takes it a page at most at
// a time) up to 100 bytes short of the bound, waits until the reader has taken all of it, then
// writes the rest in one piece (atomic, as it is no longer than PIPE_BUF): the reader finds that
// piece whole, the bound within it when the text is longer. What went wrong is said in
// `failure`.
void HandOver(int fd, const std::string& text, std::string* failure) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);  // a reader gone is an error, not an end
  for (size_t at = 0; at < kHead;) {
    const ssize_t n = write(fd, text.data() + at, kHead - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *failure = "the reader went at byte " + std::to_string(at) + " of " + std::to_string(text.size());
      close(fd);
      return;
    }
    at += static_cast<size_t>(n);
  }
  // A page's pipe is writable again only once empty.
  struct pollfd taken = {fd, POLLOUT, 0};
  int r;
  while ((r = poll(&taken, 1, kWaitMs)) < 0 && errno == EINTR) {
  }
  if (r != 1 || (taken.revents & POLLOUT) == 0) {
    *failure = "the reader did not take the first " + std::to_string(kHead) + " bytes within " +
               std::to_string(kWaitMs / 1000) + " s";
  } else if (write(fd, text.data() + kHead, text.size() - kHead) != static_cast<ssize_t>(text.size() - kHead)) {
    *failure = "the last piece did not go in whole";
  }
  close(fd);
}

// A regular file is read in one piece; a pipe in as many as it comes in. A read not limited to
// the space left runs past the block when a piece crosses the bound (the sanitizers see it); a
// count that restarts at each read keeps only the last piece.
TEST(AnswersThroughAPipe, AreReadWholeUpToTheBoundInPieces) {
  struct Case {
    const char* what;
    size_t size;
  };
  const Case cases[] = {
      {"under the bound", kBound - 1},
      {"at the bound", kBound},
      {"over the bound", kBound + kOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = CommentLines(c.size);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const long page = sysconf(_SC_PAGESIZE);
    ASSERT_EQ(fcntl(fds[1], F_SETPIPE_SZ, page), page);
    testing::ScopedEnv env;
    env.Set("VLNINST_ANSWERS", "/proc/self/fd/" + std::to_string(fds[0]));
    std::string failure;
    std::thread writer(HandOver, fds[1], std::cref(text), &failure);
    InstallerUi ui;
    const int opened = UiOpen(&ui, false);
    // Its own read end closed, a writer the reader left behind gets an error, not a wait.
    close(fds[0]);
    writer.join();
    EXPECT_EQ(failure, "");
    ASSERT_EQ(opened, 1);
    const size_t kept = c.size < kBound ? c.size : kBound;
    EXPECT_EQ(ui.answers_length, kept);
    EXPECT_TRUE(ui.answers != nullptr && text.compare(0, kept, ui.answers, ui.answers_length) == 0);
    UiClose(&ui);
  }
}

}  // namespace
}  // namespace velna::install
