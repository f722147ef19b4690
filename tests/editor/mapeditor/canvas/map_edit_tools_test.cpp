// Templates taken from and stamped on the map, map-chip partners, the test characters,
// resizing, location mode and the location dialogue.
#include <gtest/gtest.h>

#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/mapeditor/canvas/test_characters.h"
#include "editor/mapeditor/documents/map_attributes.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/shell/windows/frm_location.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/sys/local_time.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::PlacedNPC;
using testing::WriteMap;

// Runs the map editing commands on a map that MapTools writes to disk and opens, and that BigMap
// and LocationEditing build on. A test sets the cursor, drag size or selection through the editor
// state, calls the command's handler and reads the outcome back from the state, the map layer and
// the main window. Message boxes and modal dialogues get their answers from expectations put on
// h.doubles before the command runs. Pure helpers, such as the date text and the dummy's spot, are
// tested from plain values without a fixture. Googletest builds a new fixture for each test, so
// map edits don't carry over.
struct MapTools : ::testing::Test {
  explicit MapTools(int32_t w = 20, int32_t h = 15, const MapObjectPart& objects = {}) {
    WriteMap(this->h.dir, "tools.map", "도구", w, h, objects);
    this->h.Start();
    // The walk test's own loop is tested on its own; here only its start is seen.
    this->h.ctx->Calls.WalkTestLoop = [this](EditorContext&) { ++walk_loops; };
    EXPECT_TRUE(OpenMapFile(*this->h.ctx, "tools.map"));
  }
  // Declared before h, so it is destroyed after it: the callback kept in h's context counts into
  // this member through the captured this.
  int walk_loops = 0;
  EditorState& s() { return h.ctx->State; }
  clsLayer5& Map() { return s().MapLayer(); }
  frmMain& Main() { return h.Main(); }
  std::string Notice() { return Main().lblNotice.Caption(); }
  EditorHarness h;
};

TEST(TempleteTexts, DateOnTheTwelveHourClockAndThePanelLine) {
  EXPECT_EQ(TempleteDateText({2026, 12, 3, 14, 5, 9}), "2026년 12월 03일 오후 02시 05분 09초");
  // Hour 0 is written as 12 in the morning and hour 12 as 12 in the afternoon; only later hours
  // lose 12, as 14 becomes 02 above.
  EXPECT_EQ(TempleteDateText({2026, 1, 30, 0, 0, 0}), "2026년 01월 30일 오전 12시 00분 00초");
  EXPECT_EQ(TempleteDateText({2026, 1, 30, 12, 59, 1}), "2026년 01월 30일 오후 12시 59분 01초");
  EXPECT_EQ(TempleteInfoText("", "돌길"), "만든 사람 :  --    『돌길』");
  // rfind with position 0 is a prefix test, so whatever follows the home page label is left open
  // here.
  EXPECT_EQ(TempleteInfoText("Velna", "").rfind("만든 사람 : Velna    벨르나 홈페이지 : ", 0), 0u);
}

// The cursor marks the bottom right chip of the drag. With the cursor at (10, 5) and a drag of 3 x
// 2, the region starts at 10 - 3 + 1 = 8 and 5 - 2 + 1 = 4. Layer 5 has two cells per chip each
// way, so there the region runs from (16, 8) to (21, 11).
TEST_F(MapTools, TempleteFromADragCopiesTheRegionEndingAtTheCursor) {
  // The template's date comes from this clock, so it has to be set before the template is made.
  h.doubles.LocalTime.time = {2026, 12, 13, 9, 30, 0};
  Map().SetLayer1(8, 4, 11);
  Map().SetLayer1(10, 5, 22);
  Map().SetLayer1(7, 4, 5);  // just outside
  Map().SetLayer5(16, 8, 1);
  Map().SetLayer5(21, 11, 2);
  Map().SetLayer5(22, 11, 1);  // just outside
  Map().DragWidth(3);
  Map().DragHeight(2);
  Map().CursorOnX(10);
  Map().CursorOnY(5);
  MakeMapTemplete(*h.ctx);
  const TempleteRecord& t = s().CurrentTemplete;
  EXPECT_EQ(t.Kind, kMapTempleteKind);
  EXPECT_EQ(t.Author, "Velna");
  EXPECT_EQ(t.LastModified, "2026년 12월 13일 오전 09시 30분 00초");
  EXPECT_EQ(t.Width, 3);
  EXPECT_EQ(t.Layer1.Get(0, 0), 11);
  EXPECT_EQ(t.Layer1.Get(2, 1), 22);
  EXPECT_EQ(t.Layer1.Get(1, 0), 1) << "the floor the map was written with";
  // Three chips wide gives six road/wall cells, and the last cell (5, 3) is map cell (16 + 5, 8 +
  // 3) = (21, 11).
  EXPECT_EQ(t.Layer5.Width(), 6);
  EXPECT_EQ(t.Layer5.Get(0, 0), 1);
  EXPECT_EQ(t.Layer5.Get(5, 3), 2);
  EXPECT_FALSE(s().MapChanged) << "taking a template changes nothing";
}

