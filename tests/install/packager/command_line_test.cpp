// The builder's command line, volume sizes, path rules and library lines.
#include "install/packager/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "install/common/install_limits.h"
#include "install/common/string_utils.h"
#include "install/packager/builder_paths.h"
#include "install/packager/library_lines.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Cp;
using testing::Win;
using testsupport::TempDir;

// Checks the text rules the builder applies before it packs anything: how the command line is
// split and normalised, which volume sizes are accepted, how paths are trimmed and compared, and
// where a library is to be installed. The tests are mostly tables, with a row for an input and its
// expected result, and the input is printed when a row fails. Paths inside the builder have the
// Windows form, so system paths are converted on the way in. No build is run here; only the test
// for paths inside the source folder touches the disk.
TEST(PackagerCommandLine, FieldsAreNormalised) {
  struct Row {
    std::string line;
    std::string source, title, def, output;
    // Read as hexadecimal: "1A2b" gives 0x1A2B. A missing, blank or unreadable field gives 0, not
    // an error.
    uint64_t owner;
  } rows[] = {
      {"C:\\game|Quest|{ProgramFiles}\\Quest|C:\\out\\Quest.exe|0", "C:\\game", "Quest",
       "{ProgramFiles}\\Quest", "C:\\out\\Quest.exe", 0},
      {"  C:\\game\\\\ | Quest  |  {ProgramFiles}\\Q\\ |  C:\\o\\Q  ", "C:\\game", "Quest",
       "{ProgramFiles}\\Q", "C:\\o\\Q", 0},
      {"C:\\|T|C:\\\\|out|1A2b", "C:\\", "T", "C:\\", "out", 0x1A2B},  // a root keeps its "\"
      {"\\\\srv\\share\\|T|D|O| ", "\\\\srv\\share", "T", "D", "O", 0},
      {"s|t|d|o|123456789abc", "s", "t", "d", "o", 0x123456789},  // nine characters read
      {"s|t|d|o|x|more", "s", "t", "d", "o", 0},
      {"s|t|d|o|", "s", "t", "d", "o", 0},
      {std::string(259, 's') + "|t|d|o", std::string(259, 's'), "t", "d", "o", 0},
      // Paths typed in the system's form, as by hand; the title is no path.
      {"/home/u/game/|/T|/opt/Quest| /home/u/out/Quest.exe ", "C:\\home\\u\\game", "/T",
       "C:\\opt\\Quest", "C:\\home\\u\\out\\Quest.exe", 0},
      {"/|T|{ProgramFiles}\\T|/" + Cp("게임") + ".exe|0", "C:\\", "T", "{ProgramFiles}\\T",
       "C:\\" + Cp("게임") + ".exe", 0},
  };
  for (const Row& r : rows) {
    // A fresh object for each row, so that no field left from the row before can pass for a parsed
    // one.
    PackagerCommandLine cl;
    ASSERT_EQ(ParsePackagerCommandLine(r.line, cl), 1) << r.line;
    EXPECT_EQ(cl.Source, r.source) << r.line;
    EXPECT_EQ(cl.Title, r.title) << r.line;
    EXPECT_EQ(cl.DefInstallFolder, r.def) << r.line;
    // The output keeps its name without an extension here, as in "C:\o\Q"; the build appends
    // ".exe" later.
    EXPECT_EQ(cl.Output, r.output) << r.line;
    EXPECT_EQ(cl.Owner, r.owner) << r.line;
  }
}

