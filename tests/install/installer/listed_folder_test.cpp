// The setup's listing of a folder: read once, then told of each name the run puts in or moves
// out, and asked for every spelling of a game file. Each case pins a slip of its table that
// the install tests pass over.
#include "install/installer/listed_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install/installer/other_spelling.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

class ListedFolderTest : public ::testing::Test {
 protected:
  ListedFolderTest() { std::memset(&listed_, 0, sizeof listed_); }
  ~ListedFolderTest() override { ForgetListing(&listed_); }

  // A folder of its own holding `names`, listed afresh.
  fs::path Folder(const std::string& tag, const std::vector<std::string>& names) {
    const fs::path folder = dir_ / tag;
    fs::create_directories(folder);
    for (const std::string& n : names) testing::WriteBytes(folder / n, testing::Bytes(n));
    ForgetListing(&listed_);
    return folder;
  }
  // The spellings of `name` the listing holds, sorted; "-1" when it refuses.
  std::vector<std::string> Spellings(const fs::path& folder, const std::string& name) {
    char found[kMostSpellings][kSpellingSize];
    const int count = FindSpellings(&listed_, folder.c_str(), name.c_str(), found);
    if (count < 0) return {"-1"};
    std::vector<std::string> names(found, found + count);
    std::sort(names.begin(), names.end());
    return names;
  }
  void Made(const fs::path& folder, const std::string& name) { NoteNameMade(&listed_, (folder / name).c_str()); }
  void Gone(const fs::path& folder, const std::string& name) { NoteNameGone(&listed_, (folder / name).c_str()); }

  testsupport::TempDir dir_;
  ListedFolders listed_;
};

using NameList = std::vector<std::string>;

// A name gone from the folder leaves its place to the names behind it in the table: each of
// three spellings taken out in turn, the other two are still found. Caught before (a slip that
// passed every install test): a gone place freed, so a later spelling was not found.
TEST_F(ListedFolderTest, AGoneSpellingKeepsTheOthersFound) {
  const NameList spellings = {"notes.txt", "NOTES.TXT", "Notes.txt."};
  for (const std::string& gone : spellings) {
    SCOPED_TRACE(gone);
    const fs::path folder = Folder("gone " + gone, spellings);
    ASSERT_EQ(Spellings(folder, "notes.txt").size(), 3u);
    Gone(folder, gone);
    NameList left;
    for (const std::string& n : spellings)
      if (n != gone) left.push_back(n);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Spellings(folder, "nOtEs.TxT"), left);
  }
}

// The table grows while a gone name is in it: only the names the folder holds are carried.
// Caught before (a slip): a gone place carried into the larger table, read as a name (SEGV).
TEST_F(ListedFolderTest, ATableThatGrowsAfterANameWentCarriesOnlyTheNamesHeld) {
  const fs::path folder = Folder("grows", {"mapchips.bmp", "Mapchips.bmp", "town.map"});
  ASSERT_EQ(Spellings(folder, "MAPCHIPS.BMP"), (NameList{"Mapchips.bmp", "mapchips.bmp"}));
  Gone(folder, "mapchips.bmp");
  for (int i = 0; i < 500; ++i) Made(folder, "file" + std::to_string(i) + ".dat");
  EXPECT_EQ(Spellings(folder, "mapchips.bmp"), NameList{"Mapchips.bmp"});
  EXPECT_EQ(Spellings(folder, "TOWN.MAP"), NameList{"town.map"});
  for (int i = 0; i < 500; i += 37) EXPECT_EQ(Spellings(folder, "FILE" + std::to_string(i) + ".DAT").size(), 1u) << i;
}

// Each folder is read once a run and its names kept apart from every other folder's, whatever
// order the folders are asked about in: a name written into a folder after it was read (by no
// one the run tells) is not seen, a name gone from one folder or put in another changes only
// that one. Caught before: a single listing, read anew whenever another folder had been asked
// about in between, so a game folder of 2,000 folders was read twice for each of them.
TEST_F(ListedFolderTest, EachFolderIsReadOnceAndKeptApart) {
  const fs::path a = Folder("a", {"x.txt", "y.txt"}), b = dir_ / "b";
  fs::create_directories(b);
  testing::WriteBytes(b / "X.TXT", testing::Bytes("b"));
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Spellings(a, "x.txt"), NameList{"x.txt"});
    ASSERT_EQ(Spellings(b, "x.txt"), NameList{"X.TXT"});
    ASSERT_EQ(Spellings(dir_ / "missing", "x.txt"), NameList{});
    testing::WriteBytes(a / "X.txt", testing::Bytes("unseen"));
  }
  Gone(a, "x.txt");
  Made(b, "x.Txt");
  Made(dir_ / "missing", "X.txt");
  EXPECT_EQ(Spellings(a, "X.TXT"), NameList{});
  EXPECT_EQ(Spellings(a, "Y.TXT"), NameList{"y.txt"});
  EXPECT_EQ(Spellings(b, "X.TXT"), (NameList{"X.TXT", "x.Txt"}));
  EXPECT_EQ(Spellings(dir_ / "missing", "x.txt"), NameList{"X.txt"});
}

