// The map-chip palette's release and click, and the View menu's marks.
#include "editor/mapeditor/canvas/map_palette.h"

#include "editor/mapeditor/templates/map_templates.h"
#include "platform/sys/local_time.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

// Tests what a release and a click on the chip palette do to the current template, the drag size
// and the edited layer, and how the View menu refreshes its marks. A test chooses a layer and
// tool, places a selection with Chip or Block, and calls Choose to raise the two events in their
// real order. The release turns a brush block into a template; for a single chip or an area fill
// block, the chip's primary layer becomes the edited one.
struct Palette : testing::CanvasFixture {
  Palette() {
    // Chips 1 .. 32 registered: 1 floor, 2 layer 2A, 3 layer 2C, 5 layer 2B, the rest none.
    s().MapChipCount = 32;
    s().MapChipPrimaryLayer.assign(33, 255);
    s().MapChipPrimaryLayer[1] = 0;
    s().MapChipPrimaryLayer[2] = 1;
    s().MapChipPrimaryLayer[3] = 3;
    s().MapChipPrimaryLayer[5] = 2;
    h.doubles.LocalTime.time = {2001, 7, 15, 12, 34, 56};
  }
  // Sets the selection directly, without mouse moves. (x, y) is the block's top left chip, counted
  // from 0.
  void Block(int16_t x, int16_t y, int16_t w, int16_t hgt) {
    Chips().SelectedX(x);
    Chips().SelectedY(y);
    Chips().DragWidth(w);
    Chips().DragHeight(hgt);
  }
  // The release and the click that follows it, on the palette box.
  void Choose() {
    Main().picMapChips->RaiseMouseUp(1, 0, 0, 0);
    Main().picMapChips->Click();
  }
  // The template attribute item stands in for the template commands as a group.
  bool TempleteCommands() { return Main().mnuTempleteAttr->Enabled(); }
};

TEST_F(Palette, SingleChipDropsTheTemplateAndTakesItsLayer) {
  Layer(5);
  // A template and a wide drag are left over on purpose, so that the single chip has something to
  // clear.
  s().CurrentTemplete.Kind = std::string(kMapTempleteKind);
  Map().DragWidth(3);
  Chip(4, 0);  // chip 5: layer 2B
  Choose();
  EXPECT_EQ(s().CurrentTemplete.Kind, "");
  EXPECT_EQ(Map().DragWidth(), 1);
  EXPECT_EQ(Map().DragHeight(), 1);
  EXPECT_FALSE(Map().VisibleLayer5());
  EXPECT_EQ(s().CurrentLayer, 2);
  // The list position is not the layer number: layer 2 is entry 3.
  EXPECT_EQ(Main().cmbCurrentLayer.ListIndex(), 3);
  EXPECT_FALSE(TempleteCommands());

  Chip(5, 0);  // chip 6: no layer of its own
  Choose();
  EXPECT_EQ(s().CurrentLayer, 2) << "a chip without a layer keeps the edited one";
}

TEST_F(Palette, BrushBlockBecomesAPaletteTemplate) {
  Layer(4);
  Tool("tbrBrush");
  // Row 0: chips 1, 2, 3; row 1: chips 9, 10, 11 (none).
  Block(0, 0, 3, 2);
  Choose();
  const TempleteRecord& t = s().CurrentTemplete;
  EXPECT_EQ(t.Kind, kChipTempleteKind);
  EXPECT_EQ(t.Description, "(!)맵칩에서드래깅한템플릿(!)");
  EXPECT_EQ(t.Author, "Velna");
  EXPECT_EQ(t.LastModified, TempleteDateText(h.doubles.LocalTime.time));
  EXPECT_EQ(t.Width, 3);
  EXPECT_EQ(t.Height, 2);
  EXPECT_EQ(t.Layer1.Get(0, 0), 1);
  EXPECT_EQ(t.Layer2A.Get(1, 0), 2);
  EXPECT_EQ(t.Layer2C.Get(2, 0), 3);
  EXPECT_EQ(t.Layer3.Get(0, 1), 9) << "no layer: the edited one (ceiling)";
  EXPECT_EQ(t.Layer1.Get(1, 0), 0);
  EXPECT_EQ(t.Layer5.Width(), 6);
  EXPECT_EQ(Map().DragWidth(), 3);
  EXPECT_EQ(Map().DragHeight(), 2);
  EXPECT_TRUE(TempleteCommands());
  // Chip 1 in the corner belongs to layer 0, so a click handled as a single choice would have
  // switched from 4 to 0.
  EXPECT_EQ(s().CurrentLayer, 4) << "the click after a template changes nothing";
}

TEST_F(Palette, ChipsBeyondTheRegisteredCountCountAsLayerless) {
  Layer(1);
  Tool("tbrBrush");
  s().MapChipCount = 2;  // chip 3 is beyond the tables' count though the table holds it
  // Chips 2 and 3. The table would send chip 3 to layer 2C, but the count of 2 is checked first.
  Block(1, 0, 2, 1);
  Choose();
  EXPECT_EQ(s().CurrentTemplete.Layer2A.Get(0, 0), 2);
  EXPECT_EQ(s().CurrentTemplete.Layer2A.Get(1, 0), 3) << "chip 3 goes to the edited layer";
}

TEST_F(Palette, AreaFillBlockStaysASelection) {
  Layer(0);
  Tool("tbrRanger");
  Block(4, 0, 3, 2);  // top-left chip 5: layer 2B
  Choose();
  EXPECT_EQ(s().CurrentTemplete.Kind, "");
  EXPECT_TRUE(TempleteCommands());
  EXPECT_EQ(s().CurrentLayer, 2) << "the block's top-left chip decides";
}

TEST_F(Palette, ViewMenuMarksFollowTabLayerAndGrids) {
  // Two layer changes come before the menu opens; only the last one may be marked.
  Layer(6);
  Layer(0);
  Chips().VisibleGrid(true);
  Map().VisibleGrid(false);
  Main().mnuView.RunClick();
  for (MenuItem* item : {Main().mnuLayer1, Main().mnuLayer2Flat, Main().mnuLayer2a, Main().mnuLayer2b,
                         Main().mnuLayer3, Main().mnuLayer5, Main().mnuLayer5_2})
    EXPECT_EQ(item->Checked(), item == Main().mnuLayer1) << item->Name;
  EXPECT_TRUE(Main().mnuMapChipGrid->Checked());
  EXPECT_FALSE(Main().mnuMapEditGrid->Checked());
  EXPECT_TRUE(Main().mnuMapDesign->Checked());

  // Changing the tab alone isn't enough: the marks are worked out again when the View menu opens.
  Main().TabStrip.SelectedIndex(3);
  Main().mnuView.RunClick();
  EXPECT_FALSE(Main().mnuMapDesign->Checked());
  EXPECT_FALSE(Main().mnuTemplete->Checked());
  EXPECT_TRUE(Main().mnuNPCArrange->Checked());
}

}  // namespace
}  // namespace velna::editor
