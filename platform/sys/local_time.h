#pragma once
#include <cstdint>

namespace velna::sys {

// A local calendar date and wall-clock time.
struct LocalDateTime {
  int32_t Year = 2000;
  int32_t Month = 1;   // 1 .. 12
  int32_t Day = 1;     // 1 .. 31
  int32_t Hour = 0;    // 0 .. 23
  int32_t Minute = 0;
  int32_t Second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class LocalTimeSource {
 public:
  virtual ~LocalTimeSource() = default;
  virtual LocalDateTime Now() = 0;
  // The seconds since midnight with their fraction; a source that knows no fraction gives
  // the whole seconds of Now().
  virtual double SecondsSinceMidnight() {
    const LocalDateTime t = Now();
    return t.Hour * 3600.0 + t.Minute * 60.0 + t.Second;
  }
};

// Test double: always the time it was given.
class FixedLocalTime final : public LocalTimeSource {
 public:
  explicit FixedLocalTime(LocalDateTime t = {}) : time(t) {}
  LocalDateTime Now() override { return time; }
  double SecondsSinceMidnight() override { return LocalTimeSource::SecondsSinceMidnight() + fraction; }
  LocalDateTime time;
  double fraction = 0;  // added to the seconds since midnight
};

}  // namespace velna::sys
