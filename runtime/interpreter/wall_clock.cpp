/*
 * Splits the system time into local fields; tm_mon counts from 0, hence the added 1.
 */
#include "runtime/interpreter/wall_clock.h"

#include <ctime>

namespace velna::runtime {

LocalDateTime SystemWallClock::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace velna::runtime