// Builds a 1 x 1 template that has both an empty and a filled cell in the chip layers and in layer
// 5, so that one stamp shows how each is treated. Layer 5 needs 2 x 2 cells for the one chip.
TempleteRecord OneCell(std::string_view kind) {
  TempleteRecord t;
  t.Kind = std::string(kind);
  t.Width = t.Height = 1;
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(1, 1);
  t.Layer5.Dim(2, 2);
  t.Layer2A.Set(0, 0, 3);  // layer 1 empty, layer 2A a chip
  t.Layer5.Set(1, 1, 2);   // one road/wall cell set, the others 0
  return t;
}

// Whether a template's empty cells overwrite the map depends on its kind and on Shift, which swaps
// the behaviour for map and chip templates. For a map template, the empty floor cell turns the
// map's 5 into 0; with Shift the 5 stays.
TEST_F(MapTools, StampingFollowsTheKindAndShift) {
  struct Case {
    const char* what;
    std::string_view kind;
    int16_t shift;
    int16_t floor_after;   // the map had 5
    uint8_t road_after;    // the map had 1 on every road/wall cell
    // Stays at the map's 1 for chip templates, which leave layer 5 alone; the other kinds write
    // the template's 2.
    uint8_t road_set;      // the template's set cell
  };
  const Case cases[] = {
      {"map template: empty cells clear the map", kMapTempleteKind, 0, 0, 0, 2},
      {"map template with Shift: the map shows through", kMapTempleteKind, 1, 5, 1, 2},
      {"chip template: the map shows through, no road/wall", kChipTempleteKind, 0, 5, 1, 1},
      {"chip template with Shift: empty cells clear", kChipTempleteKind, 1, 0, 1, 1},
      {"a file's template: never clears", "내 템플릿", 1, 5, 1, 2},
      {"Shift with Ctrl counts as no Shift", kMapTempleteKind, 3, 0, 0, 2},
  };
  for (const Case& c : cases) {
    // Each round puts the floor and the four road/wall cells back first, because the previous
    // stamp may have cleared them. Chip (4, 4) covers the road/wall cells (8, 8) to (9, 9).
    Map().SetLayer1(4, 4, 5);
    for (int32_t a = 0; a < 2; ++a)
      for (int32_t b = 0; b < 2; ++b) Map().SetLayer5(8 + a, 8 + b, 1);
    s().CurrentTemplete = OneCell(c.kind);
    Map().CursorOnX(4);
    Map().CursorOnY(4);
    DrawTemplete(*h.ctx, c.shift);
    EXPECT_EQ(Notice(), "템플릿을 찍었습니다") << c.what;
    EXPECT_EQ(Map().GetLayer1(4, 4), c.floor_after) << c.what;
    EXPECT_EQ(Map().GetLayer2A(4, 4), 3) << c.what;
    EXPECT_EQ(Map().GetLayer5(8, 8), c.road_after) << c.what;
    EXPECT_EQ(Map().GetLayer5(9, 9), c.road_set) << c.what;
    EXPECT_EQ(s().UndoRecord.UndoKind, 4) << c.what;
    // The undo and redo records are indexed from the stamped region's corner, not from the map's,
    // so (0, 0) is map chip (4, 4).
    EXPECT_EQ(s().UndoRecord.Layer1.Get(0, 0), 5) << c.what << ": the state before";
    EXPECT_EQ(s().RedoRecord.Layer1.Get(0, 0), c.floor_after) << c.what << ": the state after";
  }
  EXPECT_TRUE(s().MapChanged);
}

