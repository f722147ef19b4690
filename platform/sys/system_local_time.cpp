/*
 * Reads the wall clock as local time, and takes day-period names and the date separator from the
 * LC_TIME locale. Both text lookups query a temporary locale object built from the current LC_TIME
 * name, and return fixed text when a lookup step fails.
 */
#include "platform/sys/system_local_time.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <ctime>

namespace velna::sys {

LocalDateTime SystemLocalTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 is January 2025.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

TimeNames SystemLocalTime::Names() { return {DayPeriodName(false), DayPeriodName(true), DateSeparator()}; }

double SystemLocalTime::SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // At 01:02:03.5 this gives 3600 + 120 + 3 + 0.5 = 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

std::string DayPeriodName(bool afternoon) {
  const char* fallback = afternoon ? "PM" : "AM";
  // The names and their encoding both come from the time locale, whatever the program's
  // character-type locale is.
  const char* time_locale = std::setlocale(LC_TIME, nullptr);
  if (!time_locale) return fallback;
  locale_t loc = newlocale(LC_CTYPE_MASK | LC_TIME_MASK, time_locale, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return fallback;
  std::string name;
  const char* codeset = nl_langinfo_l(CODESET, loc);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) {
    if (const char* s = nl_langinfo_l(afternoon ? PM_STR : AM_STR, loc)) name = s;
  }
  // The name was copied out first, as the langinfo text may not outlive loc.
  freelocale(loc);
  return name.empty() ? fallback : name;
}

std::string DateSeparator() {
  const char* fallback = "/";
  const char* time_locale = std::setlocale(LC_TIME, nullptr);
  if (!time_locale) return fallback;
  locale_t loc = newlocale(LC_TIME_MASK, time_locale, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return fallback;
  const std::string format = nl_langinfo_l(D_FMT, loc);
  freelocale(loc);
  // What stands between the first conversion ("%m", "%Od", ...) and the next "%".
  const size_t first = format.find('%');
  if (first == std::string::npos) return fallback;
  size_t after = first + 1;
  while (after < format.size() && (format[after] == 'E' || format[after] == 'O')) ++after;
  const size_t next = format.find('%', after + 1);
  // Exactly one character may follow the conversion letter. In "%d.%m.%Y", after is 1 and next is
  // 3, so the "." at 2 qualifies; "%d. %m" puts next at 4 and falls back.
  if (next == std::string::npos || next != after + 2) return fallback;
  const char sep = format[after + 1];
  return std::ispunct(static_cast<unsigned char>(sep)) ? std::string(1, sep) : fallback;
}

}  // namespace velna::sys
