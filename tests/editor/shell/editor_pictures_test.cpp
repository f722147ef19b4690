// The editor's pictures against its one budget: a picture file is held once however many views
// draw from it, and a sheet past the budget is named in the box the editor shows for a sheet it
// cannot read while the editor goes on. Caught before: every view held intrface.bmp of its own
// (four tiny files claiming large pictures took the editor to 4 GB), and nothing bounded the sum.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/shell/editor_context.h"
#include "editor/shell/map_chip_info.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/gfx/rle_stream.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;

TEST(EditorPictures, EveryPictureFileIsHeldOnceHoweverManyViewsDrawFromIt) {
  EditorHarness h;
  h.dir.Write("intrface.bmp", testsupport::EmptyRleBmp(512, 512));
  h.Start();
  EditorState& s = h.ctx->State;
  std::set<const clsDirectDraw*> marks;
  for (clsLayer5* view : {&s.MapLayer(), &s.MapChipLayer(), &s.SelectPositionLayer(), &s.TempleteLayer(),
                          &s.FaceLayer(), &s.ItemImageLayer(), &s.ItemIconLayer(), &s.SkillImageLayer()})
    if (view->InterfaceSheet()) marks.insert(view->InterfaceSheet());
  EXPECT_EQ(marks.size(), 1u);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ((*marks.begin())->Width(), 512);
  const gfx::PictureBudget& budget = h.ctx->DirectDraw.Pictures();
  EXPECT_GT(budget.InUse(), 0u);
  // The budget holds the editor's blank surfaces too: against the same editor on a small
  // intrface.bmp, the larger one adds its own size once.
  EditorHarness small;
  small.dir.Write("intrface.bmp", testsupport::EmptyRleBmp(64, 64));
  small.Start();
  const gfx::PixelFormat format = h.ctx->DirectDraw.DisplayFormat();
  EXPECT_EQ(budget.InUse() - small.ctx->DirectDraw.Pictures().InUse(),
            gfx::SurfaceBytes(512, 512, format) - gfx::SurfaceBytes(64, 64, format));
}

// An editor started with `name` a tiny file claiming a w x h picture past a budget of `bound`
// bytes, one box answered; the file's path.
std::string StartPastTheBudget(EditorHarness& h, const std::string& name, int32_t w, int32_t height, uint64_t bound) {
  h.dir.Write(name, testsupport::EmptyRleBmp(w, height));
  h.ctx->DirectDraw.Pictures().SetBound(bound);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.Start();
  EXPECT_LE(h.ctx->DirectDraw.Pictures().InUse(), bound);
  return (h.dir / name).string();
}

TEST(EditorPictures, AChipSheetPastTheBudgetIsNamedInItsBoxAndTheEditorGoesOn) {
  EditorHarness h;
  const std::string sheet = StartPastTheBudget(h, "mapchips.bmp", 8192, 8192, uint64_t{4} << 20);
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().front().text,
            "파일이 손상되어 읽을 수 없습니다 : " + sheet +
                "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(mapchips.inf)은 바꾸지 않습니다.");
  EXPECT_NE(h.Log().find(sheet + " not loaded: " + std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            std::string::npos)
      << h.Log();
  EXPECT_TRUE(h.ctx->State.FaceLayer().GetTileImageSurface().Surface()) << "the other sheets load";
}

// A character sheet past the budget is named in a box with why; the editor starts with the
// sheets that fit (caught before: only the size box and the end were there for a sheet refused).
TEST(EditorPictures, ACharacterSheetPastTheBudgetIsNamedAndTheEditorStarts) {
  EditorHarness h;
  const std::string sheet = StartPastTheBudget(h, "chars/giant.bmp", 1024, 8192, uint64_t{16} << 20);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown().front().text.rfind("다음 그림 파일을 읽지 못했습니다.\r\n\r\n" + sheet + "\r\n\r\n" +
                                                           std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget)),
                                                       0),
            0u)
      << h.doubles.Boxes.Shown().front().text;
  bool hero = false;
  for (const auto& s : h.ctx->State.Engine.CharImageSurfaces) hero |= s && s->Width() == 1024;
  EXPECT_TRUE(hero) << "the sheets that fit load";
}

// However many sheets are past the budget, one box names how many and the first few. Caught
// before: one box, and one OK, for every sheet.
TEST(EditorPictures, ManyCharacterSheetsPastTheBudgetAreNamedInOneBox) {
  EditorHarness h;
  std::vector<std::string> giants;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "chars/giant" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp";
    h.dir.Write(name, testsupport::EmptyRleBmp(1024, 8192));
    giants.push_back((h.dir / name).string());
  }
  h.ctx->DirectDraw.Pictures().SetBound(uint64_t{16} << 20);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.Start();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  const std::string& text = h.doubles.Boxes.Shown().front().text;
  EXPECT_EQ(text.rfind("다음 그림 파일 12개를 읽지 못했습니다.\r\n\r\n" + giants[0] + "\r\n" + giants[1], 0), 0u) << text;
  EXPECT_NE(text.find(giants[4]), std::string::npos) << text;
  EXPECT_EQ(text.find(giants[5]), std::string::npos) << "the first five are named";
  EXPECT_NE(text.find("… 외 7개\r\n\r\n" + std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))), std::string::npos)
      << text;
}

// A chip sheet chosen for a map is tried, and the trial goes before the sheet loads: a sheet
// with room for it once loads. Pinned: a trial kept while the sheet loads refuses it as if it
// were held twice.
TEST(EditorPictures, AChipSheetWithRoomForItOnceLoads) {
  EditorHarness h;
  h.Start();
  const uint64_t sheet = gfx::SurfaceBytes(1024, 1024, h.ctx->DirectDraw.DisplayFormat());
  const clsDirectDraw& chips = h.ctx->State.MapChipSheet();
  ASSERT_TRUE(chips.Surface());
  ASSERT_LT(gfx::SurfaceBytes(chips.Width(), chips.Height(), h.ctx->DirectDraw.DisplayFormat()), sheet);
  h.dir.Write("cave.bmp", testsupport::EmptyRleBmp(1024, 1024));
  gfx::PictureBudget& budget = h.ctx->DirectDraw.Pictures();
  budget.SetBound(budget.InUse() + sheet);  // the trial beside the sheet in use, then the new sheet alone
  ASSERT_TRUE(PrepareMapChipBitmap(*h.ctx, "cave.bmp", false));
  EXPECT_EQ(chips.Width(), 1024);
  EXPECT_TRUE(chips.PictureRefusal().empty()) << chips.PictureRefusal();
  EXPECT_LE(budget.InUse(), budget.Bound());
}

}  // namespace
}  // namespace velna::editor
