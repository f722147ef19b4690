#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace velna::editor {

// A control's place in pixels.
struct PixelRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t right() const { return left + width; }
  int32_t bottom() const { return top + height; }
  bool operator==(const PixelRect&) const = default;
};

using ControlPlaces = std::map<std::string, PixelRect>;

// The script editor's layout for the inner size W x H: `places` holds every control's
// current place (the sizes that stay fixed are read from it) and gets the new ones. A place
// with a negative size is skipped and the control keeps its old one, which the later
// controls are then placed from. The controls: Shape1..Shape7, lblStartEvent1,
// txtTriggerName, txtTriggerDesc, cmdHelp, txtEventName, txtEventDesc, lblShotCut0..11,
// txtF1..txtF12, txtTrigger, lblEndEvent, lblLine, freInsert, cmdCancel, cmdAccept,
// chkAutoComplete.
void LayoutEditSet(int32_t W, int32_t H, ControlPlaces& places);

// The width of the shortcut boxes F1..F9 for a shortcut row of this width (half to even).
int32_t ShortcutBoxWidth(int32_t row_width);

// The design places (640 x 480 inside).
ControlPlaces DesignEditSetPlaces();

}  // namespace velna::editor
