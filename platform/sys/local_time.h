#pragma once
#include <cstdint>
#include <string>
#include <utility>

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

// How the time locale writes a time: its before- and after-noon names and the separator
// between the fields of a short date. The defaults are the C locale's.
struct TimeNames {
  std::string Am = "AM";
  std::string Pm = "PM";
  std::string DateSeparator = "/";
  const std::string& DayPeriod(int32_t hour) const { return hour < 12 ? Am : Pm; }
  bool operator==(const TimeNames&) const = default;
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
  virtual TimeNames Names() { return {}; }
};

// Test double: always the time and the names it was given.
class FixedLocalTime final : public LocalTimeSource {
 public:
  explicit FixedLocalTime(LocalDateTime t = {}, TimeNames n = {}) : time(t), names(std::move(n)) {}
  LocalDateTime Now() override { return time; }
  double SecondsSinceMidnight() override { return LocalTimeSource::SecondsSinceMidnight() + fraction; }
  TimeNames Names() override { return names; }
  LocalDateTime time;
  double fraction = 0;  // added to the seconds since midnight
  TimeNames names;
};

}  // namespace velna::sys
