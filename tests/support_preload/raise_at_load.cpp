// Preloaded into a program under test: SIGTERM sent to the process as the libraries start,
// before the program's main runs.
//
// It copies a termination signal from outside (a session ending, `kill`) that arrives in the
// program's first instants: sent to the process, not to one thread (kill, not raise), so the
// program's handler sees it as any other sender's (SI_USER). The platform tests compare it
// with a signal another process sends.
#include <signal.h>
#include <unistd.h>

[[gnu::constructor]] static void RaiseTerminationAtLoad() { ::kill(::getpid(), SIGTERM); }
