// The navigator: fitting the map into the window, the composed picture, following the main
// view and scrolling it by dragging the frame.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "editor/mapeditor/areas/area_fill.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/state/navigator_state.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// One fitting example: the inputs to FitNavigatorImage and the image size it must give. The height
// handed in is 20 more than the room named in the text, because the fit takes 20 off the window
// height besides the status bar: 170 leaves 150.
struct FitCase {
  const char* what;
  int32_t map_w, map_h;        // map pixels
  double inner_w, inner_h;     // window, status bar 0 high
  int32_t unit_x, unit_y;
};

// The image is fitted on one side first and the other side follows from the map's proportion. For
// 640 x 480 in 210 x 180 the width leads: 210 * 480 / 640 is 157.5, cut to 157. For 480 x 640 in
// 300 x 250 a width of 300 would need a height of 400, so the height is held at 250 and the width
// becomes 187.5, rounded to 188. The two derived sides therefore do not round alike.
TEST(NavigatorFit, ImageTakesTheLeadingSideAndKeepsTheMapsShape) {
  const FitCase cases[] = {
      {"20 x 15 in 200 x 150: the height leads and just fits", 640, 480, 200, 170, 200, 150},
      {"40 x 30 in 300 x 250: width limited, height follows", 1280, 960, 300, 270, 300, 225},
      {"20 x 15 in 210 x 180: height truncated", 640, 480, 210, 200, 210, 157},
      {"a map taller than wide: the width leads, then the height limits", 480, 640, 300, 270, 188, 250},
      {"a window taller than wide: the width leads", 640, 480, 200, 400, 200, 150},
      {"no room: at least 1 x 1", 640, 480, 0, 0, 1, 1},
  };
  for (const FitCase& c : cases) {
    NavigatorState n;
    n.NavMapWidth = c.map_w;
    n.NavMapHeight = c.map_h;
    FitNavigatorImage(n, c.inner_w, c.inner_h, 0, false);
    EXPECT_EQ(n.NavUnitX, c.unit_x) << c.what;
    EXPECT_EQ(n.NavUnitY, c.unit_y) << c.what;
  }
}

// The bar height comes off the width once as well as off the height: 222 - 22 is 200, and 192 - 22
// - 20 is 150. Those available sizes have the map's 4 to 3 shape, so the image fills them exactly.
TEST(NavigatorFit, StatusBarIsAMarginOnBothSides) {
  NavigatorState n;
  n.NavMapWidth = 640;
  n.NavMapHeight = 480;
  FitNavigatorImage(n, 222, 192, 22, false);
  EXPECT_EQ(n.NavAvailWidth, 200);
  EXPECT_EQ(n.NavAvailHeight, 150);
  EXPECT_EQ(n.NavUnitX, 200);
  EXPECT_EQ(n.NavUnitY, 150);
}

// With the last argument true the fit ignores the window sizes, takes NavUnitY as given and works
// out the width from it: 150 * 640 / 480 is 200. The zeros passed for the window would otherwise
// shrink the image to 1 x 1.
TEST(NavigatorFit, KeepDerivesTheWidthFromAShrunkHeight) {
  // 157 rows of 15 tiles leave cells of 10 and 7 unused rows: 150 high, width derived.
  NavigatorState n;
  n.NavMapWidth = 640;
  n.NavMapHeight = 480;
  FitNavigatorImage(n, 210, 200, 0, false);
  ASSERT_EQ(n.NavUnitY, 157);
  EXPECT_EQ(NavigatorCellSize(n.NavUnitY, 15), 10);
  n.NavUnitY = 150;
  FitNavigatorImage(n, 0, 0, 0, true);
  EXPECT_EQ(n.NavUnitX, 200);
  EXPECT_EQ(n.NavUnitY, 150);
  EXPECT_EQ(n.NavAvailWidth, 210) << "keep leaves the available size";
}

