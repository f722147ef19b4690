// Preloaded into a program under test: SIGTERM raised as the libraries start, before the
// program's main runs.
#include <csignal>

[[gnu::constructor]] static void RaiseTerminationAtLoad() { std::raise(SIGTERM); }
