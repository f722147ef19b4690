/*
 * Checks how game file names, written with either slash and in any letter case, become real paths
 * below one folder, and how files there are written and cleaned up. A test builds its own
 * temporary folder, runs GameFolder or a free function on it, and compares the answer with the
 * spelling on disk. Resolve gives a path even for a name that has no file yet, while Find gives
 * one for what exists; both come back empty for a name that a link leads out of the folder. The
 * later tests leave GameFolder aside and cover link loops, atomic writes and the removal of stale
 * temporaries.
 */
#include "platform/fs/game_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/fs/files.h"
#include "platform/fs/same_name.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using velna::testsupport::TempDir;

TEST(GameFolder, MatchesNamesWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Maps/First.MAP", "x");
  dir.Write("Items.dat", "y");
  GameFolder folder(dir.Path());
  // A leading backslash counts from the game folder, not from the root of the disk.
  EXPECT_EQ(folder.Resolve("\\maps\\first.map"), dir / "Maps/First.MAP");
  EXPECT_EQ(folder.Resolve("items.dat"), dir / "Items.dat");
  EXPECT_EQ(folder.Find("\\ITEMS.DAT"), dir / "Items.dat");
  EXPECT_FALSE(folder.Find("nothing.dat"));
}

// One rule says when two names are the same game file: ASCII case, and blanks and dots at a
// name's end, do not count; a name of only dots or blanks is itself. Caught before: "mine.cap."
// and "mine.cap " were other files than mine.cap.
TEST(GameFolder, TwoNamesAreTheSameFileByOneRule) {
  // A blank in front counts, unlike one at the end. Characters outside ASCII must match exactly,
  // while the ASCII extension beside them still folds: 맵.map is 맵.MAP. but not 멥.map.
  const struct {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"mine.cap", "mine.cap", true},  {"mine.cap", "MINE.CAP", true},  {"mine.cap", "mine.cap ", true},
      {"mine.cap", "mine.cap.", true}, {"Mine.Cap", "mine.cap. .", true}, {"mine.cap", " mine.cap", false},
      {"mine.cap", "mine.ca", false},  {".", "..", false},               {"..", "...", false},
      {" ", "  ", false},              {"맵.map", "맵.MAP.", true},      {"맵.map", "멥.map", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameGameName(c.a, c.b), c.same) << "[" << c.a << "] [" << c.b << "]";
  TempDir dir;
  dir.Write("datas/Mine.cap", "x");
  GameFolder folder(dir.Path());
  // The last name has its dot on the folder, so the rule must hold for each part of a path and not
  // just for the file name.
  for (const char* name : {"datas\\mine.cap.", "datas\\MINE.CAP ", "DATAS.\\mine.cap"})
    EXPECT_EQ(folder.Find(name), dir / "datas/Mine.cap") << name;
  // Resolve cuts the trailing dot and blank before the file exists. If they were kept, the file
  // would be created under a name other than the plain one.
  EXPECT_EQ(folder.Resolve("datas\\new.cap. "), dir / "datas/new.cap") << "a new file as the name that finds it";
  EXPECT_EQ(FindEntryNoCase(dir / "datas", "mine.cap."), dir / "datas/Mine.cap");
}

TEST(GameFolder, NewNamesKeepExistingFoldersSpelling) {
  TempDir dir;
  dir.Write("Maps/a.map", "x");
  GameFolder folder(dir.Path());
  // MAPS takes the spelling found on disk, and New.map, which has no match, keeps the caller's.
  // Otherwise a write could make a second folder beside Maps where the file system tells case
  // apart.
  EXPECT_EQ(folder.Resolve("MAPS\\New.map"), dir / "Maps/New.map");
}

TEST(GameFolder, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  GameFolder folder(dir.Path());
  // The folder is empty here, so these are refused for the name alone. The length 3 is given by
  // hand because a string_view made from the bare literal would end at the zero byte and test just
  // "a".
  const std::string_view bads[] = {"..\\x", "maps\\..\\..\\x", "C:\\x", "\\\\server\\share",
                               "//etc/passwd", "a:b", std::string_view("a\0b", 3),
                               // Control characters are no part of a file name of the game.
                               "a\tb.dat", "maps\\x\n.map", "\x01", "x\x1F", "x\x7F"};
  for (std::string_view bad : bads) {
    EXPECT_FALSE(folder.Resolve(bad)) << bad;
  }
  // One leading separator is accepted where two are refused, and a "." part is dropped because it
  // stays in the folder.
  EXPECT_EQ(folder.Resolve("\\x"), dir / "x");
  EXPECT_EQ(folder.Resolve("./x"), dir / "x");
}