TEST_F(MapTools, StampingOffTheMapOrOnTheRoadLayerIsRefused) {
  s().CurrentTemplete = OneCell(kMapTempleteKind);
  s().CurrentTemplete.Width = 1;
  TempleteRecord wide = OneCell(kMapTempleteKind);
  for (auto* g : {&wide.Layer1, &wide.Layer2A, &wide.Layer2B, &wide.Layer2C, &wide.Layer3}) g->Dim(2, 1);
  wide.Layer5.Dim(4, 2);
  wide.Width = 1;  // a size field that lies: the arrays decide
  s().CurrentTemplete = wide;
  // The map is 20 chips wide, so a two-chip stamp at column 19 would need column 20, one past the
  // last.
  Map().CursorOnX(19);
  Map().CursorOnY(0);
  DrawTemplete(*h.ctx);
  EXPECT_EQ(Notice(), "화면 밖으로 벗어납니다");
  // The refusal comes before anything is recorded, so no empty undo step is left behind.
  EXPECT_EQ(s().UndoRecord.UndoKind, 0);
  // Columns 18 and 19 just fit, so the next refusal can only come from the visible road/wall
  // layer, and hiding that layer is enough to let the same stamp through.
  Map().CursorOnX(18);
  Map().VisibleLayer5(true);
  DrawTemplete(*h.ctx);
  EXPECT_EQ(Notice(), "길/벽 모드에서 사용 못합니다");
  Map().VisibleLayer5(false);
  DrawTemplete(*h.ctx);
  EXPECT_EQ(Notice(), "템플릿을 찍었습니다");
}

TEST(ChipPartners, AreShownInRangeOrAsTheChipItself) {
  struct Case {
    int32_t stored, chip, tiles, shown;
  };
  // A stored partner of 0 or less shows the chip itself, and one above the chip count shows the
  // last chip: 40 of 32 becomes 32, while 32 is still in range.
  const Case cases[] = {{7, 3, 32, 7}, {0, 3, 32, 3}, {-5, 3, 32, 3}, {40, 3, 32, 32}, {32, 3, 32, 32}};
  for (const Case& c : cases) EXPECT_EQ(ShownPartner(c.stored, c.chip, c.tiles), c.shown) << c.stored;
}

// Chips are numbered from 1, row by row, eight to a row: column 1 of row 1 is 1 * 8 + 1 + 1 = 10.
// The tables therefore hold 33 entries for 32 chips, with entry 0 unused.
TEST_F(MapTools, ChipAttributeDialogueIsPreparedForTheSelectedChip) {
  s().MapChipCount = 32;
  s().MapChipNames.assign(33, "");
  s().MapChipEachX.assign(33, 0);
  s().MapChipEachY.assign(33, 0);
  // 255 stands for no primary layer; chip 10 gets a real one below, while chip 11 keeps 255 for
  // the second half.
  s().MapChipPrimaryLayer.assign(33, 255);
  s().MapChipNames[10] = "돌바닥   ";
  // Too large on purpose: the dialogue shows the number of tiles instead. EachY stays 0 and so is
  // shown as chip 10 itself.
  s().MapChipEachX[10] = 99;
  s().MapChipPrimaryLayer[10] = 4;
  s().MapChipLayer().SelectedX(1);
  s().MapChipLayer().SelectedY(1);
  ChipAttributeForm shown;
  h.ctx->Calls.ShowTileimageAttribute = [&](EditorContext&, const ChipAttributeForm& f) { shown = f; };
  mnuMapChipAttribute_Click(*h.ctx);
  EXPECT_EQ(shown.Caption, "맵 칩 속성 - [돌바닥]");
  EXPECT_EQ(shown.Name, "돌바닥");
  EXPECT_EQ(shown.EachX, std::to_string(s().MapChipLayer().TilesNumber()));
  EXPECT_EQ(shown.EachY, "10");
  EXPECT_EQ(shown.Info, "인덱스 [10] X : 1 Y : 1");
  EXPECT_EQ(shown.Tag, "10");
  EXPECT_EQ(s().CurrentLayer, 4) << "the edited layer becomes the chip's primary layer";

  // Column 2 is chip 11, whose empty name gives the caption for a chip not set up yet.
  s().MapChipLayer().SelectedX(2);
  mnuMapChipAttribute_Click(*h.ctx);
  EXPECT_EQ(shown.Caption, "맵 칩 속성 - [미설정 맵칩]");
  EXPECT_EQ(s().CurrentLayer, 4) << "no primary layer: the edited layer stays";
}

