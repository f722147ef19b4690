#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/distribution/screen_preview_placement.h"
#include "records/screen_component_record.h"

namespace velna::editor {

// The screen component dialog's rules without its widgets: which fields a component offers
// (a stored value meaning "does not apply" hides the field), what the dialog shows, and what
// accepting writes back.
struct PosSetOffers {
  bool VisibleFixed = false;  // Visible -1: shown checked and disabled, never written
  bool Position = false;      // X and Y
  bool Width = false;
  bool Height = false;
  bool FontName = false;
  bool FontStyle = false;
  bool FontSize = false;
  std::array<bool, 5> Colors{};  // BackColor, ForeColor, Color3, Color4, Color5
  bool Align = false;
  bool Container = false;
  bool Pause = false;
  bool ShowAtStart = false;
};
PosSetOffers OfferedFields(const ScreenComponentRecord& c);

// What the dialog shows, as the author may change it.
struct PosSetValues {
  bool Visible = false;
  std::string X, Y, Width, Height, FontSize;
  std::string FontName;
  int16_t FontStyle = 0;
  std::array<int32_t, 5> Colors{};
  int16_t Align = 0;
  int16_t Container = 0;
  bool Pause = false;
  bool ShowAtStart = false;
};
PosSetValues FillPosSet(const ScreenComponentRecord& c);

// A shown value row's text as a stored value: a whole number 0 to `most`, else nullopt.
std::optional<int16_t> ReadRowValue(std::string_view text, int32_t most = 32767);

// Writes the shown values back under the offered conditions (evaluated on the stored
// values). A docking side newly chosen snaps the window to that edge with the skin's size
// (no skin: the window's own extent). A shown row that is empty, not a whole number or above
// 32767, or an empty font name, stores nothing: the answer is the box's text naming the field.
std::optional<std::string> AcceptPosSet(ScreenComponentRecord& c, const PosSetValues& v,
                                        std::optional<SkinSize> Skin);

}  // namespace velna::editor
