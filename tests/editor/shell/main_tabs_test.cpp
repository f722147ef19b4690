// The main window's tabs on the road/wall layer: the template tree and the layer selector.
#include <gtest/gtest.h>

#include "editor/mapeditor/canvas/edited_layer.h"
#include "editor/mapeditor/canvas/map_palette.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

// The template tree is off while the View menu marks the road/wall layer; a road/wall
// layer's row is applied again (its marks shown) on every tab but the NPC tab.
TEST(MainTabs, TheRoadWallLayerOnEachTab) {
  EditorHarness h;
  WriteMap(h.dir, "town.map", "마을", 20, 15);
  h.Start();
  frmMain& f = h.Main();
  clsLayer5& map = h.ctx->State.MapLayer();
  using Choose = void (*)(EditorContext&);
  enum Tree { kAnyTree, kTreeOn, kTreeOff };
  const struct {
    const char* name;
    Choose layer;
    Choose later;  // chosen after the View menu was opened, or null
    int32_t tab;
    Tree tree;
    bool applied_again;
  } rows[] = {
      {"floor, templates", mnuLayer1_Click, nullptr, 2, kTreeOn, false},
      {"road/wall, map chips", mnuLayer5_Click, nullptr, 1, kAnyTree, true},
      {"road/wall, templates", mnuLayer5_Click, nullptr, 2, kTreeOff, true},
      {"see-through wall, templates", mnuLayer5_2_Click, nullptr, 2, kTreeOff, true},
      {"road/wall, NPCs", mnuLayer5_Click, nullptr, 3, kAnyTree, false},
      {"see-through wall, NPCs", mnuLayer5_2_Click, nullptr, 3, kAnyTree, false},
      // The View menu's mark is what the template tab reads.
      {"floor while the menu still marks road/wall", mnuLayer5_Click, mnuLayer1_Click, 2, kTreeOff, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    f.TabStrip.SelectedIndex(1);
    TabStrip_Click(*h.ctx);
    r.layer(*h.ctx);
    mnuView_Click(*h.ctx);
    if (r.later) r.later(*h.ctx);
    // Applying a road/wall row shows the marks again.
    map.VisibleLayer5(false);
    f.TabStrip.SelectedIndex(r.tab);
    TabStrip_Click(*h.ctx);
    EXPECT_EQ(map.VisibleLayer5(), r.applied_again);
    if (r.tree != kAnyTree) {
      EXPECT_EQ(f.tvTempletes.Enabled(), r.tree == kTreeOn);
    }
  }
}

}  // namespace
}  // namespace velna::editor
