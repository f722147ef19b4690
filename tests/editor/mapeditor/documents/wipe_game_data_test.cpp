// Wiping a game's data: the two warnings, exactly the listed files (every spelling, no
// recursion, links removed but never followed), Skills.dat with the first skill, the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/mapeditor/documents/initialize_command.h"
#include "editor/mapeditor/documents/wipe_game_data.h"
#include "gamedata/database/skills_file.h"
#include "platform/sys/program_end.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_contents.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;

// Builds a game folder holding names the wipe takes, names it leaves and links into a second
// temporary folder, then runs the wipe and compares whole trees. Most tests go through
// mnuInitialize_Click. The answers to its message boxes are queued first, in the order the boxes
// appear, and a wipe that is carried through ends by throwing sys::ProgramEnd. Other tests call
// WipeGameData directly, which needs no answers and returns the names it could not remove. The
// links show that removal stops at the link, since the second folder is compared as well.
struct Wipe : ::testing::Test {
  Wipe() : h(testing::FolderSpec{}, false) {
    // Several names differ only in case, such as counters.dat and COUNTERS.DAT or maps and MAPS,
    // so the fixture needs a case-sensitive file system to hold them side by side.
    const char* wiped[] = {"counters.dat", "COUNTERS.DAT", "historys.dat", "InitChar.dat", "skills.dat",
                           "Items.DAT",    "syscapt.dat",  "maps/a.map",   "maps/B.MAP",   "MAPS/c.map",
                           "saves/s1.sav", "_mapbak/a.bak", "trgg_err.log", "func_err.log", "public.evt",
                           "Start.inf"};
    // Each file contains its own name, so a tree comparison also catches a file that was rewritten
    // or swapped, not just one that is missing.
    for (const char* name : wiped) h.dir.Write(name, std::string("wipe ") + name);
    // Near misses are included on purpose: saves.txt begins like a listed folder, items.dat.bak
    // extends a listed file name, and maps/sub/x.map lies one level too deep.
    const char* kept[] = {"game.inf",       "delegate.dat", "mapchips.inf",   "bookmark.inf",   "recentxy.dat",
                          "sethis.dat",     "macros.dat",   "templete/t.tmp", "npc/n.npc",      "datas/a.ara",
                          "maps/sub/x.map", "saves.txt",    "items.dat.bak",  "helps/release/tips.txt"};
    for (const char* name : kept) h.dir.Write(name, std::string("keep ") + name);
    outside.Write("secret.dat", "outside");
    outside.Write("old/o.bak", "outside");
    // Links: a listed name that is a link to outside, a file in maps that links out, and a
    // backup folder that is itself a link.
    stdfs::create_symlink(outside / "secret.dat", h.dir / "startup_link");
    stdfs::create_symlink(outside / "secret.dat", h.dir / "func_err.LOG");
    stdfs::create_symlink(outside / "secret.dat", h.dir / "maps/out.map");
    // The wipe must neither empty the folder behind this link nor remove the link, although
    // _mapbak beside it is emptied.
    stdfs::create_symlink(outside / "old", h.dir / "_MAPBAK");
    // A folder whose name merely begins with the listed public.evt; it has to survive.
    stdfs::create_directories(h.dir / "public.evt.d");
    // Two skills are set so that the cut to one is visible, and the first has a damage value that
    // can be recognised when the file is read back.
    h.ctx->State.Skills.resize(2);
    h.ctx->State.Skills[0].Name = "불꽃";
    h.ctx->State.Skills[0].Damage = 40;
    h.ctx->State.Skills[1].Name = "얼음";
    h.ctx->State.SkillCount = 2;
  }
  // Maps each path to its content, to "<dir>" for a folder or to "-> target" for a link, so one
  // comparison covers presence, kind and content.
  std::map<std::string, std::string> Tree() { return testsupport::TreeContents(h.dir.Path()); }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& b : h.doubles.Boxes.Shown()) out.push_back(b.text);
    return out;
  }

  // Declared before h, so it is built first and destroyed last: the links in the game folder have
  // a target for the fixture's whole life.
  testsupport::TempDir outside;
  testing::EditorHarness h;
};

TEST_F(Wipe, NoAtEitherWarningChangesNothing) {
  const auto before = Tree();
  const auto outside_before = testsupport::TreeContents(outside.Path());
  for (int no_at : {1, 2}) {
    // The first pass queues a lone No. The second queues Yes and then No, so it reaches the second
    // warning.
    h.doubles.Boxes.Expect(no_at == 1 ? ui::MsgAnswer::No : ui::MsgAnswer::Yes);
    if (no_at == 2) h.doubles.Boxes.Expect(ui::MsgAnswer::No);
    mnuInitialize_Click(*h.ctx);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(h.ctx->State.SkillCount, 2);
  }
  // Shown boxes add up over both passes: the first text comes from pass one, the other two from
  // pass two.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"이것은 모든 정보를 초기화시킵니다. 계속하시겠습니까?",
                                               "이것은 모든 정보를 초기화시킵니다. 계속하시겠습니까?",
                                               "한번 초기화된 정보는 복구될 수 없습니다. 계속하시겠습니까?"}));
  EXPECT_EQ(testsupport::TreeContents(outside.Path()), outside_before);
}

