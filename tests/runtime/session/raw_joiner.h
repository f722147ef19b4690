#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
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
// Where it answers, it answers as the runtime's joiner does ("%CON_READY_OK" 21, "%RECEIVEOK"
// 9 for a header and for a file's last byte, "%SENDCANCEL" 29 for a file it has, "%PROC_2" 1
// after "%Proc1"): StandInJoiners checks its words against a runtime's through a relay.
class RawJoiner {
 public:
  enum class Stop {
    Never,           // answers everything: downloads, ends its join and stays
    AfterGreeting,   // answers "%CON_WITH_HOST" and then nothing
    AtUsersFile,     // answers every file but the current-users file
    HoldHeaders,     // keeps each header's answer until AnswerHeld
    CancelAll,       // cancels every file, as one that has them all would
    OneHeader,       // answers its greeting, reads the first header and closes
    CancelAndStall,  // takes the information file, cancels every other and stalls at its end
    AtProgress,      // answers every file but not "%Proc1"
    HasTheGame,      // takes the information and current-users files, cancels every other
    TwoAndStall,     // takes the information file and one more, cancels the rest and stalls at its end
  };

  // `from`: the local address it connects from ("" = 127.0.0.1).
  RawJoiner(uint16_t port, Stop stop, const std::string& from = "");
  // Everything it says reaches the master `ms` after it was said on `clock`, as over a line
  // with that round trip.
  void AnswerAfter(int64_t ms, std::function<int64_t()> clock) {
    delay_ = ms;
    clock_ = std::move(clock);
  }
  // HoldHeaders: answers the header it holds; false when it holds none.
  bool AnswerHeld();
  // Bytes written in the same write as its "%PROC_2".
  void SayWithProgress(const std::string& bytes) { with_progress_ = bytes; }
  // Reads what arrived and answers as its kind does.
  void Poll();
  // Bytes straight onto the link.
  void Write(const std::string& bytes);
  // Its own transport, to wait on.
  net::TcpTransport& Transport() { return transport_; }

  bool Greeted() const { return greeted_; }
  bool Joined() const { return joined_; }  // it sent "%PROC_2"
  bool Closed() const { return closed_; }
  // HoldHeaders: the header it holds ("" when none).
  const std::string& Held() const { return held_; }
  // The command words received, in order (file headers as "%header").
  const std::vector<std::string>& Words() const { return words_; }
  bool Heard(const std::string& word) const;
  // It was refused: "-1" (no player's place free, or its address has as many on their way in
  // as a session has joiners), "-2" (too many links) or "-3" (joins closed, or its address put
  // out), or told in words that its join ends.
  bool HeardRefusal() const;
  // The line that told it its join ends ("" when none came).
  const std::string& Told() const { return told_; }
  // The bytes it took as files' bytes.
  uint64_t FileBytes() const { return file_bytes_; }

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
  int headers_ = 0;
  uint64_t held_size_ = 0;
  bool holding_ = false;
  std::string held_;
  std::string with_progress_;
  std::string told_;
  uint64_t file_bytes_ = 0;
  std::vector<std::string> words_;
  int64_t delay_ = 0;
  std::function<int64_t()> clock_;
  std::deque<std::pair<int64_t, std::string>> late_;  // what it said, with when it is due
};

// A joiner that reads its link at a steady rate, as over a slow line: at most a frame's
// bytes at each Read, through a small receive buffer, so what it has not read waits in the
// system's buffers and at the master as it does behind a slow line (the link is a real
// loopback socket). It answers as a runtime that has none of the game's files does, word for
// word (checked by StandInJoiners).
class SteadyReader {
 public:
  // `from`: the local address it connects from. `kept`: the files a joiner of that folder took
  // whole, by their headers; it cancels those and adds each it takes whole, as a runtime that
  // keeps its folder between tries does.
  SteadyReader(uint16_t port, const std::string& from = "127.0.0.1", std::set<std::string>* kept = nullptr);
  ~SteadyReader();
  SteadyReader(const SteadyReader&) = delete;
  SteadyReader& operator=(const SteadyReader&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Closed() const { return closed_; }
  bool Joined() const { return joined_; }  // it heard "JOINOK"
  bool Refused() const { return refused_; }  // by a refusal word or in words
  bool RefusedInWords() const { return !told_.empty(); }
  // The line that told it its join ends ("" when none came).
  const std::string& Told() const { return told_; }
  uint64_t FileBytes() const { return file_bytes_; }
  // Reads at most `bytes` and answers what they complete.
  void Read(size_t bytes);

 private:
  void Say(const std::string& word, const std::string& parameter);

  int fd_ = -1;
  bool closed_ = false;
  bool joined_ = false;
  bool refused_ = false;
  std::string told_;
  uint64_t file_bytes_ = 0;
  net::FrameReader reader_;
  std::set<std::string>* kept_;
  std::string taking_;  // the header of the file it takes
  int headers_ = 0;
};

}  // namespace velna::runtime::testing
