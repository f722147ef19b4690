#include "runtime/widgets/cls_tarvex_label.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/script/line_bounds.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/runtime_context.h"
#include "runtime/widgets/text_chars.h"

namespace velna::runtime {
namespace {

// Any text gives the font's line height; this is the sample the label measures.
constexpr std::string_view kLineHeightSample = "이";
constexpr std::string_view kNameMark = "/@";
constexpr std::string_view kLineBreak = "\r\n";
constexpr int32_t kIconBox = 17;
constexpr int32_t kLabelIconSide = 16;

std::string_view LeftTrimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

clsTarvexLabel::clsTarvexLabel() = default;
clsTarvexLabel::~clsTarvexLabel() = default;

void clsTarvexLabel::Caption(std::string_view NewCaption) {
  caption_ = std::string(NewCaption);
  ExpandPlayerName(caption_);
  BuildLabelSurface();
}

void clsTarvexLabel::SetFont(const gfx::FontSpec& FontForm) {
  if (surface_) surface_->SettingFont(FontForm);
}

int32_t clsTarvexLabel::Width() const { return surface_ ? surface_->Width() : 0; }
int32_t clsTarvexLabel::Height() const { return surface_ ? surface_->Height() : 0; }

void clsTarvexLabel::InitializeLabel(RuntimeContext& ctx, std::string_view Caption, const gfx::FontSpec* FontForm,
                                     int32_t X, int32_t Y, clsDirectDraw* DestSurface, int32_t LineSpace,
                                     uint32_t TransparentColor, uint32_t ForeColor, uint32_t BackGroundColor,
                                     bool VisibleIcon, const clsDirectDraw* IconSurface, int32_t IconX,
                                     int32_t LabelWidth, const std::string& PaletteFile, bool OhSingleDraw) {
  ctx_ = &ctx;
  caption_ = std::string(Caption);
  ExpandPlayerName(caption_);
  x_ = X;
  y_ = Y;
  fore_color_ = ForeColor;
  shadow_color_ = BackGroundColor;
  visible_icon_ = VisibleIcon;
  line_space_ = LineSpace;
  transparent_color_ = TransparentColor;
  label_width_ = LabelWidth;
  icon_x_ = IconX;
  palette_file_ = PaletteFile;
  single_draw_ = OhSingleDraw;
  font_form_ = FontForm;
  icon_sheet_ = IconSurface;
  dest_ = DestSurface;

  visible_ = true;
  bold_border_ = false;
  icon_border_color_ = 0;
  bold_border_color_ = 0xFF;
  icon_fill_color_ = 0xFFFFFF;
  single_width_ = 0;
  if (!caption_.empty() && !visible_icon_) {
    BuildLabelSurface();
  } else {
    // Nothing is built, so nothing of an earlier caption may be measured or shown.
    surface_.reset();
    lines_.clear();
  }
}

void clsTarvexLabel::Refresh() {
  if (!visible_ || caption_.empty() || !dest_) return;
  if (!visible_icon_) {
    if (surface_) dest_->BLTFast(*surface_, x_, y_, 0, 0, 0, 0, true, true, true);
    return;
  }
  clsDirectDraw& d = *dest_;
  d.BltColorFill(x_, y_, kIconBox, kIconBox, d.GetMatchColor(icon_fill_color_));
  const int32_t border = bold_border_ ? 2 : 1;
  d.SettingForeColor(bold_border_ ? bold_border_color_ : icon_border_color_);
  d.SettingDrawWidth(border);
  d.DrawBox(x_, y_, x_ + kIconBox + border - 1, y_ + kIconBox + border - 1);
  if (icon_sheet_) d.BLTFast(*icon_sheet_, x_ + 1, y_ + 1, kLabelIconSide, kLabelIconSide, icon_x_, 0, true);
  d.SettingFontTransparent(true);
  if (!single_draw_) {
    d.SettingForeColor(shadow_color_);
    d.DrawText(x_ + 21, y_ + 3, caption_);
  }
  d.SettingForeColor(fore_color_);
  d.DrawText(x_ + 20, y_ + 2, caption_);
}

void clsTarvexLabel::RefreshLabelText() {
  if (!surface_) return;
  clsDirectDraw& s = *surface_;
  s.SettingFontTransparent(true);
  const int32_t step = line_height_ + line_space_;
  for (size_t k = 0; k < lines_.size(); ++k) {
    const int32_t y = static_cast<int32_t>(k) * step;
    const std::string_view line = LeftTrimmed(lines_[k]);
    if (line.empty()) continue;
    if (!single_draw_) {
      s.SettingForeColor(shadow_color_);
      s.DrawText(1, y + 1, line);
    }
    s.SettingForeColor(fore_color_);
    s.DrawText(0, y, line);
  }
}

// Occurrences of "/@" become the player's name, left to right; one right after "/" is a
// line break followed by "@" and stays. The search goes on after the inserted name, so a
// name holding the mark is not expanded again.
void clsTarvexLabel::ExpandPlayerName(std::string& text) const {
  if (!ctx_) return;
  const auto& players = ctx_->Game.PlayerRecords;
  const std::string name = players.empty() ? std::string() : players[0].Name;
  size_t from = 0;
  for (size_t p; (p = text.find(kNameMark, from)) != std::string::npos;) {
    if (p > 0 && text[p - 1] == '/') {
      from = p + 1;
      continue;
    }
    text.replace(p, kNameMark.size(), name);
    from = p + name.size();
  }
}

void clsTarvexLabel::BuildLabelSurface() {
  if (!ctx_ || !font_form_) return;
  surface_width_ = label_width_;
  surface_height_ = 0;
  WrapCaption();
  if (label_width_ != 0 && lines_.size() == 1) surface_width_ = SingleWidth();
  const int32_t w = std::max(surface_width_, 1);
  const int32_t h = std::max(surface_height_, 1);

  std::string palette;
  if (!palette_file_.empty()) {
    if (auto path = fs::GameFolder(ctx_->Run.GamePath).Resolve(palette_file_)) palette = path->string();
  }
  // A label of unchanged size and palette keeps its surface: the typewriter rebuilds the
  // label at every character.
  if (!surface_ || surface_->Width() != w || surface_->Height() != h || palette != built_palette_) {
    auto fresh = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.Width = w;
    args.Height = h;
    args.TransparentColor = ctx_->Engine.ColorKey;
    args.PalettePath = palette;
    fresh->InitializeSurface(&ctx_->DirectDraw, args);
    surface_ = std::move(fresh);
    built_palette_ = palette;
  }
  surface_->BltColorFill(0, 0, w, h, transparent_color_);
  surface_->SettingFont(*font_form_);
  RefreshLabelText();
}

void clsTarvexLabel::WrapCaption() {
  lines_.clear();
  single_width_ = 0;
  line_height_ = ctx_->DirectDraw.Fonts().MeasureText(*font_form_, kLineHeightSample).cy;
  if (label_width_ == 0)
    WrapAtLineBreaks();
  else
    WrapToWidth();
}

void clsTarvexLabel::WrapAtLineBreaks() {
  script::ScriptLineLocator lines(caption_);
  const int32_t length = lines.Length();
  for (int32_t position = 0; position < length;) {
    int32_t end = 0, start = 0, first = 0;
    const std::string_view line = lines.Find(position, end, start, first);
    surface_height_ += line_height_ + line_space_;
    surface_width_ = std::max(surface_width_, MeasureText(line));
    lines_.emplace_back(line);
    position = end + 1;
  }
}

// Lines grow one character at a time; a line ends before "//" (which is dropped) or before
// the character that would pass the label width. Widths are running sums of the
// characters' advances, which is what measuring each candidate gives with our fonts.
void clsTarvexLabel::WrapToWidth() {
  const std::string_view text = caption_;
  const std::vector<size_t> starts = CharStarts(text);
  const size_t n = starts.size() - 1;
  auto at = [&](size_t i) { return text.substr(starts[i], starts[i + 1] - starts[i]); };
  if (n == 1) {
    surface_height_ = line_height_;
    lines_.emplace_back(text);
    return;
  }
  int32_t widest = 0;
  int32_t measured = 0;
  for (size_t s = 0; s < n;) {
    surface_height_ += line_height_ + line_space_;
    size_t line_end = n, next = n;
    int32_t run = 0;
    for (size_t i = s;; ++i) {
      if (i > s && at(i - 1) == "/" && at(i) == "/") {
        line_end = i - 1;
        next = i + 1;
        break;
      }
      measured = run + Advance(at(i));
      if (measured > label_width_) {
        // A label narrower than one character still takes one a line, so the wrap ends.
        line_end = next = i == s ? s + 1 : i;
        break;
      }
      run = measured;
      if (i == n - 1) {
        line_end = next = n;
        break;
      }
    }
    std::string_view line = text.substr(starts[s], starts[line_end] - starts[s]);
    if (line.ends_with(kLineBreak)) line.remove_suffix(kLineBreak.size());
    if (measured >= label_width_ || widest < measured) widest = measured;
    lines_.emplace_back(line);
    s = next;
  }
  if (lines_.size() == 1) {
    lines_[0] = caption_;
    single_width_ = MeasureText(caption_);
    if (surface_height_ == 0) surface_height_ = line_height_ + line_space_;
  }
  surface_width_ = widest;
}

int32_t clsTarvexLabel::Advance(std::string_view character) {
  if (!(advance_font_ == *font_form_)) {
    advances_.clear();
    advance_font_ = *font_form_;
  }
  auto it = advances_.find(std::string(character));
  if (it != advances_.end()) return it->second;
  const int32_t w = ctx_->DirectDraw.Fonts().MeasureText(*font_form_, character).cx;
  advances_.emplace(std::string(character), w);
  return w;
}

int32_t clsTarvexLabel::MeasureText(std::string_view text) {
  const std::vector<size_t> starts = CharStarts(text);
  int64_t w = 0;
  for (size_t i = 0; i + 1 < starts.size(); ++i) w += Advance(text.substr(starts[i], starts[i + 1] - starts[i]));
  return static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
}

}  // namespace velna::runtime
