#pragma once
#include <string>

namespace velna::install::testing {

// An X display name served on this machine for as long as the object lives: a listening socket
// in the abstract namespace where an X server takes local connections. It takes connections
// and never answers them: enough for whoever only asks whether the display is still there.
class ListeningDisplay {
 public:
  ListeningDisplay();
  ~ListeningDisplay();
  ListeningDisplay(const ListeningDisplay&) = delete;
  ListeningDisplay& operator=(const ListeningDisplay&) = delete;
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

// A display name that no server serves: its server has gone.
std::string GoneDisplay();

}  // namespace velna::install::testing