// A folder of many names: every one found, each at once; the table never fills. Caught before
// (a slip: a table that never grew): a search without end, seen only at a test's time bound.
TEST_F(ListedFolderTest, EveryNameOfAFolderOfManyIsFound) {
  NameList names;
  for (int i = 0; i < 300; ++i) names.push_back("f" + std::to_string(i));
  const fs::path folder = Folder("many", names);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Spellings(folder, "F" + std::to_string(i)), NameList{"f" + std::to_string(i)});
  for (int i = 0; i < 300; ++i) Made(folder, "g" + std::to_string(i));
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Spellings(folder, "G" + std::to_string(i)), NameList{"g" + std::to_string(i)});
  EXPECT_EQ(Spellings(folder, "h1"), NameList{});
}

// Eight spellings of one name are taken together; a ninth makes the folder one the setup does
// not write to, told at once. Caught before (a slip): the ninth written past the eight places.
TEST_F(ListedFolderTest, MoreThanEightSpellingsAreRefused) {
  const NameList eight = {"a.txt", "A.txt", "a.TXT", "A.TXT", "a.txt.", "A.txt.", "a.txt ", "A.txt "};
  EXPECT_EQ(Spellings(Folder("eight", eight), "a.txt"), [&] {
    NameList sorted = eight;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }());
  NameList nine = eight;
  nine.push_back("a.Txt");
  EXPECT_EQ(Spellings(Folder("nine", nine), "a.txt"), NameList{"-1"});
  // Eight and one the run puts in.
  const fs::path folder = Folder("eight and one", eight);
  ASSERT_EQ(Spellings(folder, "a.txt").size(), 8u);
  Made(folder, "a.Txt");
  EXPECT_EQ(Spellings(folder, "a.txt"), NameList{"-1"});
}

// A name the run puts in is found as the folder's from then on, in the folder listed, and
// a name of another folder changes nothing.
TEST_F(ListedFolderTest, ANameTheRunPutsInIsFound) {
  const fs::path folder = Folder("put", {"a.txt"});
  ASSERT_EQ(Spellings(folder, "B.TXT"), NameList{});
  Made(folder, "b.txt");
  Made(dir_ / "elsewhere", "a.TXT");
  Made(folder / "sub", "a.TXT");
  EXPECT_EQ(Spellings(folder, "B.TXT"), NameList{"b.txt"});
  EXPECT_EQ(Spellings(folder, "A.TXT"), NameList{"a.txt"});
}

// Whether an installed spelling of the shipped name is another file or the target's very entry
// is the file system's to say: a name the folder does not list but the volume opens is one of
// those it lists (where it keeps one inode for both spellings, or the two differ only in case,
// as every volume that folds case folds them; exFAT through FUSE numbers each spelling looked up
// as an inode of its own). Two names the folder lists are two entries, one inode or not. The
// volume's own answer is made here by a name put in the folder after it was listed.
TEST_F(ListedFolderTest, AnotherSpellingIsTheTargetWhereTheVolumeOpensOneForTheOther) {
  enum class Shipped { Missing, Linked, Another };  // the shipped name, unlisted
  const struct {
    const char* what;
    NameList listed;
    const char* shipped;
    Shipped stands;
    NameList others;
    const char* same;
  } cases[] = {
      {"a volume that keeps case apart", {"mapchips.bmp"}, "Mapchips.bmp", Shipped::Missing, {"mapchips.bmp"}, ""},
      {"one inode for two spellings (exFAT, a casefolded folder)", {"mapchips.bmp"}, "Mapchips.bmp", Shipped::Linked, {},
       "mapchips.bmp"},
      {"an inode for each spelling, the case alone differing (exFAT through FUSE)", {"NOTES.TXT"}, "notes.txt",
       Shipped::Another, {}, "NOTES.TXT"},
      {"a dot at the end dropped by the volume, one inode", {"notes.txt."}, "notes.txt", Shipped::Linked, {},
       "notes.txt."},
      {"a dot at the end and another inode: two files", {"notes.txt."}, "notes.txt", Shipped::Another,
       {"notes.txt."}, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = Folder("same" + std::to_string(++n), c.listed);
    // Read now, before the volume's own answer stands.
    ASSERT_EQ(Spellings(folder, c.shipped).size(), c.listed.size());
    if (c.stands == Shipped::Linked) {
      ASSERT_EQ(::link((folder / c.listed[0]).c_str(), (folder / c.shipped).c_str()), 0);
    } else if (c.stands == Shipped::Another) {
      testing::WriteBytes(folder / c.shipped, testing::Bytes("another"));
    }
    char others[kMostSpellings][kPathSize], same[kPathSize];
    const int count = FindOtherSpellings(&listed_, testing::Win(folder / c.shipped).c_str(), others, same);
    NameList found(others, others + std::max(count, 0)), expected;
    for (const std::string& o : c.others) expected.push_back(testing::Win(folder / o));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(std::string(same), c.same[0] != '\0' ? testing::Win(folder / c.same) : "");
  }
  // Two names the folder lists, one inode: two entries of a volume that keeps case apart.
  const fs::path folder = Folder("two listed", {"a.txt"});
  ASSERT_EQ(::link((folder / "a.txt").c_str(), (folder / "A.TXT").c_str()), 0);
  ForgetListing(&listed_);
  char others[kMostSpellings][kPathSize], same[kPathSize];
  ASSERT_EQ(FindOtherSpellings(&listed_, testing::Win(folder / "a.txt").c_str(), others, same), 1);
  EXPECT_EQ(std::string(others[0]), testing::Win(folder / "A.TXT"));
  EXPECT_EQ(std::string(same), "");
}

}  // namespace
}  // namespace velna::install
