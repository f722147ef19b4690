#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/frame_reader.h"
#include "platform/net/tcp_transport.h"

namespace velna::runtime::testing {

// A bare connection from the local address `from`, completed by the system into the
// listener's backlog; -1 when it was not made.
int ConnectFrom(const std::string& from, uint16_t port);

// A joiner written as bare frames on its own link, so a test can give a master the peer it
// needs: one that answers its greeting and then nothing more, one that stops before the
// end of its join, or an honest one that is polled from another runtime's loop.
class RawJoiner {
 public:
  enum class Stop {
    Never,           // answers everything: downloads, ends its join and stays
    AfterGreeting,   // answers "%CON_WITH_HOST" and then nothing
    AtUsersFile,     // answers every file but the current-users file
    HoldHeaders,     // keeps each header's answer until AnswerHeld
    CancelAll,       // cancels every file, as one that has them all would
    OneHeader,       // answers its greeting, reads the first header and closes
  };

  // `from`: the local address it connects from ("" = 127.0.0.1).
  RawJoiner(uint16_t port, Stop stop, const std::string& from = "");
  // HoldHeaders: answers the header it holds; false when it holds none.
  bool AnswerHeld();
  // Bytes written in the same write as its "%PROC_2".
  void SayWithProgress(const std::string& bytes) { with_progress_ = bytes; }
  // Reads what arrived and answers as its kind does.
  void Poll();
  // Bytes straight onto the link.
  void Write(const std::string& bytes);

  bool Greeted() const { return greeted_; }
  bool Joined() const { return joined_; }  // it sent "%PROC_2"
  bool Closed() const { return closed_; }
  // HoldHeaders: the header it holds ("" when none).
  const std::string& Held() const { return held_; }
  // The command words received, in order (file headers as "%header").
  const std::vector<std::string>& Words() const { return words_; }
  bool Heard(const std::string& word) const;

 private:
  void Say(const std::string& word, const std::string& parameter);
  void OnFrame(const std::string& command, const std::string& parameter);
  void TakeFile(uint64_t size);

  net::TcpTransport transport_;
  net::PeerId id_;
  net::FrameReader reader_;
  Stop stop_;
  bool greeted_ = false;
  bool joined_ = false;
  bool closed_ = false;
  bool file_open_ = false;  // raw bytes of a file are expected
  uint64_t held_size_ = 0;
  bool holding_ = false;
  std::string held_;
  std::string with_progress_;
  std::vector<std::string> words_;
};

}  // namespace velna::runtime::testing
