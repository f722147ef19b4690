// The map position picker: each mode through the scripted modal host, the main view given
// back as it was, the sheet named by another map's tail, cancels and damaged maps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>
#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/surface.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "editor/shell/main_activation.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

// Drives the map position picker through the scripted modal host. The fixture opens town.map, so
// picking on that map borrows the main view's own layer, while cave.map is shown in a separate
// one. Then queues what the author does, Pick runs the picker, and the chosen position and the
// last view are read from the fixture's members. A cancel answers false with -1 for the position.
// The tests also cover what the picker must put back afterwards: the layer's settings, the main
// tab and the navigator. WithSheet supplies the object part of a map that names its own sheet.
MapObjectPart WithSheet(const std::string& sheet) {
  MapObjectPart objects;
  objects.MapChipFile = sheet;
  return objects;
}

// SetUp is used instead of a constructor because ASSERT_TRUE needs a function that returns void.
// The maps are written before the harness starts, and their sizes differ (40 x 30 and 60 x 50), so
// one cannot pass for the other.
struct Picker : ::testing::Test {
  void SetUp() override {
    WriteMap(h.dir, "town.map", "마을", 40, 30);
    WriteMap(h.dir, "cave.map", "동굴", 60, 50);
    h.Start();
    ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  }
  frmSelectPosition& Window() { return h.ctx->Forms.Get<frmSelectPosition>(); }
  // The author's part while the picker is open.
  void Then(std::function<void(frmSelectPosition&)> act) {
    // The cast relies on the window name matching the class. `act` is copied, as it runs only once
    // Pick opens the window.
    h.doubles.Modal.Expect("frmSelectPosition", [act](Form& f) { act(static_cast<frmSelectPosition&>(f)); });
  }
  // The arguments are stored in members first, because SelectMapPosition gets the position and the
  // view through them and the tests read them after the call.
  bool Pick(std::string map, int32_t mode, int32_t view_x = -1, int32_t view_y = -1) {
    name = std::move(map);
    vx = view_x, vy = view_y;
    return SelectMapPosition(*h.ctx, nullptr, name, x, y, mode, true, vx, vy);
  }
  EditorHarness h;
  std::string name;
  // 99 is neither a cancel nor a position used here, so a first answer of -1 must have been
  // written by the picker.
  int32_t x = 99, y = 99, vx = 0, vy = 0;
};

