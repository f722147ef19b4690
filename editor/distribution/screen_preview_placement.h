#pragma once
#include <cstdint>
#include <optional>

#include "editor/distribution/screen_layout.h"

namespace velna::editor {

// A skin bitmap's size in pixels; nullopt when the skin is missing or unreadable.
struct SkinSize {
  int32_t Width;
  int32_t Height;
};

// Places the window of groups 5, 7 and 8 from its skin and its docking side: sets the
// preview's origin, area and FreeWindowArea, and writes the window's size (a negative one
// becomes the skin's) and its docked position. Without a skin nothing takes a size from it:
// the area is the window's own extent.
void PlaceGroupWindow(ScreenComponentRecord& Window, std::optional<SkinSize> Skin, ScreenLayoutState& State);

// Groups 2 and 3: the skin centred on the screen (no skin: the screen's centre, no area).
void PlaceCentredSkin(std::optional<SkinSize> Skin, ScreenLayoutState& State);

// Group 6: the window entry's own place; the skin's size is written into the entry.
void PlaceItemInfoWindow(ScreenComponentRecord& Window, std::optional<SkinSize> Skin, ScreenLayoutState& State);

}  // namespace velna::editor
