#include "tests/support/odd_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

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

FifoWaitBreaker::FifoWaitBreaker(std::filesystem::path path) : path_(std::move(path)) {
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    if (done_cv_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; })) return;
    waited_ = true;
    // Both ends come and go: an open waiting for either end returns.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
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

}  // namespace velna::testsupport
