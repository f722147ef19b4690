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

// Whenever an end starts, no join whose files were done earlier still waits for its turn.
// False (with a test failure) when one was passed over.
bool EndsGoInTurn(RuntimeContext& master, uint8_t& last_ending);

}  // namespace velna::runtime::testing