TEST_F(Wipe, YesYesLeavesExactlyTheUnlistedTreeAndEnds) {
  const auto before = Tree();
  const auto outside_before = testsupport::TreeContents(outside.Path());
  // One answer per box, in order: two warnings, the notice before the wipe and the notice before
  // the end.
  for (auto a : {ui::MsgAnswer::Yes, ui::MsgAnswer::Yes, ui::MsgAnswer::Ok, ui::MsgAnswer::Ok}) h.doubles.Boxes.Expect(a);
  try {
    mnuInitialize_Click(*h.ctx);
    // Reached only when the command returns normally instead of throwing ProgramEnd.
    FAIL() << "the editor goes on after the wipe";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 0);
  }
  // The expected tree is derived from the one before the wipe, so an extra file or a changed
  // content fails as surely as a missing one. maps/out.map counts as gone because the link itself
  // is removed, while startup_link and _MAPBAK stay.
  std::map<std::string, std::string> want;
  for (const auto& [path, what] : before) {
    const bool gone = path == "counters.dat" || path == "COUNTERS.DAT" || path == "historys.dat" ||
                      path == "InitChar.dat" || path == "skills.dat" || path == "Items.DAT" || path == "syscapt.dat" ||
                      path == "maps/a.map" || path == "maps/B.MAP" || path == "maps/out.map" || path == "MAPS/c.map" ||
                      path == "saves/s1.sav" || path == "_mapbak/a.bak" || path == "trgg_err.log" ||
                      path == "func_err.log" || path == "func_err.LOG" || path == "public.evt" || path == "Start.inf";
    if (!gone) want[path] = what;
  }
  const auto after = Tree();
  ASSERT_EQ(after.count("Skills.dat"), 1u);
  auto rest = after;
  // The old skills.dat is removed and Skills.dat is written anew. It was not in the earlier tree,
  // so it is taken out here and checked by loading it below.
  rest.erase("Skills.dat");
  EXPECT_EQ(rest, want);
  // The folders stay, their subfolders and everything reached through links too.
  EXPECT_EQ(after.at("maps"), "<dir>");
  EXPECT_EQ(after.at("maps/sub/x.map"), "keep maps/sub/x.map");
  EXPECT_EQ(after.at("_MAPBAK"), "-> " + (outside / "old").string());
  EXPECT_EQ(testsupport::TreeContents(outside.Path()), outside_before);

  SkillTable skills;
  // Reads the file back from disk, which proves more than the shortened list in memory checked
  // after it.
  ASSERT_TRUE(LoadSkills(h.ctx->Game(), skills));
  EXPECT_EQ(skills.SkillCount, 1);
  ASSERT_EQ(skills.Skills.size(), 1u);
  EXPECT_EQ(skills.Skills[0].Name, "불꽃");
  EXPECT_EQ(skills.Skills[0].Damage, 40);
  EXPECT_EQ(h.ctx->State.SkillCount, 1);
  EXPECT_EQ(h.ctx->State.Skills.size(), 1u);

  EXPECT_EQ(Texts(), (std::vector<std::string>{"이것은 모든 정보를 초기화시킵니다. 계속하시겠습니까?",
                                               "한번 초기화된 정보는 복구될 수 없습니다. 계속하시겠습니까?",
                                               "그럼, 초기화시키겠습니다.",
                                               "초기화되었습니다. [확인] 버튼을 누르면 프로그램이 종료됩니다."}));
  const auto& shown = h.doubles.Boxes.Shown();
  EXPECT_EQ(shown[0].buttons, ui::MsgButtons::YesNo);
  EXPECT_EQ(shown[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(shown[1].buttons, ui::MsgButtons::YesNo);
  EXPECT_EQ(shown[2].icon, ui::MsgIcon::Information);
  EXPECT_EQ(shown[3].buttons, ui::MsgButtons::Ok);
  for (const auto& b : shown) EXPECT_EQ(b.title, "Kestrovane Games Velna");
}

// A read-only game file stays, as a write leaves it, and the box names it; the rest goes.
// A link to a read-only file is removed itself. Caught before: the wipe removed them all.
TEST_F(Wipe, ReadOnlyFilesAreKeptAndNamed) {
  // A writable neighbour of the read-only save: one kept file must not spare the rest of its
  // folder.
  h.dir.Write("saves/s2.sav", "mine");
  // On POSIX systems, removing a file depends on the permissions of its folder, not of the file,
  // so the wipe has to look at the file's own permission to keep it.
  for (const char* name : {"historys.dat", "saves/s1.sav"}) stdfs::permissions(h.dir / name, stdfs::perms::owner_read | stdfs::perms::group_read);
  stdfs::permissions(outside / "secret.dat", stdfs::perms::owner_read);
  // Five answers, one more than for a plain wipe: the extra box lists the files that were kept.
  for (auto a : {ui::MsgAnswer::Yes, ui::MsgAnswer::Yes, ui::MsgAnswer::Ok, ui::MsgAnswer::Ok, ui::MsgAnswer::Ok})
    h.doubles.Boxes.Expect(a);
  EXPECT_THROW(mnuInitialize_Click(*h.ctx), sys::ProgramEnd);
  const auto after = Tree();
  EXPECT_EQ(after.count("historys.dat"), 1u);
  EXPECT_EQ(after.count("saves/s1.sav"), 1u);
  EXPECT_EQ(after.count("saves/s2.sav"), 0u);
  EXPECT_EQ(after.count("counters.dat"), 0u);
  EXPECT_EQ(after.count("func_err.LOG"), 0u) << "a link goes, whatever it leads to";
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 5u);
  // The list comes after the wipe notice and before the closing box, one name per line, with the
  // path below the game folder written with a backslash.
  EXPECT_EQ(texts[3], "다음 파일은 읽기 전용이라 지우지 않았습니다.\r\nhistorys.dat\r\nsaves\\s1.sav");
  stdfs::permissions(outside / "secret.dat", stdfs::perms::owner_all);
}

