#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velna::testsupport {

// What `say` returns, run in a forked child held to `address_space` bytes of address space
// (a read too large for memory fails there, not in the test program). `exited_ok` tells
// whether the child ended normally with status 0.
struct ChildSaid {
  std::string said;
  bool exited_ok = false;
};
ChildSaid RunInLimitedChild(uint64_t address_space, const std::function<std::string()>& say);

}  // namespace velna::testsupport