TEST(PackagerCommandLine, MalformedLines) {
  // The first four fields must still hold something once blanks and closing backslashes are
  // trimmed, so a default folder of a lone backslash counts as empty. 259 characters are the most
  // a path may have; 260 are refused.
  const std::string lines[] = {
      "",
      "s",
      "s|t",
      "s|t|d",
      "s|t|d|",
      "s|t|d| |0",
      " \\\\ |t|d|o",  // nothing left of the source
      "s| |d|o",
      "s|t|\\|o",
      "s|t\n|d|o",  // a line break would reach the install information
      std::string(260, 's') + "|t|d|o",
      "s|t|d|" + std::string(260, 'o'),
      "/a:b|t|d|o",  // a system path with no Windows form
  };
  for (const std::string& line : lines) {
    PackagerCommandLine cl;
    EXPECT_EQ(ParsePackagerCommandLine(line, cl), 0) << line;
  }
  // An output whose name holds ":" or "\\" is refused by that name, with or without an owner.
  for (const std::string line : {"s|t|d|/o\\x", "s|t|d|/o:x|0", "s|t|d|/a/b:c"}) {
    PackagerCommandLine cl;
    // A code of its own, apart from the 0 of a malformed line, lets the caller report the name
    // itself.
    EXPECT_EQ(ParsePackagerCommandLine(line, cl), kOutputNameRefused) << line;
    // The output starts at character 6, after "s|t|d|", and is kept as typed. Without an owner,
    // find gives npos and substr runs to the end of the line.
    EXPECT_EQ(cl.Output, line.substr(6, line.find('|', 6) - 6)) << line;
  }
}

TEST(PackagerCommandLine, VolumeSizes) {
  struct Row {
    const char* text;
    // 0 means refused, and 0xFFFFFFFF is the answer to "-1". Accepted sizes run from 50K, 51200
    // bytes, to below 4096M, which no longer fits 32 bits.
    uint32_t bytes;
  } rows[] = {
      {"1.44M", 1457664},
      {"1.44m", 1457664},
      {" 1.2M ", 1213952},
      {"2.88M", 2915328},
      {"-1", 0xFFFFFFFF},
      {"1.4M", 1468006},
      {"1.4 MB", 1468006},
      {"50K", 51200},
      {"50k", 51200},
      {"49K", 0},
      {"700", 0},
      {"51200", 51200},
      {"51199", 0},
      {"3.9999G", 0},
      {"4096M", 0},
      {"4095.9M", 4294862336u},
      {"1e10", 0},
      {"nan", 0},
      {"inf", 0},
      {"-inf", 0},
      {"-2", 0},
      {"-0.5M", 0},
      {"", 0},
      {"M", 0},
      {"+60K", 61440},
      {"60 kilo", 61440},
      {"60x", 0},
      {"4194304K", 0},
  };
  // 1.44M, 1.2M and 2.88M have fixed sizes; others are multiplied out and cut to whole bytes, so
  // 1.4M is 1.4 * 1048576 = 1468006. 4095.9M shows single precision: the number becomes
  // 16776806/4096, which gives 4294862336. Only the first letter of the unit counts, so "60 kilo"
  // is 60K.
  for (const Row& r : rows) EXPECT_EQ(ParseVolumeSize(r.text), r.bytes) << r.text;
}

TEST(BuilderPaths, PathRules) {
  // The functions work on a writable buffer and the result is read through the pointer they
  // return, so the literal is copied in first and the string made before the buffer goes.
  auto strip = [](const char* path, char* (*f)(char*)) {
    char buf[kPathSize];
    CopyBounded(kPathSize, buf, path);
    return std::string(f(buf));
  };
  // This one trims the end alone and keeps the leading blanks and backslash; the next trims both
  // ends.
  EXPECT_EQ(strip("  \\a\\b\\\\ \t", StripTrailingBackslashes), "  \\a\\b");
  EXPECT_EQ(strip("  \\\\a\\b\\\\ \t", StripBackslashes), "a\\b");
  EXPECT_EQ(strip(" \\ ", StripBackslashes), "");

  struct Root {
    const char* path;
    bool root;
  } roots[] = {{"C:", true},
               {"C:\\", true},
               {"C:\\\\", true},
               {"C:\\x", false},
               {"\\\\srv\\share", true},
               {"\\\\srv\\share\\\\", true},
               {"\\\\srv\\share\\x", false},
               {"\\\\srv", false},
               {"x", false},
               {"", false}};
  // A share counts as a root only with both server and share name. Doubled closing backslashes
  // make no difference.
  for (const Root& r : roots) EXPECT_EQ(IsRootPath(r.path), r.root ? 1 : 0) << r.path;

  EXPECT_EQ(GetPathExtension("C:\\out\\Game.zip"), ".zip");
  // A dot in a folder's name is no extension, while a closing dot in the file's name is one, ".".
  EXPECT_EQ(GetPathExtension("C:\\out.d\\Game"), "");
  EXPECT_EQ(GetPathExtension("C:Game"), "");
  EXPECT_EQ(GetPathExtension("Game."), ".");

  EXPECT_TRUE(StartsWithFolderVariable(" {WinSysDir}"));
  EXPECT_TRUE(StartsWithFolderVariable("{InstallFileDir}\\x"));
  EXPECT_FALSE(StartsWithFolderVariable("{winsysdir}"));  // case counts
  EXPECT_FALSE(StartsWithFolderVariable("Lib\\{WinDir}"));

  // The doubled backslash after the source folder is skipped whole, so the relative path never
  // starts with one.
  EXPECT_EQ(RelativeSourcePath("C:\\src", "C:\\src\\\\a\\b"), "a\\b");
  EXPECT_EQ(SourceEntryName("C:\\src", "C:\\src\\a"), "Src\\a");
}

