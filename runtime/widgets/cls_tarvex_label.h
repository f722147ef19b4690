#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/font.h"
#include "runtime/interpreter/substitution.h"

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// The longest text a label builds, in bytes, the player's name put in: what substitution
// makes of one argument at most.
inline constexpr size_t kMostLabelTextBytes = kMaxArgumentBytes;

// The runtime's text label. A text label renders its caption once, into a surface of its
// own, split into lines at CR LF, at the mark "//" and where the label width would be passed,
// each line with a one-pixel shadow; Refresh copies that surface onto the destination with
// the colour key. An icon label (VisibleIcon) draws a 17 x 17 box with a 16 x 16 icon and a
// one-line caption straight onto the destination at every Refresh. "/@" in a caption stands
// for the player's name.
//
// The font form is the window whose font measures and draws: the label keeps a pointer to
// it (the runtime's window font) and reads it whenever it builds. Colours are RGB longs;
// the transparent colour is a raw pixel value (the colour key). Properties are pairs of
// overloads: `X()` reads, `X(value)` lets; setting one redraws nothing.
//
// A caption is held to kMostLabelTextBytes once "/@" is expanded (a longer one is cut at a
// character and the log says so); a surface that cannot be made leaves the label empty,
// said once in the log under the label's own name (what it is for).
//
// The typewriter: BeginTyping makes the surface once, for the whole text; TypeTo shows more
// of it, drawing only the lines that grew, so each character costs the same however long
// the text. Refresh copies only the part a label of the shown text would be as large as, so
// what it shows is what Caption would build for the same part.
class clsTarvexLabel {
 public:
  // `What`: what the label is for, its name in the log.
  explicit clsTarvexLabel(std::string What = "a label");
  ~clsTarvexLabel();
  clsTarvexLabel(const clsTarvexLabel&) = delete;
  clsTarvexLabel& operator=(const clsTarvexLabel&) = delete;

  // The measured width of a one-line caption, else the label width.
  int32_t SingleWidth() const { return single_width_ != 0 ? single_width_ : label_width_; }
  bool SingleDraw() const { return single_draw_; }
  void SingleDraw(bool v) { single_draw_ = v; }
  bool BoldBorder() const { return bold_border_; }
  void BoldBorder(bool v) { bold_border_ = v; }
  bool VisibleIcon() const { return visible_icon_; }
  void VisibleIcon(bool v) { visible_icon_ = v; }
  // Let: expands "/@", stores the caption and builds the label again.
  const std::string& Caption() const { return caption_; }
  void Caption(std::string_view NewCaption);
  // Moved on by every change to the caption: the same version, the same caption.
  uint64_t CaptionVersion() const { return caption_version_; }
  const std::string& What() const { return what_; }
  uint8_t Tag() const { return tag_; }
  void Tag(uint8_t v) { tag_ = v; }
  bool Visible() const { return visible_; }
  void Visible(bool v) { visible_ = v; }
  uint32_t BackGroundColor() const { return shadow_color_; }
  void BackGroundColor(uint32_t v) { shadow_color_ = v; }
  uint32_t ForeColor() const { return fore_color_; }
  void ForeColor(uint32_t v) { fore_color_ = v; }
  uint32_t IconBorderColor() const { return icon_border_color_; }
  void IconBorderColor(uint32_t v) { icon_border_color_ = v; }
  uint32_t BoldBorderColor() const { return bold_border_color_; }
  void BoldBorderColor(uint32_t v) { bold_border_color_ = v; }
  uint32_t IconFillColor() const { return icon_fill_color_; }
  void IconFillColor(uint32_t v) { icon_fill_color_ = v; }
  // Gives the window's font to the label surface; the stored font form stays.
  void SetFont(const gfx::FontSpec& FontForm);
  // The label surface's size; 0 before one is built. While typing, the size the shown part
  // alone would have.
  int32_t Width() const;
  int32_t Height() const;
  int32_t X() const { return x_; }
  void X(int32_t v) { x_ = v; }
  int32_t Y() const { return y_; }
  void Y(int32_t v) { y_ = v; }

  // Sets the label up and builds it. The runtime gives the names, the colour key and the
  // surfaces' palette; FontForm must outlive the label's use of it.
  void InitializeLabel(RuntimeContext& ctx, std::string_view Caption, const gfx::FontSpec* FontForm, int32_t X,
                       int32_t Y, clsDirectDraw* DestSurface, int32_t LineSpace, uint32_t TransparentColor,
                       uint32_t ForeColor = 0, uint32_t BackGroundColor = 0, bool VisibleIcon = false,
                       const clsDirectDraw* IconSurface = nullptr, int32_t IconX = 0, int32_t LabelWidth = 0,
                       const std::string& PaletteFile = "", bool OhSingleDraw = false);
  void SetDestSurface(clsDirectDraw* NewSurface) { dest_ = NewSurface; }
  // Draws the label onto its destination (nothing when hidden or without caption).
  void Refresh();
  // Draws the lines into the label surface again in the current colours, over what is there.
  void RefreshLabelText();

