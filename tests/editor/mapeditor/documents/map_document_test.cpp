// Map documents: the save question, opening a map (a damaged one is refused), the new map's
// proposal and checks, and closing the editor with a changed map.
#include <gtest/gtest.h>

#include "editor/mapeditor/documents/map_attributes.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_resisted_maps.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/program_end.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::PlacedNPC;
using testing::WriteMap;

// The object part written into town.map. Counts and lists are separate fields and have to agree.
// Event 1 and the first location share the name 입구, and just counter 0 is named, so that the
// opening test can see how unnamed counters are filled in.
MapObjectPart TownObjects() {
  MapObjectPart o;
  o.LocalEventCount = 2;
  o.LocalEvents = {{"입구", "", "MESSAGE \"a\""}, {"출구", "", ""}};
  o.NPCCount = 3;
  o.NPCs = {PlacedNPC("상인", 20, 20), PlacedNPC("경비", 40, 20), PlacedNPC("아이", 60, 40)};
  o.LocationCount = 2;
  o.Locations = {{5, 6, "S", "입구", ""}, {7, 8, "", "", "출구"}};
  o.LocalCounterNames[0] = "금화";
  o.StartPosition.X = 12;
  o.StartPosition.Y = 14;
  o.MapOption = 2;
  o.MapChipFile = "mapchips.bmp";
  return o;
}

// Fixture with town.map, 40 x 30 tiles, written before the editor starts. The map is not open yet:
// a test that needs it opens it first.
struct MapDocument : ::testing::Test {
  MapDocument() {
    WriteMap(h.dir, "town.map", "마을", 40, 30, TownObjects());
    h.Start();
  }
  EditorState& s() { return h.ctx->State; }
  EditorHarness h;
};

