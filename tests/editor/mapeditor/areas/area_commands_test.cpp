// The area commands on an open map: select all, the area file commands, copy, cut and
// delete in each mode, the edit-command captions, and the undo recorder with the Edit menu.
#include <gtest/gtest.h>

#include "gamedata/templates/area_file.h"
#include "editor/mapeditor/areas/area_files.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/areas/clipboard_commands.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/files.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::PlacedNPC;
using testing::WriteMap;

// The tests run the menu commands on a real map file opened in an editor harness and then read the
// editor's state: the floating area, the clipboards, the undo and redo records, the captions and
// the toolbar. An area is lifted off the map into the area buffer, and from there it is copied,
// cut, deleted, saved or put down. Captions are brought up to date by opening the Edit menu or by
// an explicit update, so a test does one of these before it reads them. This function supplies the
// two NPCs and two locations that the tests count on.
MapObjectPart FieldObjects() {
  MapObjectPart o;
  o.NPCCount = 2;
  o.NPCs = {PlacedNPC("상인", 20, 20), PlacedNPC("경비", 60, 40)};
  o.LocationCount = 2;
  o.Locations = {{5, 6, "S", "입구", ""}, {30, 20, "", "", "출구"}};
  return o;
}

// The map file and the datas directory are written before the harness starts and opens the map.
// The two calls are replaced after that, so pastes counts what a test itself sets off and nothing
// from the opening. Moving an area is an empty call here.
struct AreaCommands : ::testing::Test {
  AreaCommands() {
    WriteMap(h.dir, "field.map", "들판", 20, 15, FieldObjects());
    std::filesystem::create_directories(h.dir.Path() / "datas");
    h.Start();
    EXPECT_TRUE(OpenMapFile(*h.ctx, "field.map"));
    // The floating area's picture is the paste issue's: here it is only counted.
    h.ctx->Calls.PasteAreaBuffer = [this](EditorContext&) { ++pastes; };
    h.ctx->Calls.MoveArea = [](EditorContext&) {};
  }
  EditorState& s() { return h.ctx->State; }
  clsLayer5& Map() { return s().MapLayer(); }
  frmMain& Main() { return h.Main(); }
  std::string Notice() { return Main().lblNotice.Caption(); }
  bool ButtonEnabled(const char* key) { return Main().Toolbar.Button(key)->Enabled(); }

  EditorHarness h;
  int pastes = 0;
};

TEST_F(AreaCommands, SelectAllLiftsEveryTileNPCAndLocation) {
  mnuSelectAll_Click(*h.ctx);
  const AreaRecord& a = s().AreaBuffer;
  EXPECT_TRUE(Main().mnuAreaSelect->Checked());
  EXPECT_EQ(a.Width, 20);
  EXPECT_EQ(a.Height, 15);
  // 20 x 15 tiles give 300 cells.
  ASSERT_EQ(a.Layer1.Cells().size(), 300u);
  for (int16_t v : a.Layer1.Cells()) EXPECT_EQ(v, 1);
  // The road and wall layer has two cells per tile in each direction, so 20 tiles give 40.
  EXPECT_EQ(a.Layer5.Width(), 40);
  ASSERT_EQ(a.AreaNPCs.size(), 2u);
  EXPECT_EQ(a.AreaNPCs[0].Name, "상인");
  EXPECT_EQ(a.AreaNPCs[1].X, 60);
  ASSERT_EQ(a.AreaLocations.size(), 2u);
  EXPECT_EQ(a.AreaLocations[1].SurveyEvent, "출구");
  EXPECT_EQ(a.X, 0);
  // The map is empty under the floating area, until it is put down.
  EXPECT_EQ(Map().GetLayer1(7, 9), 0);
  // The NPCs and locations move into the buffer rather than being copied, so the map's own counts
  // drop to zero.
  EXPECT_EQ(s().NPCCount, 0);
  EXPECT_EQ(s().LocationCount, 0);
  EXPECT_EQ(Map().GetTileTag(5, 6, 2), 0);
  // The lift leaves the same area in the undo record, so what was taken off the map is held there
  // as well.
  EXPECT_EQ(s().UndoRecord, a);
  EXPECT_EQ(Notice(), "영역을 선택했습니다");
  EXPECT_TRUE(s().MapChanged);
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(Main().mnuCopy->Caption(), "복사(&C) : (영역)");
  // A second select all while the area floats is refused.
  mnuSelectAll_Click(*h.ctx);
  EXPECT_EQ(Notice(), "이미 영역이 선택되었습니다");
  // The count stays at one: a refused command must not draw the area again.
  EXPECT_EQ(pastes, 1);
}