TEST_F(Wipe, AGameWithoutSavesOrBackupsIsWipedQuietly) {
  stdfs::remove_all(h.dir / "saves");
  // remove takes away the link itself and leaves the folder it leads to.
  stdfs::remove(h.dir / "_MAPBAK");
  stdfs::remove_all(h.dir / "_mapbak");
  const WipeResult r = WipeGameData(h.dir.Path());
  // A listed folder that does not exist counts as nothing to do, not as a failure.
  EXPECT_TRUE(r.Failed.empty());
  EXPECT_FALSE(stdfs::exists(h.dir / "maps/a.map"));
  EXPECT_TRUE(stdfs::exists(h.dir / "game.inf"));
}

TEST_F(Wipe, AFailedSkillsWriteGetsACriticalBoxBeforeTheEnd) {
  // A folder where Skills.dat belongs: the wipe leaves folders, the save cannot replace it.
  stdfs::create_directories(h.dir / "Skills.dat");
  // Four answers as in a successful wipe, because the critical box takes the place of the closing
  // notice.
  for (auto a : {ui::MsgAnswer::Yes, ui::MsgAnswer::Yes, ui::MsgAnswer::Ok, ui::MsgAnswer::Ok}) h.doubles.Boxes.Expect(a);
  try {
    mnuInitialize_Click(*h.ctx);
    FAIL() << "the editor goes on after the wipe";
  } catch (const sys::ProgramEnd& end) {
    // The program still ends, but with a code that tells the failed save from a finished wipe.
    EXPECT_NE(end.ExitCode(), 0);
  }
  const auto& shown = h.doubles.Boxes.Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(shown[3].text, "다음 파일을 저장하지 못했습니다.\r\n\r\nSkills.dat");
  EXPECT_TRUE(stdfs::is_directory(h.dir / "Skills.dat"));
  // The removal comes before the save, so the listed files are gone even though Skills.dat could
  // not be written.
  EXPECT_FALSE(stdfs::exists(h.dir / "counters.dat"));
}

// Every spelling the game takes for a listed name goes: another case, blanks and dots at the
// end, of a file and of a listed folder alike. Caught before (a slip that passed every test):
// names matched by case only, and "saves./save1.dat." stayed, a save the game still loads.
TEST(WipeNames, EverySpellingTheGameTakesForAListedNameGoes) {
  testsupport::TempDir dir;
  // The endings combine: "start.inf. ." has dots and a blank after the name, and
  // "saves./save1.dat." has a dot on both the folder and the file.
  for (const char* wiped : {"counters.dat.", "SKILLS.DAT ", "saves./save1.dat.", "Maps /a.map", "start.inf. ."})
    dir.Write(wiped, "wipe");
  // Only endings are forgiven. A leading blank, as in " start.inf", or more letters before or
  // after the name make it a different one.
  for (const char* kept : {"counters.dat.bak", "xsaves/s.dat", " start.inf", "maps.txt"}) dir.Write(kept, "keep");
  const WipeResult result = WipeGameData(dir.Path());
  EXPECT_TRUE(result.Failed.empty()) << ::testing::PrintToString(result.Failed);
  for (const char* gone : {"counters.dat.", "SKILLS.DAT ", "saves./save1.dat.", "Maps /a.map", "start.inf. ."})
    EXPECT_FALSE(stdfs::exists(dir / gone)) << gone;
  // The folders "saves." and "Maps " are matched to have their files removed, yet they stay
  // themselves.
  for (const char* stays : {"counters.dat.bak", "xsaves/s.dat", " start.inf", "maps.txt", "saves.", "Maps "})
    EXPECT_TRUE(stdfs::exists(dir / stays)) << stays;
}

}  // namespace
}  // namespace velna::editor
