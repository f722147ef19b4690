#pragma once
#include <stdint.h>

#include <string_view>

namespace velna::install {

// Whether one name (a file's or a folder's, one component: no "\" between parts) may travel in
// a setup. The installer stub refuses a setup whose names break its rule; the builders (the
// install builder and the editor's game disk) ask the game's rule, which holds the setup's, so
// that what they build always installs, and no name reaches a player that the game's own
// system could not hold.
enum class NameFault : uint8_t {
  None,
  Empty,              // nothing between two separators
  Dots,               // "." or ".."
  OnlyBlanksAndDots,  // a blank among them: no file of the game can have it (fs::KeepableName)
  ControlByte,        // below 0x20, or 0x7F
  Separator,          // "/" or ":"
  NotHeld,            // "\", "<", ">", "\"", "|", "?", "*"
  DeviceName,         // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, also with an extension
};

// The setup's rule: what the installer stub refuses a program file's name for.
NameFault SetupNameFault(std::string_view name);
// The game's rule: the setup's, and what the game's own system cannot hold.
NameFault GameNameFault(std::string_view name);
// Why a name breaks the game's rule, in the builders' Korean; empty for None.
const char* NameFaultReason(NameFault fault);

}  // namespace velna::install