TEST(BuilderPaths, InsideTheSourceFolderByTextAndByTheFoldersTheyAre) {
  TempDir dir;
  std::filesystem::create_directories(dir / "src/sub");
  std::filesystem::create_directories(dir / "other");
  // Lets a path outside the source by its text lead into it on disk.
  std::filesystem::create_directory_symlink(dir / "src/sub", dir / "other/alias");
  const std::string src = Win(dir / "src");
  auto Upper = [](std::string s) {
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  struct Row {
    std::string path;
    bool inside;
  } rows[] = {
      {src, true},
      {src + "\\sub", true},
      {src + "\\new\\deeper", true},  // not there yet
      {Upper(src), true},             // case-blind
      {src + "2", false},
      {Win(dir / "other"), false},
      {Win(dir / "other/alias"), true},  // a link into the source
      {Win(dir / "other/alias") + "\\new", true},
      {Win(dir / "other/../src/x"), true},
  };
  // "src2" shares the source's text but not a whole folder name, so it is outside.
  for (const Row& r : rows)
    EXPECT_EQ(IsInsideSourceFolder(src, r.path), r.inside ? 1 : 0) << r.path;
  // A drive root holds everything on its drive.
  EXPECT_TRUE(IsInsideSourceFolder("C:\\", "C:\\any\\where"));
  // A drive without its backslash and in the other case is the same root.
  EXPECT_TRUE(IsInsideSourceFolder("c:", "C:\\x"));
}

TEST(LibraryLines, DestinationsByTheirFolderField) {
  struct Row {
    const char* file;
    const char* dest;
    const char* want;
  } rows[] = {
      {"one.dll", "Lib", "{InstallDir}\\Lib\\one.dll"},
      {"sub\\one.dll", "\\Lib\\", "{InstallDir}\\Lib\\one.dll"},
      {"one.dll", "", "{InstallDir}\\one.dll"},
      {"one.dll", "{WinSysDir}", "{WinSysDir}\\one.dll"},
      {"one.dll", "{WinDir}\\Fonts", "{WinDir}\\Fonts\\one.dll"},
      {"one.dll", "C:\\Shared", "C:\\Shared\\one.dll"},
      {"one.dll", "\\\\srv\\share", "\\\\srv\\share\\one.dll"},
  };
  for (const Row& r : rows) {
    LibraryLine line;
    line.File = r.file;
    line.DestFolder = r.dest;
    // A folder that starts with a variable, a drive or a server is kept; others go below
    // {InstallDir}. The file's own folder is dropped, so "sub\one.dll" is installed as one.dll.
    EXPECT_EQ(LibraryDestination(line), r.want) << r.dest;
  }
  LibraryLine line;
  line.File = "x.ocx";
  line.DestFolder = "{WinSysDir}";
  line.Replace = 3;
  line.Removal = -1;
  line.Register = true;
  // After the path come Replace, Removal and, as the fourth number, Register, written as 1. The
  // two zeros are fields left at their defaults.
  EXPECT_EQ(LibraryInfoLine(line), "{WinSysDir}\\x.ocx,3,-1,0,1,0");
}

}  // namespace
}  // namespace velna::install
