// A surface's runs refused for its budget stay refused only while its pixels stay the same.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx/opaque_runs.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/surface.h"

namespace velna {
namespace {

TEST(RunsRefusal, NewPixelsAreTriedAgainOnceTheBudgetHasRoom) {
  constexpr uint32_t kKey = 7;
  gfx::PictureBudget budget(uint64_t{1} << 20);
  auto frame = gfx::MakeSurface(640, 48, gfx::PixelFormat::Rgb32, budget);
  ASSERT_NE(frame, nullptr);
  frame->SetColorKey(kKey);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 640; ++x) frame->SetPixel(x, y, x < 9 || x >= 631 ? 20 : kKey);

  budget.SetBound(budget.InUse());  // no room for runs
  frame->KeyedRuns(kKey);           // first seen
  EXPECT_EQ(frame->KeyedRuns(kKey), nullptr) << "refused";
  budget.SetBound(uint64_t{1} << 20);
  EXPECT_EQ(frame->KeyedRuns(kKey), nullptr) << "the same pixels are not tried again";

  frame->SetPixel(0, 0, kKey);
  frame->KeyedRuns(kKey);
  EXPECT_NE(frame->KeyedRuns(kKey), nullptr) << "new pixels are";
}

}  // namespace
}  // namespace velna
