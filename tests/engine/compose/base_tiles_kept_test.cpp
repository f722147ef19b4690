// The base tiles of a view are drawn once and given back while nothing they come from
// changed. Whatever changes between two passes, the second must draw what a view that never
// drew before draws, and list the same objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::FrameHash;
using testsupport::Scene;

struct Drawn {
  uint64_t pixels;
  std::vector<int32_t> objects;  // index, place and kind of each listed object
};

// One base pass over whatever the visible surface held (the last frame's figures).
Drawn BasePass(Scene& s, uint32_t scribble) {
  s.view->GetVisibleSurface().BltColorFill(0, 0, 0, 0, scribble);
  uint8_t pass = 0;
  const size_t listed = s.view->DrawnObjects().size();
  s.view->BltToTiles(pass);
  Drawn d{FrameHash(*s.view->GetVisibleSurface().Surface()), {}};
  for (const auto& o : s.view->DrawnObjects().subspan(listed))
    d.objects.insert(d.objects.end(), {o.ObjectIndex, o.ScreenX, o.SortY, o.ObjectKind});
  return d;
}

void Paint(Scene& s) {
  for (int16_t y = 0; y < 20; ++y)
    for (int16_t x = 0; x < 30; ++x) s.view->SetLayer1(x, y, static_cast<int16_t>(1 + (x + y) % 8));
  s.view->SetLayer2(3, 4, 9, 0);   // 2A: drawn with the floor
  s.view->SetLayer2(5, 5, 10, 1);  // 2B and 2C: listed as objects
  s.view->SetLayer2(6, 2, 11, 2);
}

class BaseTilesKept : public ::testing::TestWithParam<bool> {};

TEST_P(BaseTilesKept, ASecondPassDrawsWhatAFreshViewDraws) {
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
  } changes[] = {
      {"nothing", [](Scene&) {}},
      {"a floor tile", [](Scene& s) { s.view->SetLayer1(4, 4, 5); }},
      {"a floor tile made empty", [](Scene& s) { s.view->SetLayer1(2, 3, 0); }},
      {"a 2A tile", [](Scene& s) { s.view->SetLayer2(7, 7, 12, 0); }},
      // The sheet is 8 tiles wide: these differ from the tile before only in their row.
      {"a 2A tile from the sheet's next row", [](Scene& s) { s.view->SetLayer2(3, 4, 17, 0); }},
      {"a floor tile from the sheet's second row", [](Scene& s) { s.view->SetLayer1(2, 2, static_cast<int16_t>(1 + (2 + 2) % 8 + 8)); }},
      {"a 2B object", [](Scene& s) { s.view->SetLayer2(8, 3, 13, 1); }},
      {"the view moved a tile", [](Scene& s) {
         s.view->SetPrintX(40);
         s.view->RefreshPrintXY();
       }},
      {"the sheet's pixels", [](Scene& s) { s.tiles.Surface()->SetPixel(10, 10, s.Raw(99)); }},
      {"the sheet's key", [](Scene& s) { s.tiles.Surface()->SetColorKey(s.Raw(63)); }},
      {"layer 1 skipped", [](Scene& s) { s.view->SkipLayer1(true); }},
      {"a background", [](Scene& s) { s.view->MapBackImage(s.WriteBackground()); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    Scene kept(GetParam());
    Paint(kept);
    BasePass(kept, kept.Raw(77));
    BasePass(kept, kept.Raw(78));  // drawn from what was kept
    c.change(kept);
    const Drawn again = BasePass(kept, kept.Raw(79));

    Scene fresh(GetParam());
    Paint(fresh);
    c.change(fresh);
    const Drawn first = BasePass(fresh, fresh.Raw(79));
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_EQ(again.objects, first.objects);
    // And once more from what the second pass kept.
    EXPECT_EQ(BasePass(kept, kept.Raw(80)).pixels, BasePass(fresh, fresh.Raw(80)).pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, BaseTilesKept, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bits8" : "Bits32"; });

}  // namespace
}  // namespace velna