TEST_F(AreaCommands, AreaSelectModeGivesTheViewBack) {
  Map().VisibleLayer5(true);
  // The drag size and allowance are set to recognizable values, because entering the mode takes
  // them over and leaving it has to bring back these values and not defaults.
  Map().DragWidth(3);
  Map().DragHeight(2);
  Map().DragAllow(1);
  const std::string caption = Main().Caption();
  mnuAreaSelect_Click(*h.ctx);
  EXPECT_FALSE(Map().VisibleLayer5());
  EXPECT_EQ(Map().DragAllow(), 255);
  EXPECT_FALSE(Main().picMapChips->isEnabled());
  EXPECT_EQ(Main().Toolbar.Button("tbrSelectMode")->Value(), 1);
  mnuAreaSelect_Click(*h.ctx);
  EXPECT_TRUE(Map().VisibleLayer5());
  EXPECT_EQ(Map().DragWidth(), 3);
  EXPECT_EQ(Map().DragHeight(), 2);
  EXPECT_EQ(Map().DragAllow(), 1);
  EXPECT_EQ(Main().Caption(), caption);
  EXPECT_TRUE(Main().picMapChips->isEnabled());
  // An X of -1 marks a buffer from which no area floats. The cut test below relies on the same
  // mark.
  EXPECT_EQ(s().AreaBuffer.X, -1);
}

TEST_F(AreaCommands, SavedAreaLoadsBackAsAFloatingArea) {
  mnuSelectAll_Click(*h.ctx);
  // A copy is taken now, because putting the area down and loading the file both change the
  // buffer.
  const AreaRecord lifted = s().AreaBuffer;
  const auto datas = h.dir.Path() / "datas";
  // The dialog's answer is queued before the command that opens the dialog; the load further down
  // needs the same order.
  h.doubles.FileDialogs.ExpectFile(datas / "all.ara");
  mnuSaveArea_Click(*h.ctx);
  ASSERT_TRUE(std::filesystem::exists(datas / "all.ara"));
  EXPECT_EQ(h.doubles.FileDialogs.Requests().back().DefaultExtension, "ara");

  // Put down and leave the mode; then load the file into a fresh mode.
  mnuAreaSelect_Click(*h.ctx);
  ASSERT_FALSE(Main().mnuAreaSelect->Checked());
  h.doubles.FileDialogs.ExpectFile(datas / "all.ara");
  mnuLoadArea_Click(*h.ctx);
  EXPECT_TRUE(Main().mnuAreaSelect->Checked());
  // A loaded area has no place on the map it was lifted from, so its X holds the mark -999. Where
  // it floats is told by the map's selection and by the X of the undo record, both 0 here.
  EXPECT_EQ(s().AreaBuffer.X, -999);
  EXPECT_EQ(s().AreaBuffer.Layer1, lifted.Layer1);
  EXPECT_EQ(s().AreaBuffer.AreaNPCs, lifted.AreaNPCs);
  EXPECT_EQ(s().AreaBuffer.AreaLocations, lifted.AreaLocations);
  EXPECT_EQ(Map().SelectedX(), 0) << "map-wide: clamped onto the map";
  // Loading is recorded as kind 25, the kind whose caption names an area paste, so the Edit menu
  // shows it as a paste.
  EXPECT_EQ(s().UndoRecord.UndoKind, 25);
  EXPECT_EQ(s().UndoRecord.X, 0);
  EXPECT_EQ(Notice(), "영역을 불렀습니다");
  EXPECT_TRUE(ButtonEnabled("tbrUnDo"));
  EXPECT_TRUE(ButtonEnabled("tbrReDo"));
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "실행 취소 (&U) : 영역 붙여넣기");
}

