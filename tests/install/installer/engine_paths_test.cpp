// The engine's path rules: variables, version order and what a program file's name may be.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "install/installer/entry_checks.h"
#include "install/installer/file_versions.h"
#include "install/installer/install_variables.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Cp;
using testing::Win;
using testsupport::TempDir;

// Gives a zeroed state whose variables describe a typical Windows machine, with just the install
// folder chosen by the test. The strings are placed by position, so their order has to match the
// variable indices: the third is what {WinSysDir} expands to, the seventh what {InstallDir} does.
InstallerState StateWith(const char* install_dir) {
  InstallerState state{};
  const char* values[kVariableCount] = {"C:",         "C:\\WINDOWS",     "C:\\WINDOWS\\SYSTEM",
                                        "C:\\Program Files", "C:\\Program Files\\Common Files",
                                        "D:",         install_dir,       "E:",
                                        "E:\\setup",  "C:\\TEMP"};
  // Needs a string for each index below kVariableCount: an array entry left out would be a null
  // pointer, which strcpy must not be given.
  for (int v = 0; v < kVariableCount; ++v) std::strcpy(state.variables[v], values[v]);
  return state;
}

// The result tells whether a variable was replaced, not whether the text changed: "a{}}b" becomes
// "a}b" and still gives 0. "{{}" yields a plain "{", and what comes out is not scanned again, so
// "{{}WinDir}" ends as the literal text "{WinDir}".
TEST(InstallVariables, ExpandTable) {
  struct Case {
    const char* install_dir;
    const char* path;
    const char* expanded;
    int result;
  };
  const Case cases[] = {
      {"D:\\Game", "{InstallDir}\\game.exe", "D:\\Game\\game.exe", 1},
      // A drive root keeps its "\" and the path gets no second one.
      {"D:\\", "{InstallDir}\\game.exe", "D:\\game.exe", 1},
      {"D:\\Game", "{{}WinDir}", "{WinDir}", 0},
      {"D:\\Game", "a{}}b", "a}b", 0},
      {"D:\\Game", "{WinSysDir}\\x.dll;{WinSysDir}\\y.dll",
       "C:\\WINDOWS\\SYSTEM\\x.dll;C:\\WINDOWS\\SYSTEM\\y.dll", 1},
      // Names match with their case only.
      {"D:\\Game", "{windir}\\a", "{windir}\\a", 0},
      {"D:\\Game", "{InstallFileDir}\\{InstallFileDrive}", "E:\\setup\\E:", 1},
      {"D:\\Game", "plain\\path", "plain\\path", 0},
      {"D:\\Game", "   ", "   ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    InstallerState state = StateWith(c.install_dir);
    // The expansion is written back over its input, so each path is first copied into a full-size
    // buffer that leaves it room to grow.
    char path[kPathSize];
    std::strcpy(path, c.path);
    EXPECT_EQ(ExpandVariables(&state, path), c.result);
    EXPECT_STREQ(path, c.expanded);
  }
}

// Three values of 200 bytes would make 600. The text is cut so that it and its terminator fill the
// buffer exactly, and the call still reports a replacement.
TEST(InstallVariables, ReplacementStaysWithinAPathBuffer) {
  char path[kPathSize];
  std::strcpy(path, "{X}{X}{X}");
  const std::string value(200, 'v');
  EXPECT_EQ(ReplaceVariable(path, "{X}", value.c_str()), 1);
  EXPECT_EQ(std::strlen(path), kPathSize - 1);
}

// The high half decides before the low one, so 0x00020000 with 0 is newer than 0x00010000 with 9.
// A half of 0xFFFFFFFF makes the two versions count as equal, even when it stands on one side and
// in the low half alone.
TEST(FileVersions, CompareTable) {
  constexpr uint32_t kNone = 0xFFFFFFFF;
  struct Case {
    uint32_t a_ms, a_ls, b_ms, b_ls;
    int sign;
  };
  const Case cases[] = {
      {0x00010000, 0, 0x00010000, 0, 0},
      {0x00020000, 0, 0x00010000, 9, 1},
      {0x00010000, 1, 0x00010000, 2, -1},
      // Unsigned: major 0x8000 is newer than major 0.
      {0x80000000, 0, 0x00000000, 0, 1},
      {0, 0x80000000, 0, 1, 1},
      {kNone, kNone, 0x00010000, 0, 0},
      {0x00010000, 0, 0x00010000, kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.a_ms << "." << c.a_ls << " vs " << c.b_ms
                                      << "." << c.b_ls);
    const int result = CompareVersions(c.a_ms, c.a_ls, c.b_ms, c.b_ls);
    // Reduces the result to -1, 0 or 1, since the size of a nonzero result is not part of what is
    // tested.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

// A null target in a row means that the text is left to the general check at the end of the loop.
// The two long names mark the limit: "D:\Game\" is 8 bytes, so 251 more make a path of 259, which
// fits, and 252 make 260, which is too long.
TEST(SourceEntries, NameTable) {
  struct Case {
    std::string name;
    EntryKind kind;
    const char* target;
  };
  const Case cases[] = {
      {"Src\\game.exe", EntryKind::Source, "D:\\Game\\game.exe"},
      {"Src\\data\\", EntryKind::Source, "D:\\Game\\data\\"},
      {Cp("Src\\맵\\첫째.map"), EntryKind::Source, nullptr},
      {"DLL1", EntryKind::Library, ""},
      {"QBII", EntryKind::Library, ""},
      {"Srcx", EntryKind::Refused, ""},
      {"Src", EntryKind::Refused, ""},
      {"Src\\", EntryKind::Refused, ""},
      {"Src\\..\\x", EntryKind::Refused, ""},
      {"Src\\a\\.\\x", EntryKind::Refused, ""},
      {"Src\\a\\..", EntryKind::Refused, ""},
      {"Src\\C:x", EntryKind::Refused, ""},
      {"Src/../x", EntryKind::Refused, ""},
      {"Src\\a/b", EntryKind::Refused, ""},
      {"Src\\a\\\\b", EntryKind::Refused, ""},
      {"Src\\\\a", EntryKind::Refused, ""},
      {"Src\\a\tb", EntryKind::Refused, ""},
      {"Src\\a\x7F", EntryKind::Refused, ""},
      {"Src\\\xFF\xFF", EntryKind::Refused, ""},
      {"Src\\a\xFF" "1b", EntryKind::Refused, ""},  // an installer's escape of ":" in a name
      {"Src\\a\xFF" "2b", EntryKind::Refused, ""},  // and of "\\"
      {"Src\\" + std::string(252, 'n'), EntryKind::TooLong, ""},
      {"Src\\" + std::string(251, 'n'), EntryKind::Source, nullptr},
  };
  InstallerState state = StateWith("D:\\Game");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Left uninitialized on purpose of the check below: the call itself has to write the target,
    // for refused names and library entries as well as for accepted ones.
    char target[kPathSize];
    EXPECT_EQ(CheckSourceEntry(&state, c.name.c_str(), target), c.kind);
    if (c.target != nullptr) {
      EXPECT_STREQ(target, c.target);
    }
    if (c.kind == EntryKind::Source) {
      // Dropping the 4 bytes of "Src\" and putting the install folder in front must give the
      // target byte for byte, with no change of case or encoding.
      EXPECT_EQ(std::string(target), "D:\\Game\\" + c.name.substr(4));
    }
  }
}

// A library destination follows the program-file rules: 259 bytes fit, as for a target.
TEST(LibraryDestinations, DestinationTable) {
  struct Case {
    std::string path;
    EntryKind kind;
  };
  // The accepted rows lie below the install folder, the system folder or the common files folder;
  // the Windows folder itself does not admit a library. A folder matches up to a separator, so
  // "C:\Gamex\a.dll" is not taken as being inside "C:\Game".
  const std::string game = "C:\\Game\\";
  const Case cases[] = {
      {game + "a", EntryKind::Source},
      {game + "sub\\b.dll", EntryKind::Source},
      {"C:\\WINDOWS\\SYSTEM\\c.dll", EntryKind::Source},
      {"C:\\Program Files\\Common Files\\d.dll", EntryKind::Source},
      {game + std::string(259 - game.size(), 'n'), EntryKind::Source},
      {game + std::string(260 - game.size(), 'n'), EntryKind::TooLong},
      {game + "\x01a.dll", EntryKind::Refused},
      {game + ":a.dll", EntryKind::Refused},
      {game + "sub\\", EntryKind::Refused},
      {game + "..\\x.dll", EntryKind::Refused},
      {"C:\\Gamex\\a.dll", EntryKind::Refused},
      {"C:\\WINDOWS\\a.dll", EntryKind::Refused},
      {"C:\\Game", EntryKind::Refused},
  };
  InstallerState state = StateWith("C:\\Game");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CheckLibraryDestination(&state, c.path.c_str()), c.kind);
  }
}