// The map size is not set here, so there is no proportion to fit to. The odd values 7 and 9 show
// that the earlier image size is kept and not reset.
TEST(NavigatorFit, MapWithoutSizeIsLeftAlone) {
  NavigatorState n;
  n.NavUnitX = 7;
  n.NavUnitY = 9;
  FitNavigatorImage(n, 300, 300, 0, false);
  EXPECT_EQ(n.NavUnitX, 7);
  EXPECT_EQ(n.NavUnitY, 9);
}

// 225 / 30 is 7.5 and gives 8, 5 / 2 is 2.5 and gives 2, 7 / 2 is 3.5 and gives 4. The result is
// at least 1, also for an image far smaller than its row count and for a map with no rows, where a
// plain division would fail.
TEST(NavigatorFit, CellSizeRoundsHalvesToEven) {
  const struct {
    int32_t unit_y, rows, cell;
  } cases[] = {{150, 15, 10}, {225, 30, 8}, {157, 15, 10}, {5, 2, 2}, {7, 2, 4}, {10, 100, 1}, {0, 15, 1}, {50, 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(NavigatorCellSize(c.unit_y, c.rows), c.cell) << c.unit_y << " / " << c.rows;
}

// The far edge wins over the near one. 180 + 50 passes the image width of 200, so x becomes 150; a
// frame 250 wide on the same image ends at -50, which keeps its right side on the image edge
// instead of its left side at 0.
TEST(NavigatorFit, OriginStaysInsideTheImage) {
  const struct {
    int32_t x, y, w, h, want_x, want_y;
  } cases[] = {{-5, -1, 50, 40, 0, 0}, {180, 140, 50, 40, 150, 110}, {10, 10, 50, 40, 10, 10},
               {0, 0, 250, 40, -50, 0}};
  for (const auto& c : cases) {
    NavigatorState n;
    n.NavUnitX = 200;
    n.NavUnitY = 150;
    n.NavViewX = c.x;
    n.NavViewY = c.y;
    n.NavViewWidth = c.w;
    n.NavViewHeight = c.h;
    ClampNavigatorOrigin(n);
    EXPECT_EQ(n.NavViewX, c.want_x) << c.x;
    EXPECT_EQ(n.NavViewY, c.want_y) << c.y;
  }
}

// Fixture with two maps: one of 20 x 15 tiles for the drawing tests and one of 80 x 60 tiles that
// leaves the main view something to scroll. The map files are written before the editor starts; no
// map is open until a test opens it.
struct Navigator : ::testing::Test {
  Navigator() {
    testing::WriteMap(h.dir, "small.map", "작은 맵", 20, 15);
    testing::WriteMap(h.dir, "wide.map", "넓은 맵", 80, 60);
    h.Start();
  }
  EditorState& s() { return h.ctx->State; }
  NavigatorState& nav() { return s().Navigator; }
  frmNav& Nav() { return h.ctx->Forms.Get<frmNav>(); }
  clsLayer5& Map() { return s().MapLayer(); }
  // Reads the composed picture, so it needs an open map: NavComposite is null until then. Compare
  // the result with Color, which converts to the pixel value of the primary surface. The colours
  // given to Color have red in the low byte, so 0x0000FF is red.
  uint32_t At(int32_t x, int32_t y) { return nav().NavComposite->Surface()->GetPixel(x, y); }
  uint32_t Color(uint32_t rgb) { return s().PrimarySurface().GetMatchColor(rgb); }
  testing::EditorHarness h;
};

TEST_F(Navigator, NothingIsDrawnBeforeAMapIsOpened) {
  EXPECT_FALSE(Nav().Visible());
  EXPECT_EQ(nav().NavComposite, nullptr);
  // The hook, the refresh and the present run without a map and draw nothing.
  Map().SetLayer1(0, 0, 3);
  RefreshNavigator(*h.ctx);
  SyncNavigatorView(*h.ctx);
  RedrawNavigator(*h.ctx);
  NavigatorScrollTo(*h.ctx);
  EXPECT_EQ(nav().NavComposite, nullptr);
}

TEST_F(Navigator, OpeningAMapShowsItWithSizeAndCount) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  EXPECT_TRUE(Nav().Visible());
  EXPECT_EQ(Nav().StatusBar1.Panel(1), "20*15");
  EXPECT_EQ(Nav().StatusBar1.Panel(2), "0마리");
  EXPECT_EQ(nav().NavSourceLayer, &Map());
  // 20 tiles of 32 pixels.
  EXPECT_EQ(nav().NavMapWidth, 640);
  ASSERT_NE(nav().NavComposite, nullptr);
  EXPECT_EQ(nav().NavComposite->Width(), nav().NavUnitX);
  EXPECT_EQ(Nav().picNav->width(), nav().NavUnitX);
  EXPECT_EQ(Nav().picNav->height(), nav().NavUnitY);
  // The height is first cut to a whole number of rows and the width then derived from it, so the
  // picture, its control and the cell grid agree in size.
  EXPECT_EQ(nav().NavCellSize * 15, nav().NavUnitY) << "whole cells only";
  RefreshNavigator(*h.ctx);
  EXPECT_EQ(Nav().StatusBar1.Panel(2), "0") << "a refresh writes the bare number";
}

// The image size is pinned by hand so that the pixel positions below can be worked out; the size
// found at opening depends on the window.
TEST_F(Navigator, ComposesFloorMarkersAndFrame) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  NavigatorState& n = nav();
  Nav().Tag = "D";
  n.NavUnitX = n.NavUnitY = 0;
  // A fixed image: 20 x 15 tiles at 10 pixels a tile.
  n.NavAvailWidth = 200;
  n.NavAvailHeight = 150;
  n.NavUnitX = 200;
  n.NavUnitY = 150;
  // The rebuild keeps the size set above, and 150 / 15 gives cells of exactly 10 pixels with
  // nothing left over.
  RebuildNavigator(*h.ctx, true);
  ASSERT_EQ(n.NavCellSize, 10);
  const int32_t c = n.NavCellSize;
  // An empty floor cell is black; a floor tile is drawn.
  Map().SetLayer1(5, 5, 0);
  // Cell 5 covers pixels 50 to 59, so offset 4 reads well inside it, away from its neighbours.
  // SetLayer1 alone changed the picture: no refresh is called between the edit and this check.
  EXPECT_EQ(At(5 * c + 4, 5 * c + 4), 0u);
  EXPECT_NE(At(6 * c + 4, 5 * c + 4), 0u);
  // A hostile NPC is a red square, a friendly one green, at its picture's top-left.
  s().NPCs = {testing::PlacedNPC("적", 40, 20), testing::PlacedNPC("친구", 8, 48)};
  s().NPCs[0].Hostile = true;
  // The list and its count are separate fields, so a test that replaces the list has to set the
  // count as well.
  s().NPCCount = 2;
  RefreshNavigator(*h.ctx);
  EXPECT_EQ(n.NavMarkSize, 20) << "two tiles";
  EXPECT_EQ(At(100 + 1, 50 + 1), Color(0x0000FF));
  EXPECT_EQ(At(20 + 1, 120 + 1), Color(0x1EFF1E));
  // The frame: white, its shadow black one pixel to the lower right.
  n.NavViewX = 60;
  n.NavViewY = 70;
  n.NavViewWidth = 40;
  n.NavViewHeight = 30;
  DrawNavigatorViewport(*h.ctx);
  // (The engine's boxes end one pixel before their right and bottom coordinates.)
  EXPECT_EQ(At(62, 80), Color(0xFFFFFF));
  EXPECT_EQ(At(63, 80), 0u);
  EXPECT_EQ(At(96, 80), Color(0xFFFFFF));
  EXPECT_EQ(At(97, 80), 0u);
  // Without NavShowViewport the markers are drawn but not composed.
  n.NavShowViewport = false;
  DrawNavigatorViewport(*h.ctx);
  // The pixel was red a moment ago. That it no longer is shows the viewport drawing composes the
  // picture anew and does not paint over the last one.
  EXPECT_NE(At(101, 51), Color(0x0000FF));
}

