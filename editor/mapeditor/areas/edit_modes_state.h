#pragma once
#include <cstdint>
#include <string>

namespace velna::editor {

// What the area-select and location modes changed when they started, put back when they end.
struct EditModesState {
  struct AreaSelectKept {
    std::string Caption;
    bool VisibleLayer5 = false;
    int16_t DragWidth = 0;
    int16_t DragHeight = 0;
    uint8_t DragAllow = 0;
  } AreaSelect;
  struct LocationKept {
    std::string Caption;
    bool VisibleLayer5 = false;
    int16_t DragWidth = 0;
    int16_t DragHeight = 0;
    bool UndoMenu = false;
    bool UndoButton = false;
    bool RedoButton = false;
  } Location;
};

}  // namespace velna::editor