// The handlers read the item's mark and set the grid to the opposite: unmarked turns it on, marked
// turns it off. They don't touch the mark, so a test has to set it first.
TEST_F(MapTools, GridsFollowTheOppositeOfTheirItems) {
  Main().mnuMapEditGrid->Checked(false);
  mnuMapEditGrid_Click(*h.ctx);
  EXPECT_TRUE(Map().VisibleGrid());
  EXPECT_FALSE(Main().mnuMapEditGrid->Checked()) << "the View menu sets the mark when it opens";
  Main().mnuMapChipGrid->Checked(true);
  mnuMapChipGrid_Click(*h.ctx);
  EXPECT_FALSE(s().MapChipLayer().VisibleGrid());
}

// Positions are in fine cells, four to a chip, or 8 pixels each. Scrolling by 100 and 50 pixels
// moves the spot by 12 and 6 whole cells, from (38, 31) to (50, 37). A 5 x 5 map has 20 cells each
// way and the body must end by cell 18, which gives 18 - 4 = 14 and 18 - 3 = 15. With an empty
// canvas the spot comes to rest on the crash point's own values.
TEST(DummySpots, CentreOfTheViewKeptOnTheMap) {
  struct Case {
    const char* what;
    int32_t view_w, view_h, print_x, print_y, map_w, map_h, x, y;
  };
  // Crash point (2, 3), body 4 x 3 fine cells.
  const Case cases[] = {
      {"view at the origin", 640, 480, 0, 0, 40, 30, 38, 31},
      {"scrolled", 640, 480, 100, 50, 40, 30, 50, 37},
      {"a map smaller than the canvas", 640, 480, 0, 0, 5, 5, 14, 15},
      {"an empty canvas", 0, 0, 0, 0, 40, 30, 2, 3},
  };
  for (const Case& c : cases) {
    const DummySpot at = PlaceDummy(c.view_w, c.view_h, c.print_x, c.print_y, 2, 3, 4, 3, c.map_w, c.map_h);
    EXPECT_EQ(at.X, c.x) << c.what;
    EXPECT_EQ(at.Y, c.y) << c.what;
  }
}

// Character 0 is the test character. The same command switches it on and off; switching on starts
// the walk loop once, and switching off hides it and sets X back to 0.
TEST_F(MapTools, DummyModeShowsAndHidesTheTestCharacter) {
  clsCharacters& dummy = *s().Engine.Characters[0];
  mnuDummyChar_Click(*h.ctx);
  EXPECT_TRUE(Main().mnuDummyChar->Checked());
  EXPECT_TRUE(dummy.Visible());
  EXPECT_EQ(Main().Toolbar.Button("tbrDummyChar")->Value(), 1);
  // Characters stand on fine cells, so the 20 x 15 map ends at 80 and 60.
  EXPECT_LT(dummy.X(), 4 * 20);
  EXPECT_LT(dummy.Y(), 4 * 15);
  EXPECT_EQ(walk_loops, 1);
  mnuDummyChar_Click(*h.ctx);
  EXPECT_FALSE(dummy.Visible());
  EXPECT_EQ(dummy.X(), 0);
  mnuIgnore_Click(*h.ctx);
  EXPECT_TRUE(dummy.Transparent());
  mnuIgnore_Click(*h.ctx);
  EXPECT_FALSE(dummy.Transparent());
}

// The rows sit on both sides of the cut to a height of 20. NPC rows count four to a chip, with 75
// the last that still fits; location rows count two to a chip, so 39 is the last row of 40 and row
// 40 falls off.
MapObjectPart Walkers() {
  MapObjectPart o;
  o.NPCCount = 3;
  o.NPCs = {PlacedNPC("a", 8, 8), PlacedNPC("b", 40, 75), PlacedNPC("c", 40, 76)};
  o.NPCs[1].InitDirection = 3;
  o.LocationCount = 3;
  o.Locations = {{4, 39, "", "", ""}, {5, 40, "", "", ""}, {6, 10, "", "", ""}};
  return o;
}

