#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/forms/image_list.h"
#include "platform/gfx/surface.h"

namespace velna::editor {

class CommandButton;
class ComboBox;
class EditorContext;

// The main window's caption for a mode pair ("맵 디자인" / "Map", ...), after letting waiting
// events run.
void SetMainCaption(EditorContext& ctx, std::string_view Mode, std::string_view Tag);
// Puts a layer list on the row of a layer code (Combo null: the main window's
// cmbCurrentLayer); the primary-layer list of the map-chip attributes with PrimaryMode. A
// code the list has no row for leaves it alone.
void SelectLayerInCombo(EditorContext& ctx, uint8_t Code, ComboBox* Combo, bool PrimaryMode);
// The row of a layer code, or -1 when the list has none.
int32_t LayerComboRow(uint8_t Code, bool PrimaryMode);
// Mode 0 both position labels, 1 only the dummy character's, 2 only the cursor's, 255 none.
void ShowCursorPosition(EditorContext& ctx, uint8_t Mode);
// Lets the author pick an event for the button: its Tag receives the event's name (empty
// when the author picks none). Without AllowLocal only public events are taken.
void LinkEventToButton(EditorContext& ctx, std::string_view Prompt, CommandButton& Button, bool AllowLocal);
// Appends one 16 x 16 picture per item icon: to an empty list, icon k as picture k. Each icon
// is cut from the sheet once, a surface charged as any, and every list shares it.
void FillTileImageList(EditorContext& ctx, ImageList& Images);

// The map attributes dialogue, shown until the input passes its checks or the author
// cancels; its Tag says "1" accepted or "2" cancelled. KeepName is the name the map already
// has (empty for a new map): choosing another existing map's name asks before it is taken.
void EditMapProperties(EditorContext& ctx, std::string_view Caption, std::string& FileName, int32_t& Width,
                       int32_t& Height, std::string& Description, uint8_t& MapOption, std::string& MapChipFile,
                       std::string_view KeepName = {});
// Whether a map's file name is one plain name for the maps folder: one component, no control
// characters, none of : * ? " < > | \ /, and writable in CP949.
bool IsPlainMapFileName(std::string_view name);

// The registered-maps window; the chosen map's file name, "" when none.
std::string ChooseRegisteredMap(EditorContext& ctx, std::string_view AcceptCaption, std::string_view FormCaption);

}  // namespace velna::editor
