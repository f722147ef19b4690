// What the main window's menus, toolbars and controls run. Commands that tests replace go
// through the context's Calls table.
#include "editor/database/frm_delegate.h"
#include "editor/database/frm_player_class.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/distribution/frm_make_disk.h"
#include "editor/mapeditor/areas/area_files.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/areas/clipboard_commands.h"
#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/canvas/edited_layer.h"
#include "editor/mapeditor/documents/initialize_command.h"
#include "editor/mapeditor/documents/map_attributes.h"
#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/mapeditor/canvas/map_palette.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/npcs/npc_list.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/mapeditor/documents/recent_maps.h"
#include "editor/mapeditor/templates/templete_info.h"
#include "editor/mapeditor/canvas/test_characters.h"
#include "editor/scripteditor/command_reference.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/main_activation.h"
#include "editor/shell/main_commands.h"
#include "editor/shell/run_game.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// A check item whose handler only reverses its own mark.
void Toggles(MenuItem* item) {
  // The mark itself is the state: a click reads it and writes the opposite, so two clicks bring it
  // back. The handler holds the item's address and is stored in that same item, so it does not
  // outlast what it points to.
  item->Click = [item] { item->Checked(!item->Checked()); };
}

}  // namespace

// Handlers are set by plain assignment, so binding a second time replaces them instead of stacking
// them. The item pointers are dereferenced here, so the menus must be built before this runs.
void frmMain::BindMenuHandlers() {
  // The lambdas capture ctx by reference, which binds them to the context object and not to this
  // local name. They stay valid after the function returns, for as long as the context lives.
  EditorContext& ctx = ctx_;
  mnuFile.Click = [&ctx] { mnuFile_Click(ctx); };
  // The handler keeps the item's address and reads Index when clicked, so one function serves the
  // whole history list and tells its entries apart by that number. The event history and the
  // bookmark entries below work the same way.
  for (MenuItem* item : mnuHistorys) item->Click = [&ctx, item] { mnuHistorys_Click(ctx, item->Index); };
  // The Calls table is read at the click, not here, so a command put into it after binding is the
  // one that runs. The same holds for the other handlers that go through Calls.
  mnuEdit.Click = [&ctx] { ctx.Calls.mnuEdit_Click(ctx); };
  mnuNewMap->Click = [&ctx] { mnuNewMap_Click(ctx); };
  mnuOpenMap->Click = [&ctx] { mnuOpenMap_Click(ctx); };
  mnuSaveMap->Click = [&ctx] { ctx.Calls.mnuSaveMap_Click(ctx); };
  mnuMakeDisk->Click = [&ctx] { mnuMakeDisk_Click(ctx); };
  mnuTips->Click = [&ctx] { ShowTipDialogue(ctx); };
  mnuInfo->Click = [&ctx] { ShowGameInfo(ctx); };
  mnuExpAutoDistribute->Click = [&ctx] { mnuExpAutoDistribute_Click(ctx); };
  mnuCounters->Click = [&ctx] {
    // SelectCounter takes places for its answer, but this command only opens the picker: both
    // locals end with the handler and neither is looked at.
    bool cancelled = false;
    uint8_t scope = 0;
    SelectCounter(ctx, "카운터 등록정보", false, cancelled, scope);
  };
  // Exit asks the form to unload instead of ending the program here. Form_Unload is where the
  // close can still be cancelled, the files are written and the program end is thrown.
  mnuExit->Click = [this] { Unload(vbFormCode); };
  mnuInitialize->Click = [&ctx] { mnuInitialize_Click(ctx); };
  mnuAllReload->Click = [&ctx] { mnuAllReload_Click(ctx); };
  mnuPaste->Click = [&ctx] { ctx.Calls.mnuPaste_Click(ctx); };
  mnuView.Click = [&ctx] { mnuView_Click(ctx); };
  // The three view items are one command with a different tab number, 1 to 3.
  mnuMapDesign->Click = [&ctx] { SelectMainTab(ctx, 1); };
  mnuTemplete->Click = [&ctx] { SelectMainTab(ctx, 2); };
  mnuNPCArrange->Click = [&ctx] { SelectMainTab(ctx, 3); };
  mnuEvent.Click = [&ctx] { mnuEvent_Click(ctx); };
  mnuSET->Click = [&ctx] { mnuSET_Click(ctx); };
  mnuTriggers->Click = [&ctx] { mnuTriggers_Click(ctx); };
  for (MenuItem* item : mnuSETHistorys) item->Click = [&ctx, item] { mnuSETHistorys_Click(ctx, item->Index); };
  mnuChar.Click = [&ctx] { mnuChar_Click(ctx); };
  mnuAttribute.Click = [&ctx] { mnuAttribute_Click(ctx); };
  mnuAllMaps->Click = [&ctx] { mnuAllMaps_Click(ctx); };
  mnuFaces->Click = [&ctx] { mnuFaces_Click(ctx); };
  mnuItemImages->Click = [&ctx] { mnuItemImages_Click(ctx); };
  mnuItemIcons->Click = [&ctx] { mnuItemIcons_Click(ctx); };
  mnuSkillImages->Click = [&ctx] { mnuSkillImages_Click(ctx); };
  mnuCharImage->Click = [&ctx] { mnuCharImage_Click(ctx); };
  mnuMidis->Click = [&ctx] { mnuMidis_Click(ctx); };
  mnuWaves->Click = [&ctx] { mnuWaves_Click(ctx); };
  mnuMP3->Click = [&ctx] { mnuMP3_Click(ctx); };
  mnuItem->Click = [&ctx] { mnuItem_Click(ctx); };
  mnuSkills->Click = [&ctx] { mnuSkills_Click(ctx); };
  mnuPlayerCharacter->Click = [&ctx] { mnuPlayerCharacter_Click(ctx); };
  mnuNPCs->Click = [&ctx] { mnuNPCs_Click(ctx); };
  mnuOpenHelpBrowse->Click = [&ctx] { mnuOpenHelpBrowse_Click(ctx); };
  mnuRelease->Click = [&ctx] { mnuRelease_Click(ctx); };
  mnuUpdate->Click = [&ctx] { mnuUpdate_Click(ctx); };
  mnuAbout->Click = [&ctx] { mnuAbout_Click(ctx); };
  // The home page and the manual are the kit's own pages; the community items have none.
  for (MenuItem* item : mnuWebs) {
    // The name is copied into the handler, because this local is gone by the time the item is
    // clicked.
    const std::string name = item->Name;
    // Whether an item has a page is settled once, at binding. An item without one is greyed out
    // and still gets an empty handler, so its Click is callable like the others.
    if (WebItemPage(name).empty()) {
      item->Enabled(false);
      item->Click = [] {};
    } else {
      item->Click = [&ctx, name] { WebItem_Click(ctx, name); };
    }
  }
  // Menus and submenus that only open.
  for (MenuItem* menu : {&mnuRun, &mnuHelp, mnuBookMark, mnuImageResources, mnuSoundResources, mnuGameResources,
                         mnuHelpWeb})
    if (!menu->Click) menu->Click = [] {};
  // Items without a command.
  for (MenuItem* item : {mnuPrevBookMark, mnuNextBookMark, mnuInstantEdit}) item->Click = [] {};

  mnuBrush->Click = [&ctx] { mnuBrush_Click(ctx); };
  mnuRanger->Click = [&ctx] { mnuRanger_Click(ctx); };
  mnuFloodBucket->Click = [&ctx] { mnuFloodBucket_Click(ctx); };
  // This comes after the loop for menus that only open, so it replaces the empty handler that
  // mnuBookMark may have been given there. Swapping the two would also work, as that loop leaves a
  // handler that is already set alone.
  mnuBookMark->Click = [&ctx] { mnuBookMark_Click(ctx); };
  for (MenuItem* item : mnuBookmarkGo) item->Click = [&ctx, item] { mnuBookmarkGo_Click(ctx, item->Index); };
  mnuAreaSelect->Click = [&ctx] { ctx.Calls.mnuAreaSelect_Click(ctx); };
  mnuUnDo->Click = [&ctx] { ctx.Calls.mnuUnDo_Click(ctx); };
  mnuWholeDel->Click = [&ctx] { mnuWholeDel_Click(ctx); };
  mnuNav->Click = [&ctx] { mnuNav_Click(ctx); };
  mnuMapChipAttribute->Click = [&ctx] { ctx.Calls.mnuMapChipAttribute_Click(ctx); };
  mnuSaveArea->Click = [&ctx] { mnuSaveArea_Click(ctx); };
  mnuLoadArea->Click = [&ctx] { mnuLoadArea_Click(ctx); };
  for (MenuItem* item : mnuAreas) item->Click = [] {};  // the list carries no command
  mnuCut->Click = [&ctx] { mnuCut_Click(ctx); };
  mnuCopy->Click = [&ctx] { mnuCopy_Click(ctx); };
  mnuDelete->Click = [&ctx] { mnuDelete_Click(ctx); };
  mnuSelectAll->Click = [&ctx] { mnuSelectAll_Click(ctx); };
  mnuEditLocation->Click = [&ctx] { mnuEditLocation_Click(ctx); };
  mnuMapAttribute->Click = [&ctx] { mnuMapAttribute_Click(ctx); };
  mnuMapChipGrid->Click = [&ctx] { mnuMapChipGrid_Click(ctx); };
  mnuMapEditGrid->Click = [&ctx] { mnuMapEditGrid_Click(ctx); };
  mnuDummyChar->Click = [&ctx] { mnuDummyChar_Click(ctx); };
  mnuInstantCasting->Click = [&ctx] { mnuInstantCasting_Click(ctx); };
  mnuIgnore->Click = [&ctx] { mnuIgnore_Click(ctx); };

  // The layer items have one function each, unlike the indexed lists above, so a new layer item
  // needs its own binding here.
  mnuLayer1->Click = [&ctx] { mnuLayer1_Click(ctx); };
  mnuLayer2Flat->Click = [&ctx] { mnuLayer2Flat_Click(ctx); };
  mnuLayer2a->Click = [&ctx] { mnuLayer2a_Click(ctx); };
  mnuLayer2b->Click = [&ctx] { mnuLayer2b_Click(ctx); };
  mnuLayer3->Click = [&ctx] { mnuLayer3_Click(ctx); };
  mnuLayer5->Click = [&ctx] { mnuLayer5_Click(ctx); };
  mnuLayer5_2->Click = [&ctx] { mnuLayer5_2_Click(ctx); };

  mnuLocationMode->Click = [&ctx] { ctx.Calls.mnuLocationMode_Click(ctx); };
  mnuEditNPC->Click = [&ctx] { mnuEditNPC_Click(ctx); };

  // Both run commands share RunGame and differ only in the flag they pass.
  mnuRunNow->Click = [&ctx] { RunGame(ctx, false); };
  mnuSingleRun->Click = [&ctx] { RunGame(ctx, true); };
  for (MenuItem* item : {mnuDebugging, mnuFullScreen, mnuMouseCursor, mnuDummyIgnoreSliding, mnuDummyNPCSliding})
    Toggles(item);

  // The toolbars run their menu items' commands, so a command is the same however started.
  const auto run_item = [this](std::string_view item) {
    // The key-to-command functions can give an empty name; such a button does nothing, and the
    // menus are not searched.
    if (item.empty()) return;
    // The menus are searched in this order and the return leaves at the first match, so a press
    // runs at most one command. A name found in none of them is silently ignored. An item in a
    // menu missing from this list cannot be reached from a toolbar.
    for (MenuItem* menu : {&mnuFile, &mnuEdit, &mnuView, &mnuEvent, &mnuChar, &mnuRun, &mnuAttribute, &mnuHelp})
      if (MenuItem* found = menu->Find(item)) return found->RunClick();
  };
  // Each toolbar translates its button keys with its own function before the shared lookup.
  // run_item is captured by copy, since the local lambda is gone once binding returns.
  Toolbar.ButtonClick = [run_item](ToolbarButton& b) { run_item(ToolbarCommand(b.Key)); };
  Toolbar2.ButtonClick = [run_item](ToolbarButton& b) { run_item(Toolbar2Command(b.Key)); };
  // This toolbar skips the menu lookup: its handler receives the button itself and decides what to
  // do.
  MapChipToolbar.ButtonClick = [&ctx](ToolbarButton& b) { MapChipToolbar_ButtonClick(ctx, b); };
  // The template and NPC panels' menu items (their trees and toolbars: BindTempletePanel,
  // BindNPCPanel once the controls are made).
  mnuTempleteAttr->Click = [&ctx] { mnuTempleteAttr_Click(ctx); };
  mnuNewNPC->Click = [&ctx] { mnuNewNPC_Click(ctx); };
  mnuNPCAttribute->Click = [&ctx] { mnuNPCAttribute_Click(ctx); };

  // Form_Load selects the first entry of this list and relies on this handler to apply that layer,
  // so the binding has to exist before the form loads.
  cmbCurrentLayer.Click = [&ctx] { cmbCurrentLayer_Click(ctx); };
  TabStrip.Click = [&ctx] { ctx.Calls.TabStrip_Click(ctx); };
  cmdCurrentNPC.Click = [&ctx] { cmdCurrentNPC_Click(ctx); };
}

}  // namespace velna::editor
