/*
 * Exercises four runtime helpers through the state they leave behind: a message box that suspends
 * the world, the battle mode with its player mark, the view centred on a focused character, and
 * the running mode derived from the clip size. Each test builds its own harness, calls one helper
 * and reads the context back. The box double samples the suspend flag while the box call is still
 * in progress, since afterwards it is already cleared.
 */
#include "runtime/core/small_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

// Boxes that note whether the world was held while they were open.
class WatchingBoxes final : public ui::MessageBoxService {
 public:
  WatchingBoxes() : MessageBoxService("Kestrovane Games Velna Runtime") {}
  // Not owned, and read at the moment a box opens; while it is null the box counts as opened with
  // the world running.
  const bool* flag = nullptr;
  std::vector<bool> suspended;
  std::vector<ui::ShownBox> shown;

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon, ui::MsgButtons buttons) override {
    suspended.push_back(flag && *flag);
    shown.push_back({std::string(title), std::string(text), icon, buttons});
    return ui::MsgAnswer::Ok;
  }
};

TEST(SmallServicesTest, ARuntimeMessageHoldsTheWorldWhileItIsOpen) {
  RuntimeHarness h(false);
  WatchingBoxes boxes;
  RuntimeServices s = h.ctx->Services;
  s.MessageBoxes = &boxes;
  RuntimeContext ctx(s);
  // The flag lives inside the new context, not the harness's, so it can only be connected once
  // that context exists.
  boxes.flag = &ctx.Run.ModalSuspend;
  ShowRuntimeMessage(ctx, "첫째 줄\r\n둘째 줄");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.suspended, std::vector<bool>{true});
  EXPECT_EQ(boxes.shown[0].title, "Kestrovane Games Velna Runtime");
  EXPECT_EQ(boxes.shown[0].text, "첫째 줄\r\n둘째 줄");
  EXPECT_EQ(boxes.shown[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(boxes.shown[0].buttons, ui::MsgButtons::Ok);
  EXPECT_FALSE(ctx.Run.ModalSuspend) << "cleared when it closes";
}

struct WithCharacters : ::testing::Test {
  WithCharacters() {
    // Three characters make 0 to 2 the valid indexes that the tests below rely on.
    for (int i = 0; i < 3; ++i) h.ctx->Engine.Characters.push_back(std::make_unique<clsCharacters>(h.ctx->Engine));
    h.ctx->Calls.DrawPlayerMark = [this](RuntimeContext&) { ++marks_drawn; };
  }
  clsCharacters& Char(size_t i) { return *h.ctx->Engine.Characters[i]; }
  RuntimeHarness h{false};
  int marks_drawn = 0;
};

TEST_F(WithCharacters, BattleModeMarksTheCharacterInSlotZeroWhateverThePlayersSlot) {
  h.ctx->Session.MyPlayerSlot = 2;  // a joiner
  SetBattleMode(*h.ctx, true);
  EXPECT_TRUE(h.ctx->Game.BattleMode);
  EXPECT_TRUE(Char(0).VisibleCharMark());
  EXPECT_FALSE(Char(2).VisibleCharMark());
  EXPECT_EQ(marks_drawn, 1) << "drawn at once";
  SetBattleMode(*h.ctx, false);
  EXPECT_FALSE(h.ctx->Game.BattleMode);
  EXPECT_FALSE(Char(0).VisibleCharMark());
  // Switching the mode off hides the mark without another draw call, so the count stays at 1.
  EXPECT_EQ(marks_drawn, 1);
}

TEST_F(WithCharacters, FocusMovesTheViewOnlyForACharacterThatExists) {
  h.ctx->Map.MapLayer = std::make_unique<clsLayer5>(h.ctx->Engine);
  clsLayer5& view = *h.ctx->Map.MapLayer;
  h.ctx->Engine.MapLayer = &view;
  view.TileWidth(32);
  view.MakeEmptyTiles(100, 100);
  view.ClipWidth(640);
  view.ClipHeight(480);
  Char(1).Initialize("npc", "", &view, 200, 160, nullptr, true, 2, 2);
  int32_t x0 = 0, y0 = 0;
  view.GetCurrentCenterXY(x0, y0);
  // One index below the range, the first one past the three characters, and one far outside.
  for (int16_t none : {int16_t{-1}, int16_t{3}, int16_t{200}}) {
    SCOPED_TRACE(none);
    h.ctx->Map.FocusedCharacter = none;
    FocusCharacter(*h.ctx);
    int32_t x = 0, y = 0;
    view.GetCurrentCenterXY(x, y);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
  }
  h.ctx->Map.FocusedCharacter = 1;
  FocusCharacter(*h.ctx);
  int32_t x = 0, y = 0;
  view.GetCurrentCenterXY(x, y);
  // Positions count cells of 8 pixels, so cell 200 is pixel 1600. The map is 100 * 32 = 3200 wide,
  // so a 640 clip centred there stays clear of both edges.
  EXPECT_EQ(x, 200 * 8);
  EXPECT_EQ(y, 160 * 8);
}

TEST(SmallServicesTest, RunningModeFollowsWhetherTheClipIsTheWholeScreen) {
  RuntimeHarness h(false);
  UpdateRunningMode(*h.ctx);  // no map view yet: nothing to do
  h.ctx->Map.MapLayer = std::make_unique<clsLayer5>(h.ctx->Engine);
  clsLayer5& view = *h.ctx->Map.MapLayer;
  struct Case {
    int16_t w, h;
    uint8_t mode;
  };
  // Mode 0 needs both dimensions full; one missing row, 479, is enough for mode 1.
  for (const Case& c : {Case{640, 480, 0}, Case{640, 479, 1}, Case{434, 480, 1}, Case{640, 400, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    view.ClipWidth(c.w);
    view.ClipHeight(c.h);
    UpdateRunningMode(*h.ctx);
    EXPECT_EQ(view.RunningMode(), c.mode);
  }
}

}  // namespace
}  // namespace velna::runtime
