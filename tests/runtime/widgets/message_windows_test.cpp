// The game menu's rows, highlight, masks and place; the message box and the notice waiting
// on the fake clock; the balloon placed in the map view and timed by the second ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_input.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/second_tick.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;
// Shows the game menu, message boxes, notices and balloons and judges them by surface pixels,
// places, interface flags and the fake clock. The game menu and the balloon return at once: the
// menu is redrawn with DrawMessageFrame and the balloon ages by ProcessSecondTick. A message box
// that waits and a notice return only when a key ends them, so their keys are scheduled first. The
// menu's rows are T pixels high, and the helpers find a row's pixels by multiples of it.
constexpr int32_t T = WidgetFixture::kMenuTile;

struct MessageWindowTest : ::testing::Test {
  RuntimeContext& ctx() { return f.ctx(); }
  const clsDirectDraw& Menu() { return *ctx().Layers.MessageWindowSurface; }
  // The picture row r shows (-1: none of them), and whether it is masked.
  int32_t PictureOf(int32_t row, bool highlighted) {
    // One pixel is enough, as each row picture has its own colour, normal and highlighted. With
    // rows of 40, row 2 is read at y = 81.
    const uint32_t c = f.ColourAt(Menu(), 1, row * T + 1);
    for (int32_t p = 0; p < 6; ++p)
      if (c == WidgetFixture::MenuPicture(p, highlighted)) return p;
    return -1;
  }
  // Looks in column 0, while PictureOf reads column 1, so a masked row can still be told by its
  // picture.
  bool Masked(int32_t row) { return f.ColourAt(Menu(), 0, row * T + 5) == WidgetFixture::kMaskStripe; }

  WidgetFixture f;
};

// The pictures are listed from the top row down, as indices into the skin; extra goes into
// UserMenuCount.
struct RowsCase {
  const char* name;
  bool reduced;
  uint8_t extra;
  std::vector<int32_t> pictures;
};

