// The registered maps: listing the maps folder and deleting with dated backups.
#include "editor/mapeditor/documents/registered_maps.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "editor/shell/windows/frm_resisted_maps.h"
#include "platform/sys/local_time.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/refused_forks.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;

// Checks the registry that lists the maps folder and deletes maps, first called directly and then
// through its dialogue. `Delete` returns an empty string on success and the reason otherwise, so
// the tests compare that text and then look at the disk for what went, what stayed and what was
// copied. A fixed clock makes the names of the backups predictable. The constructor lays down two
// good maps and one events file, and the tests add whatever is odd: files that are no maps, links,
// read-only files, or something standing in a backup's place.
struct Registry : ::testing::Test {
  Registry() {
    // The blanks around the name are there to be trimmed: the listing has to give "마을".
    testing::WriteMap(h.dir, "town.map", "  마을  ", 20, 15);
    // The upper-case extension has to be listed like the lower-case one.
    testing::WriteMap(h.dir, "cave.MAP", "동굴", 100, 50);
    h.dir.Write("events/town.evt", "events");
    // 12:34:56 is 12 * 3600 + 34 * 60 + 56 = 45296 seconds after midnight, the number in the
    // backup names below.
    clock.time = {2001, 7, 15, 12, 34, 56};
  }
  fs::GameFolder game() { return fs::GameFolder(h.dir.Path()); }
  testing::EditorHarness h;
  sys::FixedLocalTime clock;
};

TEST_F(Registry, ListsEveryMapFileSortedWithNonMapsMarked) {
  h.dir.Write("maps/odd.map", std::string(400, 'x'));
  h.dir.Write("maps/tiny.map", "abc");
  h.dir.Write("maps/notes.txt", "not listed");
  const fs::GameFolder g = game();
  const auto maps = MapRegistry(g).List();
  // cave.MAP, odd.map, tiny.map and town.map, in that order; notes.txt is left out for its
  // extension.
  ASSERT_EQ(maps.size(), 4u);
  EXPECT_EQ(maps[0].FileName, "cave.MAP");
  EXPECT_TRUE(maps[0].IsMap);
  EXPECT_EQ(maps[0].Width, 100);
  EXPECT_EQ(maps[1].FileName, "odd.map");
  EXPECT_FALSE(maps[1].IsMap) << "wrong signature";
  EXPECT_FALSE(maps[2].IsMap) << "a 3-byte file";
  EXPECT_EQ(maps[3].Description, "마을");
  EXPECT_EQ(maps[3].Date.size(), 19u) << "yyyy-MM-dd HH:mm:ss";
}

// A FIFO or a device node named like a map is listed as no map, its header never waited on.
TEST_F(Registry, AMapNameOnNoRegularFileIsListedAsNoMapWithoutWaiting) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    if (odd.kind == testsupport::OddKind::Folder) continue;  // folders are not listed
    SCOPED_TRACE(odd.what);
    ASSERT_TRUE(testsupport::MakeOddFile(h.dir / "maps/odd.map", odd.kind));
    // Set up before the listing, so that it is already watching when the listing comes to the
    // file.
    testsupport::FifoWaitBreaker breaker(h.dir / "maps/odd.map");
    const fs::GameFolder g = game();
    const auto maps = MapRegistry(g).List();
    EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[1].FileName, "odd.map");
    EXPECT_FALSE(maps[1].IsMap);
  }
}

TEST_F(Registry, EmptyFolderListsNothing) {
  // Removed and made again, so the folder exists but holds nothing, which is not the same case as
  // a missing folder.
  stdfs::remove_all(h.dir / "maps");
  stdfs::create_directory(h.dir / "maps");
  const fs::GameFolder g = game();
  EXPECT_TRUE(MapRegistry(g).List().empty());
}

