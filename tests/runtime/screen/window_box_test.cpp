// The kit's box in the game window: keys and clicks that answer it, the window's close box,
// and the box drawn over the last frame and taken away again.
#include "runtime/screen/window_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/vk_codes.h"
#include "platform/sys/program_end.h"
#include "platform/ui/drawn_box.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;
using ui::MsgAnswer;
using ui::MsgButtons;
namespace vk = input::vk;

// The close question shown in the window: drawn over the game's last frame, a key moves to
// Cancel, Return answers; the frame comes back and the key does not act in the game.
TEST(ShowBoxInWindow, AnsweredByKeysOverTheLastFrame) {
  RuntimeHarness h;
  h.MakeBackBuffer();
  h.ctx->Screen.WindowCreated = true;
  h.ctx->Screen.BackBuffer->BltColorFill(0, 0, 640, 480, 0x00336699);
  std::vector<uint32_t> middle, corner;
  h.window.on_present = [&](const gfx::Surface& f) {
    middle.push_back(f.GetPixel(320, 240));
    corner.push_back(f.GetPixel(2, 2));
  };
  h.window.At(1500, [](window::WindowEvents& e) { e.OnKeyDown(vk::Right, 0); });
  h.window.At(2000, [](window::WindowEvents& e) { e.OnKeyDown(vk::Return, 0); });
  const auto answer = ShowBoxInWindow(*h.ctx, "Kestrovane Games Velna Runtime", "종료하겠습니다.", MsgButtons::OkCancel);
  EXPECT_EQ(answer, MsgAnswer::Cancel);
  ASSERT_EQ(middle.size(), 3u) << "the box, the box with Cancel chosen, the frame again";
  EXPECT_NE(middle[0], 0x00336699u);
  EXPECT_EQ(corner[0], 0x00336699u) << "the frame shows around the box";
  EXPECT_EQ(middle[2], 0x00336699u);
  EXPECT_EQ(h.window.creates, 0);
  EXPECT_TRUE(h.ctx->Run.WaitKeyRelease);
  for (const auto& p : h.window.pumps) EXPECT_GT(p.max_wait, 0) << "it waits on the pump, not spinning";
}

// A click on a button answers, and so does the window's close box, as Escape. Before the
// game window exists the box is not shown here: the box service shows a window of its own.
TEST(ShowBoxInWindow, AClickOrTheCloseBoxAnswersAndNoWindowIsMadeForIt) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "a click" : "the close box");
    RuntimeHarness h;
    h.ctx->Screen.WindowCreated = true;
    const ui::DrawnBox same(h.ctx->DirectDraw.Fonts(), "Kestrovane Games Velna Runtime", "파일이 없습니다",
                            MsgButtons::OkCancel, h.ctx->Resources.WindowFont, {640, 480});
    const gfx::Rect ok = same.ButtonRect(0);
    h.window.At(1100, [&](window::WindowEvents& e) {
      if (click)
        e.OnMouseDown(1, 0, ok.left + 3, ok.top + 3);
      else
        e.OnCloseRequested();
    });
    const auto answer = ShowBoxInWindow(*h.ctx, "Kestrovane Games Velna Runtime", "파일이 없습니다", MsgButtons::OkCancel);
    EXPECT_EQ(answer, click ? MsgAnswer::Ok : MsgAnswer::Cancel);
    EXPECT_TRUE(h.window.shown);
  }
  RuntimeHarness h;
  EXPECT_EQ(ShowBoxInWindow(*h.ctx, "t", "x", MsgButtons::Ok), std::nullopt);
  EXPECT_EQ(h.window.creates, 0);
  EXPECT_FALSE(h.ctx->Screen.WindowCreated);
}

// A box no key can close (Yes/No) is no place to hang in: SIGTERM ends the runtime from it.
TEST(ShowBoxInWindow, ATerminationSignalEndsTheRuntimeFromTheBox) {
  RuntimeHarness h;
  h.ctx->Screen.WindowCreated = true;
  h.window.At(1100, [](window::WindowEvents& e) { e.OnCloseRequested(); });
  h.window.At(1500, [&h](window::WindowEvents&) { h.termination.Request(); });
  try {
    ShowBoxInWindow(*h.ctx, "Kestrovane Games Velna Runtime", "저장할까요?", MsgButtons::YesNo);
    ADD_FAILURE() << "the box stayed";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 0);
  }
  EXPECT_TRUE(h.ctx->Run.QuitRequested);
  EXPECT_LT(h.window.pumps.back().at, 2000);
}

}  // namespace
}  // namespace velna::runtime
