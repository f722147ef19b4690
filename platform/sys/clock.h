#pragma once
#include <cstdint>

namespace velna::sys {

// Millisecond tick source. Loops that wait poll it, so tests drive them in virtual time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() = 0;
};

class SteadyClock final : public Clock {
 public:
  int64_t NowMs() override;
};

// Test clock: stands still unless advanced; each poll may also step it forward so that
// waiting loops end.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t start_ms = 0, int64_t step_per_poll_ms = 0)
      : now_(start_ms), step_(step_per_poll_ms) {}
  int64_t NowMs() override {
    int64_t t = now_;
    now_ += step_;
    return t;
  }
  void Advance(int64_t ms) { now_ += ms; }
  void Set(int64_t ms) { now_ = ms; }
  void SetStepPerPoll(int64_t ms) { step_ = ms; }
  int64_t Peek() const { return now_; }

 private:
  int64_t now_;
  int64_t step_;
};

}  // namespace velna::sys
