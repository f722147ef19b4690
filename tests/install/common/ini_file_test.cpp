/*
 * Checks reading and writing of settings files: how names and values are matched, trimmed,
 * unquoted and cut, and which bytes a write leaves in the file. The fixture gives each test its
 * own folder and one a.ini. Tests put raw text there or let the first write create it, then look
 * at the result either through the reading functions or as raw bytes, which alone show line ends,
 * spelling and order. The later tests turn to how the file is replaced: as a new file by default,
 * in place for scratch files, and not at all when its content or the new text is unfit.
 */
#include "install/common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "install/common/install_limits.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Cp;
using testing::Win;
using testsupport::TempDir;

// Returns the bytes unchanged, so CR LF and CP949 text can be compared exactly.
std::string Read(const std::filesystem::path& p) {
  const auto b = testing::ReadBytes(p);
  return std::string(b.begin(), b.end());
}

class IniFile : public ::testing::Test {
 protected:
  void Write(const std::string& text) { dir_.Write("a.ini", text); }
  // Passes no default, so a missing key comes back as null and becomes "<missing>", distinct from
  // a key with an empty value. The result is copied into a string before buf goes away.
  std::string Get(const char* section, const char* key) {
    char buf[kPathSize] = "untouched";
    const char* r = IniReadString(section, key, nullptr, buf, sizeof buf, file_.c_str());
    return r == nullptr ? "<missing>" : r;
  }
  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string file_ = Win(dir_ / "a.ini");
};

// Entries of both [General] sections count as one section. The lone quote of Half stays because it
// has no partner, and Empty gives an empty string where Missing gives nothing.
TEST_F(IniFile, ReadsValuesAsTheSystemsProfileFunctionsDid) {
  Write(
      Cp("; a note\r\n[General]\r\n Title = 퀘스트 \r\ntitle=second\r\nQuoted=\"a b\"\r\n"
         "Single=' x '\r\nHalf=\"ab\r\nEmpty=\r\n[general]\r\nOther=1\r\n[DLL files]\r\n"
         "DLL1=a.dll,Lib,1\nLF=unix\n"));
  struct Row {
    const char* section;
    const char* key;
    std::string want;
  } rows[] = {
      {"General", "Title", Cp("퀘스트")},  // blanks trimmed, CP949 kept
      {"GENERAL", "TITLE", Cp("퀘스트")},  // case-blind; the first of two entries wins
      {"General", "Quoted", "a b"},        // one pair of quotes removed
      {"General", "Single", " x "},
      {"General", "Half", "\"ab"},
      {"General", "Empty", ""},
      {"General", "Other", "1"},  // a later section of the same name
      {"DLL files", "dll1", "a.dll,Lib,1"},
      {"DLL files", "LF", "unix"},  // a bare line feed ends a line too
      {"General", "Missing", "<missing>"},
      {"Nowhere", "Title", "<missing>"},
  };
  for (const Row& r : rows) EXPECT_EQ(Get(r.section, r.key), r.want) << r.section << "/" << r.key;
}

TEST_F(IniFile, MissingKeysAndDefaults) {
  Write("[S]\r\nK=v\r\n");
  char buf[8] = "old";
  // With no default, a missing key returns null and leaves the buffer as it was.
  EXPECT_EQ(IniReadString("S", "X", nullptr, buf, sizeof buf, file_.c_str()), nullptr);
  EXPECT_STREQ(buf, "old");
  EXPECT_EQ(IniReadString("S", "X", "", buf, sizeof buf, file_.c_str()), buf);
  EXPECT_STREQ(buf, "");
  // A default is cut like a value: 8 bytes hold the 7 letters of "default" and the closing zero.
  EXPECT_EQ(IniReadString("S", "X", "default-long", buf, sizeof buf, file_.c_str()), buf);
  EXPECT_STREQ(buf, "default");
  // K exists, but without a buffer there is nowhere to put its value, so the result is null as for
  // a missing key.
  EXPECT_EQ(IniReadString("S", "K", nullptr, nullptr, 0, file_.c_str()), nullptr);
  EXPECT_TRUE(IniKeyExists("s", "k", file_.c_str()));
  EXPECT_FALSE(IniKeyExists("S", "X", file_.c_str()));
  EXPECT_FALSE(IniKeyExists("S", "K", Win(dir_ / "none.ini").c_str()));
}

