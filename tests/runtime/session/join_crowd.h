#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/runtime/session/raw_joiner.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {

inline constexpr int64_t kCrowdFrameMs = 45;

// The master's clock is the harness's fake clock, standing in for the steady clock: it moves
// 45 ms a frame as the main loop paces its frames, and the session is polled a few times
// within a frame as the window's pumps poll it. The links are real loopback sockets, so what
// the system buffers, sends and acknowledges is as it is between real runtimes.
// Runs the master's frames for `ms` of its clock, 45 ms apart, polling it `polls` times a
// frame with `each`(time since the start) after each poll, until `each` returns false.
// Returns for each frame whether the master was paused.
std::vector<bool> RunFrames(SessionFixture& f, int64_t ms, const std::function<bool(int64_t)>& each, int polls = 6);
// The largest share of frames paused in any minute of them.
double WorstMinuteShare(const std::vector<bool>& paused);
// The longest run of paused frames, in ms.
int64_t LongestPauseMs(const std::vector<bool>& paused);

// Raw joiners that come back as soon as they are closed (or, when `leave`, once they
// joined), each time from the address `from` gives.
struct Crowd {
  Crowd(SessionFixture& f, size_t n, RawJoiner::Stop stop, std::function<std::string()> from, bool leave = false);
  void Poll();
  SessionFixture& f;
  RawJoiner::Stop stop;
  std::function<std::string()> from;
  bool leave;
  std::vector<std::unique_ptr<RawJoiner>> links;
  std::vector<int64_t> held_since;  // HoldHeaders: master clock when the held header came
  int joined = 0;                   // joins that reached "JOINOK"
};

// Links that answer their greeting as the runtime does and then say nothing, each coming back
// as soon as the master closes it, from its own one of the addresses `from` in turn (link i
// from from[i % size]). Bare sockets, so a test can hold many: they read only to see the
// greeting and their close.
class QuietLinks {
 public:
  QuietLinks(uint16_t port, size_t n, std::vector<std::string> from);
  QuietLinks(uint16_t port, size_t n, std::string from) : QuietLinks(port, n, std::vector<std::string>{std::move(from)}) {}
  ~QuietLinks();
  QuietLinks(const QuietLinks&) = delete;
  QuietLinks& operator=(const QuietLinks&) = delete;
  void Poll();
  size_t Comebacks() const { return comebacks_; }

 private:
  struct Link {
    std::string from;
    int fd = -1;
    std::string heard;  // until it answered its greeting
    bool answered = false;
  };
  void Connect(Link& l);

  uint16_t port_;
  std::vector<Link> links_;
  size_t comebacks_ = 0;
};

// Held headers of the crowd's links are answered late on the master's clock `now`: the
// current-users file after `users_ms`, the others after `others_ms`.
void AnswerLate(Crowd& c, int64_t now, int64_t others_ms, int64_t users_ms);

// Players hold every index but the first, so one join claims all that is free.
void LeaveTheFirstIndexFree(RuntimeContext& master);

// A reader's bytes for each frame at `per_second`, what a frame leaves over carried to the next.
class PacedBytes {
 public:
  explicit PacedBytes(uint64_t per_second) : per_second_(per_second) {}
  // What it may read now: a frame's share on a new frame, else nothing.
  size_t Next(bool new_frame) {
    if (!new_frame) return 0;
    carry_ += per_second_ * kCrowdFrameMs;
    const auto bytes = static_cast<size_t>(carry_ / 1000);
    carry_ %= 1000;
    return bytes;
  }

 private:
  uint64_t per_second_;
  uint64_t carry_ = 0;
};

// A new local address each call: 127.0.0.10 to 127.0.0.209, round again.
std::function<std::string()> FreshAddresses();
// `n` local addresses, 127.0.0.10 on.
std::vector<std::string> LocalAddresses(size_t n);
// `n` local addresses apart from 127.0.0.x, 250 to each 127.0.y.x: 127.0.1.1 on.
std::vector<std::string> ManyAddresses(size_t n);

// Whenever an end starts, no join whose end is due before it (EndsBefore) still waits for its
// turn. False (with a test failure) when one was passed over.
bool EndsGoInTurn(RuntimeContext& master, uint8_t& last_ending);

}  // namespace velna::runtime::testing
