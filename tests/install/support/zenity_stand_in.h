#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velna::install::testing {

// A stand-in "zenity" for the installer's windows, written as `folder`/zenity. Each call appends
// "call" and its arguments, a line each, to `folder`/calls in one write (the progress window runs
// beside the questions: lines written one by one would mix). The progress window reads its input
// to the end, kept in `folder`/progress. Every other window takes the first line of `folder`/queue, naming the button
// pressed, and answers as zenity 3.44 does:
//   "ok" / "ok <text>"  status 0; an entry prints its text (<text> as typed, else --entry-text),
//                       a file selection the path chosen (<text>, else --filename); others print
//                       nothing.
//   "cancel"            the status ZENITY_CANCEL names (1 when it is not set), nothing printed.
//   "extra <n>"         the n-th --extra-button (from 1): its label printed, and the status
//                       ZENITY_ESC names (1 when it is not set), as for Escape.
//   "esc"               Escape or the close box: ZENITY_ESC's status (1 without it), nothing
//                       printed.
//   "lost"              its connection to the display cut while it shows (the server ended it, an
//                       X client killed it, a forwarding dropped it): status 1, nothing printed
//                       or said.
// A window with no answer queued ends the program that opened it (SIGKILL).
// ZenityAgreesWithStandIn (zenity_stand_in_test.cpp) checks these against the real program.
void WriteZenityStandIn(const std::filesystem::path& folder);

// Puts `queue` into the stand-in's queue and forgets the calls and input recorded so far.
void QueueZenityAnswers(const std::filesystem::path& folder, const std::vector<std::string>& queue);

// What the progress windows read, one after the other, without the NULs they pass over.
std::string ZenityProgressInput(const std::filesystem::path& folder);

// The calls the stand-in recorded, each its arguments joined by line breaks.
std::vector<std::string> ZenityCalls(const std::filesystem::path& folder);

}  // namespace velna::install::testing
