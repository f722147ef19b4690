#pragma once
#include <memory>
#include <string>

namespace velna::install::testing {

class SocketServer;

// How a stand-in server meets a connection: it answers what the client says (an X server's
// connection refusal, a Wayland compositor's sync callback), or it is going away: it closes its
// listening sockets once a connection waits, never taking it (as a server does between its
// clients' end and its own), or it hangs up within its answer (a few bytes, then its end).
enum class Serving { kAnswers, kGoingAway, kHangsUp };

// An X display name served on this machine for as long as the object lives: a listening socket
// in the abstract namespace where an X server takes local connections.
class ListeningDisplay {
 public:
  // With `through_file`, the server takes connections only at its socket file in
  // /tmp/.X11-unix (one started without the abstract socket). With a `cookie`, a proxy that
  // answers only a connection that carries it (as NetworkDisplay's).
  explicit ListeningDisplay(bool through_file = false, Serving serving = Serving::kAnswers,
                            const std::string& cookie = "");
  ~ListeningDisplay();
  ListeningDisplay(const ListeningDisplay&) = delete;
  ListeningDisplay& operator=(const ListeningDisplay&) = delete;
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;  // the abstract socket, bound only (through the file)
  std::string name_, file_;
  std::unique_ptr<SocketServer> server_;
};

// A local socket at `path` (a Wayland compositor's, say) for as long as the object lives:
// served, or with `gone` its file left by a server that went (nobody takes connections).
class SocketFile {
 public:
  SocketFile(const std::string& path, bool gone, Serving serving = Serving::kAnswers);
  ~SocketFile();
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  bool Made() const { return made_; }

 private:
  bool made_ = false;
  std::string path_;
  std::unique_ptr<SocketServer> server_;
};

// An X display reached over TCP on this machine for as long as the object lives: "localhost:N",
// as ssh's forwarding serves one. With a `cookie`, it answers only a connection whose X setup
// carries it as its MIT-MAGIC-COOKIE-1 and closes others unanswered, as that forwarding does.
// At an `address` other than the loopback's its name is that address's.
class NetworkDisplay {
 public:
  explicit NetworkDisplay(const std::string& cookie = "", Serving serving = Serving::kAnswers,
                          const std::string& address = "127.0.0.1");
  ~NetworkDisplay();
  NetworkDisplay(const NetworkDisplay&) = delete;
  NetworkDisplay& operator=(const NetworkDisplay&) = delete;
  const std::string& Name() const { return name_; }
  // What its clients have said so far, one after the other.
  std::string Heard() const;

 private:
  std::string name_;
  std::unique_ptr<SocketServer> server_;
};

// A display name that no server serves: its server has gone.
std::string GoneDisplay();

}  // namespace velna::install::testing