// In CP949 the value takes 1 + 2 + 2 bytes. A buffer of 5 leaves room for 4, which would split the
// last character, so 3 are kept; a buffer of 4 holds just those 3; a buffer of 3 has room for 2
// and keeps only "a".
TEST_F(IniFile, AValueCutToItsBufferKeepsWholeCharacters) {
  Write(Cp("[S]\r\nK=a한글\r\n"));
  char buf[5];
  IniReadString("S", "K", nullptr, buf, sizeof buf, file_.c_str());
  EXPECT_EQ(std::string(buf), Cp("a한"));
  char small[4];
  IniReadString("S", "K", nullptr, small, sizeof small, file_.c_str());
  EXPECT_EQ(std::string(small), Cp("a한"));
  char tiny[3];
  IniReadString("S", "K", nullptr, tiny, sizeof tiny, file_.c_str());
  EXPECT_EQ(std::string(tiny), "a");
}

// Text without a leading number gives the default 5, as a missing key does. Numbers beyond 32 bits
// are held at the nearest limit instead of wrapping.
TEST_F(IniFile, IntegersReadTheirLeadingNumber) {
  Write("[S]\r\nA=  -7\r\nB=12abc\r\nC=abc\r\nD=\r\nE=+3\r\nF=99999999999\r\nG=-99999999999\r\n");
  struct Row {
    const char* key;
    int32_t want;
  } rows[] = {{"A", -7}, {"B", 12},        {"C", 5},         {"D", 5},
              {"E", 3},  {"F", INT32_MAX}, {"G", INT32_MIN}, {"Missing", 5}};
  for (const Row& r : rows) EXPECT_EQ(IniReadInt("S", r.key, 5, file_.c_str()), r.want) << r.key;
}

TEST_F(IniFile, WritesKeepTheFileInCrLfAndChangeOnlyTheirLine) {
  Write("; keep me\r\n[A]\r\nk=1\r\n\r\n[B]\r\nx=2\r\n");
  ASSERT_TRUE(IniWriteString("a", "K", "one", file_.c_str()));
  ASSERT_TRUE(IniWriteString("A", "new", "n", file_.c_str()));
  ASSERT_TRUE(IniWriteString("C", "c", Cp("값").c_str(), file_.c_str()));
  ASSERT_TRUE(IniWriteInt("B", "x", -42, file_.c_str()));
  // The replaced line takes the caller's spelling of the key, while the heading [A] stays as it
  // was. A new key goes after the section's last entry, ahead of the blank line, and a new section
  // goes to the end of the file.
  EXPECT_EQ(
      Read(dir_ / "a.ini"),
      "; keep me\r\n[A]\r\nK=one\r\nnew=n\r\n\r\n[B]\r\nx=-42\r\n[C]\r\nc=" + Cp("값") + "\r\n");
  // A null value deletes the entry. Deleting a key that is not there also succeeds.
  ASSERT_TRUE(IniWriteString("A", "k", nullptr, file_.c_str()));
  ASSERT_TRUE(IniWriteString("A", "gone", nullptr, file_.c_str()));
  EXPECT_EQ(Get("A", "k"), "<missing>");
  EXPECT_EQ(Get("A", "new"), "n");
}

TEST_F(IniFile, QuotedTextsGetAFurtherPairAndReadBackWithTheirOwn) {
  ASSERT_TRUE(IniWriteString("S", "q", "'abc'", file_.c_str()));
  ASSERT_TRUE(IniWriteString("S", "d", " \"x\" ", file_.c_str()));
  ASSERT_TRUE(IniWriteString("S", "b", " abc ", file_.c_str()));
  // Reading removes one pair of quotes, so a text with its own pair is written with a second. For
  // " \"x\" " the outer blanks are dropped first; " abc " is written as it is and loses its blanks
  // when read.
  EXPECT_EQ(Read(dir_ / "a.ini"), "[S]\r\nq=\"'abc'\"\r\nd=\"\"x\"\"\r\nb= abc \r\n");
  EXPECT_EQ(Get("S", "q"), "'abc'");
  EXPECT_EQ(Get("S", "d"), "\"x\"");
  EXPECT_EQ(Get("S", "b"), "abc");
}