struct BigMap : MapTools {
  BigMap() : MapTools(30, 30, Walkers()) {}
};

// While the mode is on, opening maps, the tab strip and the navigator's viewport frame are off.
// Leaving it copies position and direction from the NPC records back to the characters, so
// whatever moved in between is undone.
TEST_F(BigMap, InstantCastingOffPutsEveryNPCBack) {
  mnuInstantCasting_Click(*h.ctx);
  EXPECT_FALSE(Main().mnuOpenMap->Enabled());
  EXPECT_FALSE(Main().TabStrip.Enabled());
  EXPECT_FALSE(s().Navigator.NavShowViewport);
  // NPC i is drawn by character i + 1, since character 0 is the test character. This one is NPC 1,
  // whose record holds direction 3.
  clsCharacters& b = *s().Engine.Characters[2];
  b.X(b.X() + 9);
  b.Direction(2);
  b.SetCurrentPatternLine(3);
  mnuInstantCasting_Click(*h.ctx);
  for (int32_t i = 0; i < s().NPCCount; ++i) {
    EXPECT_EQ(s().Engine.Characters[static_cast<size_t>(i) + 1]->X(), s().NPCs[static_cast<size_t>(i)].X);
    EXPECT_EQ(s().Engine.Characters[static_cast<size_t>(i) + 1]->Y(), s().NPCs[static_cast<size_t>(i)].Y);
  }
  EXPECT_EQ(b.Direction(), 3);
  EXPECT_TRUE(Main().mnuOpenMap->Enabled());
  EXPECT_TRUE(Main().Toolbar.Button("tbrOpenMap")->Enabled());
  EXPECT_TRUE(s().Navigator.NavShowViewport);
}

TEST_F(BigMap, ShrinkingDropsWhatNoLongerFits) {
  ASSERT_TRUE(ResizeMap(*h.ctx, 30, 20));
  EXPECT_EQ(s().MapHeight, 20);
  EXPECT_EQ(Map().HeightNumber(), 20);
  ASSERT_EQ(s().NPCCount, 2);
  EXPECT_EQ(s().NPCs[1].Y, 75) << "an NPC at Y 75 stays, one at 76 goes";
  ASSERT_EQ(s().LocationCount, 2);
  // The middle location at row 40 is gone, so the third one moves up to index 1 and its tag, which
  // is the index plus one, has to follow.
  EXPECT_EQ(s().Engine.Locations[1].Y, 10);
  EXPECT_EQ(Map().GetTileTag(4, 39, 2), 1);
  EXPECT_EQ(Map().GetTileTag(6, 10, 2), 2) << "re-tagged in list order";
  EXPECT_TRUE(s().MapChanged);

  ASSERT_TRUE(ResizeMap(*h.ctx, 1, 1));
  EXPECT_EQ(s().NPCCount, 0);
  // With a count of 0 the lists still keep one element, so loops must go by NPCCount and
  // LocationCount, not by the list's size.
  EXPECT_EQ(s().NPCs.size(), 1u);
  EXPECT_EQ(s().LocationCount, 0);
  EXPECT_EQ(s().Engine.Locations.size(), 1u);
}

TEST_F(BigMap, GrowingKeepsEverythingAndBadSizesAreRefused) {
  ASSERT_TRUE(ResizeMap(*h.ctx, 40, 35));
  EXPECT_EQ(s().NPCCount, 3);
  EXPECT_EQ(Map().GetTileTag(5, 40, 2), 2);
  for (auto [w, hh] : {std::pair{0, 10}, std::pair{10, 1024}, std::pair{-3, 5}}) {
    // Each refused size raises one message box, so an answer is needed for every round.
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_FALSE(ResizeMap(*h.ctx, w, hh));
    EXPECT_EQ(s().MapWidth, 40);
    EXPECT_EQ(s().NPCCount, 3);
  }
}

TEST_F(BigMap, ShrinkingWithTheDummyShownPutsItBackOnTheMap) {
  // The canvas size decides where the dummy first appears. The middle of 640 x 480 is around cell
  // (40, 30), well outside the 20 x 20 cells left after the resize, so the dummy has to be moved.
  Main().picTiles->resize(640, 480);
  mnuDummyChar_Click(*h.ctx);
  ASSERT_TRUE(ResizeMap(*h.ctx, 5, 5));
  const clsCharacters& dummy = *s().Engine.Characters[0];
  EXPECT_TRUE(dummy.Visible());
  EXPECT_TRUE(Main().mnuDummyChar->Checked());
  EXPECT_LE(dummy.X() + dummy.WidthArea(), 4 * 5 - 2);
  EXPECT_LE(dummy.Y() + dummy.HeightArea(), 4 * 5 - 2);
}