// A block fill updates the navigator cell by cell, while RenderNavigator draws the whole map. Both
// ways must end in the same bytes, or the picture would change at the next full redraw although
// the map did not.
TEST_F(Navigator, BlockFillDrawsWhatACompleteRedrawDraws) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  s().CurrentTool = 1;
  s().MapChipCount = 32;
  // 33 entries make the indices 0 to 32 valid for 32 chips. Entries 2 and 10 get other values than
  // the rest, so the block being laid is not uniform.
  s().MapChipPrimaryLayer.assign(33, 0);
  s().MapChipPrimaryLayer[2] = 1;
  s().MapChipPrimaryLayer[10] = 4;
  clsLayer5& chips = s().MapChipLayer();
  chips.SelectedX(0);
  chips.SelectedY(0);
  chips.DragWidth(2);
  chips.DragHeight(2);
  Map().DragAllow(0);
  // Mouse positions are in twips, 15 to a pixel, and tiles are 32 pixels wide. The drag therefore
  // runs from tile 3, 2 to tile 9, 7, the extra 5 staying inside the last tile. The picture box
  // and the layer are both told of the pointer, in the order move, press, drag, release, before
  // the fill uses the area.
  h.Main().picTiles->RaiseMouseMove(0, 0, 3 * 32 * 15, 2 * 32 * 15);
  Map().bndMouseMove(0, 0, 3 * 32 * 15, 2 * 32 * 15);
  h.Main().picTiles->RaiseMouseDown(1, 0, 3 * 32 * 15, 2 * 32 * 15);
  Map().bndMouseMove(1, 0, 9 * 32 * 15 + 5, 7 * 32 * 15 + 5);
  h.Main().picTiles->RaiseMouseUp(1, 0, 9 * 32 * 15 + 5, 7 * 32 * 15 + 5);
  FillArea(*h.ctx, 0);
  // The complete redraw below goes into the same composite, so the state after the fill must be
  // copied first. The holder keeps that copy alive while after_fill refers to it.
  const auto after_fill_held = gfx::CopySurface(*nav().NavComposite->Surface());
  const auto& after_fill = *after_fill_held;
  RenderNavigator(*h.ctx);
  DrawNavigatorViewport(*h.ctx);
  const auto& redrawn = *nav().NavComposite->Surface();
  // Equal widths are asserted before the bytes are compared, since std::equal with three iterators
  // trusts the second range to be as long as the first.
  ASSERT_EQ(after_fill.Width(), redrawn.Width());
  EXPECT_TRUE(std::equal(after_fill.Bytes().begin(), after_fill.Bytes().end(), redrawn.Bytes().begin()));
}

