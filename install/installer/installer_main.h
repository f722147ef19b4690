#pragma once

namespace velna::install {

// The installer's entry, as its loader runs it (build_tools/stub_loader.c): argv[0] names the
// setup file, argv[1] is the descriptor the loader holds on it ("/proc/self/fd/N", or the errno
// that left it none), argv[2] is its line and argv[3] what followed the line. The line is
// chosen by its first two characters: "-I" path installs from the setup file (the wizard),
// read through the descriptor argv[3] names when it is one (the bare start hands it over), "-i"
// path runs the deferred registrations of an end-install file after the next start, "~i" path
// shows the completion page for it, "-B" is the next start itself (scheduled renames, then the
// RunOnce records), anything else is the setup file started by the player. 0 for a normal end,
// 1 after a failed installation that was undone, 2 after one the player aborted or cancelled, 3
// when the answers file cannot be read or left a question unanswered, -1 after a fatal error (a
// damaged setup, found before or while extracting; a start that failed; this game's setup
// already running).
int InstallerMain(int argc, char** argv);

}  // namespace velna::install
