#include "tests/support/odd_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

namespace velna::testsupport {

bool MakeOddFile(const std::filesystem::path& path, OddKind kind) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case OddKind::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    // The same device as /dev/zero: reads never end.
    case OddKind::Device: return ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
    case OddKind::Folder: return std::filesystem::create_directory(path, ec);
  }
  return false;
}

std::vector<OddFile> OddFiles() {
  std::vector<OddFile> kinds = {{OddKind::Fifo, "a FIFO"}, {OddKind::Folder, "a folder"}};
  char probe[] = "/tmp/velna-node-XXXXXX";
  const int fd = ::mkstemp(probe);
  if (fd >= 0) {
    ::close(fd);
    if (MakeOddFile(probe, OddKind::Device)) kinds.push_back({OddKind::Device, "a device node"});
    ::unlink(probe);
  }
  return kinds;
}

namespace {

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool IsOpenCall(const std::string& syscall_line) {
  const long number = std::strtol(syscall_line.c_str(), nullptr, 10);
#ifdef SYS_open
  if (number == SYS_open) return true;
#endif
  return number == SYS_openat || number == SYS_openat2;
}

// A thread waits for a FIFO's other end in the kernel's wait_for_partner. Where a kernel does
// not name the place a thread sleeps, one found in the same open call at kLooksInOneOpen looks
// in a row counts: an open that a busy machine only holds up is not taken for a wait.
constexpr int kLooksInOneOpen = 200;
bool AThreadWaitsInAnOpen(std::map<std::string, std::pair<std::string, int>>& seen_in_open) {
  std::error_code ec;
  const std::string self = std::to_string(::gettid());
  std::map<std::string, std::pair<std::string, int>> now_in_open;
  bool waits = false;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    const std::string tid = task.path().filename().string();
    if (tid == self) continue;
    const std::string wchan = FirstLine(task.path() / "wchan");
    if (wchan == "wait_for_partner") waits = true;
    if (!wchan.empty() && wchan != "0") continue;
    const std::string call = FirstLine(task.path() / "syscall");
    if (!IsOpenCall(call)) continue;
    const auto before = seen_in_open.find(tid);
    const int looks = before != seen_in_open.end() && before->second.first == call ? before->second.second + 1 : 1;
    if (looks >= kLooksInOneOpen) waits = true;
    now_in_open[tid] = {call, looks};
  }
  seen_in_open = std::move(now_in_open);
  return waits;
}

}  // namespace

FifoWaitBreaker::FifoWaitBreaker(std::filesystem::path path) : path_(std::move(path)) {
  thread_ = std::thread([this] {
    std::map<std::string, std::pair<std::string, int>> seen_in_open;
    std::unique_lock lock(mutex_);
    // Looks again every millisecond until the test step ends: a blocked open stays blocked.
    while (!done_cv_.wait_for(lock, std::chrono::milliseconds(1), [this] { return done_; })) {
      if (!AThreadWaitsInAnOpen(seen_in_open)) continue;
      waited_ = true;
      // Both ends come and go: an open waiting for either end returns.
      const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  });
}

FifoWaitBreaker::~FifoWaitBreaker() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_all();
  thread_.join();
}

bool FifoWaitBreaker::Waited() {
  std::lock_guard lock(mutex_);
  return waited_;
}

bool WaitedOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work) {
  FifoWaitBreaker breaker(fifo);
  work();
  return breaker.Waited();
}

}  // namespace velna::testsupport