TEST_F(MapDocument, OpensAMapWithItsNPCsAndLocations) {
  s().MapChanged = true;  // no map is open: nothing is asked
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  EXPECT_TRUE(s().MapOpen);
  EXPECT_FALSE(s().MapChanged);
  EXPECT_EQ(s().CurrentMapName, "town.map");
  EXPECT_EQ(s().CurrentMapTitle, "마을");
  EXPECT_EQ(s().MapWidth, 40);
  EXPECT_EQ(s().MapHeight, 30);
  EXPECT_EQ(s().LocalEventCount, 2);
  EXPECT_EQ(s().LocalEvents[1].Name, "출구");
  EXPECT_EQ(s().StartPosition.X, 12);
  EXPECT_EQ(s().MapOption, 2);
  EXPECT_EQ(s().LocalCounterNames[0], "금화");
  // A counter stored without a name gets a default made from its index, while the stored name of
  // counter 0 is kept.
  EXPECT_EQ(s().LocalCounterNames[5], "5번 카운터");
  // Locations tag their cells with their index + 1.
  EXPECT_EQ(s().LocationCount, 2);
  clsLayer5& map = s().MapLayer();
  EXPECT_EQ(map.GetTileTag(5, 6, 2), 1);
  EXPECT_EQ(map.GetTileTag(7, 8, 2), 2);
  // NPC k is character k + 1, hidden, at its place; the dummy character stays first.
  ASSERT_EQ(s().NPCCount, 3);
  // Three NPCs and the dummy character. The guard is NPC 1 in the list and so character 2, and its
  // Index says the same.
  ASSERT_EQ(s().Engine.Characters.size(), 4u);
  EXPECT_EQ(s().Engine.Characters[0]->Name(), "더미 캐릭터");
  const clsCharacters& guard = *s().Engine.Characters[2];
  EXPECT_EQ(guard.Name(), "경비");
  EXPECT_EQ(guard.X(), 40);
  EXPECT_FALSE(guard.Visible());
  EXPECT_EQ(guard.Index(), 2);
  EXPECT_EQ(map.BoundCharacterCount(), 4);
  // The recent maps, and the caption's mode words.
  EXPECT_EQ(s().MapHistory[0], (HistoryRecord{"마을", "town.map"}));
  EXPECT_FALSE(h.dir.Read("historys.dat").empty());
  EXPECT_EQ(h.Main().Caption(), "마을 - Kestrovane Games Velna [맵 디자인] - [town.map (Map)]")
      << "the activation after opening sets the flag the caption follows";
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

TEST_F(MapDocument, ReopensAtTheRememberedViewKeptInsideTheScrollRange) {
  // Two remembered places: one that fits its map, and one far beyond what a 20 x 15 map can scroll
  // to. Places are found by map name, not by their order.
  h.ctx->State.RecentPositions = {{64, 96, "town.map"}, {30000, 30000, "small.map"}};
  WriteMap(h.dir, "small.map", "작은 맵", 20, 15);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  EXPECT_EQ(s().MapLayer().GetPrintX(), 64);
  EXPECT_EQ(h.Main().hsTiles->Value(), 64);
  EXPECT_EQ(h.Main().vsTiles->Value(), 96);
  // Opening another map first stores the place of the one being left, then applies the remembered
  // place of the new one to bar and layer alike.
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  // The map left keeps its place, the small map's remembered place is cut to its range.
  EXPECT_EQ(s().RecentPositions[0].X, 64);
  EXPECT_EQ(h.Main().hsTiles->Value(), h.Main().hsTiles->Max());
  EXPECT_EQ(s().MapLayer().GetPrintX(), h.Main().hsTiles->Max());
}

// A refused map must change nothing: name, NPCs and history stay those of town.map. That requires
// the file to be checked before the open map is given up.
TEST_F(MapDocument, DamagedOrMissingMapIsRefusedAndTheOpenMapStays) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  auto bytes = h.dir.Read("maps/town.map");
  // The event count of the object part promises more events than the file holds.
  const size_t events = LayerPartBytes(40, 30);
  // The object part begins after the layer part, whose length follows from the map's width and
  // height.
  bytes[events + 2] = 0x7F;
  h.dir.Write("maps/broken.map", bytes);
  // The second file is cut to 100 bytes, so it ends long before the layer part of a 40 x 30 map is
  // complete.
  bytes.resize(100);
  h.dir.Write("maps/short.map", bytes);
  // The last name leads out of the maps folder to a file that does exist; it is refused with the
  // same box as a missing map.
  for (const char* name : {"broken.map", "short.map", "nothere.map", "..\\mapchips.bmp"}) {
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ASSERT_FALSE(OpenMapFile(*h.ctx, name)) << name;
    ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
    // rfind with position 0 asks whether the text starts with the phrase, so the rest of the
    // message is left open.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("맵 파일을 열 수 없습니다 : ", 0), 0u) << name;
    EXPECT_EQ(s().CurrentMapName, "town.map") << name;
    EXPECT_EQ(s().NPCCount, 3) << name;
  }
  EXPECT_EQ(s().MapHistory[0].MapFileName, "town.map");
}

