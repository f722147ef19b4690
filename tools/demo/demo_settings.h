#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The demo's start position: the town square, in fine cells of the body box.
inline constexpr const char* kStartMap = "town.map";
inline constexpr int32_t kStartX = 76;
inline constexpr int32_t kStartY = 60;

// game.inf: default captions and screen layout, the title, start position, sounds and the
// event hooks, written with the settings codec.
void WriteDemoSettings(FolderWriter& out);

}  // namespace velna::demo