TEST_F(AreaCommands, RefusedAreaFilesLeaveTheFloatingAreaAlone) {
  const auto datas = h.dir.Path() / "datas";
  AreaRecord big;
  // One tile wider than the 20-tile map but only one high, so the width alone has to cause the
  // refusal. The layers are sized to match, 42 x 2 for the doubled one, because the encoder
  // returns nothing for a record whose layers disagree with its size.
  big.Width = 21;
  big.Height = 1;
  for (auto* g : {&big.Layer1, &big.Layer2A, &big.Layer2B, &big.Layer2C, &big.Layer3}) g->Dim(21, 1);
  big.Layer5.Dim(42, 2);
  ASSERT_TRUE(fs::WriteFileAtomic(datas / "big.ara", std::span<const uint8_t>(*EncodeAreaFile(big))));
  // The signature is compared with its case, so this all-capitals one counts as foreign.
  ASSERT_TRUE(fs::WriteFileAtomic(datas / "bad.ara", std::string_view("VELNA 2.0 AREA TEMPLETE and more")));
  const AreaRecord before = s().AreaBuffer;

  // The answer to the box is queued before the load that shows it, one for each refused file.
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  LoadAreaFile(*h.ctx, (datas / "bad.ara").string());
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  LoadAreaFile(*h.ctx, (datas / "big.ara").string());
  const auto& boxes = h.doubles.Boxes.Shown();
  ASSERT_EQ(boxes.size(), 2u);
  // The message gives the path relative to the map's directory, with a backslash.
  EXPECT_EQ(boxes[0].text, "잘못된 영역 파일입니다 : datas\\bad.ara");
  EXPECT_EQ(boxes[0].title, kEditorTitle);
  EXPECT_EQ(boxes[1].text, "이 파일의 영역이 현재 맵보다 크기가 더 큽니다.");
  // The whole record is compared, so a load that filled part of the buffer before refusing would
  // fail here.
  EXPECT_EQ(s().AreaBuffer, before);
  EXPECT_FALSE(Main().mnuAreaSelect->Checked());
}

TEST_F(AreaCommands, DeleteCopyAndCutActOnTheFloatingArea) {
  mnuAreaSelect_Click(*h.ctx);
  mnuCopy_Click(*h.ctx);  // nothing floats: nothing is copied
  EXPECT_EQ(s().AreaClipboard.Width, 0);
  mnuDelete_Click(*h.ctx);
  // The kind stays 0: a delete with nothing floating must not leave a step to undo.
  EXPECT_EQ(s().UndoRecord.UndoKind, 0);

  mnuSelectAll_Click(*h.ctx);
  Map().SelectedX(0);
  mnuCut_Click(*h.ctx);
  EXPECT_EQ(s().AreaClipboard.Width, 20);
  EXPECT_EQ(s().AreaClipboard.X, 0);
  // A cut is recorded as kind 24, and its undo caption below is the one an area delete gets.
  EXPECT_EQ(s().UndoRecord.UndoKind, 24);
  EXPECT_EQ(s().AreaBuffer.X, -1);
  EXPECT_FALSE(Map().VisibleSelCursor());
  EXPECT_EQ(Notice(), "영역을 잘라냈습니다");
  EXPECT_TRUE(Main().mnuUnDo->Enabled());
  EXPECT_FALSE(ButtonEnabled("tbrReDo"));
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "실행 취소 (&U) : 영역 삭제");
  EXPECT_EQ(Main().mnuPaste->Caption(), "붙여넣기(&P) : (영역)");
  EXPECT_TRUE(ButtonEnabled("tbrPaste"));
}

