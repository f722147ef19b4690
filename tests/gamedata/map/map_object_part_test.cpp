/*
 * Checks how the part of a map file behind its tiles (events, NPCs, locations, counter names,
 * options and sheet name) is saved, loaded and refused. Most tests write a MapObjectPart and a
 * view through SaveCurrentMap, then load the file with LoadMapFile into a second ViewFixture, in
 * some cases after damaging the bytes. Failed saves come back in a MapSaveResult, while a map that
 * cannot be loaded shows one box and throws ProgramEnd. Offsets into the file start at kLayerPart,
 * which fits only the 20 by 15 tiles the fixture makes, so both must change together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/map_option.h"
#include "gamedata/map/save_current_map.h"
#include "platform/sys/program_end.h"
#include "tests/engine/layer5/view_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::TempDir;
using testsupport::ViewFixture;

// 342 bytes and then 21 for each of the 20 * 15 tiles: 6642, where the object part begins.
constexpr size_t kLayerPart = 342 + 21 * 20 * 15;

// The shared sample. Its counts are set by hand and must match the tables beside them, since a
// save with a count above its table's size is refused. Several tests rely on exact entries here,
// such as the second NPC being "slime" and the last counter being filled.
MapObjectPart SampleObjects() {
  MapObjectPart m;
  m.LocalEventCount = 3;
  m.LocalEvents = {{"입구", "문 앞", "MSG 어서 오세요\r\nEND"}, {"e2", "", ""}, {"e3", "d", "PUTCNT L1, 3"}};
  m.NPCCount = 2;
  m.NPCs.assign(2, NPCRecord{});
  m.NPCs[0].Name = "상인";
  m.NPCs[0].ImageFile = "merchant.bmp";
  m.NPCs[0].CrashX = 2;
  m.NPCs[0].CrashY = 6;
  m.NPCs[0].WidthArea = 4;
  m.NPCs[0].HeightArea = 2;
  m.NPCs[0].NPCIndex = 1;
  m.NPCs[0].X = 12;
  m.NPCs[0].Y = 20;
  m.NPCs[0].MoveType = 5;
  m.NPCs[0].PatternLineCount = 3;
  m.NPCs[0].MovementPattern = {"S2", "N2", "XXX"};
  m.NPCs[0].Visible = true;
  m.NPCs[1].Name = "slime";
  m.NPCs[1].X = 70;
  m.NPCs[1].Y = 50;
  m.NPCs[1].WidthArea = 2;
  m.NPCs[1].HeightArea = 2;
  m.NPCs[1].Hostile = true;
  m.NPCs[1].ItemSpecList = "1;4;7";
  m.LocationCount = 4;
  // The first two share the cell 4, 6 to show which of them gets the tag. 39, 29 is the last cell
  // of the map, as each of the 20 by 15 tiles spans two cells each way.
  m.Locations = {{4, 6, "SN", "문", ""}, {4, 6, "", "함정", "조사"}, {10, 2, "E", "", ""}, {39, 29, "", "", ""}};
  m.MapEventHeader.MapLoadingEvent = "입구";
  m.MapEventHeader.AllKilledEvent = "e3";
  // Text in an unused field must survive as well, so that saving does not strip a map of data the
  // engine ignores.
  m.MapEventHeader.Unused2[1] = "kept";
  m.LocalCounterNames[0] = "열쇠";
  m.LocalCounterNames[31] = "마지막";
  m.StartPosition = {"", 8, 12, "", ""};
  m.MapOption = map_option::kRestoreNPCs | map_option::kShowTitle;
  m.MapChipFile = "Cave.BMP";
  return m;
}

struct MapObjectTest : ::testing::Test {
  // _MAPBAK has to exist before a map is overwritten, or the save reports a failed backup. The
  // tile values set here let a test tell a loaded view from an empty one.
  MapObjectTest() {
    std::filesystem::create_directories(dir / "maps");
    std::filesystem::create_directories(dir / "_MAPBAK");
    f.view.MakeEmptyTiles(20, 15);
    f.view.SetLayer1(3, 3, 7);
    f.view.SetLayer5(1, 1, 1);
  }
  TempDir dir;
  fs::GameFolder game{dir.Path()};
  ViewFixture f;
};

TEST_F(MapObjectTest, ObjectPartFollowsTheLayerPart) {
  ASSERT_TRUE(SaveCurrentMap(game, "town.map", f.view, "마을", SampleObjects()));
  auto bytes = dir.Read("maps/town.map");
  ASSERT_GT(bytes.size(), kLayerPart + 4);
  // The first byte behind the tiles is the low byte of the event count, here 3.
  EXPECT_EQ(bytes[kLayerPart], 3);  // LocalEventCount
  EXPECT_EQ(bytes[kLayerPart + 1], 0);
  // The sheet name is the last field: 255 bytes, blank-filled.
  EXPECT_EQ(std::string(bytes.end() - 255, bytes.end() - 247), "Cave.BMP");
  EXPECT_EQ(bytes.back(), ' ');
}

TEST_F(MapObjectTest, SaveLoadSaveGivesTheSameBytes) {
  const MapObjectPart sample = SampleObjects();
  ASSERT_TRUE(SaveCurrentMap(game, "town.map", f.view, "마을", sample));

  // A second fixture, so that tiles and tags seen through it must have come from the file and not
  // from the view that was saved.
  ViewFixture g;
  MapObjectPart read;
  EXPECT_EQ(LoadMapFile(g.host, g.view, dir / "maps/town.map", read), "마을");
  EXPECT_EQ(read, sample);
  EXPECT_EQ(g.view.GetLayer1(3, 3), 7);
  // Tags rebuilt from the locations: the later of two on one cell wins.
  EXPECT_EQ(g.view.GetTileTag(4, 6, 2), 2);
  EXPECT_EQ(g.view.GetTileTag(10, 2, 2), 3);
  EXPECT_EQ(g.view.GetTileTag(39, 29, 2), 4);
  EXPECT_EQ(g.view.GetTileTag(5, 6, 2), 0);

  // Saved from the loaded view and objects, so equal bytes cover the layer part and the object
  // part together.
  ASSERT_TRUE(SaveCurrentMap(game, "copy.map", g.view, "마을", read));
  EXPECT_EQ(dir.Read("maps/copy.map"), dir.Read("maps/town.map"));
}

// A text the map file cannot hold (no code-page-949 form) is refused in Korean, naming where
// it stands, and nothing is written.
TEST_F(MapObjectTest, ATextWithoutACodePage949FormIsRefusedByItsPlace) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  // 150 syllables are 450 bytes of UTF-8. The message is expected to quote the first 300, which
  // are exactly 100 whole syllables, and then "...". The name itself can be written, so the fault
  // reported is the picture file's.
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "가";
  // spoil puts a character that cannot be written into a fresh copy of the sample or into the
  // title, and place is how the message must name that spot. NPCs, events, locations and pattern
  // lines are counted from 1 there, so NPCs[0] is NPC 1, but local counters keep their index, so
  // entry 31 is called 31.
  struct Row {
    const char* what;
    std::function<void(MapObjectPart&, std::string&)> spoil;
    std::string place;
  } const rows[] = {
      {"the description", [&](MapObjectPart&, std::string& title) { title += emoji; }, "맵 설명"},
      {"an NPC's skill", [&](MapObjectPart& m, std::string&) { m.NPCs[0].SkillName = emoji; },
       "NPC 1『상인』의 스킬"},
      {"an NPC's name", [&](MapObjectPart& m, std::string&) { m.NPCs[1].Name = "slime" + emoji; },
       "NPC 2『slime" + emoji + "』의 이름"},
      {"a pattern line", [&](MapObjectPart& m, std::string&) { m.NPCs[0].MovementPattern[2] = emoji; },
       "NPC 1『상인』의 이동 패턴 3번째 줄"},
      {"an event's script", [&](MapObjectPart& m, std::string&) { m.LocalEvents[2].Script += emoji; },
       "지역 이벤트 3『e3』의 스크립트"},
      {"a location's event", [&](MapObjectPart& m, std::string&) { m.Locations[1].SurveyEvent = emoji; },
       "로케이션 2의 조사 이벤트"},
      {"a local counter", [&](MapObjectPart& m, std::string&) { m.LocalCounterNames[31] = emoji; },
       "지역 카운터 31의 이름"},
      {"two texts: the first one",
       [&](MapObjectPart& m, std::string&) {
         m.NPCs[1].Name = "slime";
         // Both texts are bad, and the one that comes first in the file is named: NPC records
         // stand before the sheet name.
         m.NPCs[1].DeathEvent = emoji;
         m.MapChipFile = emoji;
       },
       "NPC 2『slime』의 사망 이벤트"},
      {"a long owner's name, quoted cut",
       [&](MapObjectPart& m, std::string&) {
         m.NPCs[1].Name = long_name;
         m.NPCs[1].ImageFile = emoji;
       },
       "NPC 2『" + long_name.substr(0, 300) + "...』의 그림 파일"},
  };
  for (const Row& r : rows) {
    MapObjectPart objects = SampleObjects();
    std::string title = "마을";
    r.spoil(objects, title);
    const MapSaveResult saved = SaveCurrentMap(game, "town.map", f.view, title, objects);
    EXPECT_FALSE(saved) << r.what;
    EXPECT_EQ(saved.Error, r.place + "에 완성형으로 쓸 수 없는 글자가 있습니다.") << r.what;
    // No row may leave a file behind, which also keeps the rows independent of each other.
    EXPECT_FALSE(std::filesystem::exists(dir / "maps/town.map")) << r.what;
  }
}

// A layer part that its file's first head settles, and an object part that runs past that
// head: the rest is read on, after the bytes held, and the objects load whole.
TEST_F(MapObjectTest, AnObjectPartPastTheFirstHeadIsReadOn) {
  MapObjectPart sample = SampleObjects();
  // Three scripts of 50,000 bytes exceed the 131,072 checked below, while each still fits a
  // two-byte string length, which ends at 65,535.
  for (auto& e : sample.LocalEvents) e.Script = std::string(50000, 'x');
  ASSERT_TRUE(SaveCurrentMap(game, "town.map", f.view, "마을", sample));
  ASSERT_GT(dir.Read("maps/town.map").size(), 2u * 64 * 1024) << "the object part outgrows a doubled head too";
  ViewFixture g;
  MapObjectPart read;
  EXPECT_EQ(LoadMapFile(g.host, g.view, dir / "maps/town.map", read), "마을");
  EXPECT_EQ(read, sample);
  EXPECT_EQ(TestMapFile(dir / "maps/town.map"), std::nullopt);
}

// A FIFO, a device node or a folder as the map: the box that names the file, never a wait.
TEST_F(MapObjectTest, AMapThatIsNoRegularFileEndsWithItsBoxWithoutWaiting) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    SCOPED_TRACE(odd.what);
    ASSERT_TRUE(testsupport::MakeOddFile(dir / "maps/town.map", odd.kind));
    // Must be set up before the load, as it tells afterwards whether opening the path had to wait
    // for a writer.
    testsupport::FifoWaitBreaker breaker(dir / "maps/town.map");
    ViewFixture g;
    // The answer is queued first because the box appears inside LoadMapFile, which then throws and
    // does not return.
    g.boxes.Expect(ui::MsgAnswer::Ok);
    MapObjectPart read;
    EXPECT_THROW(LoadMapFile(g.host, g.view, dir / "maps/town.map", read), sys::ProgramEnd);
    EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
    ASSERT_EQ(g.boxes.Shown().size(), 1u);
    EXPECT_EQ(g.boxes.Shown()[0].text, "잘못된 파일입니다. 확인해 보십시오 : \r\n\r\n" + (dir / "maps/town.map").string() +
                                           "\r\n\r\n이 파일이 없거나 올바른 Layer 5 맵 파일이 아닙니다.");
  }
}

// A count of zero is still followed by one record with empty strings in each of the three tables,
// and loading gives that record back with the count at 0. Code that walks a table must therefore
// go by its count and not by the vector's size.
TEST_F(MapObjectTest, EmptyTablesKeepOneRecord) {
  MapObjectPart empty;
  empty.MapChipFile = "mapchips.bmp";
  ASSERT_TRUE(SaveCurrentMap(game, "e.map", f.view, "", empty));
  auto bytes = dir.Read("maps/e.map");
  // Each table is a four-byte count plus one smallest record. Behind them come the event header,
  // 32 empty counter names of two bytes each, the start position, one option byte and the 255-byte
  // sheet name.
  const size_t expected = kLayerPart + (4 + EventRecord::kMinBytes) + (4 + NPCRecord::kMinBytes) +
                          (4 + LocationRecord::kMinBytes) + MapEventHeaderRecord::kMinBytes +
                          32 * 2 + StartPositionRecord::kMinBytes + 1 + 255;
  EXPECT_EQ(bytes.size(), expected);
  EXPECT_EQ(std::string(bytes.end() - 255, bytes.end() - 243), "mapchips.bmp");
  EXPECT_EQ(std::string(bytes.end() - 243, bytes.end()), std::string(243, ' '));

  ViewFixture g;
  // Loads over a filled sample, so that old events, NPCs and locations would show if the load did
  // not replace them.
  MapObjectPart read = SampleObjects();
  LoadMapFile(g.host, g.view, dir / "maps/e.map", read);
  EXPECT_EQ(read.LocalEventCount, 0);
  EXPECT_EQ(read.NPCCount, 0);
  EXPECT_EQ(read.LocationCount, 0);
  EXPECT_EQ(read.LocalEvents.size(), 1u);
  EXPECT_EQ(read.NPCs.size(), 1u);
  EXPECT_EQ(read.Locations.size(), 1u);
  EXPECT_EQ(read.MapChipFile, "mapchips.bmp");
  EXPECT_EQ(g.view.GetTileTag(0, 0, 2), 0);  // the unused location tags nothing
}

// The first save finds no earlier file and makes no backup, which does not count as a failure. The
// second one has to put the old bytes in town.bak before they are replaced.
TEST_F(MapObjectTest, BackupKeepsThePreviousVersion) {
  MapObjectPart first = SampleObjects();
  MapSaveResult r = SaveCurrentMap(game, "town.map", f.view, "첫째", first);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r.BackupFailed);
  EXPECT_TRUE(dir.List("_MAPBAK").empty());  // a new map has nothing to back up
  const auto v1 = dir.Read("maps/town.map");

  first.MapOption = 0;
  r = SaveCurrentMap(game, "town.map", f.view, "둘째", first);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r.BackupFailed);
  EXPECT_EQ(dir.List("_MAPBAK"), std::vector<std::string>{"town.bak"});
  EXPECT_EQ(dir.Read("_MAPBAK/town.bak"), v1);
  EXPECT_NE(dir.Read("maps/town.map"), v1);
  // The maps folder must hold just the map, so no working file may stay behind after a save.
  EXPECT_EQ(dir.List("maps"), std::vector<std::string>{"town.map"});
}

TEST_F(MapObjectTest, FailedBackupIsReportedButTheMapIsSaved) {
  ASSERT_TRUE(SaveCurrentMap(game, "town.map", f.view, "a", SampleObjects()));
  // Both maps have to exist beforehand, since a backup is tried only when a map is overwritten.
  ASSERT_TRUE(SaveCurrentMap(game, "ab", f.view, "a", SampleObjects()));
  std::filesystem::remove_all(dir / "_MAPBAK");
  MapSaveResult r = SaveCurrentMap(game, "town.map", f.view, "b", SampleObjects());
  EXPECT_TRUE(r.Saved);
  EXPECT_TRUE(r.BackupFailed);
  std::filesystem::create_directories(dir / "_MAPBAK");
  // The folder is back, but "ab" is too short to give a backup name (MapBackupName returns an
  // empty one), so the backup fails while the map is still written.
  r = SaveCurrentMap(game, "ab", f.view, "b", SampleObjects());  // no usable backup name
  EXPECT_TRUE(r.Saved);
  EXPECT_TRUE(r.BackupFailed);
  EXPECT_TRUE(dir.List("_MAPBAK").empty());
}

TEST_F(MapObjectTest, FailedSaveLeavesTheOldFile) {
  // The mixed-case name makes each later save to "town.map" find this file without regard to case.
  // A refused save must neither change it nor add a second spelling.
  ASSERT_TRUE(SaveCurrentMap(game, "Town.MAP", f.view, "old", SampleObjects()));
  const auto old = dir.Read("maps/Town.MAP");

  MapObjectPart bad_count = SampleObjects();
  // The tables hold two NPCs. Writing a count of 5 would make a reader take the bytes behind them
  // for three more.
  bad_count.NPCCount = 5;  // more than the table holds
  MapObjectPart bad_text = SampleObjects();
  bad_text.LocalEvents[1].Script = "\xF0\x9F\x98\x80";
  struct Case {
    const char* what;
    std::string title;
    MapObjectPart objects;
  } cases[] = {
      {"count", "t", bad_count},
      {"text", "t", bad_text},
      {"title", "\xF0\x9F\x98\x80", SampleObjects()},
  };
  for (const Case& c : cases) {
    MapSaveResult r = SaveCurrentMap(game, "town.map", f.view, c.title, c.objects);
    EXPECT_FALSE(r) << c.what;
    EXPECT_FALSE(r.Error.empty()) << c.what;
    EXPECT_EQ(dir.Read("maps/Town.MAP"), old) << c.what;
    EXPECT_EQ(dir.List("maps"), std::vector<std::string>{"Town.MAP"}) << c.what;
  }
  // A name that leads out of the maps folder is refused, and nothing may appear in the game folder
  // above it.
  EXPECT_FALSE(SaveCurrentMap(game, "..\\evil.map", f.view, "t", SampleObjects()));
  EXPECT_FALSE(std::filesystem::exists(dir / "evil.map"));
}

// A good file with one change after the layer part.
struct DamagedMapTest : MapObjectTest {
  // The base constructor has already made the folders and tiles this save needs. EXPECT is used
  // since ASSERT returns from its function and cannot stand in a constructor.
  DamagedMapTest() {
    EXPECT_TRUE(SaveCurrentMap(game, "good.map", f.view, "x", SampleObjects()));
    good = dir.Read("maps/good.map");
  }
  // Overwrites four bytes at the given place, low byte first. The caller must make sure that they
  // lie inside the buffer.
  static void Set32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  }
  std::vector<uint8_t> good;
};

TEST_F(DamagedMapTest, CountsAndLengthsMustFitTheFile) {
  // The event count lies at the start of the object part, and the two-byte length of the first
  // event's name right behind it. Setting both bytes to FF claims 65,535 bytes of text, and
  // cutting three bytes into the string leaves its length and one of its four text bytes.
  const size_t events = kLayerPart;
  const size_t first_string = events + 4;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  } cases[] = {
      {"negative event count", [&](auto& b) { Set32(b, events, -1); }},
      {"huge event count", [&](auto& b) { Set32(b, events, 0x7FFFFFFF); }},
      {"string past the end", [&](auto& b) { b[first_string] = 0xFF; b[first_string + 1] = 0xFF; }},
      {"cut inside the NPCs", [&](auto& b) { b.resize(events + 200); }},
      {"cut inside a string", [&](auto& b) { b.resize(first_string + 3); }},
  };
  // Each damaged file goes through three ways in: TestMapFile must report a problem,
  // ReadMapObjectPart must fail without changing its output, and LoadMapFile must end the program
  // with one box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = good;
    c.change(b);
    dir.Write("maps/bad.map", b);
    EXPECT_TRUE(TestMapFile(dir / "maps/bad.map").has_value());

    MapFileIn in;
    in.Open(dir / "maps/bad.map");
    // ReadMapObjectPart reads from where the stream stands, so the layer part has to be skipped
    // first.
    in.Seek(kLayerPart);
    MapObjectPart out = SampleObjects();
    // A marker that differs from the sample's own option, to show that a failed read leaves the
    // caller's object alone.
    out.MapOption = 99;
    std::string error;
    EXPECT_FALSE(ReadMapObjectPart(in, out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.MapOption, 99);  // left as it was
    // The failed read also closes the stream, so the caller cannot read on from it.
    EXPECT_FALSE(in.IsOpen());

    ViewFixture g;
    g.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(LoadMapFile(g.host, g.view, dir / "maps/bad.map", out), sys::ProgramEnd);
    ASSERT_EQ(g.boxes.Shown().size(), 1u);
    EXPECT_EQ(g.boxes.Shown()[0].title, "Kestrovane Games Layer 5 Game Engine");
  }
  EXPECT_EQ(TestMapFile(dir / "maps/good.map"), std::nullopt);
  // A missing map is reported as a problem, and testing for it must not create the file.
  EXPECT_TRUE(TestMapFile(dir / "maps/none.map").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir / "maps/none.map"));
}

// Ending between two values is accepted, unlike the cuts inside a string or record in the test
// above. What was read stays, and the fields behind the cut become empty or 0.
TEST_F(DamagedMapTest, AFileEndingAtAValueReadsTheRestAsEmpty) {
  // Cut right after the location table: header, names, start, option and sheet read empty.
  MapFileIn in;
  in.Open(dir / "maps/good.map");
  in.Seek(kLayerPart);
  MapObjectPart full;
  ASSERT_TRUE(ReadMapObjectPart(in, full));
  // The cut is found by writing the loaded records again and adding up their sizes, with four
  // bytes for each of the three counts. It thus follows the record formats without fixed numbers.
  records::RecordWriter w;
  for (const auto& e : full.LocalEvents) e.Write(w);
  size_t cut = kLayerPart + 4 + w.Size();
  records::RecordWriter npcs;
  for (const auto& n : full.NPCs) n.Write(npcs);
  records::RecordWriter locs;
  for (const auto& l : full.Locations) l.Write(locs);
  cut += 4 + npcs.Size() + 4 + locs.Size();
  auto b = good;
  b.resize(cut);
  dir.Write("maps/short.map", b);

  ViewFixture g;
  MapObjectPart read;
  LoadMapFile(g.host, g.view, dir / "maps/short.map", read);
  EXPECT_EQ(read.NPCCount, 2);
  EXPECT_EQ(read.MapEventHeader.MapLoadingEvent, "");
  EXPECT_EQ(read.MapOption, 0);
  // The sheet name itself is empty after this load; NormalizeMapChipFile turns it into the default
  // sheet.
  EXPECT_EQ(NormalizeMapChipFile(read.MapChipFile), "mapchips.bmp");
}

// Positions outside the map are the author's: they load and save back as they are (the
// engine keeps such a character off its grid and out of the view).
TEST_F(MapObjectTest, PositionsOutsideTheMapAreKept) {
  MapObjectPart m = SampleObjects();
  m.NPCs[0].X = -5;
  m.NPCs[0].Y = 1000;
  m.NPCs[1].X = 5000;
  m.NPCs[1].Y = -(1 << 30);
  // Columns end at 39, so 40, 0 is just past the right edge. If tags were placed by row * width +
  // x without a range check, it would land on cell 0, 1.
  m.Locations[2] = {40, 0, "", "", ""};
  m.Locations[3] = {-1, -7, "", "", ""};
  ASSERT_TRUE(SaveCurrentMap(game, "odd.map", f.view, "", m));
  ViewFixture g;
  MapObjectPart read;
  LoadMapFile(g.host, g.view, dir / "maps/odd.map", read);
  EXPECT_EQ(read.NPCs[0].X, -5);
  EXPECT_EQ(read.NPCs[0].Y, 1000);
  EXPECT_EQ(read.NPCs[1].X, 5000);
  EXPECT_EQ(read.NPCs[1].Y, -(1 << 30));
  ASSERT_TRUE(SaveCurrentMap(game, "odd2.map", g.view, "", read));
  EXPECT_EQ(dir.Read("maps/odd2.map"), dir.Read("maps/odd.map"));
  // Locations are kept as they are, but only those on the map are tagged.
  EXPECT_EQ(read.Locations[2].X, 40);
  EXPECT_EQ(g.view.GetTileTag(4, 6, 2), 2);
  // Looks through the whole map at twice the resolution of the 40 by 30 cells. Tag 2 may appear,
  // as location 2 covers location 1 on their shared cell, but a 3 or 4 would mean that a position
  // outside the map had been tagged.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const int16_t tag = g.view.GetTileTag(x, y, 1);
      ASSERT_TRUE(tag == 0 || tag == 2) << x << "," << y;
    }
}

// The name is cut behind ".bmp", found in any case, and that ending is made lower case while the
// rest keeps its spelling: "a.Bmp.bak" gives "a.bmp". A name without ".bmp", or an empty one,
// gives the default sheet.
TEST(MapObjectHelpers, SheetNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cave.BMP", "Cave.bmp"},   {"cave.bmp", "cave.bmp"}, {"a.Bmp.bak", "a.bmp"},
      {"", "mapchips.bmp"},       {"cave.png", "mapchips.bmp"}, {"동굴.BMP", "동굴.bmp"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(NormalizeMapChipFile(in), out) << in;
}

TEST(MapObjectHelpers, CounterNamesAndBackupNames) {
  EXPECT_EQ(DefaultLocalCounterName(3), "3번 카운터");
  std::array<std::string, kLocalCounterCount> names;
  names[1] = "열쇠";
  // Fills the empty entries alone, with names that carry the index counted from 0; the name set at
  // 1 has to stay.
  FillEmptyLocalCounterNames(names);
  EXPECT_EQ(names[0], "0번 카운터");
  EXPECT_EQ(names[1], "열쇠");
  EXPECT_EQ(names[31], "31번 카운터");

  // The last three characters are replaced by "bak", whatever they are. They are counted as
  // characters and not bytes: "마을맵" is nine bytes of UTF-8 but becomes just "bak". With fewer than
  // three characters the result is empty, meaning no backup can be made.
  const std::pair<const char*, const char*> backups[] = {
      {"abc.map", "abc.bak"}, {"마을.map", "마을.bak"}, {"마을맵", "bak"}, {"abc", "bak"}, {"ab", ""}, {"", ""},
  };
  for (auto [in, out] : backups) EXPECT_EQ(MapBackupName(in), out) << in;
}

TEST(MapObjectHelpers, MapFilesLiveInTheMapsFolder) {
  TempDir dir;
  // The folder and the file both differ in case from what is asked for, and the path returned must
  // use the spelling on disk.
  dir.Write("Maps/Town.map", "x");
  fs::GameFolder game(dir.Path());
  EXPECT_EQ(MapFilePath(game, "TOWN.MAP"), dir / "Maps/Town.map");
  // A name that climbs out of the folder, and an empty one, give no path at all, so callers have
  // to check the result before they use it.
  EXPECT_FALSE(MapFilePath(game, "..\\game.inf"));
  EXPECT_FALSE(MapFilePath(game, ""));
}

}  // namespace
}  // namespace velna