TEST_F(IniFile, NamesWithOuterBlanksReadBackAndAreWrittenOverInPlace) {
  // Names in the file lose their outer blanks when read; so do the names asked for.
  Write("[ Old ]\r\n Spaced =1\r\n");
  ASSERT_TRUE(IniWriteString(" S ", " k ", "v", file_.c_str()));
  ASSERT_TRUE(IniWriteString("\tT", "\tk", "w", file_.c_str()));
  struct Row {
    const char* section;
    const char* key;
    const char* want;
  } rows[] = {
      {" S ", " k ", "v"}, {"S", "k", "v"},        {"s", " K", "v"},
      {"\tT", "\tk", "w"}, {"T", "k", "w"},        {"Old", "Spaced", "1"},
      {" Old", "Spaced ", "1"}, {"S", "Spaced", "<missing>"},
  };
  for (const Row& r : rows) EXPECT_EQ(Get(r.section, r.key), r.want) << r.section << "/" << r.key;
  EXPECT_EQ(IniReadInt("Old", " Spaced ", 0, file_.c_str()), 1);
  // A second write of the same names replaces the entry instead of adding another.
  ASSERT_TRUE(IniWriteString("S", " k", "v2", file_.c_str()));
  ASSERT_TRUE(IniWriteString(" Old ", "Spaced", "2", file_.c_str()));
  // Names match without their outer blanks, but the caller's spelling is what gets written: "
  // Spaced " becomes "Spaced", and " k " becomes " k". Headings keep the form they were first
  // written in.
  EXPECT_EQ(Read(dir_ / "a.ini"), "[ Old ]\r\nSpaced=2\r\n[ S ]\r\n k=v2\r\n[\tT]\r\n\tk=w\r\n");
  ASSERT_TRUE(IniWriteString(" S", "k ", nullptr, file_.c_str()));
  EXPECT_EQ(Get("S", "k"), "<missing>");
}

// Without the added break, the new line would run on from "k=1" and become part of its value.
TEST_F(IniFile, AFileWithoutAFinalLineBreakGetsOneBeforeWhatIsAdded) {
  Write("[A]\r\nk=1");
  ASSERT_TRUE(IniWriteString("A", "m", "2", file_.c_str()));
  ASSERT_TRUE(IniWriteString("B", "n", "3", file_.c_str()));
  EXPECT_EQ(Read(dir_ / "a.ini"), "[A]\r\nk=1\r\nm=2\r\n[B]\r\nn=3\r\n");
}

TEST_F(IniFile, AFileEndingInALoneCrKeepsItsLastValueWhenAKeyIsAdded) {
  // Another CR before the added line would turn the last line's value into "1\r".
  for (const char* section : {"A", "B"}) {
    SCOPED_TRACE(section);
    Write("[A]\r\nk=1\r");
    ASSERT_TRUE(IniWriteString(section, "m", "2", file_.c_str()));
    EXPECT_EQ(Get("A", "k"), "1");
    EXPECT_EQ(Get(section, "m"), "2");
  }
  // Holds the outcome of the second round, with section B: the lone CR was completed to CR LF by a
  // line feed alone.
  EXPECT_EQ(Read(dir_ / "a.ini"), "[A]\r\nk=1\r\n[B]\r\nm=2\r\n");
}

TEST_F(IniFile, WritesThatWouldBreakTheFilesSyntaxAreRefused) {
  Write("[S]\r\nk=1\r\n");
  // A line break in any part would start a line of its own, "]" would end the heading early, "="
  // would move the split between key and value, and a key starting with "[" would read as a
  // heading. Names that are blank or empty could not be found again.
  const char* bad[][3] = {
      {"S", "k", "1\r\n[T]\r\nx=2"},
      {"S", "k\n", "1"},
      {"S\r", "k", "1"},
      {"S]", "k", "1"},
      {"S", "a=b", "1"},
      {"S", "[k", "1"},
      {"S", " ", "1"},
      {"", "k", "1"},
  };
  for (const auto& b : bad) EXPECT_FALSE(IniWriteString(b[0], b[1], b[2], file_.c_str())) << b[1];
  EXPECT_EQ(Read(dir_ / "a.ini"), "[S]\r\nk=1\r\n");
}

