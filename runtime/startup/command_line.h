#pragma once
#include <string>
#include <string_view>

namespace velna::runtime {

// How the first map is entered.
enum class StartMode {
  StartPosition,  // the game's start position
  SingleRun,      // "/S": one map alone
  Master,         // "/T": multiplayer master
  Join,           // "/J": join a master at once
};

// What the runtime's command line asks for.
struct CommandLineOptions {
  bool Help = false;         // "?" anywhere
  bool Debug = false;        // "/D"
  bool Windowed = false;     // "/W"
  bool KeepCursor = false;   // "/M"
  bool NoBgmRepeat = false;  // "/K"
  StartMode Mode = StartMode::StartPosition;
  std::string MapName;      // value of "/S", as typed
  std::string JoinAddress;  // value of "/J", as typed (only cut when "/J" is acted on)

  bool operator==(const CommandLineOptions&) const = default;
};

// Options are found by a substring search in the upper-cased line, anywhere and in any
// order; the value of "/S" and "/J" starts three characters after the "/" and ends before
// the next blank. "/S" beats "/T" and "/J"; "/T" beats "/J".
CommandLineOptions ParseCommandLine(std::string_view command_line);

// The same for the program's arguments (argv[0] the program), read as their line joined by
// single blanks (JoinArguments), except that a value ends where its argument ends: a map
// name with blanks, handed over as one argument, is carried whole, while the same name
// typed unquoted is cut at its first blank as on one line.
CommandLineOptions ParseArguments(int argc, const char* const* argv);

// The program's arguments joined by single blanks, as the platform hands over one line.
std::string JoinArguments(int argc, const char* const* argv);

// The text of the option help box: its paragraphs unbroken, for the box to break at its width.
std::string OptionHelpText();
// The option help with its paragraphs broken at blanks into lines of at most `columns`
// (a Korean syllable takes two), as a terminal shows it.
std::string WrappedOptionHelpText(size_t columns = 80);

}  // namespace velna::runtime
