// The kit's own message box: dialog programs and the X server's own fonts may show no
// Hangul, the game's font always does.
#include "platform/ui/drawn_box.h"

#include <algorithm>

#include "platform/gfx/blit.h"
#include "platform/gfx/draw.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"

namespace velna::ui {
namespace {

constexpr int32_t kPad = 14;
constexpr int32_t kMargin = 2;  // between the box and the screen's edge
constexpr int32_t kPreferredTextWidth = 560;
constexpr int32_t kMinBoxWidth = 200;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonMinWidth = 76;
constexpr int32_t kButtonGap = 10;
constexpr uint32_t kTitleBack = 0x000080;
constexpr uint32_t kTitleText = 0xFFFFFF;
constexpr uint32_t kBody = 0xD4D0C8;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kEdge = 0x404040;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr std::string_view kCut = "...";

int32_t TextWidth(gfx::FontSystem& fonts, const gfx::FontSpec& font, std::string_view text) {
  return fonts.MeasureText(font, text).cx;
}

size_t CharLength(std::string_view text, size_t at) {
  return std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[at])), text.size() - at);
}

// The text's lines (at CR LF, CR or LF), each broken where it would pass `width`: after
// its last space when it has one, else between characters. Stops once `max_lines` are
// broken: the caller cuts what passes them.
std::vector<std::string> BreakLines(gfx::FontSystem& fonts, const gfx::FontSpec& font, std::string_view text,
                                    int32_t width, size_t max_lines) {
  std::vector<std::string> out;
  std::string line;
  auto finish = [&](std::string next) {
    out.push_back(std::move(line));
    line = std::move(next);
  };
  for (size_t i = 0; i < text.size() && out.size() < max_lines;) {
    if (text[i] == '\r' || text[i] == '\n') {
      i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      finish({});
      continue;
    }
    const std::string_view c = text.substr(i, CharLength(text, i));
    i += c.size();
    if (line.empty() || TextWidth(fonts, font, line + std::string(c)) <= width) {
      line += c;
    } else if (c == " ") {
      finish({});
    } else if (const size_t space = line.rfind(' '); space != std::string::npos && space > 0) {
      std::string rest = line.substr(space + 1);
      line.resize(space);
      // The word carried over may fill its new line already: then the character starts the next.
      if (TextWidth(fonts, font, rest + std::string(c)) <= width) {
        finish(rest + std::string(c));
      } else {
        finish(std::move(rest));
        finish(std::string(c));
      }
    } else {
      finish(std::string(c));
    }
  }
  if (out.size() < max_lines) out.push_back(std::move(line));
  // Line breaks that end a text leave no empty band above the buttons.
  while (out.size() > 1 && out.back().empty()) out.pop_back();
  return out;
}

// `text` cut between characters, with "..." after it, to fit `width`; as it is when it fits.
std::string FitLine(gfx::FontSystem& fonts, const gfx::FontSpec& font, std::string_view text, int32_t width,
                    bool cut_anyway = false) {
  if (!cut_anyway && TextWidth(fonts, font, text) <= width) return std::string(text);
  std::string kept(text);
  while (!kept.empty() && TextWidth(fonts, font, kept + std::string(kCut)) > width) {
    size_t last = kept.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(kept[last]) & 0xC0) == 0x80) --last;
    kept.resize(last);
  }
  return kept + std::string(kCut);
}

// A one-pixel frame on the rectangle's own edge pixels (the pen covers left..right-1).
void Outline(gfx::Surface& s, gfx::Rect r, uint32_t raw) { gfx::DrawBox(s, r.left, r.top, r.right, r.bottom, raw, 1); }

}  // namespace