TEST_F(Registry, DeleteBacksBothFilesUpUnderTheClocksName) {
  const fs::GameFolder g = game();
  EXPECT_EQ(MapRegistry(g).Delete("town.map", true, clock), "");
  EXPECT_FALSE(stdfs::exists(h.dir / "maps" / "town.map"));
  EXPECT_FALSE(stdfs::exists(h.dir / "events" / "town.evt"));
  EXPECT_TRUE(stdfs::is_regular_file(h.dir / "_MAPBAK" / "2001_07_15_45296_town.map(DEL)")) << "made when missing";
  EXPECT_TRUE(stdfs::is_regular_file(h.dir / "_EVTBAK" / "2001_07_15_45296_town.evt(DEL)"));
}

// The seconds since midnight are rounded, not cut: half a second past 12:34:56 is 45297.
TEST_F(Registry, BackupNamesRoundTheSecondsSinceMidnight) {
  const struct {
    double fraction;
    const char* prefix;
  } cases[] = {{0.0, "2001_07_15_45296_"}, {0.49, "2001_07_15_45296_"}, {0.5, "2001_07_15_45297_"},
               {0.99, "2001_07_15_45297_"}};
  for (const auto& c : cases) {
    clock.fraction = c.fraction;
    EXPECT_EQ(DeletedBackupPrefix(clock.Now(), clock.SecondsSinceMidnight()), c.prefix) << c.fraction;
  }
  // 86399.5 rounds up to 86400, a full day, and the date still stays on the 15th: the rounding
  // does not carry into the next day.
  EXPECT_EQ(DeletedBackupPrefix({2001, 7, 15, 23, 59, 59}, 86399.5), "2001_07_15_86400_");
  EXPECT_EQ(DeletedBackupPrefix({2001, 7, 15, 0, 0, 0}, 0.2), "2001_07_15_0_");

  // The same rounding through a real deletion: 45296.5 becomes 45297, and the map and its events
  // file get the same prefix.
  clock.fraction = 0.5;
  const fs::GameFolder g = game();
  EXPECT_EQ(MapRegistry(g).Delete("town.map", true, clock), "");
  EXPECT_TRUE(stdfs::is_regular_file(h.dir / "_MAPBAK" / "2001_07_15_45297_town.map(DEL)"));
  EXPECT_TRUE(stdfs::is_regular_file(h.dir / "_EVTBAK" / "2001_07_15_45297_town.evt(DEL)"));
}

// Without a backup only the map goes; no backup folder is made either.
TEST_F(Registry, DeleteWithoutBackupKeepsTheEventsFile) {
  const fs::GameFolder g = game();
  EXPECT_EQ(MapRegistry(g).Delete("town.map", false, clock), "");
  EXPECT_FALSE(stdfs::exists(h.dir / "maps" / "town.map"));
  EXPECT_TRUE(stdfs::exists(h.dir / "events" / "town.evt"));
  EXPECT_FALSE(stdfs::exists(h.dir / "_MAPBAK"));
}

TEST_F(Registry, FailedBackupDeletesNothing) {
  // A plain file holds the name, so the backup folder cannot be made and the deletion has to stop
  // before it removes either file.
  h.dir.Write("_MAPBAK", "a file where the folder should be");
  const fs::GameFolder g = game();
  EXPECT_NE(MapRegistry(g).Delete("town.map", true, clock), "");
  EXPECT_TRUE(stdfs::exists(h.dir / "maps" / "town.map"));
  EXPECT_TRUE(stdfs::exists(h.dir / "events" / "town.evt"));

  stdfs::remove(h.dir / "_MAPBAK");
  stdfs::create_directory(h.dir / "_MAPBAK");
  // Now the folder is fine, but the fixed clock leads to exactly this name, which is taken.
  h.dir.Write("_MAPBAK/2001_07_15_45296_town.map(DEL)", "an earlier copy");
  EXPECT_NE(MapRegistry(g).Delete("town.map", true, clock), "") << "never over a file";
  // 15 is the length of "an earlier copy", so the older backup was not written over.
  EXPECT_EQ(h.dir.Read("_MAPBAK/2001_07_15_45296_town.map(DEL)").size(), 15u);
  EXPECT_TRUE(stdfs::exists(h.dir / "maps" / "town.map"));
}

