// Whether a display's server answers a connection: what tells a display gone from one whose
// window only lost its connection.
#include "install/installer/display_check.h"

#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/install_limits.h"
#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"

namespace velna::install {
namespace {

// The start of a server's answer that shows it alive: an X server's reply header, a Wayland
// compositor's first event header.
constexpr size_t kAnswerSize = 8;

long long KernelNow(void*) { return KernelMilliseconds(); }
int KernelWait(void*, struct pollfd* fds, unsigned long count, int ms) {
  return KernelPoll(fds, count, ms);
}

// Whether a server at the local socket `path` (in the abstract namespace with `abstract`)
// answers `hello`.
bool AnswersAt(const char* path, bool abstract, const void* hello, size_t size) {
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const size_t length = strlen(path);
  if (length + 1 + abstract > sizeof address.sun_path) return false;
  memcpy(address.sun_path + abstract, path, length);
  return ServerAnswers(AF_UNIX, &address,
                       static_cast<unsigned>(offsetof(struct sockaddr_un, sun_path) + abstract + length),
                       hello, size, KernelServerWait());
}

// The X connection setup (little-endian, protocol 11.0) with the display's MIT-MAGIC-COOKIE-1
// when the authority file has one for this machine: a server behind a proxy that checks it
// (ssh's forwarding) closes a connection without it unanswered. A server itself answers either
// way (a refusal is an answer). Its size.
constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";
constexpr size_t kCookieSize = 16;
constexpr size_t kHelloSize = 12;
// The most of an authority file read: a machine that many sessions reached keeps an entry for
// each (some tens of bytes), the cookie looked for anywhere among them.
constexpr size_t kMaxAuthoritySize = 1u << 20;

// The cookie that an authority file (its `length` bytes at `at`) holds for this machine's
// display `number`, copied to `cookie`; false when it holds none.
bool FindCookie(const unsigned char* at, size_t length, const char* number, char* cookie) {
  struct utsname machine;
  if (KernelMachineNames(&machine) != 0) return false;
  // Each entry: its family (local 256, any 65535), then its address, display number, name and
  // data, each after its length (16 bits, big-endian). A number left empty is any display's.
  const unsigned char* const stop = at + length;
  while (stop - at >= 2) {
    const unsigned family = at[0] << 8 | at[1];
    const unsigned char* field[4];
    size_t size[4];
    at += 2;
    for (int i = 0; i < 4; ++i) {
      if (stop - at < 2 || stop - at - 2 < (at[0] << 8 | at[1])) return false;
      size[i] = static_cast<size_t>(at[0] << 8 | at[1]);
      field[i] = at + 2;
      at += 2 + size[i];
    }
    const bool here = family == 65535 || (family == 256 && size[0] == strlen(machine.nodename) &&
                                          memcmp(field[0], machine.nodename, size[0]) == 0);
    const bool shown_there =
        size[1] == 0 || (size[1] == strlen(number) && memcmp(field[1], number, size[1]) == 0);
    if (here && shown_there && size[2] == sizeof kCookieName - 1 &&
        memcmp(field[2], kCookieName, size[2]) == 0 && size[3] == kCookieSize) {
      memcpy(cookie, field[3], kCookieSize);
      return true;
    }
  }
  return false;
}

size_t XHello(long display, bool cookie, char* hello) {
  memset(hello, 0, kHelloSize);
  hello[0] = 'l';
  hello[2] = 11;
  char path[kSystemPathSize], number[24];
  const char* named = getenv("XAUTHORITY");
  const char* home = getenv("HOME");
  const int made = !IsBlank(named) ? snprintf(path, sizeof path, "%s", named)
                   : home != nullptr ? snprintf(path, sizeof path, "%s/.Xauthority", home)
                                     : -1;
  size_t length = 0;
  char* file = cookie && made > 0 && static_cast<size_t>(made) < sizeof path
                   ? ReadWholeFile(path, kMaxAuthoritySize, &length)
                   : nullptr;
  if (file == nullptr) return kHelloSize;
  snprintf(number, sizeof number, "%ld", display);
  const bool found = FindCookie(reinterpret_cast<const unsigned char*>(file), length, number,
                                hello + kHelloSize + 20);
  free(file);
  if (!found) return kHelloSize;
  // The name's and the data's lengths, then both, each padded to 4 bytes.
  hello[6] = sizeof kCookieName - 1;
  hello[8] = kCookieSize;
  memcpy(hello + kHelloSize, kCookieName, sizeof kCookieName - 1);
  return kHelloSize + 20 + kCookieSize;
}

}  // namespace

ServerWait KernelServerWait() { return {KernelNow, KernelWait, nullptr}; }

bool ServerAnswers(int family, const void* address, unsigned length, const void* hello, size_t size,
                   const ServerWait& wait) {
  const int fd = KernelSocket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return true;  // nothing learnt of the display
  const long long end = wait.now(wait.context) + kAnswerMs;
  struct pollfd look = {fd, POLLOUT, 0};
  bool ready = KernelConnect(fd, address, length) == 0;
  if (!ready && errno == EINPROGRESS) ready = wait.wait(wait.context, &look, 1, kAnswerMs) == 1;
  ready = ready && KernelSend(fd, hello, size) == static_cast<long>(size);
  char answer[kAnswerSize];
  size_t got = 0;
  look.events = POLLIN;
  for (long long left; ready && got < sizeof answer && (left = end - wait.now(wait.context)) > 0;) {
    const int r = wait.wait(wait.context, &look, 1, static_cast<int>(left));
    const ssize_t n = r == 1 ? KernelRead(fd, answer + got, sizeof answer - got) : 0;
    if (n > 0) got += static_cast<size_t>(n);
    ready = n > 0 || (r < 0 && errno == EINTR);
  }
  close(fd);
  return got == sizeof answer;
}

// The Wayland compositor is asked first; the X server at its local sockets (abstract first, as
// X clients try it), else over TCP.
bool DisplayAnswers() {
  char path[kSystemPathSize];
  const char* wayland = getenv("WAYLAND_DISPLAY");
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (!IsBlank(wayland)) {
    // wl_display (object 1) sync, its callback object 2: answered by the callback's "done".
    const uint32_t sync[] = {1, 12u << 16, 2};
    const int n = wayland[0] == '/' ? snprintf(path, sizeof path, "%s", wayland)
                  : runtime != nullptr ? snprintf(path, sizeof path, "%s/%s", runtime, wayland)
                                       : -1;
    if (n > 0 && static_cast<size_t>(n) < sizeof path && AnswersAt(path, false, sync, sizeof sync))
      return true;
  }
  const char* x = getenv("DISPLAY");
  if (IsBlank(x)) return false;
  const char* colon = strrchr(x, ':');
  if (colon == nullptr) return false;
  const long display = strtol(colon + 1, nullptr, 10);
  char hello[kHelloSize + 20 + kCookieSize];
  // "host:N", "unix:N" or ":N", a protocol before the host ("tcp/host:N") when named.
  char host[kSystemPathSize];
  const char* slash = static_cast<const char*>(memchr(x, '/', static_cast<size_t>(colon - x)));
  const char* from = slash != nullptr ? slash + 1 : x;
  const bool brackets = *from == '[' && colon > from + 1 && colon[-1] == ']';
  snprintf(host, sizeof host, "%.*s", static_cast<int>(colon - from) - 2 * brackets, from + brackets);
  if (host[0] == '\0' || strcmp(host, "unix") == 0 || (slash != nullptr && strncmp(x, "unix/", 5) == 0)) {
    const size_t size = XHello(display, true, hello);
    snprintf(path, sizeof path, "/tmp/.X11-unix/X%ld", display);
    return AnswersAt(path, true, hello, size) || AnswersAt(path, false, hello, size);
  }
  // Over the network: the machine's own cookie only to the machine itself (ssh's forwarding).
  char port[24];
  snprintf(port, sizeof port, "%ld", 6000 + display);
  struct addrinfo wanted = {};
  wanted.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  if (getaddrinfo(host, port, &wanted, &found) != 0) return false;
  bool answers = false;
  for (const struct addrinfo* a = found; a != nullptr && !answers; a = a->ai_next) {
    const bool loopback =
        a->ai_family == AF_INET
            ? (ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr) >> 24) == 127
            : a->ai_family == AF_INET6 &&
                  IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr);
    const size_t size = XHello(display, loopback, hello);
    answers = ServerAnswers(a->ai_family, a->ai_addr, a->ai_addrlen, hello, size, KernelServerWait());
  }
  freeaddrinfo(found);
  return answers;
}

}  // namespace velna::install
