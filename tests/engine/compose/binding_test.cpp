#include <gtest/gtest.h>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

// A 20 x 15 map in a 640 x 480 picture box with both scroll bars, redraws counted.
class Binding : public ::testing::Test {
 protected:
  Binding() : s(false, 20, 15) {
    v.Initialize("", &box, nullptr, &hs, &vs, 32, "타일", &s.tiles, s.skill_view.get());
    v.MakeEmptyTiles(20, 15, 1);
    v.DragWidth(1);
    v.DragHeight(1);
    v.Refresh();  // sets the view's offset on the surface
    s.host.RefreshDebugHook = [this] { ++hook_calls; };
  }
  ~Binding() override {
    v.SetBindingPictureBox(nullptr);
    v.SetBindingHS(nullptr);
    v.SetBindingVS(nullptr);
  }
  int Redraws() {
    const int n = hook_calls / 2;
    hook_calls = 0;
    return n;
  }
  // Mouse positions in pixels, sent in twips.
  void Move(int32_t px, int32_t py) { box.RaiseMouseMove(0, 0, px * 15.0f, py * 15.0f); }
  void Down(int16_t button, int32_t px = 0, int32_t py = 0) { box.RaiseMouseDown(button, 0, px * 15.0f, py * 15.0f); }
  void Up() { box.RaiseMouseUp(1, 0, 0, 0); }
  void Key(int16_t code) { box.RaiseKeyDown(code, 0); }

  ui::TestPictureBox box{640, 480, 3};
  ui::ScrollBar hs, vs;
  Scene s;
  clsLayer5& v = *s.view;
  int hook_calls = 0;
};

TEST_F(Binding, TwipsToPixelsRoundHalvesToEven) {
  struct Case {
    float twips;
    int16_t tile;
  } cases[] = {{0.0f, 0}, {14.4f, 0}, {478.5f, 0}, {479.4f, 0}, {479.5f, 1}, {480.5f, 1}, {959.0f, 1}, {960.0f, 2}};
  for (const Case& c : cases) {
    v.CursorOnX(9);
    box.RaiseMouseMove(0, 0, c.twips, 0);
    EXPECT_EQ(v.CursorOnX(), c.tile) << c.twips;
  }
}

TEST_F(Binding, APressSelectsAndStartsADragByDragAllow) {
  struct Case {
    uint8_t allow;
    int16_t button;
    bool drags;
  } cases[] = {{0, 1, true}, {0, 2, false}, {1, 1, false}, {1, 2, true}, {2, 4, true}, {3, 1, false}};
  for (const Case& c : cases) {
    v.DragAllow(c.allow);
    Move(5 * 32 + 3, 4 * 32 + 3);
    Redraws();
    Down(c.button);
    EXPECT_EQ(v.Dragging(), c.drags) << int(c.allow) << " " << c.button;
    EXPECT_EQ(v.SelectedX(), 5);
    EXPECT_EQ(v.SelectedY(), 4);
    EXPECT_EQ(Redraws(), 1);
    Up();
    EXPECT_EQ(Redraws(), 0);  // the release draws nothing
    Move(0, 0);
  }
}

TEST_F(Binding, SkipSelKeepsTheSelectionUnlessADragStarts) {
  v.SkipSel(true);
  v.DragAllow(1);
  Move(5 * 32, 4 * 32);
  Down(1);
  EXPECT_EQ(v.SelectedX(), 0);
  Down(2);
  EXPECT_EQ(v.SelectedX(), 5);
}

TEST_F(Binding, TileDragGrowsRightAndDownOnly) {
  Move(5 * 32, 5 * 32);
  Down(1);
  Move(4 * 32, 7 * 32);  // left of the start: nothing moves
  EXPECT_EQ(v.CursorOnX(), 5);
  EXPECT_EQ(v.DragWidth(), 1);
  Move(8 * 32, 7 * 32);
  EXPECT_EQ(v.DragWidth(), 4);
  EXPECT_EQ(v.DragHeight(), 3);
  EXPECT_EQ(v.OriginalDragWidth(), 4);
  EXPECT_EQ(v.OriginalDragHeight(), 3);
  Up();
  EXPECT_FALSE(v.Dragging());
  EXPECT_EQ(v.DraggingStartX(), 0);
  EXPECT_EQ(v.DragWidth(), 4);  // the result stays for the host
}

