#include "install/common/system_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "install/common/cp949_text.h"
#include "install/common/path_utils.h"
#include "platform/text/cp949.h"
#include "tests/install/support/win_paths.h"

namespace velna::install {
namespace {

using testing::Cp;

TEST(SystemPaths, WindowsFormToTheSystemsForm) {
  struct Row {
    std::string win;  // CP949
    const char* sys;  // nullptr: refused
  } rows[] = {
      {"C:\\", "/"},
      {"c:\\home\\u", "/home/u"},
      {"C:", "/"},
      {"C:dir\\a", "/dir/a"},
      {"\\dir", "/dir"},
      {"dir\\a.txt", "dir/a.txt"},
      {Cp("C:\\게임\\맵.map"), "/게임/맵.map"},
      {"D:\\x", nullptr},
      {"\\\\server\\share", nullptr},
      {"//server/share", nullptr},
      {"C:\\a:b", nullptr},
      {"C:\\\xFF\xFF", nullptr},  // no CP949 character
  };
  for (const Row& r : rows) {
    char out[kSystemPathSize];
    const int ok = ToSystemPath(r.win.c_str(), out, sizeof out);
    if (r.sys == nullptr) {
      EXPECT_EQ(ok, 0) << r.win;
    } else {
      EXPECT_EQ(ok, 1) << r.win;
      EXPECT_STREQ(out, r.sys) << r.win;
    }
  }
}

TEST(SystemPaths, TheSystemsFormToWindowsForm) {
  struct Row {
    const char* sys;
    const char* win;  // UTF-8 of the CP949 result; nullptr: refused
  } rows[] = {
      {"/", "C:\\"},
      {"/home/u/game", "C:\\home\\u\\game"},
      {"//home", "C:\\home"},
      {"rel/a", "rel\\a"},
      {"/게임/맵.map", "C:\\게임\\맵.map"},
      {"/😀", nullptr},  // no CP949 form
  };
  for (const Row& r : rows) {
    char out[kPathSize];
    const int ok = FromSystemPath(r.sys, out);
    if (r.win == nullptr) {
      EXPECT_EQ(ok, 0) << r.sys;
    } else {
      EXPECT_EQ(ok, 1) << r.sys;
      EXPECT_EQ(text::FromCp949(out), r.win) << r.sys;
    }
  }
  const std::string long_path = "/" + std::string(300, 'a');
  char out[kPathSize];
  EXPECT_EQ(FromSystemPath(long_path.c_str(), out), 0);
}

// A name with ":" or "\\" (a download renamed "Game 12:30.exe") has a Windows form whose path
// functions see neither a drive nor a separator there, and comes back as it was; its
// extension is replaced as any other's (a volume's name).
TEST(SystemPaths, ANameWithAColonOrABackslashHasAWindowsFormThatComesBack) {
  struct Row {
    const char* sys;
    const char* name;    // GetPathFileName of the Windows form, in the system's form
    const char* volume;  // the system form of the name with ".001" for its extension
  } rows[] = {
      {"/home/u/Game 12:30.exe", "Game 12:30.exe", "/home/u/Game 12:30.001"},
      {"/home/u/Game:v2.exe", "Game:v2.exe", "/home/u/Game:v2.001"},
      {"/home/u/Game\\v3.exe", "Game\\v3.exe", "/home/u/Game\\v3.001"},
      {"/dl 12:30/a:b\\c/G:1.exe", "G:1.exe", "/dl 12:30/a:b\\c/G:1.001"},
      {"/게임:2/맵\\1.exe", "맵\\1.exe", "/게임:2/맵\\1.001"},
      {"rel:1/x.exe", "x.exe", "rel:1/x.001"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sys);
    char win[kPathSize], back[kSystemPathSize], part[kPathSize];
    ASSERT_EQ(FromSystemPath(r.sys, win), 1);
    EXPECT_EQ(std::string(win).find(':', 2), std::string::npos);
    EXPECT_EQ(IsFullPath(win), r.sys[0] == '/' ? 1 : 0);
    ASSERT_EQ(ToSystemPath(win, back, sizeof back), 1);
    EXPECT_STREQ(back, r.sys);
    ASSERT_EQ(ToSystemPath(GetPathFileName(win, part), back, sizeof back), 1);
    EXPECT_STREQ(back, r.name);
    ASSERT_EQ(ToSystemPath(ReplaceExtension(win, ".001"), back, sizeof back), 1);
    EXPECT_STREQ(back, r.volume);
  }
  // Text from elsewhere holds no escape a CP949 check lets through; a lone or unknown one is
  // no path.
  char out[kSystemPathSize];
  EXPECT_EQ(Cp949ToUtf8("a\xFF" "1b", out, sizeof out), 0);
  EXPECT_EQ(ToSystemPath("C:\\a\xFF", out, sizeof out), 0);
  EXPECT_EQ(ToSystemPath("C:\\a\xFF" "3", out, sizeof out), 0);
  EXPECT_EQ(ToSystemPath("C:\\a\x02", out, sizeof out), 0);
}

// A path longer than the conversion's buffer is refused, not cut to a shorter one.
TEST(SystemPaths, APathLongerThanTheConversionTakesIsRefused) {
  for (size_t length : {kSystemPathSize - 2, kSystemPathSize - 1, kSystemPathSize + 40}) {
    SCOPED_TRACE(length);
    const std::string path = "C:\\" + std::string(length - 3, 'a');
    char out[4 * kSystemPathSize];
    const int converted = ToSystemPath(path.c_str(), out, sizeof out);
    EXPECT_EQ(converted, length < kSystemPathSize ? 1 : 0);
    EXPECT_EQ(std::string(out), converted ? "/" + path.substr(3) : std::string());
  }
}

TEST(Cp949Text, CaseBlindComparisonStepsOverDoubleByteCharacters) {
  EXPECT_TRUE(Cp949EqualsNoCase("Packager.INI", "packager.ini"));
  // 0xB0 0x61 and 0xB0 0x41 are two different characters whose trail bytes are letters.
  EXPECT_FALSE(Cp949EqualsNoCase("\xB0\x61", "\xB0\x41"));
  EXPECT_TRUE(Cp949StartsWithNoCase("C:\\SRC\\a", "c:\\src", 6));
  EXPECT_FALSE(Cp949StartsWithNoCase("\xB0\x61x", "\xB0", 1));  // ends inside a character
  EXPECT_EQ(Cp949CutLength("a\xB0\xA1", 2), 1u);
  EXPECT_EQ(Cp949CutLength("a\xB0\xA1", 3), 3u);
}

}  // namespace
}  // namespace velna::install