// The map has columns 0 to 19 and rows 0 to 14. Column 25, column -1 and row 15, the first row
// past the end, must each leave every byte of the picture as it was.
TEST_F(Navigator, CellsOutsideItsMapAreIgnored) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  const auto before_held = gfx::CopySurface(*nav().NavComposite->Surface());
  const auto& before = *before_held;
  OnLayerCellChanged(*h.ctx, 1, 25, 3, false, 0);
  OnLayerCellChanged(*h.ctx, 1, -1, 3, false, 0);
  OnLayerCellChanged(*h.ctx, 3, 3, 15, false, 0);
  const auto& after = *nav().NavComposite->Surface();
  EXPECT_TRUE(std::equal(before.Bytes().begin(), before.Bytes().end(), after.Bytes().begin()));
}

TEST_F(Navigator, DraggingTheFrameScrollsTheMainView) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "wide.map"));
  NavigatorState& n = nav();
  frmMain& main = h.Main();
  // The test means something only if the map is larger than the view, so both a scroll range and a
  // frame width are required first.
  ASSERT_GT(main.hsTiles->Max(), 0);
  ASSERT_GT(n.NavViewWidth, 0);
  EXPECT_EQ(n.NavViewX, 0);
  // Pressing in the middle of the picture centres the frame there.
  const float x = static_cast<float>(n.NavUnitX / 2 * 15), y = static_cast<float>(n.NavUnitY / 2 * 15);
  Nav().picNav->RaiseMouseDown(1, 0, x, y);
  EXPECT_TRUE(Nav().Dragging);
  EXPECT_GT(main.hsTiles->Value(), 0);
  // The scroll bar and the layer's print position are separate values; a drag has to move both, or
  // the drawn map and its bar would disagree.
  EXPECT_EQ(Map().GetPrintX(), main.hsTiles->Value());
  const int32_t mid = main.hsTiles->Value();
  // Dragging past the right edge leaves the frame at the edge.
  Nav().picNav->RaiseMouseMove(1, 0, static_cast<float>(n.NavUnitX * 3 * 15), y);
  EXPECT_EQ(n.NavViewX, n.NavUnitX - n.NavViewWidth);
  EXPECT_GT(main.hsTiles->Value(), mid);
  EXPECT_LE(main.hsTiles->Value(), main.hsTiles->Max());
  Nav().picNav->RaiseMouseUp(1, 0, x, y);
  EXPECT_FALSE(Nav().Dragging);
  const int32_t kept = main.hsTiles->Value();
  // Runs after the release on purpose: a move to 0, 0 would scroll back to the left edge if the
  // drag were still on.
  Nav().picNav->RaiseMouseMove(0, 0, 0, 0);
  EXPECT_EQ(main.hsTiles->Value(), kept) << "moving without the button does nothing";
  // The main view scrolled back: the frame follows.
  main.hsTiles->Value(0);
  Map().SetPrintX(0);
  SyncNavigatorView(*h.ctx);
  EXPECT_EQ(n.NavViewX, 0);
}

