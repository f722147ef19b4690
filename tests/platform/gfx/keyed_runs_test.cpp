// Keyed blits copy a source's non-key pixels run by run once the same pixels are blitted
// again; the picture must be the one the pixel-by-pixel copy gives, whatever changed in
// between. The see-through counts of a skin say which rectangles it covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/blit.h"
#include "platform/gfx/opaque_runs.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/see_through.h"
#include "platform/gfx/surface.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using gfx::PixelFormat;
using gfx::Rect;
using gfx::Surface;

constexpr uint32_t kKey = 7;

// A source painted by `opaque(x, y)`: true gives a pixel of its own, false the key; charged
// to `budget` when one is given.
std::shared_ptr<Surface> Painted(int32_t w, int32_t h, PixelFormat f, const std::function<bool(int32_t, int32_t)>& opaque,
                                 gfx::PictureBudget* budget = nullptr) {
  auto s = budget ? gfx::MakeSurface(w, h, f, *budget) : testsupport::TestSurface(w, h, f);
  s->SetColorKey(kKey);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s->SetPixel(x, y, opaque(x, y) ? 20 + static_cast<uint32_t>((x * 3 + y) % 200) : kKey);
  return s;
}

// The keyed blit done by hand, pixel by pixel.
std::vector<uint32_t> Expected(const Surface& src, Rect from, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t under) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), under);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = x - dx + from.left, sy = y - dy + from.top;
      if (sx < from.left || sx >= from.right || sy < from.top || sy >= from.bottom) continue;
      const uint32_t v = src.GetPixel(sx, sy);
      if (!src.ColorKey() || v != *src.ColorKey()) out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = v;
    }
  return out;
}

std::vector<uint32_t> Blitted(const Surface& src, Rect from, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t under) {
  auto dst = testsupport::TestSurface(w, h, src.Format());
  gfx::ColorFill(*dst, {}, under);
  gfx::BltFast(*dst, dx, dy, src, from, true);
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) out.push_back(dst->GetPixel(x, y));
  return out;
}

class KeyedRuns : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(KeyedRuns, RepeatedBlitsGiveThePixelCopysPicture) {
  const struct {
    const char* what;
    std::function<bool(int32_t, int32_t)> opaque;
  } sources[] = {
      {"a frame around a see-through middle (a skin)", [](int32_t x, int32_t y) { return x < 9 || x >= 55 || y < 5 || y >= 40; }},
      {"a figure on the key (a sprite)", [](int32_t x, int32_t y) { return x >= 20 && x < 41 && y > 3 && y < 30; }},
      {"all solid", [](int32_t, int32_t) { return true; }},
      {"all key", [](int32_t, int32_t) { return false; }},
      {"noise: runs of one or two pixels", [](int32_t x, int32_t y) { return ((x * 7 + y * 13) % 5) < 2; }},
      {"stripes ending at the row's end", [](int32_t x, int32_t) { return (x / 6) % 2 == 1; }},
  };
  const struct {
    Rect from;
    int32_t dx, dy;
  } blits[] = {
      {{0, 0, 64, 48}, 0, 0},    // the whole source
      {{5, 3, 30, 20}, 2, 1},    // starting and ending inside runs
      {{8, 0, 10, 48}, 0, 0},    // a column one pixel before the skin's middle
      {{54, 10, 64, 47}, 7, 3},  // the right edge
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.what);
    auto src = Painted(64, 48, GetParam(), source.opaque);
    for (const auto& b : blits) {
      SCOPED_TRACE("from " + std::to_string(b.from.left) + "," + std::to_string(b.from.top));
      const auto expected = Expected(*src, b.from, b.dx, b.dy, 70, 52, 3);
      // The first blit of these pixels copies them one by one, the second keeps their runs,
      // the third uses them.
      for (int round = 0; round < 3; ++round) EXPECT_EQ(Blitted(*src, b.from, b.dx, b.dy, 70, 52, 3), expected) << "round " << round;
    }
  }
}

