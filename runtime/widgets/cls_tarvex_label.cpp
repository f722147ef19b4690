#include "runtime/widgets/cls_tarvex_label.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/script/line_bounds.h"
#include "platform/fs/game_folder.h"
#include "platform/gfx/surface.h"
#include "runtime/core/runtime_context.h"
#include "platform/text/cp949.h"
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

// The byte after the character that starts at i.
size_t NextChar(std::string_view text, size_t i) {
  return i + std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[i])), text.size() - i);
}

// Appends `part` to `out` as far as `bound` allows, then cuts `out` back to a whole
// character; false when it did not all fit.
bool AppendBounded(std::string& out, std::string_view part, size_t bound) {
  if (out.size() + part.size() <= bound) {
    out.append(part);
    return true;
  }
  out.append(part.substr(0, bound - std::min(bound, out.size())));
  size_t whole = 0;
  for (size_t i = 0; i < out.size();) {
    i += text::Utf8SeqLength(static_cast<unsigned char>(out[i]));
    if (i <= out.size()) whole = i;
  }
  out.resize(whole);
  return false;
}

}  // namespace

clsTarvexLabel::clsTarvexLabel(std::string What) : what_(std::move(What)) {}
clsTarvexLabel::~clsTarvexLabel() = default;

void clsTarvexLabel::Caption(std::string_view NewCaption) {
  SetCaptionText(NewCaption);
  BuildLabelSurface();
}

void clsTarvexLabel::SetFont(const gfx::FontSpec& FontForm) {
  if (surface_) surface_->SettingFont(FontForm);
}

int32_t clsTarvexLabel::Width() const { return !surface_ ? 0 : typing_ ? shown_width_ : surface_->Width(); }
int32_t clsTarvexLabel::Height() const { return !surface_ ? 0 : typing_ ? shown_height_ : surface_->Height(); }

void clsTarvexLabel::InitializeLabel(RuntimeContext& ctx, std::string_view Caption, const gfx::FontSpec* FontForm,
                                     int32_t X, int32_t Y, clsDirectDraw* DestSurface, int32_t LineSpace,
                                     uint32_t TransparentColor, uint32_t ForeColor, uint32_t BackGroundColor,
                                     bool VisibleIcon, const clsDirectDraw* IconSurface, int32_t IconX,
                                     int32_t LabelWidth, const std::string& PaletteFile, bool OhSingleDraw) {
  ctx_ = &ctx;
  SetCaptionText(Caption);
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
    if (surface_ && Width() > 0 && Height() > 0)
      dest_->BLTFast(*surface_, x_, y_, Width(), Height(), 0, 0, true, true, true);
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
      DrawRun(1, y + 1, line);
    }
    s.SettingForeColor(fore_color_);
    DrawRun(0, y, line);
  }
}

std::string clsTarvexLabel::PlayerName() const {
  const auto& players = ctx_->Game.PlayerRecords;
  return players.empty() ? std::string() : players[0].Name;
}

// Occurrences of "/@" become the player's name, left to right; one right after "/" is a
// line break followed by "@" and stays. The search goes on after the inserted name, so a
// name holding the mark is not expanded again. The text stops growing at the bound, so
// a name put in many times takes no more than that.
void clsTarvexLabel::SetCaptionText(std::string_view Raw) {
  typing_ = false;
  ++caption_version_;
  caption_.clear();
  const std::string name = ctx_ ? PlayerName() : std::string();
  bool whole = true;
  for (size_t from = 0; whole;) {
    size_t p = ctx_ ? Raw.find(kNameMark, from) : std::string_view::npos;
    while (p != std::string_view::npos && p > 0 && (p == from ? !caption_.empty() && caption_.back() == '/'
                                                               : Raw[p - 1] == '/'))
      p = Raw.find(kNameMark, p + 1);
    if (p == std::string_view::npos) {
      whole = AppendBounded(caption_, Raw.substr(from), kMostLabelTextBytes);
      break;
    }
    whole = AppendBounded(caption_, Raw.substr(from, p - from), kMostLabelTextBytes) &&
            AppendBounded(caption_, name, kMostLabelTextBytes);
    from = p + kNameMark.size();
  }
  if (whole) {
    cut_said_ = false;
  } else if (!cut_said_ && ctx_) {
    cut_said_ = true;
    ctx_->Log("a label's text passes " + std::to_string(kMostLabelTextBytes) +
              " bytes with the player's name put in; it is cut there");
  }
}

void clsTarvexLabel::BuildLabelSurface() {
  if (!ctx_ || !font_form_) return;
  surface_width_ = label_width_;
  surface_height_ = 0;
  WrapCaption();
  if (label_width_ != 0 && lines_.size() == 1) surface_width_ = SingleWidth();
  if (!MakeSurface()) return;
  surface_->BltColorFill(0, 0, surface_->Width(), surface_->Height(), transparent_color_);
  surface_->SettingFont(*font_form_);
  RefreshLabelText();
}