// The folder's own "\" must not be counted twice in the match, or libraries directly inside it
// would be turned away. The folder's path alone is still refused, because it names no file.
TEST(LibraryDestinations, AFolderWrittenWithATrailingSeparatorStillAdmitsItsLibraries) {
  InstallerState state = StateWith("C:\\Game\\");
  std::strcpy(state.variables[kWinSysDir], "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_EQ(CheckLibraryDestination(&state, "C:\\Game\\a.dll"), EntryKind::Source);
  EXPECT_EQ(CheckLibraryDestination(&state, "C:\\WINDOWS\\SYSTEM\\b.dll"), EntryKind::Source);
  EXPECT_EQ(CheckLibraryDestination(&state, "C:\\WINDOWS\\SYSTEM\\"), EntryKind::Refused);
}

TEST(SourceEntries, NoEntryIsTakenBeforeAnInstallFolderIsChosen) {
  InstallerState state = StateWith("");
  char target[kPathSize];
  EXPECT_EQ(CheckSourceEntry(&state, "Src\\a", target), EntryKind::Refused);
}

// Unlike the name checks, this one depends on what is on the disk, so it works on real folders, a
// real link and a real file. Folders that don't exist yet are no obstacle.
TEST(SourceEntries, PlantedLinksAndFilesOnTheWayLeadNowhere) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "game" / "data");
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", dir / "game" / "link");
  dir.Write("game/file", "x");
  const std::string base = Win(dir / "game");
  struct Case {
    std::string path;
    int stays;
    std::string blocker;  // what lies on the way
  };
  // The blocker is the first thing on the way that is not a real folder: for "link\deeper\a" it is
  // the link, not the last folder. A path that is outside by its text alone, such as the base name
  // with "x" added, fails without one.
  const Case cases[] = {
      {base + "\\data\\a", 1, ""},
      {base + "\\new\\deeper\\a", 1, ""},
      // A link in the last place is replaced, never followed.
      {base + "\\link", 1, ""},
      {base + "\\link\\a", 0, base + "\\link"},
      {base + "\\link\\deeper\\a", 0, base + "\\link"},
      {base + "\\file\\a", 0, base + "\\file"},
      {Win(dir / "outside") + "\\a", 0, ""},
      {base + "x\\a", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts with a word that no row expects, so a call that leaves the buffer alone fails the
    // comparison.
    char blocker[kPathSize] = "untouched";
    EXPECT_EQ(StaysInsideFolder(base.c_str(), c.path.c_str(), blocker), c.stays);
    EXPECT_EQ(blocker, c.blocker);
    // The blocker argument may be left out; the verdict has to be the same.
    EXPECT_EQ(StaysInsideFolder(base.c_str(), c.path.c_str()), c.stays);
  }
}

// Tells apart two ways to fail: Blocked when something on the disk stands in the way, with its
// path handed back, and Refused when the path's text is already unacceptable, as with "..".
TEST(LibraryDestinations, ALinkOrFileInTheFolderIsNamedAsWhatBlocksTheWay) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "game" / "libs");
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", dir / "game" / "link");
  dir.Write("game/file", "x");
  const std::string game = Win(dir / "game");
  // The install folder is the real temporary one here, so that the link and the file in it can be
  // met.
  InstallerState state = StateWith(game.c_str());
  struct Case {
    std::string path;
    EntryKind kind;
    std::string blocker;
  };
  const Case cases[] = {
      {game + "\\libs\\a.so", EntryKind::Source, ""},
      {game + "\\link\\a.so", EntryKind::Blocked, game + "\\link"},
      {game + "\\file\\a.so", EntryKind::Blocked, game + "\\file"},
      {game + "\\..\\outside\\a.so", EntryKind::Refused, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    char blocker[kPathSize] = "untouched";
    EXPECT_EQ(CheckLibraryDestination(&state, c.path.c_str(), blocker), c.kind);
    EXPECT_EQ(blocker, c.blocker);
  }
}

}  // namespace
}  // namespace velna::install