TEST_F(BigMap, AttributesCommandAsksBeforeShrinkingAndKeepsTheSizeOnCancel) {
  // Set to a non-zero kind so that the reset to 0 is visible even though the resize is cancelled.
  s().UndoRecord.UndoKind = 1;
  // Prepares the dialogue's answer; the inner function runs only when the command opens the form,
  // so it captures both texts by value.
  const auto accept = [this](const char* height, const char* title) {
    h.doubles.Modal.Expect("frmMapAttribute", [height, title](Form& f) {
      auto& a = static_cast<frmMapAttribute&>(f);
      EXPECT_EQ(a.cmdStartPos.Tag, "0");
      a.txtHeight.Text(height);
      a.txtDescript.Text(title);
      a.cmdAccept.UserClick();
    });
  };
  accept("20", "작은 들판");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Cancel);
  mnuMapAttribute_Click(*h.ctx);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].title, "Kestrovaen Games Velna");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].buttons, ui::MsgButtons::OkCancel);
  EXPECT_EQ(s().MapHeight, 30) << "cancelled: the size stays";
  EXPECT_EQ(s().NPCCount, 3);
  EXPECT_EQ(s().CurrentMapTitle, "작은 들판") << "the other attributes still apply";
  EXPECT_EQ(s().UndoRecord.UndoKind, 0);
  EXPECT_TRUE(s().MapChanged);

  accept("20", "작은 들판");
  // The second round differs only in this answer: with Ok the height goes to 20 and the NPC at row
  // 76 is dropped.
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  mnuMapAttribute_Click(*h.ctx);
  EXPECT_EQ(s().MapHeight, 20);
  EXPECT_EQ(s().NPCCount, 2);
  EXPECT_EQ(Main().Caption().find("맵 크기 변경"), std::string::npos) << "the caption is put back";
}

TEST(LocationDirections, BoxesMirrorTheLettersThatAreAbsent) {
  struct Case {
    const char* directions;
    std::array<bool, 4> checked;  // south, north, west, east
    const char* rebuilt;
  };
  // A ticked box means its letter is absent, so an empty text ticks all four. Lower case is read
  // too, and rebuilding uses the fixed order S, N, W, E: "ew" leaves west and east unticked and
  // comes back as "WE".
  const Case cases[] = {{"", {true, true, true, true}, ""},
                        {"SNWE", {false, false, false, false}, "SNWE"},
                        {"ew", {true, true, false, false}, "WE"},
                        {"SWE", {false, true, false, false}, "SWE"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionChecks(c.directions), c.checked) << c.directions;
    EXPECT_EQ(DirectionsFromChecks(c.checked), c.rebuilt) << c.directions;
  }
}

struct LocationEditing : MapTools {
  // Picks road/wall cell (x, y) the way a click in location mode does.
  void SelectRoadCell(int32_t x, int32_t y) {
    // A road/wall cell is 16 pixels wide and the mouse events count 15 units to a pixel. Adding 4
    // pixels aims inside the cell rather than at its edge: x = 3 gives (48 + 4) * 15 = 780.
    const auto tx = static_cast<float>((x * 16 + 4) * 15), ty = static_cast<float>((y * 16 + 4) * 15);
    Map().bndMouseMove(0, 0, tx, ty);
    Main().picTiles->RaiseMouseDown(1, 0, tx, ty);
    Main().picTiles->RaiseMouseUp(1, 0, tx, ty);
  }
  // Queues one dialogue that runs edit on the form and then accepts it. edit is captured by value
  // because it is called later, from within the command.
  void Accept(std::function<void(frmLocation&)> edit) {
    h.doubles.Modal.Expect("frmLocation", [edit](Form& f) {
      auto& l = static_cast<frmLocation&>(f);
      edit(l);
      l.cmdAccept_Click();
    });
  }
};

