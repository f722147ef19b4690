// The main window's layout (the worked example at the design size, a tiny window) and the
// canvas's jump buttons.
#include <gtest/gtest.h>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_scrolling.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// The design geometry of every control the layout reads or moves.
MainWindowGeometry Design() {
  // Each rectangle reads left, top, width, height, in twips. These are starting values before any
  // layout: the tests pass them through LayoutMainWindow, and a rectangle the layout leaves alone
  // would still show its number from here.
  MainWindowGeometry g;
  g.Toolbar = {-45, 15, 9645, 390};
  g.Toolbar2 = {0, 405, 9585, 390};
  g.TabStrip = {-15, 810, 5325, 5790};
  g.MapChipToolbar = {90, 1845, 5040, 390};
  g.picMapChips = {135, 2820, 4815, 405};
  g.vsMapChips = {4995, 2790, 255, 450};
  g.TempleteToolbar = {90, 1410, 5040, 390};
  g.tvTempletes = {105, 3225, 5100, 540};
  g.NPCToolBar = {90, 2310, 5040, 390};
  g.tvNPC = {120, 5745, 5010, 975};
  g.freContainer = {90, 3900, 5085, 1455};
  g.picTiles = {5700, 1005, 3720, 4890};
  g.vsTiles = {9540, 1320, 255, 4290};
  g.hsTiles = {5505, 5940, 3555, 255};
  g.cmdWidth_Home = {5280, 5955, 225, 240};
  g.cmdWidth_End = {9090, 5940, 240, 255};
  g.cmdHeight_Home = {9555, 1095, 240, 240};
  g.cmdHeight_End = {9555, 5625, 240, 240};
  g.cmdEnd = {9555, 5895, 240, 255};
  g.picTempleteOwner = {9705, 45, 2625, 690};
  g.lblTempleteName = {45, 30, 2430, 540};
  g.lblDesc = {75, 360, 60, 180};
  return g;
}

// The expected rectangles fit together, which helps when one has to change. Along the bottom,
// cmdWidth_Home ends at 5150 + 225 = 5375 where hsTiles starts, hsTiles ends at 5375 + 5485 =
// 10860 where cmdWidth_End starts, and that ends at 11100, the right edge of picTiles and the left
// of vsTiles. On the NPC tab, tvNPC ends at 1515 + 3735 = 5250, the top of freContainer, which
// ends at the window's height, 6705.
TEST(MainLayout, TheDesignSizeGivesTheWorkedExample) {
  MainWindowGeometry g = Design();
  LayoutMainWindow(g, 11400, 6705);
  struct Row {
    const char* name;
    TwipsRect got, expected;
  } const rows[] = {
      {"TabStrip", g.TabStrip, {-30, 825, 5150, 5905}},
      {"picMapChips", g.picMapChips, {0, 1525, 4815, 5160}},
      {"vsMapChips", g.vsMapChips, {4815, 1525, 255, 5160}},
      {"MapChipToolbar", g.MapChipToolbar, {0, 1145, 5070, 390}},
      {"TempleteToolbar", g.TempleteToolbar, {0, 1145, 5070, 390}},
      {"NPCToolBar", g.NPCToolBar, {0, 1145, 5070, 390}},
      {"tvTempletes", g.tvTempletes, {0, 1515, 5090, 5190}},
      {"tvNPC", g.tvNPC, {-10, 1515, 5090, 3735}},
      {"freContainer", g.freContainer, {0, 5250, 5080, 1455}},
      {"picTiles", g.picTiles, {5150, 825, 5950, 5625}},
      {"vsTiles", g.vsTiles, {11100, 1065, 255, 5145}},
      {"hsTiles", g.hsTiles, {5375, 6450, 5485, 255}},
      {"cmdWidth_Home", g.cmdWidth_Home, {5150, 6460, 225, 240}},
      {"cmdWidth_End", g.cmdWidth_End, {10860, 6455, 240, 255}},
      {"cmdHeight_Home", g.cmdHeight_Home, {11110, 825, 240, 240}},
      {"cmdHeight_End", g.cmdHeight_End, {11110, 6210, 240, 240}},
      {"cmdEnd", g.cmdEnd, {11100, 6450, 240, 255}},
      {"picTempleteOwner", g.picTempleteOwner, {9650, 65, 1705, 710}},
      {"lblDesc", g.lblDesc, {100, 400, 1405, 180}},
      {"lblTempleteName", g.lblTempleteName, {100, 100, 1405, 540}},
  };
  // The four edges are compared one by one, with the control's name attached, so a failure tells
  // which control and which edge moved.
  for (const Row& r : rows) {
    EXPECT_EQ(r.got.Left, r.expected.Left) << r.name;
    EXPECT_EQ(r.got.Top, r.expected.Top) << r.name;
    EXPECT_EQ(r.got.Width, r.expected.Width) << r.name;
    EXPECT_EQ(r.got.Height, r.expected.Height) << r.name;
  }
}

