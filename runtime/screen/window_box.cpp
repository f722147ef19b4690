// The kit's own message box in the game window, for displays without a dialog program
// that shows Hangul: the box's text would otherwise reach nobody or read as garbage.
#include "runtime/screen/window_box.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/present.h"
#include "platform/ui/drawn_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/termination_end.h"

namespace velna::runtime {

namespace {

// How long one wait on the window's pump lasts: an end asked from outside is seen as soon.
constexpr int kBoxWaitMs = 250;

// Takes the window's events while the box is open: nothing reaches the game.
class BoxEvents final : public window::WindowEvents {
 public:
  explicit BoxEvents(ui::DrawnBox& box) : box_(box) {}
  void OnKeyDown(int vk, int) override { Take(box_.Key(vk)); }
  void OnKeyUp(int, int) override {}
  void OnMouseDown(int button, int, int x, int y) override {
    if (button == 1) Take(box_.Click(x, y));
  }
  void OnMouseUp(int, int, int, int) override {}
  void OnMouseMove(int, int, int, int) override {}
  void OnTextInput(const std::string&) override {}
  void OnTextEditing(const std::string&) override {}
  void OnCloseRequested() override { Take(box_.Close()); }
  void OnFocusChanged(bool) override {}
  std::optional<ui::MsgAnswer> answer;

 private:
  void Take(std::optional<ui::MsgAnswer> a) {
    if (a && !answer) answer = a;
  }
  ui::DrawnBox& box_;
};

// The frame the box is drawn over: the back buffer as last composed, else black.
std::shared_ptr<gfx::Surface> BaseFrame(RuntimeContext& ctx) {
  auto frame = gfx::MakeFixedBuffer(gfx::FixedBuffer::ShownFrame, kScreenWidth, kScreenHeight, gfx::PixelFormat::Rgb32);
  const clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  const std::shared_ptr<gfx::Surface> picture = back ? back->Surface() : nullptr;
  if (frame && picture && picture->Width() == kScreenWidth && picture->Height() == kScreenHeight) {
    const auto& display = ctx.DirectDraw.DisplayPalette();
    gfx::PresentTo32(*picture, display ? display->Entries() : ctx.Screen.Palette,
                     reinterpret_cast<uint32_t*>(frame->Row(0)), frame->Pitch() / 4);
  }
  return frame;
}

}  // namespace

std::optional<ui::MsgAnswer> ShowBoxInWindow(RuntimeContext& ctx, std::string_view title, std::string_view text,
                                             ui::MsgButtons buttons) {
  // Before the game window exists the box service shows a window of its own.
  if (!ctx.Screen.WindowCreated) return std::nullopt;
  window::GameWindow& w = ctx.Window();
  const std::shared_ptr<gfx::Surface> base = BaseFrame(ctx);
  const std::shared_ptr<gfx::Surface> shown =
      gfx::MakeFixedBuffer(gfx::FixedBuffer::ShownFrame, kScreenWidth, kScreenHeight, gfx::PixelFormat::Rgb32);
  if (!base || !shown) return std::nullopt;
  w.Show();
  if (ctx.Run.CursorHidden) w.SetCursorVisible(true);

  ui::DrawnBox box(ctx.DirectDraw.Fonts(), title, text, buttons, ctx.Resources.WindowFont,
                   {kScreenWidth, kScreenHeight});
  const gfx::PaletteEntries none{};
  auto present = [&] {
    std::copy(base->Bytes().begin(), base->Bytes().end(), shown->Bytes().begin());
    box.Draw(*shown);
    w.Present(*shown, none);
  };
  present();
  BoxEvents events(box);
  while (!events.answer) {
    const size_t chosen = box.Chosen();
    w.PumpEvents(events, kBoxWaitMs);
    // An end asked from outside ends the runtime from the box too.
    EndIfTerminationRequested(ctx);
    if (!events.answer && box.Chosen() != chosen) present();
  }
  // The game's picture comes back, and the key that answered does not act in the game.
  w.Present(*base, none);
  if (ctx.Run.CursorHidden) w.SetCursorVisible(false);
  ctx.Run.WaitKeyRelease = true;
  return events.answer;
}

}  // namespace velna::runtime
