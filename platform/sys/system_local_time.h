#pragma once
#include <string>

#include "platform/sys/local_time.h"

namespace velna::sys {

// The machine's local date and time.
class SystemLocalTime final : public LocalTimeSource {
 public:
  LocalDateTime Now() override;
  double SecondsSinceMidnight() override;
  // The time locale's day-period names and date separator.
  TimeNames Names() override;
};

// The morning or afternoon name of the time locale in effect (LC_TIME: "오전" / "오후" in a
// Korean UTF-8 locale); "AM" / "PM" when the locale names none or does not use UTF-8.
std::string DayPeriodName(bool afternoon);

// The separator between the first two fields of the time locale's short date ("/" in
// "%m/%d/%y", "." in "%d.%m.%Y"); "/" when the locale's date has no single one.
std::string DateSeparator();

}  // namespace velna::sys
