#include "platform/sys/system_local_time.h"

#include <langinfo.h>

#include <cstring>
#include <ctime>

namespace velna::sys {

LocalDateTime SystemLocalTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DayPeriodName(bool afternoon) {
  const char* fallback = afternoon ? "PM" : "AM";
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::strcmp(codeset, "UTF-8") != 0) return fallback;
  const char* name = nl_langinfo(afternoon ? PM_STR : AM_STR);
  return name && *name ? name : fallback;
}

}  // namespace velna::sys
