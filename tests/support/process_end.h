#pragma once
#include <sys/types.h>

namespace velna::testsupport {

// Whether the process `pid` ends within `ms` milliseconds: at once when it has (gone, or a
// zombie not reaped yet), else as soon as it does. A signal reaches each process on its own
// time, so a check right after sending one would race the ending.
bool EndsWithin(pid_t pid, int ms);

}  // namespace velna::testsupport
