// The runtime's arguments as the program gets them: a value ends with its argument, so the
// editor's single run carries a map name with blanks whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup/command_line.h"

namespace velna::runtime {
namespace {

// Builds an argv the way a program's main receives it and returns what ParseArguments makes of it.
// The list is taken by value, so the name put in front stays out of the caller's case, and the
// strings outlive the parse that reads through their pointers.
CommandLineOptions FromArguments(std::vector<std::string> args) {
  args.insert(args.begin(), "velnarun");
  std::vector<const char*> argv;
  // Pointers are taken only after the insert above, which moves the strings and would leave
  // earlier ones dangling.
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineArguments, AValueEndsWithItsArgument) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    StartMode mode;
    std::string map, address;
    bool windowed;
  };
  // In the unquoted row "/S:My" ends its own value, so the map is "My", the loose "Map" changes
  // nothing and "/W" still sets Windowed.
  const Case cases[] = {
      {"the editor's single run of a name with a blank", {"/D", "/W", "/M", "/S:north road.Map"},
       StartMode::SingleRun, "north road.Map", "", true},
      {"blanks at either end and twice inside", {"/S: two  blanks .Map ", "/W"}, StartMode::SingleRun,
       " two  blanks .Map ", "", true},
      {"a Korean name with a blank", {"/S:빈 칸 맵.map"}, StartMode::SingleRun, "빈 칸 맵.map", "", false},
      {"typed unquoted, the name is cut at its blank as on one line", {"/S:My", "Map", "/W"}, StartMode::SingleRun,
       "My", "", true},
      {"\"/S\" alone takes the next argument, as on one line", {"/S", "town.map"}, StartMode::SingleRun, "town.map",
       "", false},
      {"the address of \"/J\" too", {"/J:game host"}, StartMode::Join, "", "game host", false},
      {"no options", {}, StartMode::StartPosition, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLineOptions got = FromArguments(c.args);
    // Debug and the other flags go unchecked here, though the first row passes "/D" and "/M"; the
    // whole-struct comparison in the next test covers them.
    EXPECT_EQ(static_cast<int>(got.Mode), static_cast<int>(c.mode));
    EXPECT_EQ(got.MapName, c.map);
    EXPECT_EQ(got.JoinAddress, c.address);
    EXPECT_EQ(got.Windowed, c.windowed);
  }
}

// Arguments without blanks read exactly as their joined line does.
TEST(CommandLineArguments, ArgumentsWithoutBlanksReadAsTheirLine) {
  const std::vector<std::vector<std::string>> lines = {
      {"/d", "/w", "/m", "/k"}, {"/S:X", "/T", "/J:10.0.0.1"}, {"/T", "/J:host"},     {"/S:A/W"},
      {"/S:what?.map"},         {"/W", "/S"},                  {"/J:host", "/S:b"},  {"/X", "/Z:1"},
  };
  for (const auto& args : lines) {
    std::string line;
    // A blank goes only between arguments: "/W" and "/S" give "/W /S", with none trailing.
    for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
    SCOPED_TRACE(line);
    EXPECT_EQ(FromArguments(args), ParseCommandLine(line));
  }
}

}  // namespace
}  // namespace velna::runtime
