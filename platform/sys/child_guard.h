#pragma once

namespace velna::sys {

// Makes every child this process forks from now on unable to keep what the program holds
// once the program ends: the child is killed when the thread that forked it ends, and it
// starts clean (StartClean): every descriptor it inherited (but standard input, output and
// error) closes when it starts another program, no signal is blocked and every one (SIGTERM
// and SIGINT too) acts as it does in any program. Libraries fork
// behind the program's back (a dialog shown by a child, a helper program started), and such
// a child must not keep the instance lock, a listening socket or an open file of a program
// that was killed. The children's own children are left alone. Installed once per process;
// later calls do nothing. False when the system refused it.
bool GuardForkedChildren();

}  // namespace velna::sys
