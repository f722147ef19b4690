#include "platform/sys/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/sys/user_folders.h"

namespace velna::sys {
namespace {

// A stable hash (FNV-1a, 64 bits): two builds of the kit must name the same lock file.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::filesystem::path CanonicalFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(folder, ec);
  if (ec) abs = folder;
  auto p = std::filesystem::weakly_canonical(abs, ec);
  if (ec) p = abs.lexically_normal();
  // "/games/a/" and "/games/a" are one folder.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

class FileInstanceLock final : public InstanceLock {
 public:
  explicit FileInstanceLock(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}
  ~FileInstanceLock() override { Release(); }
  FileInstanceLock(const FileInstanceLock&) = delete;
  FileInstanceLock& operator=(const FileInstanceLock&) = delete;

  bool TryAcquire(const std::string& program, const std::filesystem::path& folder) override {
    failure_.clear();
    std::string name = InstanceLockFileName(program, folder);
    if (fd_ >= 0) {
      if (name == held_) return true;
      Release();
    }
    std::filesystem::path runtime;
    if (folder_) {
      if (!EnsurePrivateFolder(*folder_, failure_)) return false;
      runtime = *folder_;
    } else {
      auto found = UserRuntimeFolder(failure_);
      if (!found) return false;
      runtime = *found;
    }
    std::filesystem::path file = runtime / name;
    // Close-on-exec: a program started from this one must not inherit the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      failure_ = file.string() + ": " + std::strerror(errno);
      return false;
    }
    // flock belongs to the open file description, so a second object in this same process
    // is refused as well, and the kernel drops the lock when the process ends.
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      int err = errno;
      ::close(fd);
      if (err != EWOULDBLOCK) failure_ = file.string() + ": " + std::strerror(err);
      return false;
    }
    fd_ = fd;
    held_ = std::move(name);
    return true;
  }

  void Release() override {
    // The file stays: removing it could let a newcomer lock a fresh file while another
    // process still waits on the old one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_.clear();
  }

  std::string FailureReason() const override { return failure_; }

 private:
  std::optional<std::filesystem::path> folder_;
  int fd_ = -1;
  std::string held_;
  std::string failure_;
};

}  // namespace

std::string InstanceLockFileName(const std::string& program, const std::filesystem::path& folder) {
  std::string name;
  for (unsigned char c : program) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      name += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      name += static_cast<char>(c - 'A' + 'a');
    } else {
      name += '_';
    }
  }
  // Room for the hash within a file name's 255 bytes.
  if (name.size() > 64) name.resize(64);
  if (name.empty()) name = "_";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(Fnv1a(CanonicalFolder(folder).string())));
  return name + "-" + hash + ".lock";
}

std::unique_ptr<InstanceLock> MakeFileInstanceLock() {
  return std::make_unique<FileInstanceLock>(std::nullopt);
}

std::unique_ptr<InstanceLock> MakeFileInstanceLockIn(const std::filesystem::path& runtime_folder) {
  return std::make_unique<FileInstanceLock>(runtime_folder);
}

}  // namespace velna::sys
