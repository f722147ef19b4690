// Links that never answer still hold a descriptor each; counted against the limit, they can
// never take the ones the master needs to open its game files.
#include "runtime/session/descriptor_room.h"

#include <sys/resource.h>

#include <filesystem>

namespace velna::runtime {
namespace {

// The descriptors open now (the listing's own left out).
size_t OpenDescriptors() {
  std::error_code ec;
  size_t n = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n > 0 ? n - 1 : 0;
}

}  // namespace

size_t LinksTheDescriptorsAllow(size_t reserve) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  const size_t most = limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<size_t>(limit.rlim_cur);
  const size_t taken = OpenDescriptors() + reserve;
  return most > taken ? most - taken : 0;
}

}  // namespace velna::runtime