TEST_F(AreaCommands, LocationCommandsActOnTheSelectedCell) {
  mnuLocationMode_Click(*h.ctx);
  // No location on the selected cell: nothing happens, Paste is offered.
  mnuCopy_Click(*h.ctx);
  mnuDelete_Click(*h.ctx);
  EXPECT_EQ(s().LocationCount, 2);
  // Paste is captioned for locations although this test has copied none.
  EXPECT_EQ(Main().mnuPaste->Caption(), "붙여넣기(&P) : (로케이션)");
  EXPECT_FALSE(ButtonEnabled("tbrCut"));
}

TEST_F(AreaCommands, NPCDeleteOnTheCharacterTabRecordsTheNPCs) {
  // Tab 3 is the character tab; the tests use 1 for the map tab.
  Main().TabStrip.SelectedIndex(3);
  // NPC numbers count from 1, so 2 is the second NPC of the map. The order is reversed on purpose:
  // the undo record must list the NPCs in the order of the selection, not of the map.
  s().SelectedNPCs = {2, 1};
  UpdateEditCommands(*h.ctx);
  // With several NPCs selected the caption uses the same word as for an area, as no single name
  // fits.
  EXPECT_EQ(Main().mnuDelete->Caption(), "삭제(&D) : (영역)");
  EXPECT_FALSE(Main().mnuCopy->Enabled());
  mnuCopy_Click(*h.ctx);  // several selected: Copy is not offered and does nothing
  EXPECT_NE(s().NPCClipboard.Name, "경비");
  mnuDelete_Click(*h.ctx);
  ASSERT_EQ(s().UndoRecord.UndoKind, 12);
  ASSERT_EQ(s().UndoRecord.AreaNPCs.size(), 2u);
  EXPECT_EQ(s().UndoRecord.AreaNPCs[0].Name, "경비");
  EXPECT_EQ(s().NPCCount, 0);
  // After the delete one entry of -999 remains, so the list is not empty and its first entry can
  // still be read.
  EXPECT_EQ(s().SelectedNPCs, std::vector<int16_t>{-999});
  EXPECT_EQ(Notice(), "NPC를 삭제했습니다");
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "실행 취소 (&U) : NPC 삭제");
  // Nothing selected now: a second delete records nothing.
  s().UndoRecord.UndoKind = 0;
  // The kind was set to 0 just before, so a step recorded by this delete would show.
  mnuDelete_Click(*h.ctx);
  EXPECT_EQ(s().UndoRecord.UndoKind, 0);
}

