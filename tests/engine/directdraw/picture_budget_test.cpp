// The one budget of a program's pictures: tiny run-length files that claim large pictures are
// charged what their surfaces take before the memory is taken, a picture past the budget is
// refused and said why while the program goes on, and a picture that goes gives its share back.
// Caught before: every such file was drawn, and the sum of them was bounded by nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "tests/engine/directdraw/surface_fixture.h"
#include "tests/platform/gfx/rle_stream.h"

namespace velna {
namespace {

using testsupport::BmpBuilder;
using testsupport::SurfaceTest;

class PictureBudgetTest : public SurfaceTest {
 protected:
  std::unique_ptr<clsDirectDraw> Load(const std::string& name, bool direct) {
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.FilePath = (dir / name).string();
    a.DirectMode = direct;
    s->InitializeSurface(&dd, a);
    return s;
  }
};

const struct LoadPath {
  const char* what;
  bool direct;
  int bits;
} kLoadPaths[] = {{"in a window", false, 32}, {"in full screen", true, 8}};

TEST_F(PictureBudgetTest, PicturesPastTheBudgetAreRefusedAndNamedWhileTheRestLoad) {
  for (const LoadPath& path : kLoadPaths) {
    SCOPED_TRACE(path.what);
    dd.SetDisplayMode(640, 480, path.bits);
    const uint64_t each = gfx::SurfaceBytes(64, 64, path.direct ? gfx::PixelFormat::Indexed8 : dd.DisplayFormat());
    dd.Pictures().SetBound(3 * each);
    std::vector<std::unique_ptr<clsDirectDraw>> held;
    for (int i = 0; i < 6; ++i) {
      const std::string name = "p" + std::to_string(i) + ".bmp";
      dir.Write(name, testsupport::EmptyRleBmp(64, 64));
      held.push_back(Load(name, path.direct));
    }
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const clsDirectDraw& s = *held[static_cast<size_t>(i)];
      if (i < 3) {
        EXPECT_EQ(s.Width(), 64);
        EXPECT_TRUE(s.PictureRefusal().empty());
      } else {
        EXPECT_FALSE(s.Surface());
        EXPECT_EQ(s.PictureRefusal(), std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget)) + " (" +
                                          std::to_string(3 * each) + " of " + std::to_string(3 * each) +
                                          " bytes in use)");
      }
    }
    EXPECT_EQ(dd.Pictures().InUse(), 3 * each);
    EXPECT_TRUE(boxes.Shown().empty()) << "the program goes on";
    // A picture that goes gives its share back; one loaded again over itself is held once.
    held[0].reset();
    EXPECT_EQ(dd.Pictures().InUse(), 2 * each);
    auto again = Load("p5.bmp", path.direct);
    EXPECT_TRUE(again->Surface());
    InitializeSurfaceArgs a;
    a.FilePath = (dir / "p4.bmp").string();
    a.DirectMode = path.direct;
    EXPECT_TRUE(again->InitializeSurface(&dd, a));
    EXPECT_EQ(dd.Pictures().InUse(), 3 * each);
    held.clear();
    again.reset();
    EXPECT_EQ(dd.Pictures().InUse(), 0u);
  }
}

// 8192 x 8192 from 1,080 bytes: refused from its headers, before its memory is taken, however
// many such files a game holds.
TEST_F(PictureBudgetTest, ManyTinyFilesClaimingHugePicturesTakeNoMoreThanTheBudget) {
  for (const LoadPath& path : kLoadPaths) {
    SCOPED_TRACE(path.what);
    dd.SetDisplayMode(640, 480, path.bits);
    dd.Pictures().SetBound(uint64_t{1} << 20);
    dir.Write("huge.bmp", testsupport::EmptyRleBmp(8192, 8192));
    ASSERT_LT(dir.Read("huge.bmp").size(), 1100u);
    for (int i = 0; i < 29; ++i) {
      auto s = Load("huge.bmp", path.direct);
      EXPECT_FALSE(s->Surface());
      EXPECT_NE(s->PictureRefusal().find(gfx::BmpErrorText(gfx::BmpError::OverBudget)), std::string::npos);
    }
    EXPECT_EQ(dd.Pictures().InUse(), 0u);
    EXPECT_TRUE(boxes.Shown().empty());
  }
}

