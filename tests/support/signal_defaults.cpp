/*
 * Resets the ending signals and empties the signal mask, either at once in the calling process or
 * through attributes that posix_spawn applies in the child.
 */
#include "tests/support/signal_defaults.h"

#include <signal.h>

namespace velna::testsupport {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

void DefaultSignalDispositions() {
  for (const int number : kEndingSignals) ::signal(number, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool DefaultSignalDispositions(posix_spawnattr_t& attributes) {
  sigset_t defaults, none;
  ::sigemptyset(&defaults);
  for (const int number : kEndingSignals) ::sigaddset(&defaults, number);
  ::sigemptyset(&none);
  short flags = 0;
  // Flags already set are kept. Without the two added here, posix_spawn would ignore the signal
  // set and the mask. The first call that fails makes the result false.
  return ::posix_spawnattr_getflags(&attributes, &flags) == 0 &&
         ::posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
         ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
         ::posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK)) == 0;
}

}  // namespace velna::testsupport