TEST_F(Registry, DeletingALinkKeepsItsTarget) {
  h.dir.Write("elsewhere.map", "target");
  stdfs::create_symlink(h.dir / "elsewhere.map", h.dir / "maps" / "link.map");
  const fs::GameFolder g = game();
  EXPECT_EQ(MapRegistry(g).Delete("link.map", false, clock), "");
  // `symlink_status` looks at the link itself; a plain `exists` would follow it and answer for the
  // target.
  EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(h.dir / "maps" / "link.map")));
  EXPECT_TRUE(stdfs::exists(h.dir / "elsewhere.map"));
}

// A removal the system refuses is said, never taken as done: the map stays, and stays listed.
TEST_F(Registry, ARemovalTheSystemRefusesIsSaidAndTheMapStays) {
  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "backed up" : "not backed up");
    // Done in a child process because a seccomp filter cannot be lifted again: here it would also
    // stop the later removals of the test program. What the lambda returns comes back as
    // `child.said`.
    const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
      // A file can be removed through more than one system call, so all three are refused. EPERM
      // is what gives the "Operation not permitted" looked for below.
      if (!testsupport::FailCallsFromNowOn({__NR_unlink, __NR_unlinkat, __NR_rmdir}, EPERM)) return "no seccomp";
      const fs::GameFolder g = game();
      return MapRegistry(g).Delete("town.map", backup, clock);
    });
    if (child.said == "no seccomp") GTEST_SKIP() << "removals cannot be refused here (no seccomp)";
    EXPECT_TRUE(child.exited_ok);
    EXPECT_TRUE(child.said.starts_with("cannot delete ")) << child.said;
    EXPECT_NE(child.said.find("cannot be removed (Operation not permitted)"), std::string::npos) << child.said;
    EXPECT_TRUE(stdfs::is_regular_file(h.dir / "maps" / "town.map"));
  }
}

// A read-only map, or the events file that goes with it, stops the deletion before anything
// is copied or removed, named, as a write over it is refused. Caught before: both went.
TEST_F(Registry, AReadOnlyFileStopsTheDeletionNamed) {
  const struct {
    const char* read_only;
    bool backup;
    const char* said;
  } cases[] = {
      {"maps/town.map", false, "읽기 전용 파일입니다 : maps\\town.map"},
      {"maps/town.map", true, "읽기 전용 파일입니다 : maps\\town.map"},
      {"events/town.evt", true, "읽기 전용 파일입니다 : events\\town.evt"},
  };
  const fs::GameFolder g = game();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read_only);
    stdfs::permissions(h.dir / c.read_only, stdfs::perms::owner_read);
    EXPECT_EQ(MapRegistry(g).Delete("town.map", c.backup, clock), c.said);
    EXPECT_TRUE(stdfs::is_regular_file(h.dir / "maps" / "town.map"));
    EXPECT_TRUE(stdfs::is_regular_file(h.dir / "events" / "town.evt"));
    EXPECT_FALSE(stdfs::exists(h.dir / "_MAPBAK")) << "nothing copied";
    // Made writable again so that the next row meets only its own read-only file.
    stdfs::permissions(h.dir / c.read_only, stdfs::perms::owner_read | stdfs::perms::owner_write);
  }
  // Without a backup the events file is not touched, so its being read-only does not matter. This
  // comes last because it really deletes the map the rows above need.
  stdfs::permissions(h.dir / "events/town.evt", stdfs::perms::owner_read);
  EXPECT_EQ(MapRegistry(g).Delete("town.map", false, clock), "") << "an events file that stays does not count";
}

TEST_F(Registry, NamesOutsideTheFolderAreRefused) {
  const fs::GameFolder g = game();
  // Empty, the parent folder, and names with a separator: a map is named by its bare file name,
  // even if the longer path would lead to a real map.
  for (const char* bad : {"", "..", "../town.map", "maps/town.map"}) EXPECT_NE(MapRegistry(g).Delete(bad, false, clock), "") << bad;
}