// A picture that cannot be held is refused and said why, in a window and in full screen
// alike, and the program goes on. Caught before: past a surface's size a window showed a box
// and ended; full screen ended on a run-length picture of negative height and on an
// uncompressed 8-bit picture past the budget.
TEST_F(PictureBudgetTest, PicturesThatCannotBeHeldAreRefusedInBothModes) {
  BmpBuilder plain;  // uncompressed 8-bit, 64 x 64
  plain.width = 64;
  plain.height = 64;
  plain.rows.assign(64 * 64, 3);
  BmpBuilder upside = plain;  // run-length pictures are stored bottom up
  upside.height = -64;
  upside.compression = 1;
  upside.rows = {0, 1};
  const struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint64_t bound;  // of the budget
    gfx::BmpError why[2];  // in a window, in full screen (None: it fits there)
  } cases[] = {
      {"past a surface's memory", testsupport::EmptyRleBmp(16384, 4100), gfx::kDefaultPictureBudget,
       {gfx::BmpError::TooLarge, gfx::BmpError::None}},
      {"past a surface's side", testsupport::EmptyRleBmp(gfx::kMaxSurfaceSide + 1, 1), gfx::kDefaultPictureBudget,
       {gfx::BmpError::TooLarge, gfx::BmpError::TooLarge}},
      {"a run-length picture of negative height", upside.Build(), gfx::kDefaultPictureBudget,
       {gfx::BmpError::Damaged, gfx::BmpError::Damaged}},
      {"uncompressed, past the budget", plain.Build(), 1024, {gfx::BmpError::OverBudget, gfx::BmpError::OverBudget}},
  };
  for (const LoadPath& path : kLoadPaths) {
    dd.SetDisplayMode(640, 480, path.bits);
    for (const Case& c : cases) {
      const gfx::BmpError why = c.why[path.direct ? 1 : 0];
      if (why == gfx::BmpError::None) continue;
      SCOPED_TRACE(std::string(path.what) + ": " + c.what);
      dd.Pictures().SetBound(c.bound);
      dir.Write("rain.bmp", c.file);
      auto s = Load("rain.bmp", path.direct);
      EXPECT_FALSE(s->Surface());
      EXPECT_TRUE(s->PictureRefusal().starts_with(gfx::BmpErrorText(why))) << s->PictureRefusal();
      EXPECT_EQ(dd.Pictures().InUse(), 0u);
    }
  }
  EXPECT_TRUE(boxes.Shown().empty()) << "the program goes on";
}

// A picture refused for the budget and loaded again in place once there is room is no longer
// marked refused.
TEST_F(PictureBudgetTest, APictureLoadedAgainInPlaceLosesItsRefusal) {
  for (const LoadPath& path : kLoadPaths) {
    SCOPED_TRACE(path.what);
    dd.SetDisplayMode(640, 480, path.bits);
    dir.Write("sheet.bmp", testsupport::EmptyRleBmp(64, 64));
    dd.Pictures().SetBound(1024);
    auto s = Load("sheet.bmp", path.direct);
    ASSERT_TRUE(s->RefusedOverBudget());
    dd.Pictures().SetBound(gfx::kDefaultPictureBudget);
    InitializeSurfaceArgs a;
    a.FilePath = (dir / "sheet.bmp").string();
    a.DirectMode = path.direct;
    EXPECT_TRUE(s->InitializeSurface(&dd, a));
    EXPECT_FALSE(s->RefusedOverBudget());
    EXPECT_EQ(s->PictureRefusal(), "");
  }
}

// A blank surface is charged as a picture: past the budget it is refused and said why, and it
// gives its share back once. Caught before: such surfaces were made uncharged, even with the
// budget full.
TEST_F(PictureBudgetTest, BlankSurfacesAreChargedAndRefusedPastTheBudget) {
  for (const LoadPath& path : kLoadPaths) {
    SCOPED_TRACE(path.what);
    dd.SetDisplayMode(640, 480, path.bits);
    const uint64_t each = gfx::SurfaceBytes(64, 64, dd.DisplayFormat());
    dd.Pictures().SetBound(2 * each);
    auto blank = [&] {
      auto s = std::make_unique<clsDirectDraw>();
      InitializeSurfaceArgs a;
      a.Width = a.Height = 64;
      s->InitializeSurface(&dd, a);
      return s;
    };
    auto a = blank();
    auto b = blank();
    EXPECT_TRUE(a->Surface() && b->Surface());
    EXPECT_EQ(dd.Pictures().InUse(), 2 * each);
    auto c = blank();
    EXPECT_FALSE(c->Surface());
    EXPECT_TRUE(c->PictureRefusal().starts_with(gfx::BmpErrorText(gfx::BmpError::OverBudget)));
    a.reset();
    EXPECT_EQ(dd.Pictures().InUse(), each);
    InitializeSurfaceArgs again;
    again.Width = again.Height = 64;
    EXPECT_TRUE(b->InitializeSurface(&dd, again)) << "made again in place, held once";
    EXPECT_EQ(dd.Pictures().InUse(), each);
    b.reset();
    EXPECT_EQ(dd.Pictures().InUse(), 0u);
    EXPECT_TRUE(boxes.Shown().empty());
  }
}