TEST_F(AreaCommands, EditCommandsFollowModeSelectionAndClipboard) {
  // One row sets up a state and gives the four captions it must lead to. Copy has no enabled flag
  // of its own: its item is compared with its toolbar button, not with an expected value.
  struct Case {
    const char* what;
    std::function<void(AreaCommands&)> set;
    const char *cut, *copy, *paste, *del;
    bool cut_on, paste_on, del_on;
  };
  // The captions are compared whole because the access key changes with the state as well as the
  // text: Delete uses X, D or P, and Cut uses T or P. A × stands for a command with nothing to act
  // on.
  const Case cases[] = {
      {"map tab, no mode", [](AreaCommands&) {}, "잘라내기(&T) : ×", "복사(&C) : ×", "붙여넣기(&P) : ×",
       "삭제(&X) : ×", false, false, false},
      {"area mode, nothing copied",
       [](AreaCommands& t) {
         t.Main().mnuAreaSelect->Checked(true);
         t.Map().VisibleOnCursor(true);
       },
       "잘라내기(&P) : ×", "복사(&C) : ×", "붙여넣기(&P) : ×", "삭제(&D) : ×", false, false, false},
      {"area mode, a 1 x 0 clipboard",
       [](AreaCommands& t) {
         t.Main().mnuAreaSelect->Checked(true);
         t.Map().VisibleOnCursor(true);
         // The width alone decides whether the area clipboard holds something, so a height of 0
         // still offers Paste.
         t.s().AreaClipboard.Width = 1;
       },
       "잘라내기(&P) : ×", "복사(&C) : ×", "붙여넣기(&P) : (영역)", "삭제(&D) : ×", false, true, false},
      {"area mode, an area floats",
       [](AreaCommands& t) {
         t.Main().mnuAreaSelect->Checked(true);
         // An area counts as floating when the selection cursor is visible and the hover cursor is
         // not.
         t.Map().VisibleOnCursor(false);
         t.Map().VisibleSelCursor(true);
       },
       "잘라내기(&P) : (영역)", "복사(&C) : (영역)", "붙여넣기(&P) : ×", "삭제(&P) : (영역)", true, false, true},
      {"both modes: the location rules win",
       [](AreaCommands& t) {
         t.Main().mnuAreaSelect->Checked(true);
         t.Main().mnuLocationMode->Checked(true);
       },
       "잘라내기(&T) : ×", "복사(&C) : ×", "붙여넣기(&P) : (로케이션)", "삭제(&X) : ×", false, true, false},
      {"character tab, one NPC",
       [](AreaCommands& t) {
         t.Main().TabStrip.SelectedIndex(3);
         t.s().SelectedNPCs = {1};
         t.s().NPCClipboard = PlacedNPC("복사본", 0, 0);
       },
       "잘라내기(&T) :『상인』", "복사(&C) :『상인』", "붙여넣기(&P) :『복사본』", "삭제(&D) :『상인』", true, true,
       true},
      {"character tab, a removed entry",
       [](AreaCommands& t) {
         t.Main().TabStrip.SelectedIndex(3);
         t.s().SelectedNPCs = {-999};
       },
       "잘라내기(&T) : ×", "복사(&C) : ×", "붙여넣기(&P) : ×", "삭제(&D) : ×", false, false, false},
  };
  for (const Case& c : cases) {
    AreaCommands& t = *this;
    // Modes, tab, selection and clipboards are reset for each row, but the map's cursor flags are
    // not. They carry over, so the row with both modes on starts with the cursors the floating row
    // left, and the location rules must still win.
    Main().mnuAreaSelect->Checked(false);
    Main().mnuLocationMode->Checked(false);
    Main().TabStrip.SelectedIndex(1);
    s().SelectedNPCs = {-1};
    s().AreaClipboard = AreaRecord{};
    s().AreaClipboard.Width = 0;
    // An index of -999 marks an empty NPC clipboard, just as a width of 0 marks an empty area
    // clipboard.
    s().NPCClipboard.NPCIndex = -999;
    c.set(t);
    UpdateEditCommands(*h.ctx);
    EXPECT_EQ(Main().mnuCut->Caption(), c.cut) << c.what;
    EXPECT_EQ(Main().mnuCopy->Caption(), c.copy) << c.what;
    EXPECT_EQ(Main().mnuPaste->Caption(), c.paste) << c.what;
    EXPECT_EQ(Main().mnuDelete->Caption(), c.del) << c.what;
    EXPECT_EQ(Main().mnuCut->Enabled(), c.cut_on) << c.what;
    EXPECT_EQ(Main().mnuPaste->Enabled(), c.paste_on) << c.what;
    EXPECT_EQ(Main().mnuDelete->Enabled(), c.del_on) << c.what;
    // The toolbar must follow the menu: a button is enabled exactly when its item is.
    for (const auto& [key, item] : {std::pair{"tbrCut", Main().mnuCut}, std::pair{"tbrCopy", Main().mnuCopy},
                                    std::pair{"tbrPaste", Main().mnuPaste}, std::pair{"tbrDelete", Main().mnuDelete}})
      EXPECT_EQ(ButtonEnabled(key), item->Enabled()) << c.what << " " << key;
  }
}

// The first update sets the area items for a floating area: saving is allowed, loading is not. The
// second runs with the mode off and must leave them as they are, so an update that reset them
// there would fail.
TEST_F(AreaCommands, AreaItemsKeepTheirStateOutsideTheMode) {
  Main().mnuAreaSelect->Checked(true);
  Map().VisibleOnCursor(false);
  Map().VisibleSelCursor(true);
  UpdateEditCommands(*h.ctx);
  Main().mnuAreaSelect->Checked(false);
  UpdateEditCommands(*h.ctx);
  EXPECT_TRUE(Main().mnuSaveArea->Enabled());
  EXPECT_FALSE(Main().mnuLoadArea->Enabled());
  for (MenuItem* a : Main().mnuAreas) EXPECT_FALSE(a->Enabled());
}

