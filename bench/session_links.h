#pragma once
// Bare links to a master for the session benchmarks: what strangers on the listener do.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace velna::bench {

// A blocking link from the local address `from` to 127.0.0.1:`port` whose reads give up
// after a second; -1 when it was not made.
inline int ConnectFrom(const std::string& from, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  const timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Reads until `count` frames ended (zero bytes) or the link ends.
inline bool ReadFrames(int fd, int count) {
  char c[256];
  while (count > 0) {
    const ssize_t n = ::recv(fd, c, sizeof c, 0);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) count -= c[i] == '\0';
  }
  return true;
}

}  // namespace velna::bench
