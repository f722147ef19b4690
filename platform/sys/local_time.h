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
};

// Test double: always the time it was given.
class FixedLocalTime final : public LocalTimeSource {
 public:
  explicit FixedLocalTime(LocalDateTime t = {}) : time(t) {}
  LocalDateTime Now() override { return time; }
  LocalDateTime time;
};

}  // namespace velna::sys