// Every surface the program makes is charged when it is made, whoever makes it, but the fixed
// buffers (the screen's pages, the back buffer); a refused one is named in the log once until one
// of its name is made again, and what is copied beside a surface is charged beside it. Caught
// before: a blank surface nobody marked was made uncharged, even with the budget full, and its
// refusal was said nowhere.
TEST_F(PictureBudgetTest, EverySurfaceButTheFixedBuffersIsChargedAndARefusalIsSaidOnceByName) {
  std::vector<std::string> said;
  dd.SetLog([&](std::string_view line) { said.emplace_back(line); });
  const uint64_t each = gfx::SurfaceBytes(64, 64, dd.DisplayFormat());
  dd.Pictures().SetBound(2 * each);
  auto make = [&](const std::string& what, int32_t w = 64, std::optional<gfx::FixedBuffer> fixed = std::nullopt) {
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.What = what;
    a.Width = w;
    a.Height = 64;
    a.Fixed = fixed;
    s->InitializeSurface(&dd, a);
    return s;
  };
  auto page = make("a list's page of rows");
  ASSERT_TRUE(page->Surface());
  EXPECT_EQ(page->Surface()->ChargedBytes(), each);
  EXPECT_EQ(dd.Pictures().InUse(), each);

  // The fixed buffers stand outside the budget.
  auto back = make("the back buffer", 640, gfx::FixedBuffer::BackBuffer);
  ASSERT_TRUE(back->Surface());
  EXPECT_EQ(back->Surface()->ChargedBytes(), 0u);
  clsDirectDraw primary;
  InitializeSurfaceArgs screen;
  screen.PrimarySurface = true;
  screen.FlippingCount = 1;
  ASSERT_TRUE(primary.InitializeSurface(&dd, screen));
  EXPECT_EQ(primary.Surface()->ChargedBytes() + primary.Surface()->GetAttached()->ChargedBytes(), 0u);
  EXPECT_EQ(dd.Pictures().InUse(), each);

  // A copy beside a surface takes its share; past the budget there is none.
  auto copy = gfx::CopySurface(*page->Surface());
  ASSERT_TRUE(copy);
  EXPECT_EQ(dd.Pictures().InUse(), 2 * each);
  EXPECT_FALSE(gfx::CopySurface(*page->Surface()));

  // Refused three times, said once; said again after one of its name was made.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(make("a list's page of rows")->Surface());
  EXPECT_FALSE(make("a character's mark")->Surface());
  copy.reset();
  EXPECT_TRUE(make("a list's page of rows")->Surface());
  auto mark = make("a character's mark");
  EXPECT_TRUE(mark->Surface());
  EXPECT_FALSE(make("a list's page of rows")->Surface());
  // Past a surface's side, whatever the budget.
  dd.Pictures().SetBound(gfx::kDefaultPictureBudget);
  EXPECT_FALSE(make("a label", gfx::kMaxSurfaceSide + 1)->Surface());
  const std::string full = std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget)) + " (" + std::to_string(2 * each) +
                           " of " + std::to_string(2 * each) + " bytes in use); a surface of 64 x 64 is not made";
  EXPECT_EQ(said, (std::vector<std::string>{
                      "a list's page of rows: " + full + " and the program goes on without it",
                      "a character's mark: " + full + " and the program goes on without it",
                      "a list's page of rows: " + full + " and the program goes on without it",
                      "a label: " + std::string(gfx::BmpErrorText(gfx::BmpError::TooLarge)) +
                          " (16384 pixels a side, 268435456 bytes); a surface of 16385 x 64 is not made and the "
                          "program goes on without it",
                  }));
  EXPECT_TRUE(boxes.Shown().empty());
}

// Every view draws its marks from intrface.bmp: the views of one host hold it once, loaded
// again in its place. Caught before: each view held a copy of its own.
TEST_F(PictureBudgetTest, TheViewsOfOneHostHoldTheInterfaceSheetOnce) {
  dir.Write("intrface.bmp", testsupport::EmptyRleBmp(64, 64));
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 a(host, dir.Path()), b(host, dir.Path()), c(host, dir.Path());
  for (clsLayer5* view : {&a, &b, &c, &a}) view->Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "view");
  ASSERT_TRUE(a.InterfaceSheet());
  EXPECT_EQ(a.InterfaceSheet(), b.InterfaceSheet());
  EXPECT_EQ(a.InterfaceSheet(), c.InterfaceSheet());
  EXPECT_EQ(a.InterfaceSheet()->Width(), 64);
  EXPECT_EQ(dd.Pictures().InUse(), gfx::SurfaceBytes(64, 64, dd.DisplayFormat()));
}

TEST(PictureBudget, ChargesAddUpToTheBoundAndNoFurther) {
  gfx::PictureBudget budget(100);
  gfx::PictureCharge a, b, c;
  EXPECT_TRUE(budget.Charge(60, a));
  EXPECT_FALSE(budget.Charge(41, b));
  EXPECT_TRUE(budget.Charge(40, b));
  EXPECT_FALSE(budget.Charge(1, c));
  EXPECT_FALSE(budget.Charge(UINT64_MAX, c)) << "no wrap past the bound";
  EXPECT_EQ(budget.InUse(), 100u);
  gfx::PictureCharge moved = std::move(a);
  EXPECT_EQ(budget.InUse(), 100u);
  gfx::PictureCharge copy = b;  // a working copy holds nothing
  EXPECT_EQ(copy.Bytes(), 0u);
  moved = gfx::PictureCharge();
  EXPECT_EQ(budget.InUse(), 40u);
  {
    gfx::PictureBudget gone(10);
    EXPECT_TRUE(gone.Charge(10, c));
  }
  c = gfx::PictureCharge();  // given back after its budget went: nothing to fault
}

}  // namespace
}  // namespace velna
