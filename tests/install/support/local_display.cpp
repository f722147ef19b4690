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

}  // namespace

ListeningDisplay::ListeningDisplay() {
  const int n = FreeDisplay(kServedFirst, &fd_);
  // Room for every look a run makes: none of its connections is ever taken.
  if (n >= 0 && listen(fd_, 256) == 0) name_ = ":" + std::to_string(n);
}

ListeningDisplay::~ListeningDisplay() {
  if (fd_ >= 0) close(fd_);
}

std::string GoneDisplay() {
  int fd = -1;
  const int n = FreeDisplay(kGoneFirst, &fd);
  if (fd >= 0) close(fd);
  return ":" + std::to_string(n);
}

}  // namespace velna::install::testing
