#pragma once

namespace velna::testsupport {

// The number the next open of this process takes: the lowest one free. A descriptor left open
// by the code under test shows as a higher number than before.
int LowestFreeDescriptor();

}  // namespace velna::testsupport
