// The one write loop: every byte is written or the write fails. A file system that takes only
// part of a write (a file at its size limit, a disk filling up) ends in a failure with the
// kernel's reason, never in a file cut short that was reported whole.
#include "platform/fs/write_all.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/limited_child.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace write_all_test {

// In a child held to a file size of `limit` bytes: the kernel writes what fits and fails the
// next write with EFBIG (SIGXFSZ ignored, as a program that handles it sees).
std::string WriteUnderSizeLimit(const std::filesystem::path& file, size_t size, rlim_t limit) {
  return testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
           std::signal(SIGXFSZ, SIG_IGN);
           const rlimit l{limit, limit};
           if (::setrlimit(RLIMIT_FSIZE, &l) != 0) return "no limit";
           const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
           const std::vector<uint8_t> bytes(size, 'x');
           errno = 0;
           const bool ok = WriteAll(fd, bytes);
           return ok ? "written" : errno == EFBIG ? "EFBIG" : "errno " + std::to_string(errno);
         })
      .said;
}

TEST(WriteAll, AWriteTakenOnlyInPartFails) {
  testsupport::TempDir dir;
  EXPECT_EQ(WriteUnderSizeLimit(dir / "cut", 300, 100), "EFBIG");
  EXPECT_EQ(std::filesystem::file_size(dir / "cut"), 100u);
  EXPECT_EQ(WriteUnderSizeLimit(dir / "whole", 300, 300), "written");
  EXPECT_EQ(std::filesystem::file_size(dir / "whole"), 300u);
}

// Set by the handler, which runs once the interrupted call has returned.
std::atomic<bool> g_signal_handled{false};
void NoteSignal(int) { g_signal_handled = true; }

// Whether the thread `tid` of this process waits in write(2) now (as /proc shows it).
bool WaitsInWrite(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  return in >> number && number == SYS_write;
}

// A signal that interrupts a write before it wrote anything (a full pipe, a handler installed
// without SA_RESTART, as a program's child-status handler is): the kernel fails it with EINTR,
// and the loop writes again, so every byte arrives.
TEST(WriteAll, AWriteInterruptedByASignalIsWrittenAgain) {
  struct sigaction action {}, before {};
  action.sa_handler = NoteSignal;
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // Full first, so the write waits with nothing written.
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::vector<uint8_t> filler(4096, 'f');
  size_t full = 0;
  for (ssize_t n; (n = ::write(ends[1], filler.data(), filler.size())) > 0;) full += static_cast<size_t>(n);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, 0), 0);
  const std::vector<uint8_t> bytes(10000, 'b');
  std::atomic<pid_t> writer_tid{0};
  bool written = false;
  std::thread writer([&] {
    writer_tid = ::gettid();
    written = WriteAll(ends[1], bytes);
    ::close(ends[1]);  // the reader's end of file, whether all was written or not
  });
  while (writer_tid == 0 || !WaitsInWrite(writer_tid)) sched_yield();
  ASSERT_EQ(::pthread_kill(writer.native_handle(), SIGUSR1), 0);
  // Read only once the write was interrupted: room in the pipe before would let it write.
  while (!g_signal_handled) sched_yield();
  std::vector<uint8_t> got(full + bytes.size());
  size_t have = 0;
  for (ssize_t n; have < got.size() && (n = ::read(ends[0], got.data() + have, got.size() - have)) > 0;)
    have += static_cast<size_t>(n);
  writer.join();
  ::close(ends[0]);
  ::sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(written);
  EXPECT_EQ(have, got.size());
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + static_cast<long>(full), got.end()), bytes);
}

}  // namespace write_all_test
}  // namespace velna::fs