// CheckCurrect returns true when the caller has to stop: on Cancel, and also when Yes was chosen
// but the save failed, since going on would lose the changes. The question comes up only for an
// open map that has changed.
TEST_F(MapDocument, SaveQuestionTable) {
  struct Row {
    const char* what;
    bool open, changed;
    std::optional<ui::MsgAnswer> answer;
    bool save_works;
    bool cancelled;
    int saves;
  };
  const Row rows[] = {
      {"no map", false, true, std::nullopt, true, false, 0},
      {"unchanged", true, false, std::nullopt, true, false, 0},
      {"yes saves", true, true, ui::MsgAnswer::Yes, true, false, 1},
      {"no discards", true, true, ui::MsgAnswer::No, true, false, 0},
      {"cancel", true, true, ui::MsgAnswer::Cancel, true, true, 0},
      {"yes but the save fails", true, true, ui::MsgAnswer::Yes, false, true, 1},
  };
  for (const Row& r : rows) {
    int saves = 0;
    // Replaces the save command, so a row can decide its outcome and count the calls. The stub
    // refers to variables of this row and is set anew for each one.
    h.ctx->Calls.mnuSaveMap_Click = [&](EditorContext&) {
      ++saves;
      return r.save_works;
    };
    s().MapOpen = r.open;
    s().MapChanged = r.changed;
    s().CurrentMapTitle = "";
    const size_t boxes = h.doubles.Boxes.Shown().size();
    if (r.answer) h.doubles.Boxes.Expect(*r.answer);
    // A failed save brings a second box after the question, so two answers are queued in this
    // order.
    if (r.answer == ui::MsgAnswer::Yes && !r.save_works) h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(CheckCurrect(*h.ctx), r.cancelled) << r.what;
    EXPECT_EQ(saves, r.saves) << r.what;
    if (r.answer) {
      // Indexed by the count taken before the call, not read from the end, because in the failing
      // row the last box is the one about the save.
      const ui::ShownBox& q = h.doubles.Boxes.Shown()[boxes];
      // The brackets hold the map's title, which is empty here.
      EXPECT_EQ(q.text, "[]\r\n\r\n맵이 변경되었습니다. 저장하시겠습니까?") << r.what;
      EXPECT_EQ(q.buttons, ui::MsgButtons::YesNoCancel);
      EXPECT_EQ(q.icon, ui::MsgIcon::Question);
    } else {
      EXPECT_EQ(h.doubles.Boxes.Shown().size(), boxes) << r.what;
    }
  }
}

TEST_F(MapDocument, NewMapProposesTodaysNameAndDescription) {
  h.doubles.LocalTime.time = {2006, 3, 12, 15, 5, 9};
  // The dialogue is modal, so its script is queued before the command that opens it and runs while
  // mnuNewMap_Click is waiting. The fake local time is set first as well, because the proposal is
  // made from it.
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& f) {
    auto& a = static_cast<frmMapAttribute&>(f);
    EXPECT_EQ(a.Caption(), "새 맵");
    // Year, month and day in two digits each: 2006-03-12 gives 060312. On accept the extension
    // .Map is added.
    EXPECT_EQ(a.txtMapName.Text(), "060312");
    EXPECT_EQ(a.txtDescript.Text(), "2006년 03월 12일 오후 03시 05분 09초에 만든 맵");
    EXPECT_EQ(a.txtWidth.Text(), "20");
    EXPECT_EQ(a.txtHeight.Text(), "15");
    EXPECT_EQ(a.txtMapChip.Text(), "mapchips.bmp");
    EXPECT_EQ(a.chkStillDie.Value(), 1);
    EXPECT_EQ(a.chkAutoMapLoc.Value(), 1);
    a.cmdAccept.UserClick();
  });
  mnuNewMap_Click(*h.ctx);
  EXPECT_TRUE(s().MapOpen);
  EXPECT_FALSE(s().MapChanged);
  EXPECT_EQ(s().CurrentMapName, "060312.Map");
  EXPECT_EQ(s().CurrentMapTitle, "2006년 03월 12일 오후 03시 05분 09초에 만든 맵");
  // Both boxes ticked: the still-die box counts 1 and the automatic location box 2.
  EXPECT_EQ(s().MapOption, 3);
  EXPECT_EQ(s().MapLayer().WidthNumber(), 20);
  EXPECT_EQ(s().LocalCounterNames[31], "31번 카운터");
  EXPECT_EQ(s().Engine.Characters.size(), 1u);
  EXPECT_EQ(h.Main().lblNotice.Caption(), "새로운 맵 입니다");
  EXPECT_FALSE(std::filesystem::exists(h.dir / "maps" / "060312.Map")) << "a new map is written only by a save";
  // The new map starts unchanged, so no answer needs to be queued for this call.
  EXPECT_FALSE(CheckCurrect(*h.ctx)) << "giving the new map up asks nothing";
}

