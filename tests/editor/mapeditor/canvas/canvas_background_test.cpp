// The map canvas beyond the edge of a map smaller than the canvas, and the character layer
// while locations are edited.
#include <QImage>
#include <gtest/gtest.h>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::PlacedNPC;
using testing::WriteMap;

struct CanvasBackground : ::testing::Test {
  CanvasBackground() {
    MapObjectPart objects;
    // An NPC near the large map's lower right corner, outside the small map.
    objects.NPCs.push_back(PlacedNPC("문지기", 100, 80));
    WriteMap(h.dir, "field.map", "들판", 50, 40, objects);
    WriteMap(h.dir, "market.map", "시장", 20, 15);
    h.Start();
    h.Main().Show();
    h.Main().resize(1600, 1200);
  }
  // Pixels of the canvas right of and below the 20 x 15 map (640 x 480 pixels) that are not
  // black.
  int LitBeyondSmallMap() {
    qt::QtPictureBox& box = *h.Main().picTiles;
    box.grab();
    const QImage image = box.PresentedImage();
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4)
        if ((x >= 640 || y >= 480) && (image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
    return lit;
  }
  EditorHarness h;
};

TEST_F(CanvasBackground, NothingOfALargerMapStaysBeyondASmallerOne) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "field.map")) << h.Log();
  h.ctx->State.MapLayer().Refresh();
  ASSERT_GT(LitBeyondSmallMap(), 0) << "the large map is not drawn there to begin with";
  ASSERT_TRUE(OpenMapFile(*h.ctx, "market.map")) << h.Log();
  h.ctx->State.MapLayer().Refresh();
  EXPECT_EQ(LitBeyondSmallMap(), 0);
  // Uncovered and drawn again, the canvas stays clear there.
  h.Main().picTiles_Paint();
  EXPECT_EQ(LitBeyondSmallMap(), 0);
}

TEST_F(CanvasBackground, LocationModeHidesTheCharacterLayerAndLeavingItShowsItAgain) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "field.map")) << h.Log();
  clsLayer5& map = h.ctx->State.MapLayer();
  h.Main().TabStrip.UserSelect(3);
  ASSERT_TRUE(map.VisibleCharLayer());
  mnuLocationMode_Click(*h.ctx);
  EXPECT_FALSE(map.VisibleCharLayer());
  EXPECT_TRUE(map.VisibleTileTag());
  mnuLocationMode_Click(*h.ctx);
  EXPECT_TRUE(map.VisibleCharLayer());
  EXPECT_FALSE(map.VisibleTileTag());
}

}  // namespace
}  // namespace velna::editor