TEST(MainLayout, ATinyWindowSkipsTheMovesThatWouldTurnNegative) {
  MainWindowGeometry g = Design();
  LayoutMainWindow(g, 11400, 6705);
  // Kept by value, because the next call lays out the same g again; what a skipped move leaves
  // behind is this result, not the design geometry.
  const MainWindowGeometry laid = g;
  LayoutMainWindow(g, 3000, 600);
  EXPECT_EQ(g.TabStrip.Height, laid.TabStrip.Height) << "600 - 800 < 0: the tab strip keeps its size";
  // The canvas is 5950 wide at 11400 and grows one for one with the window, so at 3000 its width
  // would come to 5950 - 8400 = -2450.
  EXPECT_EQ(g.picTiles, laid.picTiles) << "negative width: the canvas stays";
  EXPECT_EQ(g.MapChipToolbar, laid.MapChipToolbar) << "a move with no negative value still runs";
  // Wider only widens the canvas side.
  MainWindowGeometry wide = Design();
  // Starts from the design geometry again, 1000 twips wider at the same height: the canvas takes
  // the whole difference and its bar shifts by as much, while the tab strip does not change.
  LayoutMainWindow(wide, 12400, 6705);
  EXPECT_EQ(wide.picTiles.Width, laid.picTiles.Width + 1000);
  EXPECT_EQ(wide.vsTiles.Left, laid.vsTiles.Left + 1000);
  EXPECT_EQ(wide.TabStrip, laid.TabStrip);
}

TEST(MapScrolling, JumpButtonsShowTheEdgesAndAlwaysRedraw) {
  testing::EditorHarness h;
  testing::WriteMap(h.dir, "big.map", "큰 맵", 120, 90);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "big.map"));
  frmMain& f = h.Main();
  // With no range, Max() would be 0 and the checks for both ends below would hold without any
  // button working.
  ASSERT_GT(f.hsTiles->Max(), 0);
  ASSERT_GT(f.vsTiles->Max(), 0);
  // One click sends both bars to their ends; the Home and End buttons after it serve one bar each.
  f.cmdEnd.UserClick();
  EXPECT_EQ(f.hsTiles->Value(), f.hsTiles->Max());
  EXPECT_EQ(f.vsTiles->Value(), f.vsTiles->Max());
  EXPECT_EQ(h.ctx->State.MapLayer().GetPrintX(), f.hsTiles->Max()) << "the view follows its bar";
  f.cmdWidth_Home.UserClick();
  EXPECT_EQ(f.hsTiles->Value(), 0);
  f.cmdHeight_Home.UserClick();
  EXPECT_EQ(f.vsTiles->Value(), 0);
  // Both bars stand at 0 here, so reaching Max() again is the work of these two clicks.
  f.cmdWidth_End.UserClick();
  f.cmdHeight_End.UserClick();
  EXPECT_EQ(f.hsTiles->Value(), f.hsTiles->Max());
  EXPECT_EQ(f.vsTiles->Value(), f.vsTiles->Max());
  EXPECT_EQ(f.hsTiles->focusPolicy(), Qt::NoFocus) << "the bars never keep the keys";
}

TEST(MapScrolling, ArrowAndTrackClicksStepAsTheWindowSetsThem) {
  testing::FolderSpec spec;
  spec.rows = 60;  // a palette taller than its picture
  testing::EditorHarness h(spec);
  testing::WriteMap(h.dir, "big.map", "큰 맵", 120, 90);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "big.map"));
  frmMain& f = h.Main();
  const struct {
    // The arrow and track steps are in each bar's own units: 8 and 100 for the map's bars, 1 and
    // 100 for the palette's.
    qt::QtScrollBar* bar;
    int32_t arrow, track;
  } bars[] = {{f.hsTiles, 8, 100}, {f.vsTiles, 8, 100}, {f.vsMapChips, 1, 100}};
  for (const auto& b : bars) {
    const std::string name = b.bar->objectName().toStdString();
    // A bar stops at its maximum, so it needs room for both steps, 108 for the map's bars and 101
    // for the palette's; otherwise a cut-off step would look like a wrong one.
    ASSERT_GT(b.bar->Max(), b.arrow + b.track) << name;
    b.bar->Value(0);
    b.bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(b.bar->Value(), b.arrow) << name << ": an arrow click";
    b.bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(b.bar->Value(), b.arrow + b.track) << name << ": a click in the track";
    b.bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Taking one arrow step back leaves the track step alone: 108 - 8 = 100, or 101 - 1 = 100.
    EXPECT_EQ(b.bar->Value(), b.track) << name;
  }
  // The views follow their bars.
  EXPECT_EQ(h.ctx->State.MapLayer().GetPrintX(), 100);
  // The loop left both map bars at 100, so the view must stand there on both axes.
  EXPECT_EQ(h.ctx->State.MapLayer().GetPrintY(), 100);
}

}  // namespace
}  // namespace velna::editor