// A new map made in location mode starts outside it, with everything the mode disabled
// enabled again, and one press of the mode's command enters it afresh.
TEST_F(MapDocument, NewMapLeavesLocationModeWithItsControlsBack) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  frmMain& m = h.Main();
  const ToolbarButton* location = m.Toolbar2.Button("tbrLocation");
  ASSERT_NE(location, nullptr);
  // From here the layer list, the chip and NPC tools and several menu items are disabled, which is
  // the state the new map has to undo.
  mnuLocationMode_Click(*h.ctx);
  ASSERT_FALSE(m.cmbCurrentLayer.Enabled());
  // Cancelled, the new map changes nothing: the mode stays on.
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& f) { static_cast<frmMapAttribute&>(f).cmdCancel.UserClick(); });
  // The mode may be left only once the dialogue is accepted. Leaving it when the command starts
  // would drop it for a user who then cancels.
  mnuNewMap_Click(*h.ctx);
  EXPECT_TRUE(m.mnuLocationMode->Checked());
  EXPECT_EQ(location->Value(), 1);

  h.doubles.Modal.Expect("frmMapAttribute", [](Form& f) { static_cast<frmMapAttribute&>(f).cmdAccept.UserClick(); });
  mnuNewMap_Click(*h.ctx);
  EXPECT_FALSE(m.mnuLocationMode->Checked());
  EXPECT_EQ(location->Value(), 0) << "the button is released with the mode";
  // The location tags drawn on the cells belong to the mode and have to go with it.
  EXPECT_FALSE(s().MapLayer().VisibleTileTag());
  // The list type is written out because the controls have different classes, and a plain braced
  // list of their addresses would have no common type to deduce.
  for (const ControlModel* c : std::initializer_list<const ControlModel*>{
           &m.cmbCurrentLayer, &m.MapChipToolbar, &m.TempleteToolbar, &m.NPCToolBar, &m.cmdCurrentNPC, &m.TabStrip,
           &m.tvTempletes, &m.tvNPC})
    EXPECT_TRUE(c->Enabled()) << c->Name;
  for (const MenuItem* item : {m.mnuTemplete, m.mnuNPCArrange, m.mnuLayer1, m.mnuLayer5_2})
    EXPECT_TRUE(item->Enabled()) << item->Caption();
  // The chip sheet is a Qt widget and not one of the control models above, so it is asked through
  // isEnabled.
  EXPECT_TRUE(m.picMapChips->isEnabled());
  EXPECT_EQ(m.Caption().find("로케이션 배치"), std::string::npos) << m.Caption();

  // If the mode's menu item and button had not been reset, this press would switch the mode off,
  // and a second one would be needed to enter it.
  mnuLocationMode_Click(*h.ctx);
  EXPECT_TRUE(m.mnuLocationMode->Checked()) << "one press enters the mode";
  EXPECT_EQ(location->Value(), 1);
  EXPECT_TRUE(s().MapLayer().VisibleTileTag());
}

// Hour 0 is written as 12 in the morning and hour 12 as 12 in the afternoon; hours 1 to 11 keep
// their number. The three rows are the points where a plain remainder by 12 or a wrong comparison
// would show.
TEST_F(MapDocument, ProposalHoursFollowTheTwelveHourClock) {
  const std::pair<sys::LocalDateTime, const char*> rows[] = {
      {{2024, 1, 2, 0, 0, 0}, "2024년 01월 02일 오전 12시 00분 00초에 만든 맵"},
      {{2024, 1, 2, 11, 59, 59}, "2024년 01월 02일 오전 11시 59분 59초에 만든 맵"},
      {{2024, 12, 31, 12, 0, 1}, "2024년 12월 31일 오후 12시 00분 01초에 만든 맵"},
  };
  for (const auto& [when, want] : rows) {
    h.doubles.LocalTime.time = when;
    // The text is copied into the lambda under a name of its own, since a structured binding
    // cannot be captured directly before C++20.
    h.doubles.Modal.Expect("frmMapAttribute", [want = std::string(want)](Form& f) {
      auto& a = static_cast<frmMapAttribute&>(f);
      EXPECT_EQ(a.txtDescript.Text(), want);
      a.cmdCancel.UserClick();
    });
    mnuNewMap_Click(*h.ctx);
  }
  EXPECT_FALSE(s().MapOpen) << "cancelling changes nothing";
}

