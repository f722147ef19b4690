#pragma once

namespace velna::runtime {

// The local date and time of day that a script error line carries.
struct LocalDateTime {
  int Month = 1;  // 1..12
  int Day = 1;    // 1..31
  int Hour = 0;   // 0..23
  int Minute = 0;
};

// Source of the local time of day, injected so that tests can fix it.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime Now() = 0;
};

// The system's local time.
class SystemWallClock final : public WallClock {
 public:
  LocalDateTime Now() override;
};

// Test clock: always the time it was given.
class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(LocalDateTime at) : at_(at) {}
  LocalDateTime Now() override { return at_; }
  void Set(LocalDateTime at) { at_ = at; }

 private:
  LocalDateTime at_;
};

}  // namespace velna::runtime
