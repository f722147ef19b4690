#pragma once
#include <string>

namespace velna::install::testing {

// A shell function for scripts that press at a real program's window under an X server:
//   press TITLE ACTION
// does ACTION (xdotool's, at the window "$w": "key Escape", "windowkill \"$w\"") at the first
// window whose name matches TITLE once it shows and holds the input focus: a key sent before
// its window takes input is lost. Each wait is bounded for a cold start on a busy machine; one
// that passes is said on standard error (what it waited for). The script then waits for the
// program. `xdotool` is the program's path; the others are the system's.
std::string PressShellFunction(const std::string& xdotool);

}  // namespace velna::install::testing
