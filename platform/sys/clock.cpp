/*
 * Reads the monotonic clock, so changing the system time never shifts it.
 */
#include "platform/sys/clock.h"

#include <chrono>

namespace velna::sys {

int64_t SteadyClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace velna::sys