TEST_F(Binding, Layer5DragSizesComeFromTheHalfTileCursor) {
  v.VisibleLayer5(true);
  Move(5 * 32, 5 * 32);  // half-tile (10, 10)
  Down(1);
  EXPECT_EQ(v.DraggingStartX(), 10);
  EXPECT_EQ(v.OriginalDraggingStartX(), 5);
  Move(7 * 32 + 20, 6 * 32);  // tile (7, 6), half-tile (15, 12)
  EXPECT_EQ(v.L5CursorOnX(), 15);
  EXPECT_EQ(v.DragWidth(), 6);
  EXPECT_EQ(v.DragHeight(), 3);
  EXPECT_EQ(v.OriginalDragWidth(), 3);
  EXPECT_EQ(v.OriginalDragHeight(), 2);
}

TEST_F(Binding, CharacterModeDragAndTheCharacterUnderTheCursor) {
  v.VisibleCharLayer(true);
  s.AddCharacter(24, 24);  // bound to the view as character 0 (box 4 x 2)
  Move(20 * 8, 20 * 8);
  EXPECT_EQ(v.CharCursorX(), 20);
  EXPECT_EQ(v.CharCursorChar(), -1);
  Move(25 * 8, 25 * 8);
  EXPECT_EQ(v.CharCursorChar(), 0);
  Down(1);
  EXPECT_EQ(v.DraggingStartX(), 25);
  Move(22 * 8, 24 * 8);  // a drag in fine cells
  Move(28 * 8, 27 * 8);
  EXPECT_EQ(v.DragWidth(), 4);
  EXPECT_EQ(v.DragHeight(), 3);
  Up();
  // A box wider than one cell is pulled back inside the fine grid.
  v.DragWidth(3);
  v.DragHeight(1);
  v.CharCursorChar(7);
  Move(639, 10);
  EXPECT_EQ(v.CharCursorX(), 80 - 3);
  EXPECT_EQ(v.CharCursorChar(), -1);
  EXPECT_TRUE(v.ChangedOnTile());
}

TEST_F(Binding, ACharacterSearchOffTheFineGridEndsTheMove) {
  Move(300, 10);
  Move(301, 10);  // same tile: the flag goes down
  ASSERT_FALSE(v.ChangedOnTile());
  v.VisibleCharLayer(true);
  v.DragWidth(0);  // both below 1: a 1 x 1 search that the edge does not pull back
  v.DragHeight(0);
  v.CharCursorChar(7);
  Redraws();
  // Pixel 640 (the mouse held past the box's edge): fine column 80, one past the grid.
  Move(640, 10);
  EXPECT_EQ(v.CharCursorX(), 80);
  EXPECT_EQ(v.CharCursorChar(), -1);
  EXPECT_EQ(v.CursorOnX(), 19);
  EXPECT_EQ(Redraws(), 0);          // the tile cursor moved, yet nothing is redrawn
  EXPECT_FALSE(v.ChangedOnTile());  // and the flag keeps its last value
}

TEST_F(Binding, ABrushStaysInsideTheMap) {
  v.DragWidth(3);
  v.DragHeight(2);
  Move(19 * 32 + 5, 14 * 32 + 5);
  EXPECT_EQ(v.CursorOnX(), 17);
  EXPECT_EQ(v.CursorOnY(), 13);
}

TEST_F(Binding, NextStopDraggingStartsAgainFromOneCell) {
  v.DragWidth(3);
  v.NextStopDragging(true);
  Move(19 * 32, 0);
  EXPECT_FALSE(v.NextStopDragging());
  EXPECT_EQ(v.DragWidth(), 1);
  EXPECT_EQ(v.CursorOnX(), 19);
}

TEST_F(Binding, SkipMouseCheckLeavesMovesToTheHost) {
  v.SkipMouseCheck(true);
  Move(6 * 32, 0);
  EXPECT_EQ(v.CursorOnX(), 0);
  EXPECT_EQ(Redraws(), 0);
  v.bndMouseMove(0, 0, 6 * 32 * 15.0f, 0);
  EXPECT_EQ(v.CursorOnX(), 6);
  EXPECT_TRUE(v.ChangedOnTile());
  EXPECT_EQ(Redraws(), 0);
  v.bndMouseMove(0, 0, 6 * 32 * 15.0f, 0);
  EXPECT_FALSE(v.ChangedOnTile());
}