// The author's entries, one accept after another, and the box each brings.
TEST_F(MapDocument, NewMapChecksItsEntriesOnAcceptOnly) {
  WriteMap(h.dir, "taken.map", "있는 맵", 20, 15);
  struct Entry {
    const char* name;
    const char* width;
    const char* height;
    const char* description;
    const char* box;  // nullptr: accepted
  };
  const Entry entries[] = {
      {"a", "19", "15", "d", "맵 크기가 너무 작습니다. 맵의 크기는 가로 20, 세로 15 이상은 되어야 합니다."},
      {"a", "1024", "15", "d", "맵 크기가 너무 큽니다. 가로, 세로 1023 이하로 하십시오."},
      {"a", "스물", "15", "d", "맵 크기가 잘못되었습니다"},
      {"", "20", "15", "d", "파일 이름이 없습니다."},
      {"../a", "20", "15", "d", "파일 이름에 쓸 수 없는 글자가 있습니다 : ../a.Map"},
      {"a:b", "20", "15", "d", "파일 이름에 쓸 수 없는 글자가 있습니다 : a:b.Map"},
      {"a", "20", "15", "", "파일 설명이 없습니다."},
      {"taken", "20", "15", "d", "같은 이름의 맵이 이미 있습니다 : taken.Map\r\n\r\n저장하면 그 맵을 바꿉니다. 이 이름을 쓰시겠습니까?"},
      {"fresh", "25", "16", "새 맵이요", nullptr},
  };
  std::vector<std::string> seen_names;
  for (const Entry& e : entries) {
    h.doubles.Modal.Expect("frmMapAttribute", [&e, &seen_names](Form& f) {
      auto& a = static_cast<frmMapAttribute&>(f);
      seen_names.push_back(a.txtMapName.Text());
      a.txtMapName.Text(e.name);
      a.txtWidth.Text(e.width);
      a.txtHeight.Text(e.height);
      a.txtDescript.Text(e.description);
      a.cmdAccept.UserClick();
    });
    // The box about an existing map is a question and is answered No, so that the dialogue
    // returns; the other boxes only have OK. The question is told apart by a word that occurs in
    // its text alone.
    if (e.box) h.doubles.Boxes.Expect(std::string(e.box).find("바꿉니다") != std::string::npos ? ui::MsgAnswer::No
                                                                                           : ui::MsgAnswer::Ok);
  }
  mnuNewMap_Click(*h.ctx);
  std::vector<std::string> boxes;
  for (const auto& b : h.doubles.Boxes.Shown()) boxes.push_back(b.text);
  std::vector<std::string> want;
  for (const Entry& e : entries)
    if (e.box) want.push_back(e.box);
  // Comparing the whole list checks the order too, and that one entry brings exactly one box
  // although it may go on to fail other checks.
  EXPECT_EQ(boxes, want);
  EXPECT_EQ(seen_names[1], "a") << "the dialogue comes back with what was typed";
  EXPECT_EQ(s().CurrentMapName, "fresh.Map");
  EXPECT_EQ(s().MapWidth, 25);
  EXPECT_EQ(s().MapHeight, 16);
  // No script is left over: nine entries needed nine dialogues.
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

// A sheet the box reports as unreadable is not taken: neither the open map's attributes nor
// a new map name it, in memory or in the saved file.
TEST_F(MapDocument, AnUnreadableSheetLeavesTheMapOnItsOldSheet) {
  // The file exists but holds plain text, so it is reading the picture that fails and not finding
  // it.
  h.dir.Write("broken.bmp", "no picture");
  // Builds a dialogue script that names the broken sheet. The returned lambda owns copies of both
  // texts, because it runs later, when the dialogue opens.
  const auto accept = [](const char* name, const char* description) {
    return [name = std::string(name), description = std::string(description)](Form& f) {
      auto& a = static_cast<frmMapAttribute&>(f);
      a.txtMapName.Text(name);
      a.txtDescript.Text(description);
      a.txtMapChip.Text("broken.bmp");
      a.cmdAccept.UserClick();
    };
  };
  size_t boxes = 0;
  // Counts on by one at each call, so it checks that exactly one box was added since the last call
  // and that it is about the sheet.
  const auto expect_sheet_box = [this, &boxes] {
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), ++boxes);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("맵 칩 파일을 읽을 수 없습니다 : broken.bmp", 0), 0u);
  };

  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  h.doubles.Modal.Expect("frmMapAttribute", accept("town", "새 마을"));
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  mnuMapAttribute_Click(*h.ctx);
  expect_sheet_box();
  EXPECT_EQ(s().MapChipFile, "mapchips.bmp");
  EXPECT_NE(s().LoadedMapChipFile, "broken.bmp");
  // Saving and opening again reads the sheet's name back from the file, which shows that the
  // refused name was not written either.
  ASSERT_TRUE(mnuSaveMap_Click(*h.ctx));
  ASSERT_TRUE(OpenMapFile(*h.ctx, s().CurrentMapName));
  EXPECT_EQ(s().CurrentMapTitle, "새 마을") << "the rest of the entries are taken";
  EXPECT_EQ(s().MapChipFile, "mapchips.bmp");

  h.doubles.Modal.Expect("frmMapAttribute", accept("fresh", "새 맵"));
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  mnuNewMap_Click(*h.ctx);
  expect_sheet_box();
  EXPECT_EQ(s().MapChipFile, "mapchips.bmp");
  ASSERT_TRUE(mnuSaveMap_Click(*h.ctx));
  ASSERT_TRUE(OpenMapFile(*h.ctx, s().CurrentMapName));
  EXPECT_EQ(s().MapChipFile, "mapchips.bmp");
  // Neither the saves nor the reopenings brought a box of their own.
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), boxes);
}

