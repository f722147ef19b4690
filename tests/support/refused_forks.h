#pragma once

namespace velna::testsupport {

// From now on every fork of this process fails with EAGAIN, as it does for a user at the
// process limit (the limit itself is no use here: the tests may run as root, whom it spares).
// Only for a child forked to run one check: it cannot be undone. False when it could not be
// set (no seccomp in this kernel).
bool RefuseForksFromNowOn();

}  // namespace velna::testsupport
