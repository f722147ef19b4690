#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;
class frmMain;
class EditorState;

// A chip's primary layer (from the map-chip attributes); kNoChipLayer for a chip the tables do
// not hold.
inline constexpr uint8_t kNoChipLayer = 255;
uint8_t ChipPrimaryLayer(const EditorState& s, int32_t chip);

// The map-chip palette's own handlers (the palette view selects the chips itself).

// A single chip drops the current template; a block made with the brush becomes a palette
// template of those chips; either way the template commands follow.
void picMapChips_MouseUp(EditorContext& ctx);
// A single chip, with no template current, switches the edited layer to the chip's own.
void picMapChips_Click(EditorContext& ctx);
// Lost surfaces are restored; else the palette is drawn again.
void picMapChips_Paint(EditorContext& ctx);
// The View menu opens: its marks show the grids, the tab and the edited layer.
void mnuView_Click(EditorContext& ctx);

// Hooks the handlers to the main window's palette box and View menu.
void BindMapPalette(EditorContext& ctx, frmMain& main);

}  // namespace velna::editor
