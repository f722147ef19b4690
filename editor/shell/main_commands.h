#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::editor {

class EditorContext;

// The main window's own commands: the menus' opening handlers, the data windows and
// pickers opened for browsing, the tab, help and web items, and the sheet reload.

// Opening the Character, Attribute and Event menus: which items are enabled, and the
// recent events' captions (read again from sethis.dat, which reading never creates).
void mnuChar_Click(EditorContext& ctx);
void mnuAttribute_Click(EditorContext& ctx);
void mnuEvent_Click(EditorContext& ctx);
// The event window, a recent event (Index 0..6), the registered maps for browsing.
void mnuSET_Click(EditorContext& ctx);
void mnuSETHistorys_Click(EditorContext& ctx, int16_t Index);
void mnuAllMaps_Click(EditorContext& ctx);
// The picture sheets and the sound lists, shown for browsing.
void mnuFaces_Click(EditorContext& ctx);
void mnuItemImages_Click(EditorContext& ctx);
void mnuItemIcons_Click(EditorContext& ctx);
void mnuSkillImages_Click(EditorContext& ctx);
void mnuCharImage_Click(EditorContext& ctx);
void mnuMidis_Click(EditorContext& ctx);
void mnuWaves_Click(EditorContext& ctx);
void mnuMP3_Click(EditorContext& ctx);
void mnuItem_Click(EditorContext& ctx);
void mnuSkills_Click(EditorContext& ctx);
// Selects tab 1, 2 or 3 and runs the tab's handler once.
void SelectMainTab(EditorContext& ctx, int32_t Tab);
// A click on the decoration beside the trees: the focus to the template tree on tab 2,
// else to the NPC tree.
void picLogo_Click(EditorContext& ctx);
// Help: the browser (on a tab for Release and Update), the about box.
void mnuOpenHelpBrowse_Click(EditorContext& ctx);
void mnuRelease_Click(EditorContext& ctx);
void mnuUpdate_Click(EditorContext& ctx);
void mnuAbout_Click(EditorContext& ctx);
// The web items by name ("mnuWeb1", "web7", ...): the home page and the manual open the
// kit's own pages as local files through the injected opener; the community items have no
// address and stay disabled. A page that is missing or does not open gets a box.
void WebItem_Click(EditorContext& ctx, std::string_view Name);
// The local page of a web item, relative to the editor's folder; empty for one without.
std::string_view WebItemPage(std::string_view Name);
// Reloads the picture sheets from the editor's folder: the open map's own tile sheet, the
// faces, item images, skill images and item icons, then the character sheets. Every file is
// checked first: a missing one gets a box naming it and nothing is reloaded.
void mnuAllReload_Click(EditorContext& ctx);

// The main toolbars: the menu item (by name) whose command a button's key runs; empty for
// a key that runs nothing ("tbrTemp", unknown keys).
std::string_view ToolbarCommand(std::string_view Key);
std::string_view Toolbar2Command(std::string_view Key);

}  // namespace velna::editor