// A resize while Tag is SHOWING is taken as part of showing the window: it clears Tag. Later
// resizes count as the user's and lead to a rebuild, which runs from the event queue.
TEST_F(Navigator, ResizeAfterShowingOnlyClearsTheMarkThenRebuildsOncePerTurn) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  frmNav& f = Nav();
  f.Tag = "SHOWING";
  f.resize(f.width() + 40, f.height() + 30);
  EXPECT_EQ(f.Tag, "");
  // Read after the marked resize, so the comparison below is with the image as it was before the
  // two real resizes.
  const int32_t before = nav().NavUnitX;
  f.resize(f.width() + 60, f.height() + 60);
  f.resize(f.width() + 80, f.height() + 80);
  // The rebuild is deferred, so the event queue has to run before NavUnitX shows the new size. By
  // then the window has grown by 140 in each direction, 60 and then 80.
  QCoreApplication::processEvents();
  EXPECT_GT(nav().NavUnitX, before) << "rebuilt for the last size";
}

// The same window serves the main window's menu item and the position picker. Keys act on it only
// while the picker is shown, and closing it clears the menu item only while the picker is not.
TEST_F(Navigator, KeysAndClosingWhileThePositionPickerBorrowsIt) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  frmNav& f = Nav();
  for (int16_t key : {int16_t{32}, int16_t{13}, int16_t{27}}) {
    // The handler gets its own variable, so key still holds the pressed code for the message.
    int16_t k = key;
    f.Form_KeyDown(k, 0);
    EXPECT_TRUE(f.Visible()) << key << ": only the picker's keys";
  }
  f.Unload(vbFormControlMenu);
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(h.Main().mnuNav->Checked()) << "closed: the menu item goes off";
  mnuNav_Click(*h.ctx);
  EXPECT_TRUE(h.Main().mnuNav->Checked());
  EXPECT_TRUE(f.Visible());

  frmSelectPosition& picker = h.ctx->Forms.Get<frmSelectPosition>();
  picker.Show();
  int16_t escape = 27;
  f.Form_KeyDown(escape, 0);
  EXPECT_FALSE(f.Visible());
  f.Show();
  f.Unload(vbFormControlMenu);
  EXPECT_TRUE(h.Main().mnuNav->Checked()) << "the picker's navigator closed: the item stays";
  picker.Hide();
  // The item stayed checked although the window was closed, so this click reads it as on and
  // switches it off. It does not bring the window back.
  mnuNav_Click(*h.ctx);
  EXPECT_FALSE(h.Main().mnuNav->Checked());
  EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace velna::editor
