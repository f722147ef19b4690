#include "tests/support/fifo_wait_watch.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace velna::testsupport {
namespace {

// Where the kernel puts a thread whose FIFO open waits for the other end.
constexpr std::string_view kFifoOpenWait = "wait_for_partner";

std::string WaitChannel(const std::string& wchan_file) {
  std::ifstream in(wchan_file);
  std::string name;
  std::getline(in, name);
  return name;
}

}  // namespace

bool WaitedOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work) {
  const std::string wchan = "/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/wchan";
  std::atomic<bool> done = false;
  std::atomic<bool> waited = false;
  std::thread watcher([&] {
    std::vector<int> held;  // read ends given to a waiting writer, kept until the work ends
    while (!done.load()) {
      if (WaitChannel(wchan) != kFifoOpenWait) {
        std::this_thread::yield();
        continue;
      }
      waited = true;
      // A waiting reader takes a writer that comes and goes (it then reads the end of the
      // file); a waiting writer gets a reader that stays, so its writes do not fail.
      const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (w >= 0) {
        ::close(w);
      } else {
        const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (r >= 0) held.push_back(r);
      }
      // Until the thread has left that open, it is the same wait.
      while (!done.load() && WaitChannel(wchan) == kFifoOpenWait) std::this_thread::yield();
    }
    for (int fd : held) ::close(fd);
  });
  try {
    work();
  } catch (...) {
    done = true;
    watcher.join();
    throw;
  }
  done = true;
  watcher.join();
  return waited;
}

}  // namespace velna::testsupport
