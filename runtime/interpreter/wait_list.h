#pragma once
#include <cstdint>

#include "runtime/interpreter/event_run.h"

namespace velna::runtime {

// The characters of a run whose lasting actions (walks, steps, animations) a blocking
// command or WAITSYNC waits for. The single element -1 is the empty list; a listed index
// appears once.

bool WaitListEmpty(const WaitList& List);
// Appends Index unless it is listed already.
void AddToWaitList(WaitList& List, int16_t Index);
void ClearWaitList(WaitList& List);

}  // namespace velna::runtime
