/*
 * Decides which fields of a screen component can be edited, turns the record into dialog values
 * and writes them back. A negative number or an empty font name in the record means the field does
 * not apply, and OfferedFields turns that into flags. FillPosSet copies everything regardless of
 * the flags, while AcceptPosSet works them out again from the record and touches only what they
 * allow, apart from docking and InUse. It checks all input before the first write, so a refusal
 * leaves the record unchanged.
 */
#include "editor/distribution/frm_pos_set_model.h"

#include <charconv>
#include <cstdlib>

#include "platform/gfx/font.h"

namespace velna::editor {

namespace {

// The order must stay the same as in ColorValue, since both are indexed like the Colors arrays.
// The index is not checked and must be below 5.
int32_t* ColorField(ScreenComponentRecord& c, size_t i) {
  int32_t* fields[] = {&c.BackColor, &c.ForeColor, &c.Color3, &c.Color4, &c.Color5};
  return fields[i];
}

int32_t ColorValue(const ScreenComponentRecord& c, size_t i) {
  const int32_t fields[] = {c.BackColor, c.ForeColor, c.Color3, c.Color4, c.Color5};
  return fields[i];
}

std::string Refused(std::string_view field, int32_t most) {
  return std::string(field) + " 값이 올바르지 않습니다. 0 에서 " + std::to_string(most) + " 사이의 정수를 입력하십시오.";
}

}  // namespace

PosSetOffers OfferedFields(const ScreenComponentRecord& c) {
  PosSetOffers o;
  o.VisibleFixed = c.Visible == -1;
  // One usable coordinate is enough to show both boxes: X -1 with Y 10 is offered, and
  // AcceptPosSet then stores only Y.
  o.Position = !(c.X < 0 && c.Y < 0);
  o.Width = c.AutoWidth == 0 && c.Width >= 0;
  o.Height = c.AutoHeight == 0 && c.Height >= 0;
  o.FontName = !c.FontName.empty();
  o.FontStyle = c.FontStyle >= 0;
  o.FontSize = c.FontSize >= 0;
  for (size_t i = 0; i < o.Colors.size(); ++i) o.Colors[i] = ColorValue(c, i) >= 0;
  o.Align = c.Align >= 0;
  o.Container = c.Container >= 0;
  o.Pause = c.PauseWhileOpen >= 0;
  o.ShowAtStart = c.ShowAtStart >= 0;
  return o;
}

PosSetValues FillPosSet(const ScreenComponentRecord& c) {
  PosSetValues v;
  v.Visible = c.Visible == 1 || c.Visible == -1;
  v.X = std::to_string(c.X);
  v.Y = std::to_string(c.Y);
  v.Width = std::to_string(c.Width);
  v.Height = std::to_string(c.Height);
  v.FontSize = std::to_string(c.FontSize);
  v.FontName = c.FontName;
  v.FontStyle = c.FontStyle;
  for (size_t i = 0; i < v.Colors.size(); ++i) v.Colors[i] = ColorValue(c, i);
  v.Align = c.Align;
  v.Container = c.Container;
  v.Pause = c.PauseWhileOpen == 1;
  v.ShowAtStart = c.ShowAtStart == 1;
  return v;
}

// The whole text must be digits: "12a" stops early, " 5" and "+5" do not parse, and 70000 parses
// but exceeds the limit. The cast keeps the value only while `most` is at most 32767.
std::optional<int16_t> ReadRowValue(std::string_view text, int32_t most) {
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0 || n > most) return std::nullopt;
  return static_cast<int16_t>(n);
}

std::optional<std::string> AcceptPosSet(ScreenComponentRecord& c, const PosSetValues& v,
                                        std::optional<SkinSize> Skin) {
  // Taken once before any write, because the writes below change the very fields these flags are
  // derived from.
  const PosSetOffers o = OfferedFields(c);
  // Every shown row is checked before anything is stored.
  struct Row {
    bool shown;
    const std::string& text;
    std::string_view field;
    int16_t* target;
    int32_t most;
  };
  const Row rows[] = {
      {o.Position && c.X >= 0, v.X, "X", &c.X, 32767},
      {o.Position && c.Y >= 0, v.Y, "Y", &c.Y, 32767},
      {o.Width, v.Width, "너비", &c.Width, 32767},
      {o.Height, v.Height, "높이", &c.Height, 32767},
      // No font is larger than the screen is tall.
      {o.FontSize, v.FontSize, "크기", &c.FontSize, static_cast<int32_t>(gfx::kMostFontPoints)},
  };
  // Parsed numbers wait here, so a bad font size in the last row cannot leave a new X already
  // stored.
  std::array<int16_t, std::size(rows)> read{};
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (!rows[i].shown) continue;
    auto n = ReadRowValue(rows[i].text, rows[i].most);
    if (!n) return Refused(rows[i].field, rows[i].most);
    read[i] = *n;
  }
  if (o.FontName && v.FontName.empty()) return std::string("글꼴 이름을 입력하십시오.");

  if (!o.VisibleFixed) c.Visible = v.Visible ? 1 : 0;
  for (size_t i = 0; i < std::size(rows); ++i)
    if (rows[i].shown) *rows[i].target = read[i];
  if (o.FontStyle) c.FontStyle = v.FontStyle;
  for (size_t i = 0; i < o.Colors.size(); ++i)
    if (o.Colors[i]) *ColorField(c, i) = v.Colors[i];
  if (o.Align) c.Align = v.Align;
  if (o.Container) {
    // Runs after the rows are stored, so docking overrides a typed position. Choosing the right
    // edge with width 200 gives X 440 and Y 0; the bottom edge with height 120 gives X 0 and Y
    // 360. Keeping the same side, or choosing 0, leaves the typed position alone.
    if (v.Container != c.Container && v.Container >= 1 && v.Container <= 4) {
      // Without a skin this is the width just stored from the row, or the magnitude of a negative
      // one that was not offered.
      const int32_t w = Skin ? Skin->Width : std::abs(static_cast<int32_t>(c.Width));
      const int32_t h = Skin ? Skin->Height : std::abs(static_cast<int32_t>(c.Height));
      c.X = static_cast<int16_t>(v.Container == 4 ? 640 - w : 0);
      c.Y = static_cast<int16_t>(v.Container == 1 ? 480 - h : 0);
      c.Width = static_cast<int16_t>(w);
      c.Height = static_cast<int16_t>(h);
    }
    c.Container = v.Container;
  }
  if (o.Pause) c.PauseWhileOpen = v.Pause ? 1 : 0;
  if (o.ShowAtStart) c.ShowAtStart = v.ShowAtStart ? 1 : 0;
  if (o.FontName) c.FontName = v.FontName;
  c.InUse = -1;
  return std::nullopt;
}

}  // namespace velna::editor