bool clsTarvexLabel::MakeSurface() {
  const int32_t w = std::max(surface_width_, 1);
  const int32_t h = std::max(surface_height_, 1);
  std::string palette;
  if (!palette_file_.empty()) {
    if (auto path = fs::GameFolder(ctx_->Run.GamePath).Resolve(palette_file_)) palette = path->string();
  }
  // A label of unchanged size and palette keeps its surface.
  if (surface_ && surface_->Width() == w && surface_->Height() == h && palette == built_palette_) return true;
  // The old surface goes before the new one is made: a label never holds both.
  surface_.reset();
  auto fresh = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.Width = w;
  args.Height = h;
  args.TransparentColor = ctx_->Engine.ColorKey;
  args.PalettePath = palette;
  // A refusal is said by the surfaces' maker under this label's name, once until a surface of
  // that name at least as large is made.
  args.What = what_;
  if (!fresh->InitializeSurface(&ctx_->DirectDraw, args) || !fresh->Surface()) return false;
  surface_ = std::move(fresh);
  built_palette_ = palette;
  return true;
}

bool clsTarvexLabel::TallerThanASurface() const {
  return surface_height_ > gfx::kMaxSurfaceSide || lines_.size() > static_cast<size_t>(gfx::kMaxSurfaceSide);
}

void clsTarvexLabel::WrapCaption(bool Resume) {
  single_width_ = 0;
  line_height_ = ctx_->DirectDraw.Fonts().MeasureText(*font_form_, kLineHeightSample).cy;
  if (label_width_ == 0) {
    lines_.clear();
    WrapAtLineBreaks();
  } else {
    WrapToWidth(Resume);
  }
}