// A width of 3 and an empty description would both be refused on accept. Cancel skips the checks
// and copies nothing back, so w is still 20 although the text box said 3. The form's Tag reads 2
// after a cancel.
TEST_F(MapDocument, CancelNeverChecksEvenAnEmptyDescription) {
  std::string name = "x.map", description, chips = "mapchips.bmp";
  int32_t w = 20, hgt = 15;
  uint8_t option = 0;
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& f) {
    auto& a = static_cast<frmMapAttribute&>(f);
    a.txtWidth.Text("3");
    a.cmdCancel.UserClick();
  });
  EditMapProperties(*h.ctx, "맵 등록정보", name, w, hgt, description, option, chips, "x.map");
  EXPECT_EQ(h.ctx->Forms.Get<frmMapAttribute>().Tag, "2");
  EXPECT_EQ(w, 20);
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// The start position and the map's events are carried in the Tag of the controls and are taken
// over only on accept. An empty Tag counts as 0, which gives the start position 7, 0.
TEST_F(MapDocument, AcceptTakesStartPositionAndEventsFromTheTags) {
  std::string name = "town.map", description = "마을", chips = "mapchips.bmp";
  int32_t w = 40, hgt = 30;
  uint8_t option = 9;  // no boxes set from it
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& f) {
    auto& a = static_cast<frmMapAttribute&>(f);
    a.cmdStartPos.Tag = "7";
    a.txtStartPos.Tag = "";
    a.cmdMapLoading.Tag = "입장";
    a.cmdTA.Tag = "전멸";
    a.chkStillDie.Value(1);
    a.chkAutoMapLoc.Value(0);
    a.cmdAccept.UserClick();
  });
  EditMapProperties(*h.ctx, "맵 등록정보", name, w, hgt, description, option, chips, "town.map");
  EXPECT_EQ(s().StartPosition.X, 7);
  EXPECT_EQ(s().StartPosition.Y, 0);
  EXPECT_EQ(s().MapEventHeader.MapLoadingEvent, "입장");
  EXPECT_EQ(s().MapEventHeader.AllKilledEvent, "전멸");
  // Rebuilt from the two boxes and not kept from the 9 passed in: still-die on gives 1, automatic
  // location off adds nothing.
  EXPECT_EQ(option, 1);
  EXPECT_EQ(name, "town.Map") << "keeping the map's own name asks nothing";
}

