#pragma once
#include <spawn.h>

namespace velna::testsupport {

// A test that ends a program it starts with a signal means the program's own handling of it:
// the termination and hang-up signals at their defaults and no signal blocked, whatever the
// test program inherited (a shell runs a background job with SIGINT and SIGQUIT ignored, nohup
// ignores SIGHUP). Called in the child between fork and exec (async-signal-safe), or in a
// forked child before it runs the code that handles them.
void DefaultSignalDispositions();

// The same for a program started with posix_spawn: `attributes` set so.
bool DefaultSignalDispositions(posix_spawnattr_t& attributes);

}  // namespace velna::testsupport
