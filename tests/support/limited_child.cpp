#include "tests/support/limited_child.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
#endif

namespace velna::testsupport {
namespace {

// The largest allocation operator new makes; only a limited child lowers it.
std::atomic<uint64_t> g_largest_new{UINT64_MAX};

using NewFn = void* (*)(std::size_t);

// The operator new this one stands in front of (the sanitizer's or the library's).
NewFn NextNew() {
  static const NewFn next = reinterpret_cast<NewFn>(::dlsym(RTLD_NEXT, "_Znwm"));
  return next;
}

}  // namespace

uint64_t ProcessStatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == field) {
      uint64_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
  return 0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

void GiveBackFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#endif
}

ChildSaid RunInLimitedChild(uint64_t room, const std::function<std::string()>& say) {
  ChildSaid result;
  int out[2];
  if (::pipe(out) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    ::close(out[0]);
    NextNew();
    const uint64_t held = ProcessStatusBytes("VmSize:");
    const rlimit limit{held + room, held + room};
    if (held == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    g_largest_new.store(room);
    const std::string said = say();
    const ssize_t ignored = ::write(out[1], said.data(), said.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(out[1]);
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.said.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  result.exited_ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace velna::testsupport

// Stands in front of the program's operator new to refuse what passes a limited child's cap,
// as an allocator refuses what memory cannot hold.
void* operator new(std::size_t n) {
  if (n > velna::testsupport::g_largest_new.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (const auto next = velna::testsupport::NextNew()) return next(n);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