// The window and view positions are stored before the save question, so they survive a Cancel. The
// files of the real end come after it and must not exist yet.
TEST_F(MapDocument, CloseWithCancelStaysOpenWithPositionsStored) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  // Without the mark no question would be asked and the first Unload would already end the
  // program.
  MarkChanged(*h.ctx);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Cancel);
  EXPECT_FALSE(h.Main().Unload(vbFormControlMenu));
  EXPECT_TRUE(h.Main().Visible());
  EXPECT_TRUE(s().MapChanged);
  EXPECT_FALSE(std::filesystem::exists(h.dir / "bookmark.inf")) << "nothing of the end ran";
  EXPECT_TRUE((h.doubles.Settings.values.count({"Positions", "Main_Width"})));
  EXPECT_EQ(s().RecentPositions.back().MapFileName, "town.map");
  EXPECT_FALSE(h.dir.Read("recentxy.dat").empty());
  // No: the end, with the files written.
  h.doubles.Boxes.Expect(ui::MsgAnswer::No);
  // The end of the program is raised as an exception, which lets the test see it and then look at
  // the files. A refused close returns false instead.
  EXPECT_THROW(h.Main().Unload(vbFormControlMenu), sys::ProgramEnd);
  EXPECT_EQ(h.dir.Read("bookmark.inf").size(), 80u);
  EXPECT_FALSE(h.dir.Read("mapchips.inf").empty());
}

// The menu's exit takes the same way out as closing the window. With no map open the stored
// position goes under an empty name, and no question is asked.
TEST_F(MapDocument, ExitWithNoMapStoresAnEmptyName) {
  EXPECT_THROW(h.Main().mnuExit->RunClick(), sys::ProgramEnd);
  EXPECT_EQ(s().RecentPositions.size(), 1u) << "the empty entry is the empty name's";
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// One file that cannot be written must neither stop the exit nor keep the other file from being
// written. The box names the file that failed.
TEST_F(MapDocument, FailedExitWriteGetsABoxThenTheEnd) {
  std::filesystem::create_directory(h.dir / "mapchips.inf");  // a folder cannot be replaced by a file
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(h.Main().Unload(vbFormControlMenu), sys::ProgramEnd);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_NE(h.doubles.Boxes.Shown()[0].text.find("mapchips.inf"), std::string::npos);
  EXPECT_EQ(h.dir.Read("bookmark.inf").size(), 80u) << "the other file is still written";
}

TEST_F(MapDocument, OpenCommandOpensTheChosenRegisteredMap) {
  h.doubles.Modal.Expect("frmResistedMaps", [](Form& f) {
    auto& m = static_cast<frmResistedMaps&>(f);
    EXPECT_EQ(m.Caption(), "맵 열기");
    // The fixture writes one map, and it is listed without having been opened before. List items
    // count from 1, with the title as the text, then the file name and the size in tiles.
    ASSERT_EQ(m.lvMapsList.Count(), 1);
    EXPECT_EQ(m.lvMapsList.ListItems(1).Text, "마을");
    EXPECT_EQ(m.lvMapsList.ListItems(1).SubItem(1), "town.map");
    EXPECT_EQ(m.lvMapsList.ListItems(1).SubItem(2), "40,30");
    m.lvMapsList.UserSelect(1);
    m.cmdAccept.UserClick();
  });
  mnuOpenMap_Click(*h.ctx);
  EXPECT_EQ(s().CurrentMapName, "town.map");
  EXPECT_EQ(h.Main().lblNotice.Caption(), "새로운 맵 입니다");
}

}  // namespace
}  // namespace velna::editor
