#pragma once
#include <initializer_list>

namespace velna::testsupport {

// From now on every fork of this process fails with EAGAIN, as it does for a user at the
// process limit (the limit itself is no use here: the tests may run as root, whom it spares).
// Only for a child forked to run one check: it cannot be undone. False when it could not be
// set (no seccomp in this kernel).
bool RefuseForksFromNowOn();

// From now on each of the kernel calls `calls` (__NR_…) fails at once with `error`, as the
// kernel itself ends it where the fault is real: getdents64 with EIO is a folder whose blocks
// the disk cannot read (the kernel's answer for a failing disk; readdir then returns null with
// errno EIO). Only for a forked child, as above; false when it could not be set.
bool FailCallsFromNowOn(std::initializer_list<unsigned> calls, int error);

}  // namespace velna::testsupport