TEST_F(MessageWindowTest, TheGameMenuShowsItsRowPicturesForItsNumberOfRows) {
  // The reduced menu has three rows even with two extra entries set, so that flag outweighs the
  // count. A count of 5 is treated as 2: four fixed rows and two extra ones.
  const RowsCase cases[] = {
      {"reduced", true, 2, {0, 2, 5}},
      {"no extra entry", false, 0, {0, 1, 2, 5}},
      {"one extra entry", false, 1, {0, 1, 2, 3, 5}},
      {"two extra entries", false, 2, {0, 1, 2, 3, 4, 5}},
      {"more than the editor offers keeps six rows", false, 5, {0, 1, 2, 3, 4, 5}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().Game.GameInfo.UserMenuCount = c.extra;
    ShowMessageWindow(ctx(), 0, 0, c.reduced);
    ASSERT_EQ(Menu().Height(), static_cast<int32_t>(c.pictures.size()) * T);
    EXPECT_EQ(Menu().Width(), 100);
    EXPECT_EQ(PictureOf(0, true), 0) << "row 1 is highlighted";
    // Starts at the second row because the first is highlighted and was compared with the other
    // set of pictures.
    for (size_t r = 1; r < c.pictures.size(); ++r) EXPECT_EQ(PictureOf(static_cast<int32_t>(r), false), c.pictures[r]);
    EXPECT_TRUE(ctx().Ui.SystemMenuOpen);
  }
}

TEST_F(MessageWindowTest, TheGameMenuStandsWhereItsAlignmentSays) {
  struct Case {
    uint8_t h, v;
    int32_t x, y;
  };
  // Four rows of 40: 100 x 160.
  for (const Case c : {Case{1, 1, 270, 160}, Case{2, 2, 525, 30}, Case{0, 0, 15, 305}, Case{7, 9, 15, 305}}) {
    // Centred, the corner is 320 - 50 = 270 and 240 - 80 = 160. Right and top give 640 - 100 - 15
    // = 525 and 30; left and bottom give 15 and 480 - 160 - 15 = 305. Values outside 0 to 2, such
    // as 7 and 9, act like 0.
    ShowMessageWindow(ctx(), c.h, c.v, false);
    EXPECT_EQ(ctx().Layers.MessageWindowPos.X, c.x) << int(c.h);
    EXPECT_EQ(ctx().Layers.MessageWindowPos.Y, c.y) << int(c.v);
  }
  // A width whose half is not whole is centred with halves to the even neighbour:
  // 320 - 101 / 2 = 269.5 gives 270, 320 - 103 / 2 = 268.5 gives 268.
  for (auto [width, x] : {std::pair{101, 270}, {103, 268}}) {
    ctx().Resources.MenuSkinA = f.Picture(width, 6 * T, [](int32_t, int32_t) { return Rgb(1, 2, 3); });
    ShowMessageWindow(ctx(), 1, 1, false);
    EXPECT_EQ(ctx().Layers.MessageWindowPos.X, x) << width;
  }
}

TEST_F(MessageWindowTest, TheLastChoiceIsHighlightedAgainAndRefusedEntriesAreMasked) {
  WidgetState& w = ctx().Widgets;
  // Choices count from 1 and PictureOf counts rows from 0, so choice 3 is row 2 below.
  w.LastMessageWindowChoice = 3;
  ShowMessageWindow(ctx(), 1, 1, false);
  EXPECT_EQ(PictureOf(2, true), 2);
  EXPECT_EQ(PictureOf(0, false), 0);
  EXPECT_FALSE(Masked(1));
  EXPECT_FALSE(Masked(2));

  ctx().Game.MenuAllowed[0] = 0;
  // The masks are part of the drawn surface, so a changed permission shows only after the frame is
  // drawn again.
  DrawMessageFrame(ctx());
  EXPECT_TRUE(Masked(1)) << "the save row";
  EXPECT_FALSE(Masked(2));
  ctx().Game.MenuAllowed[1] = 0;
  DrawMessageFrame(ctx());
  EXPECT_TRUE(Masked(2)) << "the load row";

  // The reduced menu starts on row 1 and looks at the load entry only, masking row 1.
  ctx().Game.MenuAllowed[1] = -1;
  ShowMessageWindow(ctx(), 1, 1, true);
  EXPECT_EQ(w.MessageWindowChoice, 1);
  // The save entry is still refused at this point, yet no row is masked: the reduced menu has no
  // save row, and its row 1 holds the load picture.
  EXPECT_FALSE(Masked(1));
  ctx().Game.MenuAllowed[1] = 0;
  DrawMessageFrame(ctx());
  EXPECT_TRUE(Masked(1));
  EXPECT_FALSE(Masked(2));
}

TEST_F(MessageWindowTest, AMessageBoxWaitsForTheConfirmKeyUnlessAskedNotTo) {
  RuntimeContext& c = ctx();
  // With the last argument true the call returns without pumping the window once, and closing the
  // menu is left to the caller.
  EXPECT_TRUE(GameMessageBox(c, "", "알림", true));
  EXPECT_TRUE(c.Ui.MenuWindowOpen) << "no wait: the window stays open for the caller";
  EXPECT_FALSE(c.Ui.MenuAnswered);
  EXPECT_TRUE(f.h.window.pumps.empty());

  const int64_t start = f.h.clock.Peek();
  f.Tap(start + 100, binding::kConfirm);
  EXPECT_TRUE(GameMessageBox(c, "제목", "확인하세요", false));
  EXPECT_TRUE(c.Ui.MenuAnswered);
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
  EXPECT_FALSE(c.Ui.ModalMenuActive);
  EXPECT_EQ(f.h.clock.Peek(), start + 100);
  // Over a still picture a wait sleeps until the key, a rest slice at a time.
  for (const auto& p : f.h.window.pumps) EXPECT_LE(p.max_wait, kRestSliceMs) << "it waits in the pump";

  // Holding key binding 15 ends the wait too.
  f.Hold(f.h.clock.Peek() + 50, f.h.clock.Peek() + 200, 15);
  GameMessageBox(c, "", "그만", false);
  // The unanswered flag tells this ending from a confirmation; the window closes either way.
  EXPECT_FALSE(c.Ui.MenuAnswered);
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
}

TEST_F(MessageWindowTest, ANoticeWaitsForItsOwnKeysOnly) {
  RuntimeContext& c = ctx();
  const int64_t start = f.h.clock.Peek();
  // Held from 10 to 300 ms, long enough to end a message box; a notice must sleep through it until
  // the cancel key at 400.
  f.Hold(start + 10, start + 300, 15);
  f.Tap(start + 400, binding::kCancel);
  ShowNotice(c, "저장했습니다", "알림");
  EXPECT_EQ(f.h.clock.Peek(), start + 400) << "binding 15 does not end a notice";
  EXPECT_TRUE(c.Ui.MenuCancelled);
  // 255 is what a cancelled notice leaves as its selection, a value that no item here has.
  EXPECT_EQ(c.Ui.MenuSelected, 255);
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
}

// The alignment numbers with a name for the trace; the expected place is worked out in the test,
// since it depends on the label's size.
struct BalloonCase {
  uint8_t h, v;
  const char* where;
};

TEST_F(MessageWindowTest, TheBalloonStandsInTheMapViewAsItsAlignmentSays) {
  RuntimeContext& c = ctx();
  clsLayer5& map = *c.Map.MapLayer;
  // The view runs from x = 206 to 640 and from y = 0 to 400, so places taken from the left or
  // bottom edge of the whole screen would differ.
  map.ClipX(206);
  map.ClipY(0);
  map.ClipWidth(434);
  map.ClipHeight(400);
  for (const BalloonCase b : {BalloonCase{0, 0, "left, bottom"}, BalloonCase{1, 1, "centre"},
                              BalloonCase{2, 2, "right, top"}}) {
    SCOPED_TRACE(b.where);
    ShowBalloonMessage(c, "풍선 말입니다", 0, b.h, b.v, true);
    const LabelBox box = BalloonLabelBox(c);
    ASSERT_TRUE(box.Visible);
    // A label 100 wide stands at 221, 270 or 525: 15 pixels inside the view's left or right edge,
    // or centred on x = 320.
    const int32_t x = b.h == 0 ? 206 + 15
                      : b.h == 1 ? static_cast<int32_t>(std::nearbyint(640 / 2.0 - box.Width / 2.0))
                                 : 640 - 15 - box.Width;
    // A label 20 high stands at 365, 190 or 30; the gap is 15 at the bottom but 30 at the top.
    const int32_t y = b.v == 0 ? 400 - box.Height - 15
                      : b.v == 1 ? static_cast<int32_t>(std::nearbyint(400 / 2.0 - box.Height / 2.0))
                                 : 30;
    EXPECT_EQ(box.X, x);
    EXPECT_EQ(box.Y, y);
  }
  EXPECT_EQ(f.Plays("basic.wav"), 0) << "no sound when asked for none";
  ShowBalloonMessage(c, "소리", 0, 0, 0, false);
  EXPECT_EQ(f.Plays("basic.wav"), 1);
  EXPECT_EQ(c.Widgets.BalloonLabel.LabelWidth(), 400);
}

TEST_F(MessageWindowTest, TheBalloonGoesAfterItsSecondsOrStays) {
  RuntimeContext& c = ctx();
  ShowBalloonMessage(c, "세 초", 3, 0, 0, true);
  // Two of the three seconds pass and the balloon must still be there; the third tick takes it
  // away.
  for (int i = 0; i < 2; ++i) ProcessSecondTick(c);
  EXPECT_TRUE(c.Ui.BalloonShown);
  ProcessSecondTick(c);
  EXPECT_FALSE(c.Ui.BalloonShown);

  ShowBalloonMessage(c, "계속", 0, 0, 0, true);
  for (int i = 0; i < 100; ++i) ProcessSecondTick(c);
  EXPECT_TRUE(c.Ui.BalloonShown) << "0 seconds: until replaced";

  // Hidden by hand to tell the two calls apart: an empty text leaves the flag and the old caption
  // alone, a new text clears the flag.
  c.Ui.BalloonHidden = true;
  ShowBalloonMessage(c, "", 5, 0, 0, false);
  EXPECT_TRUE(c.Ui.BalloonHidden) << "an empty text changes nothing";
  EXPECT_EQ(c.Widgets.BalloonLabel.Caption(), "계속");
  ShowBalloonMessage(c, "새 말", 5, 0, 0, true);
  EXPECT_FALSE(c.Ui.BalloonHidden);
}

TEST_F(MessageWindowTest, TheBalloonIsDrawnOnItsBackdropUnlessTheNoticeFlagSaysNot) {
  RuntimeContext& c = ctx();
  ShowBalloonMessage(c, "그림", 0, 1, 1, true);
  const LabelBox box = BalloonLabelBox(c);
  f.Draw();
  const uint64_t with_backdrop = f.FrameHash();
  // The mask's stipple: one of the two pixels left of the label is black.
  const bool stipple = f.ShownAt(box.X - 2, box.Y) == 0 || f.ShownAt(box.X - 1, box.Y) == 0;
  EXPECT_TRUE(stipple);
  // The flag takes away the backdrop but not the words, so the frame must differ from the first
  // one while text pixels are still found.
  c.Ui.NoticeFlag = true;
  f.Draw();
  EXPECT_NE(f.FrameHash(), with_backdrop);
  int text = 0;
  for (int32_t y = 0; y < box.Height; ++y)
    for (int32_t x = 0; x < box.Width; ++x) text += f.ShownAt(box.X + x, box.Y + y) == 0xFFC0C0;
  EXPECT_GT(text, 0) << "the notice component's text colour";
}

}  // namespace
}  // namespace velna::runtime
