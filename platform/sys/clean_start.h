#pragma once
#include <cstdint>

namespace velna::sys {

// A program one of the kit's programs starts starts clean: with its standard input, output and
// error and no other descriptor of its starter's (every one above them is marked to close as
// it starts: the child may still use one, the pipe that reports a failed start say, until
// then), no signal blocked, and every signal at its default. `kept_ignores` names signals
// (bit n - 1 for signal n) whose ignoring, handed to the starter by its own starter, goes on.
// Called in a child between its fork and its start of the program: it makes system calls only,
// so it is safe where another thread held a lock of the C library's at the fork.
void StartClean(uint64_t kept_ignores = 0);

// The bit of `kept_ignores` for signal `signal`.
constexpr uint64_t SignalBit(int signal) { return uint64_t{1} << (signal - 1); }

}  // namespace velna::sys