TEST_F(AreaCommands, NPCMenuCaptionFollowsTheSelection) {
  const std::pair<std::vector<int16_t>, const char*> cases[] = {
      {{2}, "이 NPC『경비』편집(&E)..."},
      {{1, 2}, "선택된 캐릭터들 전부 편집(&E)..."},
      {{-1}, "선택된 NPC가 없습니다"},
      {{-999}, "선택된 NPC가 없습니다"},
  };
  for (const auto& [selection, caption] : cases) {
    s().SelectedNPCs = selection;
    UpdateNPCMenuCaptions(*h.ctx);
    EXPECT_EQ(Main().mnuEditNPC->Caption(), caption);
    // Only positive numbers name an NPC; -1 and -999 both read as no selection and disable the
    // item.
    EXPECT_EQ(Main().mnuEditNPC->Enabled(), selection.front() > 0) << caption;
  }
}

TEST_F(AreaCommands, CopyDeleteUndoRedoOfAFloatingArea) {
  // The test reaches undo through the context's call table, so the real handler is put there
  // first.
  h.ctx->Calls.mnuUnDo_Click = mnuUnDo_Click;
  // Opening the Edit menu rebuilds the caption, so it is done before every reading.
  const auto caption = [this] {
    mnuEdit_Click(*h.ctx);
    return Main().mnuUnDo->Caption();
  };
  mnuSelectAll_Click(*h.ctx);
  EXPECT_EQ(caption(), "실행 취소 : ×") << "lifting an area disables undo";
  mnuCopy_Click(*h.ctx);
  EXPECT_EQ(s().AreaClipboard.Width, 20);
  mnuDelete_Click(*h.ctx);
  EXPECT_EQ(caption(), "실행 취소 (&U) : 영역 삭제");
  EXPECT_FALSE(AreaFloats(*h.ctx));
  // One command serves both directions. The first call brings the deleted area back and turns the
  // caption to redo; the second deletes the area again and turns it back to undo.
  h.ctx->Calls.mnuUnDo_Click(*h.ctx);
  EXPECT_TRUE(AreaFloats(*h.ctx)) << "the deleted area floats again";
  EXPECT_EQ(s().AreaBuffer.Width, 20);
  EXPECT_EQ(caption(), "재실행 (&U) : 영역 삭제");
  h.ctx->Calls.mnuUnDo_Click(*h.ctx);
  EXPECT_FALSE(AreaFloats(*h.ctx));
  EXPECT_EQ(caption(), "실행 취소 (&U) : 영역 삭제");
  UpdateEditCommands(*h.ctx);
  EXPECT_EQ(Main().mnuPaste->Caption(), "붙여넣기(&P) : (영역)");
}

TEST(UndoCaptions, KindAndSideNameTheStep) {
  struct Case {
    uint8_t kind;
    const char* undo;
    const char* redo;
  };
  // The redo captions use the key R in the rows up to 7 and U from 8 on. Kinds 10 and 11 mirror
  // each other: redo of one carries the name of the other. Kind 12 has no redo caption, and 0, 9
  // and 26 give empty text on both sides.
  const Case cases[] = {
      {1, "실행 취소 (&U) : 찍기", "재실행 (&R) : 찍기"},
      {3, "실행 취소 (&U) : 모두 삭제", "재실행 (&R) : 모두 삭제"},
      {5, "실행 취소 (&U) : 레이어 전부 삭제", "재실행 (&R) : 레이어 전부 삭제"},
      {7, "실행 취소 (&U) : 맵 전부 삭제", "재실행 (&R) : 맵 전부 삭제"},
      {8, "실행 취소 (&U) : 템플릿 찍기", "재실행 (&U) : 템플릿 찍기"},
      {10, "실행 취소 (&U) : NPC 찍기", "재실행 (&U) : NPC 삭제"},
      {11, "실행 취소 (&U) : NPC 삭제", "재실행 (&U) : NPC 찍기"},
      {12, "실행 취소 (&U) : NPC 삭제", ""},
      {22, "실행 취소 (&U) : 영역 이동", "재실행 (&U) : 영역 이동"},
      {25, "실행 취소 (&U) : 영역 붙여넣기", "재실행 (&U) : 영역 붙여넣기"},
      {0, "", ""},
      {9, "", ""},
      {26, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UndoCaption(c.kind, false), c.undo) << int(c.kind);
    EXPECT_EQ(UndoCaption(c.kind, true), c.redo) << int(c.kind);
  }
}

