#include "tests/support/name_racer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace velna::testsupport {
namespace {

// The racer that is running, if any; the stand-in in front of unlinkat reports to it.
std::atomic<NameRacer*> g_racer{nullptr};

using UnlinkAtFn = int (*)(int, const char*, int);

// The unlinkat this one stands in front of (the C library's).
UnlinkAtFn NextUnlinkAt() {
  static const UnlinkAtFn next = reinterpret_cast<UnlinkAtFn>(::dlsym(RTLD_NEXT, "unlinkat"));
  return next;
}

}  // namespace

NameRacer::NameRacer(int dir, std::string name, int times, Race race)
    : dir_(dir), name_(std::move(name)), times_(times), race_(race) {
  NextUnlinkAt();
  g_racer.store(this);
}

NameRacer::~NameRacer() { g_racer.store(nullptr); }

void NameRacer::Removing(int dir, const char* name) {
  if (race_ != Race::TakesAway || dir != dir_ || name_ != name || won_ >= times_) return;
  if (NextUnlinkAt()(dir, name, 0) == 0) ++won_;
}

void NameRacer::Removed(int dir, const char* name) {
  if (dir != dir_ || name_ != name) return;
  ++removals_;
  if (race_ != Race::PutsBack || won_ >= times_) return;
  const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t ignored = ::write(fd, kRacersBytes, std::strlen(kRacersBytes));
  (void)ignored;
  ::close(fd);
  ++won_;
}

}  // namespace velna::testsupport

// Stands in front of the C library's unlinkat for the whole program; it only tells the racer,
// when one runs, of a removal to come and of one that succeeded.
extern "C" int unlinkat(int dir, const char* name, int flags) {
  velna::testsupport::NameRacer* racer = velna::testsupport::g_racer.load();
  if (racer) racer->Removing(dir, name);
  const int result = velna::testsupport::NextUnlinkAt()(dir, name, flags);
  if (result == 0 && racer) {
    const int saved = errno;
    racer->Removed(dir, name);
    errno = saved;
  }
  return result;
}