void clsTarvexLabel::WrapAtLineBreaks() {
  script::ScriptLineLocator lines(caption_);
  const int32_t length = lines.Length();
  for (int32_t position = 0; position < length && !TallerThanASurface();) {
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
// characters' advances, which is what measuring each candidate gives with our fonts. A
// line's end depends only on where it starts, so a caption that grew wraps again from its
// last line.
void clsTarvexLabel::WrapToWidth(bool Resume) {
  const std::string_view text = caption_;
  size_t s = 0;
  int32_t widest = 0;
  if (Resume && lines_.size() >= 2) {
    lines_.pop_back();
    s = last_line_start_;
    widest = widest_before_last_;
    surface_height_ = static_cast<int32_t>(lines_.size()) * (line_height_ + line_space_);
  } else {
    lines_.clear();
    last_line_start_ = 0;
    widest_before_last_ = 0;
    if (!text.empty() && NextChar(text, 0) == text.size()) {
      surface_height_ = line_height_;
      lines_.emplace_back(text);
      return;
    }
  }
  int32_t measured = 0;
  while (s < text.size() && !TallerThanASurface()) {
    surface_height_ += line_height_ + line_space_;
    size_t line_end = text.size(), next = text.size();
    int32_t run = 0;
    for (size_t i = s, previous = s;;) {
      const size_t after = NextChar(text, i);
      if (i > s && text[i] == '/' && after == i + 1 && text[previous] == '/' && i == previous + 1) {
        line_end = previous;
        next = after;
        break;
      }
      measured = run + Advance(text.substr(i, after - i));
      if (measured > label_width_) {
        // A label narrower than one character still takes one a line, so the wrap ends.
        line_end = next = i == s ? after : i;
        break;
      }
      run = measured;
      if (after == text.size()) {
        line_end = next = text.size();
        break;
      }
      previous = i;
      i = after;
    }
    std::string_view line = text.substr(s, line_end - s);
    if (line.ends_with(kLineBreak)) line.remove_suffix(kLineBreak.size());
    last_line_start_ = s;
    widest_before_last_ = widest;
    most_measured_ = std::max(most_measured_, measured);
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

// The surface is as large as the whole text's label, and as any part of it shown on the
// way: lines end where they do in the whole text, so no shown line is wider than the label
// width or the widest line the whole text measured, nor a part taller than the whole.
void clsTarvexLabel::BeginTyping(std::string_view WholeText) {
  if (!ctx_ || !font_form_) return;
  SetCaptionText(WholeText);
  surface_width_ = label_width_;
  surface_height_ = 0;
  most_measured_ = 0;
  WrapCaption();
  if (label_width_ != 0 && lines_.size() == 1) surface_width_ = SingleWidth();
  surface_width_ = std::max({surface_width_, label_width_, most_measured_});
  surface_height_ = std::max({surface_height_, line_height_, line_height_ + line_space_});
  shown_width_ = shown_height_ = 0;
  if (MakeSurface()) {
    surface_->BltColorFill(0, 0, surface_->Width(), surface_->Height(), transparent_color_);
    surface_->SettingFont(*font_form_);
    surface_->SettingFontTransparent(true);
  }
  typed_bound_ = caption_.size();
  // The caption keeps its room: the shown part grows into it.
  caption_.clear();
  ++caption_version_;
  lines_.clear();
  single_width_ = 0;
  typing_raw_.assign(WholeText);
  typed_raw_ = 0;
  typing_ = true;
}

void clsTarvexLabel::TypeTo(std::string_view Shown) {
  if (!typing_ || Shown.size() < typed_raw_ || Shown.size() > typing_raw_.size() ||
      std::string_view(typing_raw_).substr(typed_raw_, Shown.size() - typed_raw_) != Shown.substr(typed_raw_)) {
    Caption(Shown);
    return;
  }
  const size_t shown_before = caption_.size();
  ExpandTyped(Shown.size());
  if (caption_.size() != shown_before) ++caption_version_;
  // Without a surface the caption still grows (what the frame shows is keyed on it).
  if (!surface_ || (caption_.size() == shown_before && shown_width_ > 0)) return;
  const bool resume = label_width_ != 0 && lines_.size() >= 2;
  const size_t first = resume ? lines_.size() - 1 : 0;
  std::vector<std::string> before(lines_.begin() + static_cast<ptrdiff_t>(first), lines_.end());
  surface_width_ = label_width_;
  surface_height_ = 0;
  WrapCaption(resume);
  if (label_width_ != 0 && lines_.size() == 1) surface_width_ = SingleWidth();
  shown_width_ = std::max(surface_width_, 1);
  shown_height_ = std::max(surface_height_, 1);
  DrawChangedLines(first, before);
}

// The same expansion as SetCaptionText's, a character at a time from where the last step
// ended.
void clsTarvexLabel::ExpandTyped(size_t RawEnd) {
  const std::string_view raw = typing_raw_;
  const std::string name = PlayerName();
  size_t q = typed_raw_;
  while (q < RawEnd && caption_.size() < typed_bound_) {
    if (raw.substr(q, kNameMark.size()) == kNameMark && !(!caption_.empty() && caption_.back() == '/')) {
      AppendBounded(caption_, name, typed_bound_);
      q += kNameMark.size();
    } else {
      caption_.push_back(raw[q]);
      ++q;
    }
  }
  typed_raw_ = std::max(q, RawEnd);
}

void clsTarvexLabel::DrawChangedLines(size_t First, const std::vector<std::string>& Before) {
  // A line drawn otherwise than it now reads (the one line that was the whole caption):
  // the label again, from its empty surface.
  auto again = [&] {
    surface_->BltColorFill(0, 0, surface_->Width(), surface_->Height(), transparent_color_);
    RefreshLabelText();
  };
  if (First > lines_.size() || Before.size() > lines_.size() - First) return again();
  for (size_t k = First; k < lines_.size(); ++k) {
    const size_t b = k - First;
    if (b < Before.size()) {
      if (lines_[k] == Before[b]) continue;
      if (!lines_[k].starts_with(Before[b])) return again();
    }
    DrawLine(k, b < Before.size() ? Before[b].size() : 0);
  }
}

// A line drawn over itself: the shadow of what is new, then the whole line's text, so the
// text stays over every shadow as when the line is drawn at once.
void clsTarvexLabel::DrawLine(size_t k, size_t KeptBytes) {
  const std::string_view line = LeftTrimmed(lines_[k]);
  if (line.empty()) return;
  const std::string_view kept = LeftTrimmed(std::string_view(lines_[k]).substr(0, KeptBytes));
  const int32_t y = static_cast<int32_t>(k) * (line_height_ + line_space_);
  clsDirectDraw& s = *surface_;
  if (!single_draw_) {
    s.SettingForeColor(shadow_color_);
    DrawRun(1 + MeasureText(kept), y + 1, line.substr(kept.size()));
  }
  s.SettingForeColor(fore_color_);
  DrawRun(0, y, line);
}

void clsTarvexLabel::DrawRun(int32_t x, int32_t y, std::string_view text) {
  characters_drawn_ += text::CharCount(text);
  surface_->DrawText(x, y, text);
}

int32_t clsTarvexLabel::Advance(std::string_view character) {
  if (!(advance_font_ == *font_form_)) {
    advances_.clear();
    advance_font_ = *font_form_;
  }
  // A character is at most four bytes: they and their count are the key.
  uint64_t key = character.size();
  for (const char c : character.substr(0, 4)) key = key << 8 | static_cast<unsigned char>(c);
  auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  const int32_t w = ctx_->DirectDraw.Fonts().MeasureText(*font_form_, character).cx;
  advances_.emplace(key, w);
  return w;
}

int32_t clsTarvexLabel::MeasureText(std::string_view text) {
  int64_t w = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t after = NextChar(text, i);
    w += Advance(text.substr(i, after - i));
    i = after;
  }
  return static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
}

}  // namespace velna::runtime