TEST_F(AreaCommands, RecorderTakesEachSideAndTheMenuNamesIt) {
  Map().SetLayer1(3, 4, 7);
  // The recorder reads the cell from the map as it stands, so the value must be set before the
  // call. The last argument picks the side: false writes the undo record, true the redo record.
  RecordUndo(*h.ctx, 1, 3, 4, false);
  EXPECT_EQ(s().UndoRecord.CellValue, 7);
  EXPECT_EQ(s().UndoRecord.UndoKind, 1);
  EXPECT_TRUE(Main().mnuUnDo->Enabled());
  Map().SetLayer1(3, 4, 9);
  s().UndoToggled = false;
  RecordUndo(*h.ctx, 1, 3, 4, true);
  EXPECT_EQ(s().RedoRecord.CellValue, 9);
  EXPECT_EQ(s().UndoRecord.CellValue, 7) << "the redo side leaves the undo record";
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "실행 취소 (&U) : 찍기");
  // This flag tells the menu which side comes next: false names the undo, true the redo.
  s().UndoToggled = true;
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "재실행 (&R) : 찍기");
  // Right after an undo a recording starts from the redo record.
  s().RedoRecord.Cell1 = 42;
  // The flag is still true here, as after an undo, so the recorder first takes over the redo
  // record and then fills in its own fields. The 42 survives because this kind does not write
  // Cell1, and the flag drops back to false.
  RecordUndo(*h.ctx, 2, 3, 4, false);
  EXPECT_EQ(s().UndoRecord.Cell1, 42);
  EXPECT_FALSE(s().UndoToggled);
  // A flood fill on the ceiling keeps the whole ceiling.
  s().CurrentLayer = 4;
  // (19, 14) is the last cell of the 20 x 15 map, so a copy that stops short would miss it.
  Map().SetLayer3(19, 14, 5);
  RecordUndo(*h.ctx, 5, 0, 0, false);
  // The filled layer is kept in the record's Layer1 whichever layer it came from; here it is the
  // ceiling, Layer3 of the map.
  EXPECT_EQ(s().UndoRecord.Layer1.Width(), 20);
  EXPECT_EQ(s().UndoRecord.Layer1.Get(19, 14), 5);
  // History emptied: the item reads × and both buttons go grey.
  ClearUndoHistory(*h.ctx, true);
  mnuEdit_Click(*h.ctx);
  EXPECT_EQ(Main().mnuUnDo->Caption(), "실행 취소 : ×");
  EXPECT_FALSE(ButtonEnabled("tbrUnDo"));
  EXPECT_FALSE(ButtonEnabled("tbrReDo"));
}

TEST_F(AreaCommands, UndoRecordCopiesShareTheLayersUntilWritten) {
  mnuSelectAll_Click(*h.ctx);
  // The address of the cells is kept, because equal contents would not show whether the layer was
  // shared or copied.
  const int16_t* cells = s().UndoRecord.Layer1.Cells().data();
  RecordUndo(*h.ctx, 1, 0, 0, false);
  EXPECT_EQ(s().UndoRecord.Layer1.Cells().data(), cells) << "a cell record does not copy the lifted map";
  AreaRecord copy = s().UndoRecord;
  // The first write must detach the copy, so the record it came from still reads 1.
  copy.Layer1.Set(0, 0, 99);
  EXPECT_EQ(s().UndoRecord.Layer1.Get(0, 0), 1);
}

}  // namespace
}  // namespace velna::editor
