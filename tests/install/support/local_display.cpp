#include "tests/install/support/local_display.h"

#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

namespace velna::install::testing {
namespace {

// Binds the abstract socket of display `n`; -1 when another holds it.
int BindDisplay(int n) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  memcpy(address.sun_path + 1, path.data(), path.size());
  if (fd >= 0 &&
      bind(fd, reinterpret_cast<sockaddr*>(&address),
           static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0)
    return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Served displays and gone ones are looked for in ranges apart: a gone display's number is free
// only while it is looked at, and a test in another process must never serve it meanwhile.
constexpr int kServedFirst = 4100, kGoneFirst = 8200, kRange = 4096;

// A display from `first` with neither socket taken; its abstract socket bound in `fd`. -1 when
// none is free.
int FreeDisplay(int first, int* fd) {
  for (int n = first; n < first + kRange; ++n) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    *fd = BindDisplay(n);
    if (*fd >= 0) return n;
  }
  return -1;
}

// A socket bound at the file `path`; -1 when it cannot be.
int BindFile(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address),
                      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size())) == 0)
    return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Room for every look a run makes: none of its connections is ever taken.
constexpr int kBacklog = 256;

}  // namespace

ListeningDisplay::ListeningDisplay(bool through_file) {
  // The abstract socket of the number stays bound: through the file, bound only (a connection
  // there is refused, as where no server made it).
  const int n = FreeDisplay(kServedFirst, &fd_);
  if (n < 0) return;
  if (through_file) {
    // Where no X server ran yet the folder of its sockets is not there: made as a server makes
    // it (everyone's, sticky), and left, as a server leaves it.
    std::error_code ec;
    if (std::filesystem::create_directory("/tmp/.X11-unix", ec))
      std::filesystem::permissions("/tmp/.X11-unix", std::filesystem::perms::all | std::filesystem::perms::sticky_bit, ec);
    const std::string file = "/tmp/.X11-unix/X" + std::to_string(n);
    file_fd_ = BindFile(file);
    if (file_fd_ < 0) return;
    file_ = file;
    if (listen(file_fd_, kBacklog) == 0) name_ = ":" + std::to_string(n);
  } else if (listen(fd_, kBacklog) == 0) {
    name_ = ":" + std::to_string(n);
  }
}

ListeningDisplay::~ListeningDisplay() {
  if (!file_.empty()) unlink(file_.c_str());
  if (file_fd_ >= 0) close(file_fd_);
  if (fd_ >= 0) close(fd_);
}

SocketFile::SocketFile(const std::string& path, bool gone) : path_(path) {
  fd_ = BindFile(path);
  made_ = fd_ >= 0 && (gone || listen(fd_, kBacklog) == 0);
  if (gone && fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

SocketFile::~SocketFile() {
  if (fd_ >= 0) close(fd_);
  if (made_) unlink(path_.c_str());
}

std::string GoneDisplay() {
  int fd = -1;
  const int n = FreeDisplay(kGoneFirst, &fd);
  if (fd >= 0) close(fd);
  return ":" + std::to_string(n);
}

}  // namespace velna::install::testing