TEST_F(Binding, AMoveThatChangesACursorRedraws) {
  v.SkipMouseCheck(false);
  Move(6 * 32, 0);
  EXPECT_EQ(Redraws(), 1);
  EXPECT_TRUE(v.ChangedOnTile());
  Move(6 * 32 + 5, 0);
  EXPECT_EQ(Redraws(), 0);
  EXPECT_FALSE(v.ChangedOnTile());
}

TEST_F(Binding, ArrowKeysMoveTheSelectionWithinTheMap) {
  struct Case {
    int16_t key;
    int16_t x, y;
  } cases[] = {{38, 0, 0}, {37, 0, 0}, {40, 0, 1}, {39, 1, 1}, {39, 2, 1}, {38, 2, 0}, {37, 1, 0}, {65, 1, 0}};
  v.UseKeyboardSelect(true);
  for (const Case& c : cases) {
    Key(c.key);
    EXPECT_EQ(v.SelectedX(), c.x) << c.key;
    EXPECT_EQ(v.SelectedY(), c.y) << c.key;
    EXPECT_EQ(v.DragWidth(), 1);
    EXPECT_EQ(v.OriginalDragWidth(), 0);  // 0 after a key, unlike after a press
    EXPECT_EQ(Redraws(), 1);
  }
}

TEST_F(Binding, ArrowKeysAtTheEdgeStillCentreAndResetTheDrag) {
  v.UseKeyboardSelect(true);
  v.SelectedX(19);
  v.DragWidth(3);
  Key(39);
  EXPECT_EQ(v.SelectedX(), 19);
  EXPECT_EQ(v.DragWidth(), 1);
  int32_t cx = 0, cy = 0;
  v.GetCurrentCenterXY(cx, cy);
  EXPECT_EQ(cx, 19 * 32);
  v.UseKeyboardSelect(false);
  Key(37);
  EXPECT_EQ(v.SelectedX(), 19);
  EXPECT_EQ(Redraws(), 1);  // only the first key
}

TEST_F(Binding, ScrollEventsMoveTheView) {
  Scene big(false, 60, 40);
  ui::TestPictureBox small(320, 240);
  ui::ScrollBar h, w;
  clsLayer5& b = *big.view;
  b.Initialize("", &small, nullptr, &h, &w, 32, "타일", &big.tiles);
  b.MakeEmptyTiles(60, 40, 1);
  b.Refresh();
  EXPECT_EQ(h.Max(), 60 * 32 - 320);
  EXPECT_EQ(w.Max(), 40 * 32 - 240);
  h.UserScroll(100);
  EXPECT_EQ(b.GetPrintX(), 100);
  EXPECT_EQ(b.GetDrawX(), 2);
  EXPECT_EQ(b.ClipToScreenX(), 36);
  small.RaiseMouseMove(0, 0, 0, 0);  // the view's left edge is map pixel 100: tile 3
  EXPECT_EQ(b.CursorOnX(), 3);
  small.RaiseMouseMove(0, 0, 27 * 15.0f, 0);  // pixel 127: still tile 3
  EXPECT_EQ(b.CursorOnX(), 3);
  small.RaiseMouseMove(0, 0, 28 * 15.0f, 0);
  EXPECT_EQ(b.CursorOnX(), 4);
  w.UserChange(70);
  EXPECT_EQ(b.GetPrintY(), 70);
  w.Value(80);  // set by code: a Change too
  EXPECT_EQ(b.GetPrintY(), 80);
  b.SkipScroll(true);
  h.UserChange(300);
  EXPECT_EQ(b.GetPrintX(), 100);
  b.SetBindingPictureBox(nullptr);
  b.SetBindingHS(nullptr);
  b.SetBindingVS(nullptr);
  h.UserChange(10);
  EXPECT_EQ(b.GetPrintX(), 100);
}

TEST_F(Binding, APictureLargerThanTheMapNeverScrollsNegative) {
  Scene small_map(false, 10, 8);
  ui::TestPictureBox large(640, 480);
  ui::ScrollBar h, w;
  clsLayer5& b = *small_map.view;
  b.Initialize("", &large, nullptr, &h, &w, 32, "타일", &small_map.tiles);
  b.MakeEmptyTiles(10, 8, 1);
  b.Refresh();
  EXPECT_EQ(h.Max(), 0);
  h.UserChange(-40);
  EXPECT_EQ(b.GetPrintX(), 0);
  b.SetBindingPictureBox(nullptr);
  b.SetBindingHS(nullptr);
  b.SetBindingVS(nullptr);
}

}  // namespace
}  // namespace velna
