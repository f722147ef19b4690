/*
 * Works out where a window's preview starts and how large its area is, storing both in the layout
 * state for the composition. Each function handles different groups; two of them also write sizes
 * back into the window record, while the centred one touches only the state. FreeWindowArea is set
 * by PlaceGroupWindow alone, so the others leave its previous value standing.
 */
#include "editor/distribution/screen_preview_placement.h"

#include <cmath>
#include <cstdlib>

namespace velna::editor {

void PlaceGroupWindow(ScreenComponentRecord& Window, std::optional<SkinSize> Skin, ScreenLayoutState& State) {
  int32_t w = std::abs(static_cast<int32_t>(Window.Width));
  int32_t h = std::abs(static_cast<int32_t>(Window.Height));
  if (Skin) {
    w = Skin->Width;
    h = Skin->Height;
    // Only a negative size takes the skin's: with a skin 200 wide, -1 becomes 200 but 150 stays,
    // though the area is 200 either way.
    if (Window.Width < 0) Window.Width = Clamp16(w);
    if (Window.Height < 0) Window.Height = Clamp16(h);
  }
  State.PreviewAreaWidth = w;
  State.PreviewAreaHeight = h;
  State.FreeWindowArea = false;
  switch (Window.Container) {
    case 0:
      State.PreviewOriginX = Window.X;
      State.PreviewOriginY = Window.Y;
      State.FreeWindowArea = true;
      break;
    case 1:
      State.PreviewOriginX = 0;
      State.PreviewOriginY = static_cast<float>(kScreenHeight - h);
      Window.X = 0;
      // Uses the record's height, already replaced if negative, whereas the origin uses the
      // skin's: height 100 with a skin of 120 gives Y 380 but origin 360.
      Window.Y = Clamp16(kScreenHeight - std::abs(static_cast<int32_t>(Window.Height)));
      break;
    case 2:
    case 3:
      State.PreviewOriginX = 0;
      State.PreviewOriginY = 0;
      Window.X = 0;
      Window.Y = 0;
      break;
    case 4:
      State.PreviewOriginX = static_cast<float>(kScreenWidth - w);
      State.PreviewOriginY = 0;
      Window.X = Clamp16(kScreenWidth - std::abs(static_cast<int32_t>(Window.Width)));
      Window.Y = 0;
      break;
    default:
      break;  // the origin stays where the last composition put it
  }
}

void PlaceCentredSkin(std::optional<SkinSize> Skin, ScreenLayoutState& State) {
  const int32_t w = Skin ? Skin->Width : 0;
  const int32_t h = Skin ? Skin->Height : 0;
  // Each half is cut to a whole number first: a 201-pixel skin starts at 320 - 100 = 220.
  State.PreviewOriginX = static_cast<float>(kScreenWidth / 2 - w / 2);
  State.PreviewOriginY = static_cast<float>(kScreenHeight / 2 - h / 2);
  State.PreviewAreaWidth = w;
  State.PreviewAreaHeight = h;
}

void PlaceItemInfoWindow(ScreenComponentRecord& Window, std::optional<SkinSize> Skin, ScreenLayoutState& State) {
  State.PreviewOriginX = Window.X;
  State.PreviewOriginY = Window.Y;
  if (Skin) {
    Window.Width = Clamp16(Skin->Width);
    Window.Height = Clamp16(Skin->Height);
  }
  // Read back after the skin's size is written, so the area matches the record even where Clamp16
  // changed the value.
  State.PreviewAreaWidth = std::abs(static_cast<int32_t>(Window.Width));
  State.PreviewAreaHeight = std::abs(static_cast<int32_t>(Window.Height));
}

}  // namespace velna::editor
