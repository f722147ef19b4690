#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// The main window's tabs, as TabStrip's selected index.
inline constexpr int32_t kMapTab = 1;
inline constexpr int32_t kTemplateTab = 2;
inline constexpr int32_t kNPCTab = 3;

// The main window's three tabs: map chips, templates, NPC placement. Shows the tab's panel
// and puts the map view and the menus into the tab's state. Selecting a tab by code runs
// nothing; callers run this once.
void TabStrip_Click(EditorContext& ctx);
// The decoration beside the trees follows their height.
void LayoutTabStrip(EditorContext& ctx);

}  // namespace velna::editor
