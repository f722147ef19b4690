#pragma once
#include <string>

namespace velna::install::testing {

// A shell function for scripts that press at a real program's window under an X server:
//   press PID TITLE ACTION
// does ACTION (xdotool's, at the window "$w": "key Escape", "windowkill \"$w\"") at the window
// whose name matches TITLE once it shows and holds the input focus, and again while the program
// PID runs on: a key sent before its window takes input is lost, and a cold start on a busy
// machine is slow. It ends with PID (which the script waits for). What it still waits for is
// said on its standard error, each time a bound of its own passes: the window to show, to take
// the focus, or, once pressed, to go. `xdotool` is the program's path; the others are the
// system's.
std::string PressShellFunction(const std::string& xdotool);

}  // namespace velna::install::testing
