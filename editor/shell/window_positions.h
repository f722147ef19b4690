#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/shell/twips_rect.h"

namespace velna::sys {
class SettingsStore;
}

namespace velna::editor {

class EditorContext;

// The settings section the editor's window positions are kept in.
inline constexpr const char* kPositionsSection = "Positions";

// The per-user values of the editor in the store of "Kestrovane Games Velna": window
// positions (section "Positions", twips) and the start count and tip index (section
// "Settings"). Values are texts; one that is missing or no number reads as its default.

// The main window's state and rectangle, and the navigator's rectangle, as stored; each
// rectangle is kept on the screen.
void RestoreWindowPositions(EditorContext& ctx);
// The navigator's first place, when none is stored: once the main window has its place, over
// the lower right corner of the map canvas, clear of its scroll bars and the menus.
void PlaceNavigatorInMainCorner(EditorContext& ctx);
// Stores them as the main window closes. A minimised main window is stored as normal with
// its normal rectangle (a start never opens minimised); a maximised one stores only its
// state, so its normal rectangle stays as stored.
void SaveWindowPositions(EditorContext& ctx);
// Counts this start (Total_Count + 1, at most 32767) and picks the tip of the day
// (Last_Tip_Count + 1, 0 past the last tip); both stored before the main window shows.
void CountStartAndPickTip(EditorContext& ctx);
void SaveLastTipCount(EditorContext& ctx);

// A stored position (section "Positions") as whole twips; `fallback` when missing or no number.
int32_t StoredTwips(sys::SettingsStore& store, const char* key, int32_t fallback);
// Stores one value; one that cannot be stored is logged.
void StoreSetting(EditorContext& ctx, const char* section, const char* key, const std::string& value);

// A stored number (the text of a single-precision number); nullopt for anything else.
std::optional<double> StoredNumber(std::string_view text);

// A rectangle in twips moved and cut to lie on the screen rectangle (also twips); a width
// or height that does not fit is cut to the screen's.
TwipsRect KeepOnScreen(TwipsRect rect, const TwipsRect& screen);

}  // namespace velna::editor