TEST_F(IniFile, ARewriteReplacesTheFileWholeAndLeavesNoTemporary) {
  Write("[S]\r\nk=1\r\n");
  // The new file must take over the old one's permissions; 0640 is set explicitly so that the
  // check does not rest on the umask.
  chmod((dir_ / "a.ini").c_str(), 0640);
  struct stat before;
  ASSERT_EQ(stat((dir_ / "a.ini").c_str(), &before), 0);
  ASSERT_TRUE(IniWriteString("S", "k", "2", file_.c_str()));
  struct stat after;
  ASSERT_EQ(stat((dir_ / "a.ini").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's name
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(dir_.List(), std::vector<std::string>{"a.ini"});
  // A folder that is not there: nothing is written anywhere.
  EXPECT_FALSE(IniWriteString("S", "k", "3", Win(dir_ / "none" / "b.ini").c_str()));
  EXPECT_EQ(dir_.List(), std::vector<std::string>{"a.ini"});
}

// A scratch file is written over in place; what it holds after each write is what a settings
// file would hold, a shorter text included.
TEST_F(IniFile, AScratchFileIsWrittenInPlaceWithTheSameBytes) {
  const std::string scratch = Win(dir_ / "s.ini");
  Write("[A]\r\nk=a long value\r\n");
  dir_.Write("s.ini", "[A]\r\nk=a long value\r\n");
  struct stat before;
  ASSERT_EQ(stat((dir_ / "s.ini").c_str(), &before), 0);
  // Does the same write both ways and compares the files byte for byte. An ASSERT that fails in
  // here leaves only the lambda, not the test.
  const auto both = [&](const char* section, const char* key, const char* text) {
    ASSERT_TRUE(IniWriteString(section, key, text, file_.c_str()));
    ASSERT_TRUE(IniWriteString(section, key, text, scratch.c_str(), IniSync::Scratch));
    EXPECT_EQ(Read(dir_ / "s.ini"), Read(dir_ / "a.ini"));
  };
  // The new text is shorter than the old one, so a write in place must also cut the file, or the
  // tail of the old value would stay behind.
  both("A", "k", "v");
  both("B", "x", "1");
  both("A", "k", nullptr);
  both("B", "x", "a longer value than before");
  ASSERT_TRUE(IniWriteInt("B", "n", 7, scratch.c_str(), IniSync::Scratch));
  EXPECT_EQ(IniReadInt("B", "n", 0, scratch.c_str()), 7);
  struct stat after;
  ASSERT_EQ(stat((dir_ / "s.ini").c_str(), &after), 0);
  // The same inode shows that the file was written over and not replaced.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"a.ini", "s.ini"}));
  // A new scratch file is made; a link in its place is not written through.
  ASSERT_TRUE(IniWriteString("S", "k", "1", Win(dir_ / "new.ini").c_str(), IniSync::Scratch));
  EXPECT_EQ(Read(dir_ / "new.ini"), "[S]\r\nk=1\r\n");
  std::filesystem::create_symlink(dir_ / "a.ini", dir_ / "link.ini");
  const std::string kept = Read(dir_ / "a.ini");
  EXPECT_FALSE(IniWriteString("S", "k", "2", Win(dir_ / "link.ini").c_str(), IniSync::Scratch));
  // The refused write must not have reached the file behind the link either.
  EXPECT_EQ(Read(dir_ / "a.ini"), kept);
}

TEST_F(IniFile, AFileThatIsNoSettingsFileIsNotRead) {
  static const char kWithNul[] = "[S]\r\nk=1\r\n\0[S]\r\nj=2\r\n";
  // The length is given because the text contains a zero byte, where a plain C string would end;
  // the 1 taken off is the literal's own closing zero.
  dir_.Write("nul.ini", std::string(kWithNul, sizeof kWithNul - 1));
  // The key stands before the zero byte and is still not found: the file is rejected as a whole,
  // and the write below is refused for the same reason.
  EXPECT_FALSE(IniKeyExists("S", "k", Win(dir_ / "nul.ini").c_str()));
  EXPECT_FALSE(IniWriteString("S", "x", "1", Win(dir_ / "nul.ini").c_str()));
  // Succeeds although this test never made a.ini, so having nothing to flush is no error.
  EXPECT_TRUE(IniFlush(file_.c_str()));
}

}  // namespace
}  // namespace velna::install
