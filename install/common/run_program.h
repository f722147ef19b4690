#pragma once
#include <sys/types.h>

namespace velna::install {

// The one way this program starts another. The program starts as it would from a shell: no
// signal blocked, SIGXFSZ (which the installer ignores for its own writes) back at its default,
// and no descriptor open but its standard ones: `standard[n]` becomes its descriptor n (-1: it
// keeps this program's). A folder or file this program holds thus never stays busy while the
// program runs, nor is a pipe kept open behind it. With `folder` it starts there. The child, or
// -1 (errno set) when it did not start: no process is left then. With `ends_with_this` it is
// killed when this program ends, however it ends (a window of this program's: left on screen
// by a setup that was killed, its buttons would do nothing); else it may outlive this program.
pid_t StartProgram(const char* path, char* const argv[], char* const envp[], const int standard[3],
                   const char* folder = nullptr, bool ends_with_this = false);

// Starts the program at `path` (Windows form) with `arguments` as its one argument (none when
// blank), in the program's folder when that exists, else in the caller's. The program must be
// there: no search path is tried, so nothing of another name is started by chance. With
// `wait`, returns once it has ended. 1 when it was started.
int RunProgram(const char* path, const char* arguments, bool wait);

}  // namespace velna::install