  // Shows nothing yet of WholeText; the surface is built for all of it (Width and Height are
  // its size from here on).
  void BeginTyping(std::string_view WholeText);
  // Shows the part Shown of the text given to BeginTyping (a prefix of it that never ends
  // inside a "/@" mark); anything else is taken as a new caption.
  void TypeTo(std::string_view Shown);

  // Characters drawn into the label surface so far, shadows counted (for the owner and tests).
  uint64_t CharactersDrawn() const { return characters_drawn_; }

  // The wrapped lines, the height of one line and the label width (for the owner and tests).
  const std::vector<std::string>& Lines() const { return lines_; }
  int32_t LineHeight() const { return line_height_; }
  int32_t LabelWidth() const { return label_width_; }
  const clsDirectDraw* LabelSurface() const { return surface_.get(); }

 private:
  // The caption from Raw, "/@" expanded, held to kMostLabelTextBytes.
  void SetCaptionText(std::string_view Raw);
  std::string PlayerName() const;
  void BuildLabelSurface();
  // Makes the surface at the wrapped size unless the one held fits; false when none can be made.
  bool MakeSurface();
  // Wraps caption_; Resume starts again at the last line, the ones before it kept. The wrap
  // stops once the label is taller than a surface may be: it cannot be made, and the lines
  // past that would hold many times the text.
  void WrapCaption(bool Resume = false);
  bool TallerThanASurface() const;
  void WrapAtLineBreaks();
  void WrapToWidth(bool Resume);
  // Typed text up to byte RawEnd of the whole text, appended to the caption.
  void ExpandTyped(size_t RawEnd);
  // Draws lines from First on that differ from Before (the lines First on as they were
  // drawn): a line that grew gets its new characters, a changed one the whole label again.
  void DrawChangedLines(size_t First, const std::vector<std::string>& Before);
  // Line k, of which the first KeptBytes are drawn already.
  void DrawLine(size_t k, size_t KeptBytes);
  void DrawRun(int32_t x, int32_t y, std::string_view text);
  // Width of one character (its UTF-8 bytes) in the font form's font, cached per font.
  int32_t Advance(std::string_view character);
  int32_t MeasureText(std::string_view text);

  RuntimeContext* ctx_ = nullptr;
  std::string what_;
  std::unique_ptr<clsDirectDraw> surface_;
  std::string caption_;
  uint64_t caption_version_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  bool visible_ = false;
  bool visible_icon_ = false;
  bool bold_border_ = false;
  uint32_t fore_color_ = 0;
  uint32_t shadow_color_ = 0;
  uint32_t icon_border_color_ = 0;
  uint32_t bold_border_color_ = 0;
  uint32_t icon_fill_color_ = 0;
  const clsDirectDraw* icon_sheet_ = nullptr;
  clsDirectDraw* dest_ = nullptr;
  int32_t icon_x_ = 0;
  std::string palette_file_;
  bool single_draw_ = false;
  int32_t single_width_ = 0;
  int32_t line_space_ = 0;
  uint32_t transparent_color_ = 0;
  int32_t label_width_ = 0;
  int32_t line_height_ = 0;
  int32_t surface_width_ = 0;
  int32_t surface_height_ = 0;
  std::vector<std::string> lines_;
  const gfx::FontSpec* font_form_ = nullptr;
  uint8_t tag_ = 0;

  // The surface's palette file as built, so an unchanged size and palette reuse it.
  std::string built_palette_;
  // Where the last line starts in caption_, and the widest line before it (WrapToWidth).
  size_t last_line_start_ = 0;
  int32_t widest_before_last_ = 0;
  // The widest any line measured, overflow included, since BeginTyping began its wrap.
  int32_t most_measured_ = 0;
  // The typewriter: the whole text as given, how much of it is shown and the most its
  // caption may take.
  bool typing_ = false;
  int32_t shown_width_ = 0;
  int32_t shown_height_ = 0;
  std::string typing_raw_;
  size_t typed_raw_ = 0;
  size_t typed_bound_ = 0;
  uint64_t characters_drawn_ = 0;
  // What the log was told: a cut caption, once until a caption fits again.
  bool cut_said_ = false;

  // Advances of the characters met so far, for the font they were measured in.
  gfx::FontSpec advance_font_;
  std::unordered_map<uint64_t, int32_t> advances_;
};

// Labels named what they are for, one to n: "<what> 1", "<what> 2" ...
template <size_t N>
std::array<clsTarvexLabel, N> NamedLabels(std::string_view what) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<clsTarvexLabel, N>{clsTarvexLabel(std::string(what) + " " + std::to_string(I + 1))...};
  }(std::make_index_sequence<N>());
}

}  // namespace velna::runtime
