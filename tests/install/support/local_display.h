#pragma once
#include <string>

namespace velna::install::testing {

// An X display name served on this machine for as long as the object lives: a listening socket
// in the abstract namespace where an X server takes local connections. It takes connections
// and never answers them: enough for whoever only asks whether the display is still there.
class ListeningDisplay {
 public:
  // With `through_file`, the server takes connections only at its socket file in
  // /tmp/.X11-unix (one started without the abstract socket).
  explicit ListeningDisplay(bool through_file = false);
  ~ListeningDisplay();
  ListeningDisplay(const ListeningDisplay&) = delete;
  ListeningDisplay& operator=(const ListeningDisplay&) = delete;
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1, file_fd_ = -1;
  std::string name_, file_;
};

// A local socket at `path` (a Wayland compositor's, say) for as long as the object lives:
// listening, or with `gone` its file left by a server that went (nobody takes connections).
class SocketFile {
 public:
  SocketFile(const std::string& path, bool gone);
  ~SocketFile();
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  bool Made() const { return made_; }

 private:
  int fd_ = -1;
  bool made_ = false;
  std::string path_;
};

// A display name that no server serves: its server has gone.
std::string GoneDisplay();

}  // namespace velna::install::testing