DrawnBox::DrawnBox(gfx::FontSystem& fonts, std::string_view title, std::string_view text, MsgButtons buttons,
                   gfx::FontSpec font, gfx::Size screen, MsgDefault default_button)
    : fonts_(&fonts), kind_(buttons), buttons_(ButtonsOf(buttons)), font_(std::move(font)) {
  chosen_ = std::min(static_cast<size_t>(default_button), buttons_.size() - 1);
  const int32_t max_width = std::max<int32_t>(screen.cx - 2 * kMargin, 2 * kPad + 8);
  const int32_t max_height = std::max<int32_t>(screen.cy - 2 * kMargin, 1);
  const int32_t inner = max_width - 2 * kPad;
  const int32_t text_height = std::max(fonts_->MeasureText(font_, "가").cy, 12);
  line_height_ = text_height + 3;
  title_height_ = text_height + 8;

  // Buttons as wide as their words, or shared out evenly where a narrow screen has no room.
  const int32_t gaps = kButtonGap * static_cast<int32_t>(buttons_.size() - 1);
  for (const BoxButton& b : buttons_)
    button_widths_.push_back(std::max(kButtonMinWidth, TextWidth(*fonts_, font_, b.label) + 24));
  if (RowWidth() > inner) {
    const int32_t each = std::max<int32_t>((inner - gaps) / static_cast<int32_t>(buttons_.size()), 8);
    std::fill(button_widths_.begin(), button_widths_.end(), each);
  }

  // Lines below the screen's foot are never drawn: no more are broken.
  const int32_t fixed = title_height_ + 3 * kPad + kButtonHeight;
  const size_t room = static_cast<size_t>(std::max<int32_t>((max_height - fixed) / line_height_, 1));
  lines_ = BreakLines(*fonts_, font_, text, std::min(kPreferredTextWidth, inner), room + 1);
  // A text too long for the screen takes the screen's whole width before any of it is cut.
  if (lines_.size() > room && kPreferredTextWidth < inner) lines_ = BreakLines(*fonts_, font_, text, inner, room + 1);
  if (lines_.size() > room) {
    lines_.resize(room);
    lines_.back() = FitLine(*fonts_, font_, lines_.back(), inner, true);
  }

  int32_t width = std::max({kMinBoxWidth, TextWidth(*fonts_, font_, title) + 2 * 8, RowWidth() + 2 * kPad});
  for (const std::string& l : lines_) width = std::max(width, TextWidth(*fonts_, font_, l) + 2 * kPad);
  width = std::min(width, max_width);
  title_ = FitLine(*fonts_, font_, title, width - 2 * 8);
  const int32_t height = std::min(fixed + line_height_ * static_cast<int32_t>(lines_.size()), max_height);
  const int32_t left = std::max<int32_t>((screen.cx - width) / 2, 0);
  const int32_t top = std::max<int32_t>((screen.cy - height) / 2, 0);
  box_ = {left, top, left + width, top + height};
}

void DrawnBox::MoveTo(int32_t left, int32_t top) {
  box_ = {left, top, left + box_.Width(), top + box_.Height()};
}

int32_t DrawnBox::ButtonWidth(size_t i) const { return button_widths_[i]; }

// The buttons side by side, with the gaps between them.
int32_t DrawnBox::RowWidth() const {
  int32_t row = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) row += ButtonWidth(i) + kButtonGap;
  return row - kButtonGap;
}

gfx::Rect DrawnBox::ButtonRect(size_t i) const {
  int32_t x = box_.left + (box_.Width() - RowWidth()) / 2;
  for (size_t k = 0; k < i; ++k) x += ButtonWidth(k) + kButtonGap;
  const int32_t y = box_.bottom - kPad - kButtonHeight;
  return {x, y, x + ButtonWidth(i), y + kButtonHeight};
}

gfx::Rect DrawnBox::TextArea() const {
  return {box_.left + kPad, box_.top + title_height_ + kPad, box_.right - kPad, box_.bottom - 2 * kPad - kButtonHeight};
}

void DrawnBox::Draw(gfx::Surface& frame) const {
  gfx::FontSystem& fonts = *fonts_;
  gfx::ColorFill(frame, box_, kBody);
  Outline(frame, box_, kEdge);
  const gfx::Rect title{box_.left + 1, box_.top + 1, box_.right - 1, box_.top + title_height_};
  gfx::ColorFill(frame, title, kTitleBack);
  fonts.DrawText(frame, box_.left + 8, box_.top + 5, title_, font_, kTitleText, 0, true);
  const gfx::Rect area = TextArea();
  int32_t y = area.top;
  for (const std::string& l : lines_) {
    fonts.DrawText(frame, area.left, y, l, font_, kText, 0, true);
    y += line_height_;
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const gfx::Rect r = ButtonRect(i);
    Outline(frame, r, kEdge);
    Outline(frame, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, i == chosen_ ? kText : kLight);
    const std::string label = FitLine(fonts, font_, buttons_[i].label, r.Width() - 4);
    const gfx::Size size = fonts.MeasureText(font_, label);
    fonts.DrawText(frame, r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2, label, font_,
                   kText, 0, true);
  }
}

std::optional<MsgAnswer> DrawnBox::Key(int vk) {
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

std::optional<MsgAnswer> DrawnBox::Click(int32_t x, int32_t y) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const gfx::Rect r = ButtonRect(i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return buttons_[i].answer;
  }
  return std::nullopt;
}

}  // namespace velna::ui
