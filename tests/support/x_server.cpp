#include "tests/support/x_server.h"

#include "tests/support/signal_defaults.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace velna::testsupport {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
// Its start on a loaded machine; a server slower than this makes the test skip.
constexpr int kStartBoundMs = 10000;

// Connects to display `n` as the X library does (its abstract socket, then the file), sends a
// connection setup and waits for any answer: a number read off a server that lost a race for
// its display, or a server that does not answer, would leave a client waiting without end.
bool Answers(int n, int bound_ms) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  for (const bool abstract : {true, false}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    if (connect(fd, reinterpret_cast<const sockaddr*>(&at), size) != 0) {
      close(fd);
      continue;
    }
    // Little-endian, protocol 11.0, no authorization.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pollfd ready{fd, POLLIN, 0};
    unsigned char status = 0xff;
    const bool answered = write(fd, setup, sizeof setup) == static_cast<ssize_t>(sizeof setup) &&
                          poll(&ready, 1, bound_ms) == 1 && read(fd, &status, 1) == 1;
    close(fd);
    return answered;
  }
  return false;
}
}  // namespace

OwnXServer::OwnXServer(int width, int height) {
  if (access(kXvfb, X_OK) != 0) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // The server is to keep this one: a guard of the process's forks may have marked it.
    fcntl(fds[1], F_SETFD, 0);
    DefaultSignalDispositions();  // it is ended by SIGTERM
    // No reset as its last client goes: the check that it answers is a client too.
    execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", screen.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // The server writes its display number once it takes connections, then a line break in a
  // write of its own: the pipe stays open until that came, or the server ends for it.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (pid_ > 0 && number.size() < 16 && poll(&ready, 1, kStartBoundMs) == 1 && read(fds[0], &c, 1) == 1 &&
         c != '\n')
    number += c;
  close(fds[0]);
  if (c == '\n' && !number.empty() && Answers(std::atoi(number.c_str()), kStartBoundMs))
    display_ = std::atoi(number.c_str());
  else
    End();
}

OwnXServer::~OwnXServer() { End(); }

void OwnXServer::End() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string DesktopLeakSuppressions(const std::string& folder, bool through_gl) {
  const std::string file = folder + "/desktop-leaks.supp";
  std::ofstream(file) << "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libGLX_mesa.so\n";
  // The GL driver is unloaded before the check: the fast unwinder stops in whatever library
  // then holds its addresses, so only a full unwind reaches the library the rule names. It
  // slows every allocation, so only a program that draws through the driver pays it.
  return "LSAN_OPTIONS=suppressions=" + file + (through_gl ? ":fast_unwind_on_malloc=0" : "");
}

}  // namespace velna::testsupport