TEST_P(KeyedRuns, PixelsOrKeyChangedAfterTheRunsWereKeptAreCopiedAsTheyAreNow) {
  const struct {
    const char* what;
    std::function<void(Surface&)> change;
  } changes[] = {
      {"a key pixel made solid", [](Surface& s) { s.SetPixel(30, 20, 99); }},
      {"a solid pixel made key", [](Surface& s) { s.SetPixel(2, 2, kKey); }},
      {"a row written through its memory", [](Surface& s) { s.Row(10)[40] = 0; }},
      {"another key", [](Surface& s) { s.SetColorKey(20 + 3 % 200); }},
      {"no key", [](Surface& s) { s.SetColorKey(std::nullopt); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    auto src = Painted(64, 48, GetParam(), [](int32_t x, int32_t y) { return x < 9 || x >= 55 || y < 5 || y >= 40; });
    const Rect all{0, 0, 64, 48};
    for (int round = 0; round < 3; ++round) Blitted(*src, all, 0, 0, 64, 48, 3);
    c.change(*src);
    for (int round = 0; round < 3; ++round)
      EXPECT_EQ(Blitted(*src, all, 0, 0, 64, 48, 3), Expected(*src, all, 0, 0, 64, 48, 3)) << "round " << round;
  }
}

TEST_P(KeyedRuns, ACopiedSurfaceChangedOnItsOwnIsCopiedAsItIs) {
  auto original = Painted(64, 48, GetParam(), [](int32_t x, int32_t) { return x < 32; });
  const Rect all{0, 0, 64, 48};
  for (int round = 0; round < 3; ++round) Blitted(*original, all, 0, 0, 64, 48, 3);
  const auto held = gfx::CopySurface(*original);
  Surface& copy = *held;
  // Both take the same number of writes, so a version alone could not tell them apart.
  copy.SetPixel(50, 5, 123);
  original->SetPixel(10, 5, kKey);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Blitted(copy, all, 0, 0, 64, 48, 3), Expected(copy, all, 0, 0, 64, 48, 3)) << "the copy, round " << round;
    EXPECT_EQ(Blitted(*original, all, 0, 0, 64, 48, 3), Expected(*original, all, 0, 0, 64, 48, 3))
        << "the original, round " << round;
  }
}

TEST_P(KeyedRuns, OpaqueBoundsHoldEveryPixelAKeyedBlitCopies) {
  auto figure = Painted(64, 48, GetParam(), [](int32_t x, int32_t y) { return (x >= 20 && x < 41 && y > 3 && y < 30) || (x == 60 && y == 47); });
  const struct {
    Rect within;
    Rect bounds;
  } cases[] = {
      {{0, 0, 64, 48}, {20, 4, 61, 48}},
      {{0, 0, 40, 40}, {20, 4, 40, 30}},
      {{25, 10, 30, 12}, {25, 10, 30, 12}},  // wholly solid
      {{0, 31, 59, 47}, {}},                 // wholly key: nothing
      {{-10, -10, 22, 6}, {20, 4, 22, 6}},   // cut to the surface
      {{64, 0, 80, 48}, {}},                 // outside it
  };
  // Without the runs (first look), with them kept and used.
  for (int round = 0; round < 3; ++round)
    for (const auto& c : cases) {
      const Rect b = gfx::OpaqueBounds(*figure, c.within);
      EXPECT_EQ(std::vector<int32_t>({b.left, b.top, b.right, b.bottom}),
                std::vector<int32_t>({c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom}))
          << "within " << c.within.left << "," << c.within.top << "," << c.within.right << "," << c.within.bottom
          << " round " << round;
    }
  // More rectangles than a surface keeps the answers of, each asked twice: every answer is
  // the one the pixels give.
  auto by_pixels = [&](const Rect& r) {
    Rect b{r.right, r.bottom, r.left, r.top};
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (figure->GetPixel(x, y) != kKey) b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), y + 1};
    return b.Empty() ? Rect{} : b;
  };
  int wrong = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t i = 0; i < 1100; ++i) {
      const Rect r{i % 31, (i / 31) % 20, 33 + i % 31, 20 + (i / 31) % 28};
      const Rect b = gfx::OpaqueBounds(*figure, r);
      if (!(b == by_pixels(r))) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "rectangles whose bounds differ from the pixels'";
  figure->SetColorKey(std::nullopt);
  const Rect whole = gfx::OpaqueBounds(*figure, {-5, 0, 10, 100});
  EXPECT_EQ(std::vector<int32_t>({whole.left, whole.top, whole.right, whole.bottom}), std::vector<int32_t>({0, 0, 10, 48}))
      << "without a key every pixel is copied";
}