// The base constructor has written the maps by the time the editor starts here. The editor takes
// its time from the harness's doubles, not from `clock`, so both are set to the same moment.
struct Dialogue : Registry {
  Dialogue() {
    h.Start();
    h.doubles.LocalTime.time = clock.time;
  }
  frmResistedMaps& f() {
    auto& form = h.ctx->Forms.Get<frmResistedMaps>();
    // Fills the list anew on each call, so files written by the test before it are in the rows.
    form.FillMapsList();
    return form;
  }
};

TEST_F(Dialogue, RowsTotalAndSizeSort) {
  h.dir.Write("maps/odd.map", "xyz");
  frmResistedMaps& d = f();
  // The file that is no map counts in the total as well.
  EXPECT_EQ(d.lblTotal.Caption(), "총 [3] 개 맵이 등록됨");
  ASSERT_EQ(d.lvMapsList.Count(), 3);
  EXPECT_EQ(d.lvMapsList.ListItems(2).Text, "(맵 파일이 아닙니다)");
  EXPECT_EQ(d.lvMapsList.ListItems(2).SubItem(2), "×");
  EXPECT_EQ(d.lvMapsList.ListItems(2).SubItem(3), "×");
  // Columns count from 1 with the row's text as the first, so column 3 is `SubItem(2)`, the size.
  // The order checked is the one after the third click.
  d.lvMapsList.UserColumnClick(3);
  d.lvMapsList.UserColumnClick(3);
  d.lvMapsList.UserColumnClick(3);
  std::vector<std::string> sizes;
  for (const auto& row : d.lvMapsList.All()) sizes.push_back(row.SubItem(2));
  EXPECT_EQ(sizes, (std::vector<std::string>{"100,50", "20,15", "×"})) << "text order: 100,50 before 20,15";
}

TEST_F(Dialogue, DeleteAsksAndAnswerNoKeepsEverything) {
  frmResistedMaps& d = f();
  // Rows are sorted by file name: cave.MAP is row 1 and town.map row 2.
  d.lvMapsList.UserSelect(2);
  h.doubles.Boxes.Expect(ui::MsgAnswer::No);
  d.cmdDelete.UserClick();
  EXPECT_TRUE(stdfs::exists(h.dir / "maps" / "town.map"));
  EXPECT_EQ(d.lvMapsList.Count(), 2);
  const std::string& question = h.doubles.Boxes.Shown().at(0).text;
  EXPECT_NE(question.find("[마을]"), std::string::npos);
  EXPECT_NE(question.find("_MAPBAK"), std::string::npos) << "the real backup folder";
}

TEST_F(Dialogue, DeletingTheLastRowsDisablesTheButtons) {
  frmResistedMaps& d = f();
  d.chkNoBackup.Value(1);
  for (int i = 0; i < 2; ++i) {
    // Row 1 both times, since the row left after the first deletion moves up.
    d.lvMapsList.UserSelect(1);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    d.cmdDelete.UserClick();
  }
  EXPECT_EQ(d.lvMapsList.Count(), 0);
  EXPECT_FALSE(d.cmdDelete.Enabled());
  EXPECT_FALSE(d.cmdAccept.Enabled());
  EXPECT_EQ(d.lblTotal.Caption(), "총 [2] 개 맵이 등록됨") << "the total waits for the next listing";
  // The first box is the question itself, and it already carries the critical icon.
  EXPECT_EQ(h.doubles.Boxes.Shown().at(0).icon, ui::MsgIcon::Critical);
}

TEST_F(Dialogue, FailedBackupGetsABoxAndKeepsTheRow) {
  h.dir.Write("_MAPBAK", "file");
  frmResistedMaps& d = f();
  d.lvMapsList.UserSelect(2);
  // Two boxes in this order: Yes to the question, then Ok to the message that the backup failed.
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  d.cmdDelete.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 2u);
  EXPECT_EQ(d.lvMapsList.Count(), 2);
  EXPECT_TRUE(stdfs::exists(h.dir / "maps" / "town.map"));
}

}  // namespace
}  // namespace velna::editor
