#include "tests/install/support/local_display.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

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

// Room for every look a run makes.
constexpr int kBacklog = 256;

// An X server's refusal of a connection (little-endian, as the installer asks): "failed", no
// reason, protocol 11.0.
const std::string kXRefusal("\0\0\x0b\0\0\0\0\0", 8);
// A Wayland compositor's answer to a sync: the callback's (object 2) "done", serial 0.
const std::string kWaylandDone("\x02\0\0\0\0\0\x0c\0\0\0\0\0", 12);

// Whether an X connection setup (little-endian) carries `cookie` as its MIT-MAGIC-COOKIE-1, read
// as the server reads it: the name's and the data's lengths at 6 and 8, then both from 12, each
// padded to 4 bytes.
bool CarriesCookie(const std::string& setup, const std::string& cookie) {
  if (setup.size() < 12 || setup[0] != 'l') return false;
  const auto length = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(setup[at]) | static_cast<unsigned char>(setup[at + 1]) << 8);
  };
  const size_t name = length(6), data = length(8), data_at = 12 + (name + 3) / 4 * 4;
  return data_at + data <= setup.size() && setup.compare(12, name, "MIT-MAGIC-COOKIE-1") == 0 &&
         setup.compare(data_at, data, cookie) == 0;
}

}  // namespace

// Serves listening sockets (which it owns) on a thread of its own until it is destroyed.
class SocketServer {
 public:
  // With a `cookie`, only a client whose first words hold it is answered.
  SocketServer(std::vector<int> listeners, std::string reply, Serving serving, std::string cookie = "")
      : listeners_(std::move(listeners)), reply_(std::move(reply)), cookie_(std::move(cookie)), serving_(serving) {
    if (pipe2(stop_, O_CLOEXEC) == 0) thread_ = std::thread([this] { Run(); });
  }
  ~SocketServer() {
    if (thread_.joinable()) {
      if (write(stop_[1], "", 1) != 1) {
      }
      thread_.join();
      close(stop_[0]);
      close(stop_[1]);
    }
    for (const int fd : listeners_)
      if (fd >= 0) close(fd);
  }
  SocketServer(const SocketServer&) = delete;
  SocketServer& operator=(const SocketServer&) = delete;
  std::string Heard() const {
    std::lock_guard<std::mutex> lock(heard_mutex_);
    return heard_;
  }

 private:
  void Run() {
    // The stop pipe, the listeners, then the connections taken.
    std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}};
    for (const int fd : listeners_) fds.push_back({fd, POLLIN, 0});
    const size_t first_client = fds.size();
    while (poll(fds.data(), fds.size(), -1) >= 0 || errno == EINTR) {
      if (fds[0].revents != 0) break;
      for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0 || fds[i].fd < 0) continue;
        if (i < first_client && serving_ == Serving::kGoingAway) {
          // Gone: the connection waiting is dropped, later ones are refused.
          for (size_t l = 1; l < first_client; ++l) {
            close(fds[l].fd);
            fds[l].fd = listeners_[l - 1] = -1;
          }
        } else if (i < first_client) {
          const int client = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
          if (client >= 0) fds.push_back({client, POLLIN, 0});
        } else {
          // Answered once the client has spoken (a few bytes only, hanging up).
          char hello[256];
          const ssize_t n = read(fds[i].fd, hello, sizeof hello);
          const std::string said(hello, n > 0 ? static_cast<size_t>(n) : 0);
          {
            std::lock_guard<std::mutex> lock(heard_mutex_);
            heard_ += said;
          }
          const size_t size = serving_ == Serving::kHangsUp ? 4 : reply_.size();
          if (n > 0 && (cookie_.empty() || CarriesCookie(said, cookie_)) &&
              send(fds[i].fd, reply_.data(), size, MSG_NOSIGNAL) < 0) {
          }
          close(fds[i].fd);
          fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i--));
        }
      }
    }
    for (size_t i = first_client; i < fds.size(); ++i) close(fds[i].fd);
  }

  std::vector<int> listeners_;
  std::string reply_, cookie_;
  Serving serving_;
  mutable std::mutex heard_mutex_;
  std::string heard_;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

ListeningDisplay::ListeningDisplay(bool through_file, Serving serving, const std::string& cookie) {
  // The abstract socket of the number stays bound: through the file, bound only (a connection
  // there is refused, as where no server made it).
  const int n = FreeDisplay(kServedFirst, &fd_);
  if (n < 0) return;
  int listener = fd_;
  if (through_file) {
    // Where no X server ran yet the folder of its sockets is not there: made as a server makes
    // it (everyone's, sticky), and left, as a server leaves it.
    std::error_code ec;
    if (std::filesystem::create_directory("/tmp/.X11-unix", ec))
      std::filesystem::permissions("/tmp/.X11-unix", std::filesystem::perms::all | std::filesystem::perms::sticky_bit, ec);
    const std::string file = "/tmp/.X11-unix/X" + std::to_string(n);
    listener = BindFile(file);
    if (listener < 0) return;
    file_ = file;
  } else {
    fd_ = -1;  // the server's
  }
  const bool listening = listen(listener, kBacklog) == 0;
  server_ = std::make_unique<SocketServer>(std::vector<int>{listener}, kXRefusal, serving, cookie);
  if (listening) name_ = ":" + std::to_string(n);
}

ListeningDisplay::~ListeningDisplay() {
  server_.reset();
  if (!file_.empty()) unlink(file_.c_str());
  if (fd_ >= 0) close(fd_);
}

SocketFile::SocketFile(const std::string& path, bool gone, Serving serving) : path_(path) {
  const int fd = BindFile(path);
  made_ = fd >= 0 && (gone || listen(fd, kBacklog) == 0);
  if (gone && fd >= 0) {
    close(fd);
  } else if (fd >= 0) {
    server_ = std::make_unique<SocketServer>(std::vector<int>{fd}, kWaylandDone, serving);
  }
}

SocketFile::~SocketFile() {
  server_.reset();
  if (made_) unlink(path_.c_str());
}

NetworkDisplay::NetworkDisplay(const std::string& cookie, Serving serving, const std::string& at) {
  // A port the system picks: past 6000, as every one it picks is.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  socklen_t length = sizeof address;
  if (fd < 0) return;
  if (inet_pton(AF_INET, at.c_str(), &address.sin_addr) != 1) {
    close(fd);
    return;
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, kBacklog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ntohs(address.sin_port) <= 6000) {
    close(fd);
    return;
  }
  server_ = std::make_unique<SocketServer>(std::vector<int>{fd}, kXRefusal, serving, cookie);
  name_ = (at == "127.0.0.1" ? std::string("localhost") : at) + ":" + std::to_string(ntohs(address.sin_port) - 6000);
}

NetworkDisplay::~NetworkDisplay() = default;

std::string NetworkDisplay::Heard() const { return server_ != nullptr ? server_->Heard() : ""; }

std::string GoneDisplay() {
  int fd = -1;
  const int n = FreeDisplay(kGoneFirst, &fd);
  if (fd >= 0) close(fd);
  return ":" + std::to_string(n);
}

}  // namespace velna::install::testing