// Copying runs costs a search and a call per run, the pixel loop a little per pixel: rows
// of many short runs keep the loop at any width; wide rows of few runs, or none, copy runs.
TEST_P(KeyedRuns, RunsAreCopiedOnlyWhereTheyCostLessThanThePixelLoop) {
  uint32_t seed = 7;
  const std::vector<std::function<bool(int32_t, int32_t)>> rows = {
      [](int32_t x, int32_t) { return x < 9 || x >= 631; },  // 0: a skin's frame beside its see-through middle
      [](int32_t, int32_t) { return false; },                // 1: all key
      [](int32_t, int32_t) { return true; },                 // 2: all solid
      [](int32_t x, int32_t) { return x % 2 == 0; },         // 3: dithered
      [&seed](int32_t, int32_t) {                            // 4: noise, a quarter of it key
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 4 != 0;
      },
      [](int32_t x, int32_t) { return x % 40 < 30; },  // 5: runs of 30 with gaps of 10
      [](int32_t x, int32_t) {  // 6: 22 runs of 300 pixels in all, 15 apart: in 32 bits, cost alike
        for (int32_t i = 0, at = 0; i < 22; at += (i < 14 ? 14 : 13) + 15, ++i)
          if (x >= at && x < at + (i < 14 ? 14 : 13)) return true;
        return false;
      },
  };
  auto src = Painted(640, static_cast<int32_t>(rows.size()), GetParam(),
                     [&](int32_t x, int32_t y) { return rows[static_cast<size_t>(y)](x, y); });
  const Rect all{0, 0, 640, static_cast<int32_t>(rows.size())};
  for (int round = 0; round < 2; ++round) Blitted(*src, all, 0, 0, 640, all.bottom, 3);
  const gfx::OpaqueRuns* runs = src->KeyedRuns(kKey);
  ASSERT_NE(runs, nullptr) << "the runs are kept at the second blit";
  const bool eight = GetParam() == PixelFormat::Indexed8;
  const struct {
    int32_t row;
    int64_t width;
    bool runs;
  } cases[] = {
      {0, 640, true},   {0, 32, false},  // a sprite-wide blit of the frame row: the loop
      {1, 640, true},   {1, 16, false},  {2, 640, true},  {2, 64, false},
      {3, 640, false},  {4, 640, false}, {4, 100000, false},
      {5, 640, !eight},  // 16 runs a row: only 32-bit pixels cost enough
      {6, 640, false},   {6, 100000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runs->CheaperThanPixels(c.row, c.width), c.runs) << "row " << c.row << ", " << c.width << " pixels wide";
}

// A picture alternating with its key (a keyed checkerboard) keeps no runs, its rows losing to
// the pixel loop at any width: what the runs hold stays under a tenth of the pixels. Bounds and
// blits are still the pixels'. Caught before: W/2 runs a row, 8 bytes each, as much again as
// a 32-bit picture and four times an 8-bit one.
TEST_P(KeyedRuns, RowsWhoseRunsNeverWinKeepNone) {
  auto board = Painted(1024, 64, GetParam(), [](int32_t x, int32_t y) { return (x + y) % 2 == 0 || y >= 60; });
  const Rect all{0, 0, 1024, 64};
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(Blitted(*board, all, 0, 0, 1024, 64, 3), Expected(*board, all, 0, 0, 1024, 64, 3));
  const gfx::OpaqueRuns* runs = board->KeyedRuns(kKey);
  ASSERT_NE(runs, nullptr);
  EXPECT_FALSE(runs->Kept(0));
  EXPECT_TRUE(runs->Kept(63)) << "a solid row keeps its one run";
  EXPECT_TRUE(runs->Row(0).empty());
  EXPECT_LT(runs->Bytes(), board->Pitch() * static_cast<size_t>(board->Height()) / 10);
  for (const auto& c : {Rect{0, 0, 1024, 64}, Rect{1, 1, 2, 2}, Rect{1, 1, 3, 3}, Rect{5, 0, 6, 64}, Rect{0, 0, 1, 1}}) {
    Rect by_pixels{c.right, c.bottom, c.left, c.top};
    for (int32_t y = c.top; y < c.bottom; ++y)
      for (int32_t x = c.left; x < c.right; ++x)
        if (board->GetPixel(x, y) != kKey)
          by_pixels = {std::min(by_pixels.left, x), std::min(by_pixels.top, y), std::max(by_pixels.right, x + 1), y + 1};
    if (by_pixels.Empty()) by_pixels = {};
    for (int round = 0; round < 2; ++round) EXPECT_EQ(gfx::OpaqueBounds(*board, c), by_pixels);
  }
}

// The runs of a picture from a file are charged to its budget beside the picture, kept none
// past it (the pixel loop copies alike), and given back when the pixels change or go.
TEST_P(KeyedRuns, APicturesRunsAreChargedToItsBudget) {
  gfx::PictureBudget budget(uint64_t{1} << 20);
  auto frame = Painted(640, 48, GetParam(), [](int32_t x, int32_t) { return x < 9 || x >= 631; }, &budget);
  const Rect all{0, 0, 640, 48};
  const uint64_t picture = budget.InUse();
  ASSERT_EQ(picture, frame->Pitch() * static_cast<size_t>(frame->Height()));
  for (int round = 0; round < 2; ++round) Blitted(*frame, all, 0, 0, 640, 48, 3);
  const gfx::OpaqueRuns* runs = frame->KeyedRuns(kKey);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(budget.InUse(), picture + runs->Bytes());

  frame->SetPixel(0, 0, kKey);  // new pixels: the old runs go, and their share
  EXPECT_EQ(budget.InUse(), picture + runs->Bytes()) << "kept until asked again";
  budget.SetBound(picture);  // no room for new runs
  for (int round = 0; round < 3; ++round)
    EXPECT_EQ(Blitted(*frame, all, 0, 0, 640, 48, 3), Expected(*frame, all, 0, 0, 640, 48, 3));
  EXPECT_EQ(frame->KeyedRuns(kKey), nullptr);
  EXPECT_EQ(budget.InUse(), picture);
  frame.reset();
  EXPECT_EQ(budget.InUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, KeyedRuns, ::testing::Values(PixelFormat::Indexed8, PixelFormat::Rgb32));

TEST(SeeThrough, CoversOnlyWhereEveryPixelIsSolidAndFollowsChanges) {
  auto skin = Painted(64, 48, PixelFormat::Rgb32, [](int32_t x, int32_t y) { return x < 9 || x >= 55 || y < 5 || y >= 40; });
  gfx::SeeThrough see;
  EXPECT_FALSE(see.Covers({0, 0, 4, 4})) << "nothing followed: nothing covered";
  see.Follow(skin);
  const struct {
    Rect r;
    bool covered;
  } cases[] = {
      {{0, 0, 9, 48}, true},      // the left frame
      {{0, 0, 10, 48}, false},    // one column into the middle
      {{55, 6, 64, 39}, true},    // the right frame
      {{20, 41, 50, 48}, true},   // the bottom
      {{60, 40, 65, 48}, false},  // past the skin's edge: not drawn there
      {{-1, 0, 4, 4}, false},
      {{3, 3, 3, 9}, false},  // empty
  };
  for (const auto& c : cases)
    EXPECT_EQ(see.Covers(c.r), c.covered) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
  skin->SetPixel(2, 30, kKey);  // a hole in the left frame
  see.Follow(skin);
  EXPECT_FALSE(see.Covers({0, 0, 9, 48})) << "the hole is seen through";
  EXPECT_TRUE(see.Covers({0, 31, 9, 48}));
  auto other = Painted(64, 48, PixelFormat::Indexed8, [](int32_t, int32_t) { return true; });
  see.Follow(other);
  EXPECT_TRUE(see.Covers({0, 0, 64, 48})) << "another skin, wholly solid";
  other->SetColorKey(std::nullopt);
  other->SetPixel(12, 12, 0);
  other->SetPixel(13, 12, kKey);
  see.Follow(other);
  EXPECT_TRUE(see.Covers({10, 10, 20, 20})) << "without a key every pixel is drawn";
  see.Follow(nullptr);
  EXPECT_FALSE(see.Covers({10, 10, 20, 20})) << "no skin drawn";
}

}  // namespace
}  // namespace velna