TEST_F(Picker, TileOnAnotherMapPicksTheCellUnderTheCursor) {
  Then([](frmSelectPosition& w) {
    // The window carries its request in tags: the map name in its own, the kind of pick in
    // Command1's. The kind is empty for a plain tile.
    EXPECT_EQ(w.Tag, "cave.map");
    EXPECT_EQ(w.Command1.Tag, "");
    EXPECT_FALSE(w.View->VisibleLayer5());
    w.View->CursorOnX(7);
    w.View->CursorOnY(5);
    w.picTiles_DblClick();
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_TRUE(Pick("cave.map", kPickTile));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

// A mouse event on the canvas as the toolkit delivers it.
void SendMouse(QWidget& w, QEvent::Type type, QPoint at) {
  // While the mouse just moves no button is held; for the other events the left one is down.
  const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QApplication::sendEvent(&w, &e);
}

TEST_F(Picker, CanvasEventsFromTheToolkitReachTheHandlers) {
  Then([](frmSelectPosition& w) {
    w.View->CursorOnX(0);
    w.View->CursorOnY(0);
    // The view moves its cursor first; the caption then shows where it went.
    SendMouse(*w.picTiles, QEvent::MouseMove, {3 * 32 + 5, 2 * 32 + 5});
    const int32_t cx = w.View->CursorOnX(), cy = w.View->CursorOnY();
    EXPECT_NE(cx + cy, 0) << "the view heard the move";
    EXPECT_NE(w.Caption().find("[X" + std::to_string(cx) + "] : [Y" + std::to_string(cy) + "]"), std::string::npos)
        << w.Caption();
    // The cursor is set to the same cell as the double click at 293, 133, so the answer is 9, 4
    // whether or not the click moves the cursor.
    w.View->CursorOnX(9);
    w.View->CursorOnY(4);
    SendMouse(*w.picTiles, QEvent::MouseButtonDblClick, {9 * 32 + 5, 4 * 32 + 5});
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_TRUE(Pick("cave.map", kPickTile));
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 4);
}

// Esc cancels wherever the keys are (routed to the window as in the program); the window's
// own buttons pick the cell its caption shows, or cancel.
TEST_F(Picker, EscAndTheButtonsCloseIt) {
  // Without the router a key sent to a child control would stay there and not reach the window's
  // key handler.
  h.ctx->Kit.InstallKeyRouter();
  for (const char* where : {"picTiles", "hsTiles", "vsTiles"}) {
    Then([where](frmSelectPosition& w) {
      // Controls are found by object name, so these names are part of what the test relies on.
      auto* control = w.findChild<QWidget*>(where);
      ASSERT_NE(control, nullptr);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape);
      EXPECT_FALSE(w.Visible()) << where;
    });
    EXPECT_FALSE(Pick("cave.map", kPickTile)) << where;
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u) << where;
  }
  // Uses EXPECT and not ASSERT because the lambda returns a value; callers check the pointer
  // before they use it.
  const auto button = [](frmSelectPosition& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    if (b) {
      EXPECT_TRUE(b->isVisibleTo(&w)) << name;
      EXPECT_TRUE(w.rect().contains(b->geometry())) << name << " lies inside the window";
    }
    return b;
  };
  Then([&](frmSelectPosition& w) {
    QPushButton* pick = button(w, "cmdPick");
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->text(), QString::fromUtf8("선택"));
    // The button picks the cell under the view's cursor, with no double click on the canvas.
    w.View->CursorOnX(6);
    w.View->CursorOnY(3);
    QTest::mouseClick(pick, Qt::LeftButton);
  });
  EXPECT_TRUE(Pick("cave.map", kPickTile));
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 3);
  Then([&](frmSelectPosition& w) {
    QPushButton* cancel = button(w, "cmdCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  EXPECT_FALSE(Pick("cave.map", kPickTile));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

TEST_F(Picker, ModesSetTheViewAndTheKind) {
  // One row for a mode: which layers show, how wide the drag frame is, and the mark expected in
  // Command1's tag.
  struct Row {
    int32_t mode;
    bool layer5, chars;
    int16_t drag;
    const char* kind;
  };
  const Row rows[] = {{kPickTile, false, false, 1, ""},
                      {kPickRoadWall, true, false, 1, ""},
                      {kPickCharPos, false, true, 8, "P"},
                      {kPickCharacter, false, true, 0, "C"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    Then([&row](frmSelectPosition& w) {
      EXPECT_EQ(w.View->VisibleLayer5(), row.layer5);
      EXPECT_EQ(w.View->VisibleCharLayer(), row.chars);
      EXPECT_EQ(w.View->DragWidth(), row.drag);
      // Run by hand, and the kind is read after it, so activation must leave the mark as the mode
      // set it.
      w.Form_Activate();
      EXPECT_EQ(w.Command1.Tag, row.kind);
      int16_t esc = 27;
      w.Form_KeyDown(esc, 0);
    });
    EXPECT_FALSE(Pick("cave.map", row.mode));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
  }
}

TEST_F(Picker, CurrentMapIsBorrowedAndGivenBackExactly) {
  clsLayer5& map = h.ctx->State.MapLayer();
  // Values set on purpose, so that a picker which put back fixed defaults would fail the checks at
  // the end.
  map.VisibleLayer5(true);
  map.DragWidth(2);
  map.DragHeight(3);
  const uint8_t drag_allow = map.DragAllow();
  const int32_t px = map.GetPrintX(), py = map.GetPrintY();
  Then([&map](frmSelectPosition& w) {
    // For the open map the picker works on the main view's own layer, not a copy, which is why
    // everything it changes has to be restored.
    EXPECT_EQ(w.View, &map);
    EXPECT_EQ(map.DragAllow(), 255);
    EXPECT_FALSE(map.SkipMouseCheck());
    // -1 stands for no character under the cursor; the double click must then neither answer nor
    // close.
    map.CharCursorChar(-1);
    w.picTiles_DblClick();
    EXPECT_TRUE(w.Visible()) << "no character under the cursor: the picker stays";
    map.CharCursorChar(2);
    w.picTiles_DblClick();
  });
  EXPECT_TRUE(Pick("town.map", kPickCharacter));
  // Both values are the 2 given to CharCursorChar: in this mode the answer is the character's
  // number and not a cell.
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_TRUE(map.VisibleLayer5());
  EXPECT_EQ(map.DragWidth(), 2);
  EXPECT_EQ(map.DragHeight(), 3);
  EXPECT_EQ(map.DragAllow(), drag_allow);
  EXPECT_TRUE(map.SkipMouseCheck());
  EXPECT_TRUE(map.Visible());
  EXPECT_EQ(map.GetPrintX(), px);
  EXPECT_EQ(map.GetPrintY(), py);
  EXPECT_EQ(h.Main().TabStrip.SelectedIndex(), 1) << "the tab in force comes back";
}

TEST_F(Picker, DragModeInForceIsKeptNotZeroed) {
  clsLayer5& map = h.ctx->State.MapLayer();
  // This is the same value the picker itself sets on a borrowed map. It must survive the cancel,
  // so the earlier value has to be remembered and not simply cleared.
  map.DragAllow(255);
  Then([](frmSelectPosition& w) {
    bool cancel = false;
    w.Form_QueryUnload(cancel, 0);
  });
  EXPECT_FALSE(Pick("town.map", kPickTile));
  EXPECT_EQ(map.DragAllow(), 255);
}

TEST_F(Picker, CloseBoxAndEscCancelAndStillRememberTheView) {
  Then([](frmSelectPosition& w) {
    bool cancel = false;
    w.hsTilesTag = "3";
    // Setting `cancel` to true refuses the unload: the window is hidden, and later calls find the
    // same one.
    w.Form_QueryUnload(cancel, 0);
    EXPECT_TRUE(cancel) << "the window stays loaded";
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_FALSE(Pick("cave.map", kPickTile));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // Window() is still the window just closed, so its bar can be compared with the view position
  // that came back despite the cancel.
  EXPECT_EQ(vx, Window().hsTiles->Value());
}

TEST_F(Picker, GivenPositionIsClampedToTheBars) {
  Then([](frmSelectPosition& w) {
    // The expected value is the end of the bar, or 0 if its maximum is negative. 30000 lies far
    // beyond a map of 40 x 30 cells.
    EXPECT_EQ(w.hsTiles->Value(), std::max(0, w.hsTiles->Max()));
    EXPECT_EQ(w.vsTiles->Value(), std::max(0, w.vsTiles->Max()));
    EXPECT_EQ(w.View->GetPrintX(), w.hsTiles->Value());
    int16_t esc = 27;
    w.Form_KeyDown(esc, 0);
  });
  EXPECT_FALSE(Pick("town.map", kPickTile, 30000, 30000));
}

TEST_F(Picker, DamagedOrMissingMapGetsABoxAndEndsNothing) {
  h.dir.Write("maps/bad.map", std::string_view("not a map"));
  // A file whose content is no map, a file that does not exist, and a name that leads out of the
  // maps folder.
  for (const char* map : {"bad.map", "gone.map", "../town.map"}) {
    SCOPED_TRACE(map);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_FALSE(Pick(map, kPickTile));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
  }
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 3u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  // The picker window was not opened for any of them; the box was the whole answer.
  EXPECT_EQ(h.doubles.Modal.Shown().size(), 0u);
}

TEST_F(Picker, AnotherMapsMissingSheetGetsABoxAndTheCurrentSheet) {
  WriteMap(h.dir, "lava.map", "용암", 30, 20, WithSheet("lava.BMP"));
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  // Unlike a damaged map, a missing sheet does not stop the picker: after the box it still opens
  // and has to be answered.
  Then([](frmSelectPosition& w) {
    int16_t esc = 27;
    w.Form_KeyDown(esc, 0);
  });
  EXPECT_FALSE(Pick("lava.map", kPickTile));
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  // The map stores "lava.BMP"; the box shows the name with its extension in lower case.
  EXPECT_NE(h.doubles.Boxes.Shown()[0].text.find("lava.bmp"), std::string::npos);
}

TEST_F(Picker, MapChipModeGivesTheChipIndex) {
  Then([](frmSelectPosition& w) {
    EXPECT_FALSE(w.hsTiles->isEnabled());
    w.picTiles_MouseMove();
    EXPECT_EQ(w.Caption(), "스페이스 바를 누르시면 전체 맵이 출력됩니다 - 맵 칩");
    w.picTiles_DblClick();
  });
  EXPECT_TRUE(Pick("D", kPickMapChip));
  // The chip's number comes back in x, from 1 upwards, and y stays at -1 because there is no
  // second coordinate.
  EXPECT_GE(x, 1);
  EXPECT_EQ(y, -1);
}

// The space bar shows the picked map whole in the navigator; once the picker closes, the
// navigator shows the open map again with pictures of its own.
TEST_F(Picker, SpaceShowsTheWholeMapAndTheNavigatorComesBack) {
  NavigatorState& nav = h.ctx->State.Navigator;
  h.ctx->State.MapOpenAtActivate = true;
  ShowNavigator(*h.ctx, h.ctx->State.MapLayer(), nullptr, true, false);
  ASSERT_TRUE(nav.NavComposite);
  nav.NavLayer1->BltColorFill(0, 0, 3, 3, 0x123456);  // something the copy must keep
  // The copy shares the pictures through its pointers. That keeps the old NavLayer1 alive, so the
  // later pointer comparison cannot be fooled by a reused address.
  const NavigatorState before = nav;
  const auto bytes = [](const std::shared_ptr<clsDirectDraw>& d) {
    const auto b = d->Surface()->Bytes();
    return std::vector<uint8_t>(b.begin(), b.end());
  };
  // The bytes are copied now, since the shared picture itself may be drawn over while the picker
  // is open.
  const std::vector<uint8_t> floor = bytes(before.NavLayer1);
  int nav_shown = 0;
  clsLayer5* bound_in_picker = nullptr;
  Then([&](frmSelectPosition& w) {
    // Space in the navigator hides it again.
    const auto space_in_nav = [](Form& f) {
      int16_t space = 32;
      f.Form_KeyDown(space, 0);
    };
    // Queued from inside the picker's part, because the navigator opens while the picker is still
    // up. Each press of space needs its own answer.
    h.doubles.Modal.Expect("frmNav", [&](Form& f) {
      ++nav_shown;
      // Noted here because the binding has changed back by the time Pick returns.
      bound_in_picker = nav.NavSourceLayer;
      EXPECT_FALSE(nav.NavShowViewport) << "another map's markers are not known";
      space_in_nav(f);
    });
    int16_t space = 32;
    w.Form_KeyDown(space, 0);
    h.doubles.Modal.Expect("frmNav", [&](Form& f) {
      ++nav_shown;
      space_in_nav(f);
    });
    w.Form_KeyDown(space, 0);
    int16_t esc = 27;
    w.Form_KeyDown(esc, 0);
  });
  EXPECT_FALSE(Pick("cave.map", kPickTile));
  EXPECT_EQ(nav_shown, 2);
  EXPECT_EQ(bound_in_picker, &h.ctx->State.SelectPositionLayer());
  EXPECT_EQ(nav.NavSourceLayer, &h.ctx->State.MapLayer());
  EXPECT_EQ(nav.NavUnitX, before.NavUnitX);
  EXPECT_EQ(nav.NavUnitY, before.NavUnitY);
  // The width of town.map again: 40 cells of 32 pixels, 1280. cave.map would give 1920.
  EXPECT_EQ(nav.NavMapWidth, 40 * 32);
  EXPECT_TRUE(nav.NavShowViewport);
  ASSERT_TRUE(nav.NavLayer1);
  EXPECT_NE(nav.NavLayer1, before.NavLayer1) << "a picture of its own, not the one the picker may have reused";
  EXPECT_EQ(bytes(nav.NavLayer1), floor);
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

TEST_F(Picker, SpaceOnTheOpenMapKeepsTheNavigatorBound) {
  NavigatorState& nav = h.ctx->State.Navigator;
  h.ctx->State.MapOpenAtActivate = true;
  ShowNavigator(*h.ctx, h.ctx->State.MapLayer(), nullptr, true, false);
  // The open map's own layer is on show in the picker, so the navigator has nothing to switch and
  // may keep its viewport frame.
  Then([&](frmSelectPosition& w) {
    h.doubles.Modal.Expect("frmNav", [&](Form& f) {
      EXPECT_EQ(nav.NavSourceLayer, &h.ctx->State.MapLayer());
      EXPECT_TRUE(nav.NavShowViewport);
      int16_t esc = 27;
      f.Form_KeyDown(esc, 0);
    });
    int16_t space = 32;
    w.Form_KeyDown(space, 0);
    w.picTiles_DblClick();
  });
  EXPECT_TRUE(Pick("town.map", kPickTile));
  EXPECT_EQ(nav.NavSourceLayer, &h.ctx->State.MapLayer());
}

TEST(MapTail, NamesTheSheetNormalised) {
  EditorHarness h(testing::FolderSpec{}, true);
  // The name is cut after ".bmp" and the extension put in lower case, while the rest keeps its
  // case: "Cave.bmpXYZ" gives "Cave.bmp". An empty name or another extension falls back to
  // mapchips.bmp.
  const std::pair<const char*, const char*> rows[] = {
      {"", "mapchips.bmp"}, {"cave.BMP", "cave.bmp"}, {"Cave.bmpXYZ", "Cave.bmp"}, {"tiles.png", "mapchips.bmp"}};
  for (const auto& [stored, expected] : rows) {
    SCOPED_TRACE(stored);
    WriteMap(h.dir, "t.map", "t", 20, 15, WithSheet(stored));
    MapFileIn file;
    file.Open(h.dir / "maps/t.map");
    // Skips the layer part, whose length follows from the size. The 20 x 15 must match the map
    // written above, or the reading starts at the wrong place.
    file.Seek(LayerPartBytes(20, 15));
    EXPECT_EQ(ReadMapTail(file), expected);
  }
}

// A picker opened from a modal box (the game information's start position) closes into that
// box: the navigator does not come back over it (a tool window stands over its owner's other
// windows, the box's buttons included); it comes back with the main window.
TEST_F(Picker, TheNavigatorStaysOffTheModalBoxThePickerClosesInto) {
  frmNav& nav = h.ctx->Forms.Get<frmNav>();
  ASSERT_TRUE(nav.Visible()) << "the open map shows it";
  QWidget box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  // Makes sure the toolkit takes the box as the modal window, or the checks below would prove
  // nothing.
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  Then([](frmSelectPosition& w) {
    bool cancel = false;
    w.Form_QueryUnload(cancel, 0);
  });
  Pick("cave.map", kPickTile);
  EXPECT_FALSE(nav.Visible()) << "not over the box still open";
  box.hide();
  // Called by hand to stand for the main window becoming active again, which is when the navigator
  // returns.
  frmMain_Form_Activate(*h.ctx);
  EXPECT_TRUE(nav.Visible()) << "back with the main window";
}

// Whatever shows a window while a modal box is open, the box stays the active window, on top.
TEST_F(Picker, AWindowShownUnderAModalBoxLeavesTheBoxActive) {
  frmNav& nav = h.ctx->Forms.Get<frmNav>();
  // Hidden first, so that the Show below really brings up a window under the box.
  nav.Hide();
  QWidget box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  box.activateWindow();
  // Activation arrives through the event queue, so the events are handled before the active window
  // is asked for, here and after Show.
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &box);
  nav.Show(&h.Main());
  QApplication::processEvents();
  EXPECT_TRUE(nav.isVisible());
  EXPECT_EQ(QApplication::activeWindow(), &box);
}

}  // namespace
}  // namespace velna::editor