TEST(GameFolder, LinksMustLeadToPlacesInsideTheFolder) {
  TempDir outside, dir;
  outside.Write("secret.dat", "s");
  dir.Write("Maps/a.map", "m");
  namespace stdfs = std::filesystem;
  // The directory link is asked for below as "out" and as "OUT": matching without case must not
  // get round the link check.
  stdfs::create_directory_symlink(outside.Path(), dir / "out");
  stdfs::create_symlink(outside / "secret.dat", dir / "Secret.dat");
  stdfs::create_symlink(outside / "new.dat", dir / "dangling.dat");  // a write would create it
  // Read from inside Maps, the first ".." is the game folder and the second its parent, so this
  // relative target is outside.
  stdfs::create_symlink("../..", dir / "Maps/up");
  stdfs::create_directory_symlink(dir / "Maps", dir / "levels");
  stdfs::create_symlink("Maps/a.map", dir / "alias.map");
  // This link points at itself, so it has no final place that could be found inside the folder,
  // and the name is refused.
  stdfs::create_symlink("loop", dir / "loop");
  struct Row {
    const char* name;
    // An accepted path keeps the link's own name: levels\A.MAP gives levels/a.map, not Maps/a.map.
    std::optional<std::string> want;  // relative to the folder; nullopt: refused
    const char* link;                 // the link named as leading out; "" none
  } rows[] = {
      {"out\\secret.dat", std::nullopt, "out"},
      {"OUT\\new.dat", std::nullopt, "out"},
      {"secret.dat", std::nullopt, "Secret.dat"},
      {"dangling.dat", std::nullopt, "dangling.dat"},
      {"maps\\up\\x.dat", std::nullopt, "Maps/up"},
      {"loop", std::nullopt, "loop"},
      {"levels\\A.MAP", "levels/a.map", ""},
      {"alias.map", "alias.map", ""},
      {"maps\\new.map", "Maps/new.map", ""},
  };
  GameFolder folder(dir.Path());
  for (const Row& r : rows) {
    auto got = folder.Resolve(r.name);
    if (r.want) {
      EXPECT_EQ(got, dir / *r.want) << r.name;
    } else {
      EXPECT_FALSE(got) << r.name << " -> " << got.value_or("").string();
      EXPECT_FALSE(folder.Find(r.name)) << r.name;
    }
    // The answer is the link itself in its spelling on disk, not the file asked for: secret.dat
    // gives Secret.dat, and OUT\new.dat gives out.
    const auto link = folder.LinkLeadingOut(r.name);
    // *r.link reads the first character, so an empty string means that no link may be reported.
    EXPECT_EQ(link, *r.link ? std::optional<stdfs::path>(dir / r.link) : std::nullopt) << r.name;
  }
  // A folder reached through a link is compared by where the link leads.
  TempDir links;
  stdfs::create_directory_symlink(dir.Path(), links / "game");
  GameFolder linked(links / "game");
  // The result still starts with links/game as the caller gave it; just the check for being inside
  // uses the link's target.
  EXPECT_EQ(linked.Find("maps\\A.map"), links / "game/Maps/a.map");
  EXPECT_FALSE(linked.Resolve("out\\secret.dat"));
}

TEST(GameFolder, FullPathsAreLookedUpComponentByComponent) {
  TempDir dir;
  dir.Write("Chars/Hero.BMP", "h");
  dir.Write("cave.bmp", "c");
  // FindPathNoCase has no folder object to start from, so the whole path goes in, root included.
  const std::string root = dir.Path().string();
  struct Row {
    std::string path;
    std::optional<std::string> want;  // relative to the folder; nullopt: refused
  } rows[] = {
      {root + "\\chars\\hero.bmp", "Chars/Hero.BMP"},
      {root + "/CHARS/HERO.bmp", "Chars/Hero.BMP"},
      {root + "\\Cave.BMP", "cave.bmp"},
      {root + "\\vscenes\\New.bmp", "vscenes/New.bmp"},  // missing: as written
      {root + "\\chars\\..\\cave.bmp", std::nullopt},
      {root + "\\chars\\a\x01.bmp", std::nullopt},
  };
  for (const Row& r : rows) {
    // A ".." part is refused even where it would end inside: chars\..\cave.bmp names an existing
    // file and still gives nothing.
    auto got = FindPathNoCase(r.path);
    if (r.want) {
      EXPECT_EQ(got, dir / *r.want) << r.path;
    } else {
      EXPECT_FALSE(got) << r.path;
    }
  }
}

