#pragma once

namespace velna::install {

// Starts the program at `path` (Windows form) with `arguments` as its one argument (none when
// blank), in the program's folder when that exists, else in the caller's. The program must be
// there: no search path is tried, so nothing of another name is started by chance. With
// `wait`, returns once it has ended. 1 when it was started.
int RunProgram(const char* path, const char* arguments, bool wait);

}  // namespace velna::install
