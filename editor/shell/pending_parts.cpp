// Stand-ins for the parts of the editor that later work builds. Each says in the log that
// it is not built yet (once) and does nothing else; one with a result gives the answer that
// changes nothing. A part that lands sets its own function in PendingEditorCalls' place.
#include "editor/shell/editor_calls.h"
#include "editor/shell/editor_context.h"
#include "editor/mapeditor/area_selection.h"
#include "editor/mapeditor/map_chip_commands.h"
#include "editor/mapeditor/map_locations.h"
#include "editor/mapeditor/map_object_removal.h"
#include "editor/mapeditor/navigator.h"
#include "editor/mapeditor/npc_placement.h"
#include "editor/mapeditor/undo_player.h"
#include "editor/mapeditor/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/main_activation.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/map_position_picker.h"

namespace velna::editor {

namespace {

// The lambda keeps the pointer and not a copy of the text, so `what` must outlive the returned
// call; the string literals passed below do.
auto Pending(const char* what) {
  return [what](EditorContext& ctx) { ctx.LogNotBuiltOnce(what); };
}

}  // namespace

EditorCalls PendingEditorCalls() {
  EditorCalls c;
  c.frmMain_Form_Resize = frmMain_Form_Resize;
  c.frmMain_Form_Activate = frmMain_Form_Activate;
  c.TabStrip_Click = TabStrip_Click;
  // The result is false so that a caller asking whether the map was saved gets no for an answer.
  // It uses Log, so each attempt leaves a line.
  c.mnuSaveMap_Click = [](EditorContext& ctx) {
    ctx.Log("mnuSaveMap_Click: not built yet; the map is not saved");
    return false;
  };
  c.mnuLocationMode_Click = mnuLocationMode_Click;
  c.mnuAreaSelect_Click = mnuAreaSelect_Click;
  c.mnuEdit_Click = mnuEdit_Click;
  c.mnuMapChipAttribute_Click = mnuMapChipAttribute_Click;
  c.FillTemplateTree = Pending("FillTemplateTree");
  c.FillNPCTree = Pending("FillNPCTree");
  c.tvNPC_NodeClick = Pending("tvNPC_NodeClick");
  c.ActivateCurrentNPC = ActivateCurrentNPC;
  c.UpdateNPCMenuCaptions = UpdateNPCMenuCaptions;
  // The record is taken by reference but left untouched, and 0 is the result.
  c.EditNPCRecord = [](EditorContext& ctx, NPCRecord&, int16_t, int32_t) -> int16_t {
    ctx.Log("EditNPCRecord (frmNPC): not built yet; nothing is edited");
    return 0;
  };
  c.ShowNavigator = ShowNavigator;
  c.SyncNavigatorView = SyncNavigatorView;
  c.RefreshNavigator = RefreshNavigator;
  c.OnLayerCellChanged = OnLayerCellChanged;
  c.ClearNPCSelection = ClearNPCSelection;
  c.RemoveLocation = RemoveLocation;
  c.RemoveMapCharacters = RemoveMapCharacters;
  c.RedrawNavigator = RedrawNavigator;
  c.ApplyUndoRecord = ApplyUndoRecord;
  c.mnuUnDo_Click = mnuUnDo_Click;
  c.PasteAreaBuffer = Pending("PasteAreaBuffer");
  c.MoveArea = Pending("MoveArea");
  c.mnuPaste_Click = Pending("mnuPaste_Click");
  c.WalkTestLoop = Pending("WalkTestLoop");
  // This slot passes a second argument, which the one-argument lambda from Pending cannot take, so
  // it has its own.
  c.ShowTileimageAttribute = [](EditorContext& ctx, const ChipAttributeForm&) {
    ctx.LogNotBuiltOnce("frmTileimageAttribute");
  };
  c.SelectMapPosition = SelectMapPosition;
  // One slot serves many commands: the handler's name arrives with the call and goes into the log
  // line, each time it is called.
  c.Command = [](EditorContext& ctx, const std::string& handler) { ctx.Log(handler + ": not built yet"); };
  return c;
}

}  // namespace velna::editor
