// The runtime's own message box in the game window, for displays where the system's box
// cannot be shown: without it the box's text went to stderr and its first button answered
// unseen (the close question quit without asking; a failed start vanished).
#include "runtime/screen/window_box.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/blit.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/font.h"
#include "platform/gfx/present.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/termination_end.h"

namespace velna::runtime {
namespace {

constexpr int32_t kPad = 14;
constexpr int32_t kMaxTextWidth = 560;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonMinWidth = 76;
constexpr int32_t kButtonGap = 10;
constexpr uint32_t kTitleBack = 0x000080;
constexpr uint32_t kTitleText = 0xFFFFFF;
constexpr uint32_t kBody = 0xD4D0C8;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kEdge = 0x404040;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr int kWaitMs = 250;

gfx::Size Measure(const gfx::FontSpec& font, std::string_view text) {
  return gfx::DefaultFontSystem().MeasureText(font, text);
}

// The text's lines (at CR LF, CR or LF), each broken between characters where it would
// pass the widest line a box holds.
std::vector<std::string> BreakLines(const gfx::FontSpec& font, std::string_view text) {
  std::vector<std::string> out;
  std::string line;
  auto finish = [&] {
    out.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      finish();
      continue;
    }
    const size_t n = std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string next = line + std::string(text.substr(i, n));
    if (!line.empty() && Measure(font, next).cx > kMaxTextWidth) finish();
    line += text.substr(i, n);
    i += n;
  }
  finish();
  return out;
}

void Frame(gfx::Surface& s, gfx::Rect r, uint32_t raw) {
  gfx::DrawBox(s, r.left, r.top, r.right - 1, r.bottom - 1, raw, 1);
}

}  // namespace

WindowBox::WindowBox(std::string_view title, std::string_view text, ui::MsgButtons buttons, gfx::FontSpec font)
    : title_(title), kind_(buttons), buttons_(ui::ButtonsOf(buttons)), font_(std::move(font)) {
  lines_ = BreakLines(font_, text);
  const int32_t line_height = std::max(Measure(font_, "가").cy, 12);
  int32_t width = Measure(font_, title_).cx + 2 * kPad;
  for (const std::string& l : lines_) width = std::max(width, Measure(font_, l).cx + 2 * kPad);
  width = std::clamp(std::max(width, RowWidth() + 2 * kPad), 200, 636);
  line_height_ = line_height + 3;
  const int32_t title_height = line_height + 8;
  const int32_t text_height = line_height_ * static_cast<int32_t>(lines_.size());
  const int32_t height = std::min(title_height + kPad + text_height + kPad + kButtonHeight + kPad, 476);
  const int32_t left = (640 - width) / 2, top = (480 - height) / 2;
  box_ = {left, top, left + width, top + height};
  title_height_ = title_height;
}

int32_t WindowBox::ButtonWidth(const ui::BoxButton& b) const {
  return std::max(kButtonMinWidth, Measure(font_, b.label).cx + 24);
}

// The buttons side by side, with the gaps between them.
int32_t WindowBox::RowWidth() const {
  int32_t row = 0;
  for (const ui::BoxButton& b : buttons_) row += ButtonWidth(b) + kButtonGap;
  return row - kButtonGap;
}

gfx::Rect WindowBox::ButtonRect(size_t i) const {
  int32_t x = box_.left + (box_.Width() - RowWidth()) / 2;
  for (size_t k = 0; k < i; ++k) x += ButtonWidth(buttons_[k]) + kButtonGap;
  const int32_t y = box_.bottom - kPad - kButtonHeight;
  return {x, y, x + ButtonWidth(buttons_[i]), y + kButtonHeight};
}

void WindowBox::Draw(gfx::Surface& frame) const {
  gfx::FontSystem& fonts = gfx::DefaultFontSystem();
  gfx::ColorFill(frame, box_, kBody);
  Frame(frame, box_, kEdge);
  const gfx::Rect title{box_.left + 1, box_.top + 1, box_.right - 1, box_.top + title_height_};
  gfx::ColorFill(frame, title, kTitleBack);
  fonts.DrawText(frame, box_.left + 8, box_.top + 5, title_, font_, kTitleText, 0, true);
  int32_t y = box_.top + title_height_ + kPad;
  for (const std::string& l : lines_) {
    if (y + line_height_ > box_.bottom - kPad - kButtonHeight) break;  // what a full screen cannot hold
    fonts.DrawText(frame, box_.left + kPad, y, l, font_, kText, 0, true);
    y += line_height_;
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const gfx::Rect r = ButtonRect(i);
    Frame(frame, r, kEdge);
    Frame(frame, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, i == chosen_ ? kText : kLight);
    const gfx::Size size = Measure(font_, buttons_[i].label);
    fonts.DrawText(frame, r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2,
                   buttons_[i].label, font_, kText, 0, true);
  }
}

std::optional<ui::MsgAnswer> WindowBox::Key(int vk) {
  namespace vkc = input::vk;
  const size_t n = buttons_.size();
  switch (vk) {
    case vkc::Return:
    case vkc::Space: return buttons_[chosen_].answer;
    case vkc::Escape: return Close();
    case vkc::Left:
    case vkc::Up: chosen_ = (chosen_ + n - 1) % n; break;
    case vkc::Right:
    case vkc::Down:
    case vkc::Tab: chosen_ = (chosen_ + 1) % n; break;
    default: break;
  }
  return std::nullopt;
}

std::optional<ui::MsgAnswer> WindowBox::Click(int32_t x, int32_t y) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const gfx::Rect r = ButtonRect(i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return buttons_[i].answer;
  }
  return std::nullopt;
}

namespace {

// Takes the window's events while the box is open: nothing reaches the game.
class BoxEvents final : public window::WindowEvents {
 public:
  explicit BoxEvents(WindowBox& box) : box_(box) {}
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
  WindowBox& box_;
};

// The frame the box is drawn over: the back buffer as last composed, else black.
std::shared_ptr<gfx::Surface> BaseFrame(RuntimeContext& ctx) {
  auto frame = gfx::MakeSurface(640, 480, gfx::PixelFormat::Rgb32);
  const clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  const std::shared_ptr<gfx::Surface> picture = back ? back->Surface() : nullptr;
  if (frame && picture && picture->Width() == 640 && picture->Height() == 480) {
    const auto& display = ctx.DirectDraw.DisplayPalette();
    gfx::PresentTo32(*picture, display ? display->Entries() : ctx.Screen.Palette,
                     reinterpret_cast<uint32_t*>(frame->Row(0)), frame->Pitch() / 4);
  }
  return frame;
}

}  // namespace

std::optional<ui::MsgAnswer> ShowBoxInWindow(RuntimeContext& ctx, std::string_view title, std::string_view text,
                                             ui::MsgButtons buttons) {
  window::GameWindow& w = ctx.Window();
  if (!ctx.Screen.WindowCreated) {
    if (!w.Create(std::string(title), false)) return std::nullopt;
    ctx.Screen.WindowCreated = true;
  }
  const std::shared_ptr<gfx::Surface> base = BaseFrame(ctx);
  const std::shared_ptr<gfx::Surface> shown = gfx::MakeSurface(640, 480, gfx::PixelFormat::Rgb32);
  if (!base || !shown) return std::nullopt;
  w.Show();
  if (ctx.Run.CursorHidden) w.SetCursorVisible(true);

  WindowBox box(title, text, buttons, ctx.Resources.WindowFont);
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
    w.PumpEvents(events, kWaitMs);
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
