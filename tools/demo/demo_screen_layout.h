#pragma once
#include <cstdint>

namespace velna::demo {

class FolderWriter;

// A screen layout the author saved from the screen page ("datas\demo.scr"): the program
// defaults stored as edited, with the inventory window docked on the left and the location
// label moved to the top left, left-aligned. game.inf keeps its own layout.
void WriteDemoScreenLayout(FolderWriter& out);

inline constexpr const char* kDemoScreenLayoutFile = "datas\\demo.scr";
inline constexpr int16_t kDemoInventoryDock = 3;  // left
inline constexpr int16_t kDemoLabelX = 8;
inline constexpr int16_t kDemoLabelY = 8;

}  // namespace velna::demo