// A link whose target is missing is dangling, not a loop: the words for each differ.
TEST(Files, OnlyLinksThatGoRoundAreNamedALoop) {
  TempDir dir;
  dir.Write("real.dat", "x");
  const struct {
    const char* name;
    const char* target;  // nullptr: no link made here
    bool loop;
  } rows[] = {
      {"self", "self", true},
      {"round.a", "round.b", true},
      {"round.b", "round.a", true},
      {"round.a/inside.dat", nullptr, true},
      {"dangling", "gone.dat", false},
      {"dangling.far", "/nonexistent-folder/gone.dat", false},
      {"to.dangling", "dangling", false},
      {"to.real", "real.dat", false},
      {"real.dat", nullptr, false},
      {"missing.dat", nullptr, false},
  };
  // All links are made before one is judged, since round.a points at round.b, which the next row
  // creates. A link can be made without its target.
  for (const auto& r : rows)
    if (r.target) std::filesystem::create_symlink(r.target, dir / r.name);
  // A loop in a parent folder counts as well: round.a/inside.dat is no link itself but can't be
  // reached.
  for (const auto& r : rows) EXPECT_EQ(LinksGoRound(dir / r.name), r.loop) << r.name;
  // Two links are followed here, to.dangling to dangling to gone.dat. The folder goes through
  // RealPath too, because the temporary folder may itself lie behind a link.
  EXPECT_EQ(RealPath(dir / "to.dangling"), *RealPath(dir.Path()) / "gone.dat") << "a dangling link leads somewhere";
  EXPECT_FALSE(RealPath(dir / "round.a"));
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("f.dat", "old contents");
  ASSERT_TRUE(WriteFileAtomic(dir / "f.dat", std::string_view("new")));
  // The full listing is compared, so a temporary left under whatever name would fail the test.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"f.dat"});
  auto bytes = ReadWholeFile(dir / "f.dat");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

TEST(Files, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  // The write must not create the missing folder; the empty listing below shows that nothing was
  // left behind.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing-folder/f.dat", std::string_view("x")));
  EXPECT_FALSE(ReadWholeFile(dir / "missing.dat"));
  EXPECT_TRUE(dir.List().empty());
}

TEST(Files, AWriteRemovesStaleMarkedTemporariesOfItsOwnTargetOnly) {
  TempDir dir;
  using std::chrono::minutes;
  // One moment serves all rows, so their ages don't shift while the files are being made.
  const auto now = std::filesystem::file_time_type::clock::now();
  // The mode is varied to show that it doesn't decide: a marked temporary with 0644 goes like one
  // with 0600, and an unmarked file stays with either.
  struct Row {
    const char* name;
    int age_minutes;
    bool removed;
    mode_t mode = 0600;
  } rows[] = {
      {".f.dat.velnatmp.Ab12Cd", 11, true},
      {".f.dat.velnatmp.zzzzzz", 24 * 60, true, 0644},
      {".f.dat.velnatmp.Xy34Zw", 9, false},   // a save that may still be running
      {".g.dat.velnatmp.Ab12Cd", 11, false},  // another file's
      {".f.dat.velnatmp.Ab12C", 11, false},   // not the name of a temporary
      {".f.dat.velnatmp.Ab12Cde", 11, false},
      {".f.dat.velnatmp.Ab-2Cd", 11, false},
      {"f.dat.velnatmp.Ab12Cd", 11, false},
      // A player's files beside the target, whatever they look like.
      {".f.dat.Ab12Cd", 11, false},
      {".f.dat.backup", 60, false, 0644},
      {".f.dat.OTHER1", 60, false},
  };
  for (const Row& r : rows) {
    dir.Write(r.name, "partial");
    ::chmod((dir / r.name).c_str(), r.mode);
    // The time is set after the write, which would otherwise make the file new again.
    std::filesystem::last_write_time(dir / r.name, now - minutes(r.age_minutes));
  }
  // One file known by two names, one of them a marked temporary's.
  dir.Write("kept.dat", "twice");
  std::filesystem::create_hard_link(dir / "kept.dat", dir / ".f.dat.velnatmp.Tw0Nm5");
  // Both names share one file and one time, so this ages the temporary's name to 60 minutes as
  // well. It is then old enough to be swept, and what keeps it is its second name.
  std::filesystem::last_write_time(dir / "kept.dat", now - minutes(60));
  SweptFiles swept;
  ASSERT_TRUE(WriteFileAtomic(dir / "f.dat", std::string_view("new"), &swept));
  for (const Row& r : rows) EXPECT_EQ(std::filesystem::exists(dir / r.name), !r.removed) << r.name;
  EXPECT_EQ(dir.Read(".f.dat.velnatmp.Tw0Nm5"), (std::vector<uint8_t>{'t', 'w', 'i', 'c', 'e'}));
  EXPECT_EQ(dir.Read("f.dat"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  // A directory is read in no fixed order, so the list is sorted before it is compared.
  std::sort(swept.begin(), swept.end());
  EXPECT_EQ(swept, (SweptFiles{dir / ".f.dat.velnatmp.Ab12Cd", dir / ".f.dat.velnatmp.zzzzzz"}));
}

TEST(Files, TemporariesAreStaleOnlyPastTenMinutes) {
  TempDir dir;
  using std::chrono::minutes;
  using std::chrono::seconds;
  dir.Write(".f.dat.velnatmp.Ab12Cd", "partial");
  // Starting from the file's own time instead of the clock makes the limit exact, and passing the
  // moment in saves waiting.
  const auto written = std::filesystem::last_write_time(dir / ".f.dat.velnatmp.Ab12Cd");
  // At exactly ten minutes the file stays; one second more, below, and it goes.
  EXPECT_TRUE(RemoveStaleTemporaries(dir / "f.dat", written + minutes(10)).empty());
  EXPECT_TRUE(std::filesystem::exists(dir / ".f.dat.velnatmp.Ab12Cd"));
  RemoveStaleTemporaries(dir / "f.dat", written + minutes(10) + seconds(1));
  EXPECT_FALSE(std::filesystem::exists(dir / ".f.dat.velnatmp.Ab12Cd"));
}

}  // namespace
}  // namespace velna::fs
