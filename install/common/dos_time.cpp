/*
 * Splits a moment into local calendar fields and packs them with the date above the time, so
 * packed values compare in calendar order.
 */
#include "install/common/dos_time.h"

namespace velna::install {
namespace {

// 2024-03-15 gives 44 << 9 | 3 << 5 | 15 = 22639.
constexpr uint32_t DosDate(uint32_t year, uint32_t month, uint32_t day) {
  return (year - 1980) << 9 | month << 5 | day;
}
// Halving fits the seconds into five bits: 59 is stored as 29 and reads back as 58.
constexpr uint32_t DosTime(uint32_t hour, uint32_t minute, uint32_t second) {
  return hour << 11 | minute << 5 | second / 2;
}
constexpr uint32_t kFirstMoment = DosDate(1980, 1, 1) << 16 | DosTime(0, 0, 0);
constexpr uint32_t kLastMoment = DosDate(2107, 12, 31) << 16 | DosTime(23, 59, 58);

}  // namespace

uint32_t DosTimeStamp(time_t moment) {
  struct tm local;
  if (localtime_r(&moment, &local) == nullptr) return kFirstMoment;
  const int year = local.tm_year + 1900;
  if (year < 1980) return kFirstMoment;
  if (year > 2107) return kLastMoment;
  return DosDate(static_cast<uint32_t>(year), static_cast<uint32_t>(local.tm_mon + 1),
                 static_cast<uint32_t>(local.tm_mday))
             << 16 |
         DosTime(static_cast<uint32_t>(local.tm_hour), static_cast<uint32_t>(local.tm_min),
                 static_cast<uint32_t>(local.tm_sec));
}

}  // namespace velna::install