TEST_F(LocationEditing, ModeGivesTheViewBackAndTwoNewLocationsGetTags1And2) {
  // A drag size other than 1 x 1 is set before entering the mode, so that its return on leaving
  // can be seen.
  Map().DragWidth(2);
  Map().DragHeight(3);
  const std::string caption = Main().Caption();
  mnuLocationMode_Click(*h.ctx);
  EXPECT_TRUE(Map().VisibleTileTag());
  EXPECT_FALSE(Main().mnuLayer5_2->Enabled());
  SelectRoadCell(3, 4);
  Accept([](frmLocation& l) {
    EXPECT_EQ(l.Caption(), "맵 로케이션 - X : 3, Y : 4");
    EXPECT_EQ(l.chkSouth.Value(), 1);
    // Unticking north is what writes the letter N into the location's directions.
    l.chkNorth.Value(0);
  });
  mnuEditLocation_Click(*h.ctx);
  SelectRoadCell(10, 2);
  Accept([](frmLocation&) {});
  mnuEditLocation_Click(*h.ctx);
  ASSERT_EQ(s().LocationCount, 2);
  EXPECT_EQ(Map().GetTileTag(3, 4, 2), 1);
  EXPECT_EQ(Map().GetTileTag(10, 2, 2), 2);
  EXPECT_EQ(s().Engine.Locations[0].Directions, "N");
  EXPECT_TRUE(s().MapChanged);
  EXPECT_FALSE(Main().mnuUnDo->Enabled()) << "a location edit empties the history";
  mnuLocationMode_Click(*h.ctx);
  EXPECT_FALSE(Map().VisibleTileTag());
  EXPECT_EQ(Map().DragWidth(), 2);
  EXPECT_EQ(Map().DragHeight(), 3);
  EXPECT_EQ(Main().Caption(), caption);
  // Outside the mode the command only disables itself.
  mnuEditLocation_Click(*h.ctx);
  EXPECT_FALSE(Main().mnuEditLocation->Enabled());
}

TEST_F(LocationEditing, CancelAndTheCloseBoxKeepTheLocation) {
  s().LocationBuffer = {1, 1, "", "복사한", ""};
  mnuLocationMode_Click(*h.ctx);
  SelectRoadCell(3, 4);
  Accept([](frmLocation&) {});
  mnuEditLocation_Click(*h.ctx);
  ASSERT_EQ(s().LocationCount, 1);
  EXPECT_EQ(s().LocationBuffer.CrashEvent, "복사한") << "a copied location survives the edit";

  // Both dialogues reopen the location just made, as the selected cell is unchanged. Their edits
  // reach only the form's controls and are dropped unless the dialogue is accepted.
  h.doubles.Modal.Expect("frmLocation", [](Form& f) {
    auto& l = static_cast<frmLocation&>(f);
    l.cmdLinkCrash.Tag = "바뀐";
    l.chkSouth.Value(0);
    l.cmdCancel_Click();
  });
  mnuEditLocation_Click(*h.ctx);
  h.doubles.Modal.Expect("frmLocation", [](Form& f) {
    auto& l = static_cast<frmLocation&>(f);
    l.chkWest.Value(0);
    EXPECT_FALSE(l.Unload(vbFormControlMenu)) << "the close box only hides it";
    // The refused unload leaves this tag behind, and the command then keeps the location as it
    // was, just as with the cancel button.
    EXPECT_EQ(l.Tag, "CANCEL");
  });
  mnuEditLocation_Click(*h.ctx);
  EXPECT_EQ(s().Engine.Locations[0].CrashEvent, "");
  EXPECT_EQ(s().Engine.Locations[0].Directions, "");
  EXPECT_EQ(s().LocationCount, 1);
}

TEST_F(LocationEditing, EventLabelsShowTheLinks) {
  frmLocation& l = h.ctx->Forms.Get<frmLocation>();
  // The link's name is kept in the button's Tag, and the label is built from it; an empty Tag
  // leaves the brackets empty.
  l.cmdLinkCrash.Tag = "문";
  l.cmdLinkSurvey.Tag.clear();
  l.RefreshEventLabels();
  EXPECT_EQ(l.lblCrashID.Caption(), "[이름]『문』");
  EXPECT_EQ(l.lblSurveyID.Caption(), "[이름]『』");
}

}  // namespace
}  // namespace velna::editor
