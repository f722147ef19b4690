#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace velna::testsupport {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
// Its start on a loaded machine; a server slower than this makes the test skip.
constexpr int kStartBoundMs = 10000;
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
    execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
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
  if (c == '\n' && !number.empty()) display_ = std::atoi(number.c_str());
  close(fds[0]);
}

OwnXServer::~OwnXServer() { End(); }

void OwnXServer::End() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string DesktopLeakSuppressions(const std::string& folder) {
  const std::string file = folder + "/desktop-leaks.supp";
  std::ofstream(file) << "leak:libdbus-1.so\nleak:libfontconfig.so\n";
  return "LSAN_OPTIONS=suppressions=" + file;
}

}  // namespace velna::testsupport
