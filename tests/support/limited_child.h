#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velna::testsupport {

// What `say` returns, run in a forked child held to `room` bytes of address space beyond
// what it holds when it starts, and to no single allocation (operator new) larger than
// `room`: a read too large for memory fails there, not in the test program. The address
// sanitizer holds terabytes of its own and ends the program on an allocation its allocator
// cannot make, instead of throwing; the cap on one allocation is what fails under it.
// `exited_ok` tells whether the child ended normally with status 0.
struct ChildSaid {
  std::string said;
  bool exited_ok = false;
};
ChildSaid RunInLimitedChild(uint64_t room, const std::function<std::string()>& say);

// A size field of /proc/self/status ("VmSize:", "VmRSS:", "VmHWM:"), in bytes; 0 when absent.
uint64_t ProcessStatusBytes(const char* field);

// Starts the count of the peak resident memory ("VmHWM:") again from what is resident now.
void ResetPeakResident();

// Gives back the freed memory the address sanitizer keeps aside (its quarantine), as an
// allocator without it gives it back: a child whose work frees much calls it as it goes, so
// what it measures is what the program holds. Nothing without the sanitizer.
void GiveBackFreedMemory();

}  // namespace velna::testsupport
