#pragma once
#include <stdint.h>
#include <time.h>

namespace velna::install {

// A moment in local time as the archive stores it: the MS-DOS date in bits 16-31, the MS-DOS
// time in bits 0-15 (seconds halved). Years outside 1980..2107, which the format cannot hold,
// are held at its first or last moment.
uint32_t DosTimeStamp(time_t moment);

}  // namespace velna::install
