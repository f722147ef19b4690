// The map's scroll bars and the navigator's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/state/navigator_state.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

// Moving a bar as the author does moves the frame to the bar's place in the navigator's
// image, unless the navigator is hidden or is itself scrolling the view.
TEST(MainScrolling, TheNavigatorFrameFollowsTheMapsBars) {
  EditorHarness h;
  WriteMap(h.dir, "wide.map", "넓은 맵", 80, 60);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "wide.map"));
  frmMain& main = h.Main();
  frmNav& nav_window = h.ctx->Forms.Get<frmNav>();
  clsLayer5& map = h.ctx->State.MapLayer();
  const NavigatorState& n = h.ctx->State.Navigator;
  ASSERT_TRUE(nav_window.Visible());
  ASSERT_GT(main.hsTiles->Max(), 0);
  ASSERT_GT(main.vsTiles->Max(), 0);
  ASSERT_GT(n.NavViewWidth, 0);

  // The bar's value in the image's pixels (a half to the even neighbour), the frame kept
  // inside the image.
  const auto in_image = [](int32_t value, int32_t map_pixels, int32_t image, int32_t frame) {
    const auto at = static_cast<int32_t>(std::nearbyint(value / (static_cast<double>(map_pixels) / image)));
    return std::clamp(at, 0, image - frame);
  };
  const struct {
    const char* name;
    bool across;
    double part;  // of the bar's range
    bool skip, hidden;
    bool follows;
  } rows[] = {
      {"across", true, 0.5, false, false, true},
      {"down", false, 0.5, false, false, true},
      {"to the far right", true, 1.0, false, false, true},
      {"to the bottom", false, 1.0, false, false, true},
      {"back to the left", true, 0.0, false, false, true},
      {"while the navigator scrolls the view", true, 0.25, true, false, false},
      {"the navigator hidden", false, 0.25, false, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    qt::QtScrollBar& bar = r.across ? *main.hsTiles : *main.vsTiles;
    const int32_t before_x = n.NavViewX, before_y = n.NavViewY;
    map.SkipScroll(r.skip);
    if (r.hidden) nav_window.Hide();
    const auto value = static_cast<int32_t>(std::lround(bar.Max() * r.part));
    bar.setValue(value);  // as the author's step, page or release does
    EXPECT_EQ(bar.Value(), value);
    if (!r.follows) {
      EXPECT_EQ(n.NavViewX, before_x);
      EXPECT_EQ(n.NavViewY, before_y);
    } else if (r.across) {
      EXPECT_EQ(n.NavViewX, in_image(value, n.NavMapWidth, n.NavUnitX, n.NavViewWidth));
      EXPECT_EQ(n.NavViewY, before_y);
    } else {
      EXPECT_EQ(n.NavViewY, in_image(value, n.NavMapHeight, n.NavUnitY, n.NavViewHeight));
      EXPECT_EQ(n.NavViewX, before_x);
    }
    map.SkipScroll(false);
    if (r.hidden) nav_window.Show();
  }
}

}  // namespace
}  // namespace velna::editor
