/*
 * Runs the path functions over tables of Windows-form paths and compares the exact text that comes
 * back. Functions that edit their argument go through Apply, which gives them a writable buffer;
 * the others write into a local array of kPathSize. Two limits get tests of their own: output
 * written over its own input, and text too long for the buffer, where a single path is cut but a
 * join gives an empty string.
 */
#include "install/common/path_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "install/common/string_utils.h"

namespace velna::install {
namespace {

using InPlace = char* (*)(char*);

// Lends f a writable copy of the literal. The returned string is built from f's pointer while buf
// still exists, so the result outlives the buffer.
std::string Apply(InPlace f, const char* path) {
  char buf[kPathSize];
  CopyBounded(kPathSize, buf, path);
  return f(buf);
}

TEST(PathUtils, BackslashesAddedAndRemoved) {
  struct Row {
    const char* path;
    const char* added;
    const char* removed;
  } rows[] = {
      {"", "", ""},
      {"C:", "C:\\", "C:"},
      {"C:\\", "C:\\", "C:\\"},
      {"C:\\dir\\", "C:\\dir\\", "C:\\dir"},
      {"C:\\dir", "C:\\dir\\", "C:\\dir"},
      {"\\", "\\", "\\"},
      {"\\\\", "\\\\", "\\\\"},
      // The blanks are part of the names: a folder "skins " is no "skins".
      {"  dir  ", "  dir  \\", "  dir  "},
      {"C:\\game\\skins \\", "C:\\game\\skins \\", "C:\\game\\skins "},
  };
  for (const Row& r : rows) {
    // Adding twice changes nothing: "C:\\dir\\" gets no second backslash, and an empty path stays
    // empty instead of turning into a root.
    EXPECT_EQ(Apply(AddBackslash, r.path), r.added) << r.path;
    // Backslashes that make up the root stay, so "C:\\", "\\" and "\\\\" come back whole while
    // "C:\\dir\\" loses its last character.
    EXPECT_EQ(Apply(RemoveBackslash, r.path), r.removed) << r.path;
  }
}

// The parts need not add up to the path: "C:file" has the folder "C:\\", a bare "setup.exe" is its
// own folder, and a share alone is root and folder with an empty name. Leading blanks are dropped,
// but trailing ones stay in the name, as in "b  ".
TEST(PathUtils, PartsOfPaths) {
  struct Row {
    const char* path;
    const char* root;
    const char* folder;
    const char* name;
  } rows[] = {
      {"C:\\dir\\file.txt", "C:", "C:\\dir", "file.txt"},
      {"C:\\setup.exe", "C:", "C:\\", "setup.exe"},
      {"C:file", "C:", "C:\\", "file"},
      {"C:", "C:", "C:\\", ""},
      {"setup.exe", "", "setup.exe", "setup.exe"},
      {"\\\\srv\\share\\file", "\\\\srv\\share", "\\\\srv\\share", "file"},
      {"\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\share", ""},
      {"\\\\\\srv\\\\share\\a\\b", "\\\\\\srv\\\\share", "\\\\\\srv\\\\share\\a", "b"},
      {"\\\\srv", "", "\\\\srv", ""},
      {"  C:\\a\\b  ", "C:", "C:\\a", "b  "},
  };
  for (const Row& r : rows) {
    char out[kPathSize];
    EXPECT_STREQ(GetPathRoot(r.path, out), r.root) << r.path;
    EXPECT_STREQ(GetPathFolder(r.path, out), r.folder) << r.path;
    EXPECT_STREQ(GetPathFileName(r.path, out), r.name) << r.path;
  }
}

TEST(PathUtils, ResultsMayBeWrittenOverTheirInput) {
  char buf[kPathSize] = "C:\\a\\b\\c";
  GetPathFolder(buf, buf);
  EXPECT_STREQ(buf, "C:\\a\\b");
  char name[kPathSize] = "x.dll";
  // The inner call shortens buf to "C:\\a", and the join then writes into the same buffer it reads
  // its folder from.
  EXPECT_STREQ(JoinPath(GetPathFolder(buf, buf), name, buf), "C:\\a\\x.dll");
}

// A dot counts in the last name alone: "Game.zip.exe" loses just ".exe", while the dots in
// "D:\\a.b\\setup" and "C.d:x" stand before a separator or colon and are left as they are.
TEST(PathUtils, ExtensionsAreReplacedOnlyWhereTheyExist) {
  struct Row {
    const char* path;
    const char* want;
  } rows[] = {
      {"C:\\out\\Game.exe", "C:\\out\\Game.001"},
      {"C:\\out\\Game.zip.exe", "C:\\out\\Game.zip.001"},
      {"D:\\a.b\\setup", "D:\\a.b\\setup"},
      {"C:.x", "C:.001"},
      {"C.d:x", "C.d:x"},
  };
  for (const Row& r : rows) {
    char buf[kPathSize];
    CopyBounded(kPathSize, buf, r.path);
    EXPECT_STREQ(ReplaceExtension(buf, ".001"), r.want) << r.path;
  }
}

TEST(PathUtils, QuotingFullPathsAndRoots) {
  EXPECT_EQ(Apply(QuotePath, ""), "\"\"");
  // Outer blanks go before the quotes are set, and a quote already there is not doubled, so a lone
  // quote gives an empty pair.
  EXPECT_EQ(Apply(QuotePath, " C:\\a b "), "\"C:\\a b\"");
  EXPECT_EQ(Apply(QuotePath, "\"C:\\a"), "\"C:\\a\"");
  EXPECT_EQ(Apply(QuotePath, "\""), "\"\"");
  EXPECT_TRUE(IsFullPath("C:"));
  EXPECT_TRUE(IsFullPath("  C:x"));
  EXPECT_TRUE(IsFullPath("\\\\srv\\share"));
  EXPECT_FALSE(IsFullPath("\\dir"));
  EXPECT_FALSE(IsFullPath("C"));
  EXPECT_FALSE(IsFullPath("dir\\C:"));
  EXPECT_EQ(Apply(AddRootBackslash, "C:dir"), "C:\\dir");
  EXPECT_EQ(Apply(AddRootBackslash, "C:"), "C:\\");
  EXPECT_EQ(Apply(AddRootBackslash, "C:\\dir"), "C:\\dir");
  EXPECT_EQ(Apply(AddRootBackslash, "dir"), "dir");
}

TEST(PathUtils, JoinPathStripsTheNamesLeadingBackslashes) {
  char out[kPathSize];
  EXPECT_STREQ(JoinPath("C:\\pk", "  \\\\x.dll", out), "C:\\pk\\x.dll");
  EXPECT_STREQ(JoinPath("C:\\pk\\", "sub\\x.dll", out), "C:\\pk\\sub\\x.dll");
  // A blank name adds nothing, not even the separator.
  EXPECT_STREQ(JoinPath("C:\\pk", " ", out), "C:\\pk");
  EXPECT_STREQ(JoinPath("{InstallDir}", "Lib", out), "{InstallDir}\\Lib");
}

TEST(PathUtils, LongPathsAreCutNeverOverrun) {
  // A join never overruns either: it gives no path (AJoinThatDoesNotFitGivesNoPath).
  const std::string folder = "C:\\" + std::string(250, 'a');
  char out[kPathSize];
  // The folder has 253 characters, so the whole would need 253 + 1 + 10 = 264.
  JoinPath(folder.c_str(), "0123456789", out);
  EXPECT_EQ(std::strlen(out), 0u);
  char buf[kPathSize];
  CopyBounded(kPathSize, buf, std::string(300, 'b').c_str());
  EXPECT_EQ(std::strlen(AddBackslash(buf)), kPathSize - 1);
}

// A joined path that does not fit is no path at all, never one cut to another file's name.
TEST(PathUtils, AJoinThatDoesNotFitGivesNoPath) {
  struct Case {
    size_t folder_length;
    const char* name;
    bool fits;
  };
  // The limit is 259 characters with the separator counted: 245 + 1 + 13 = 259 fits, 246 + 1 + 13
  // = 260 does not, and 251 + 1 + 7 = 259 fits again.
  for (const Case& c : {Case{251, "VlnInst10.exe", false}, Case{251, "install", true},
                        Case{245, "VlnInst10.exe", true}, Case{246, "VlnInst10.exe", false},
                        Case{259, "", true}}) {
    SCOPED_TRACE(c.folder_length);
    const std::string folder = "C:\\" + std::string(c.folder_length - 3, 'f');
    char out[kPathSize];
    JoinPath(folder.c_str(), c.name, out);
    const std::string whole = c.name[0] != '\0' ? folder + "\\" + c.name : folder;
    EXPECT_EQ(std::string(out), c.fits ? whole : std::string());
  }
}

}  // namespace
}  // namespace velna::install
