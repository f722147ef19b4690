// The calls table as the editor runs: every entry is the part that does the work. Tests put
// stubs in its place.
#include "editor/shell/editor_calls.h"
#include "editor/shell/editor_context.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/mapeditor/areas/area_paste.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/mapeditor/npcs/map_object_removal.h"
#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/canvas/walk_test.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/main_activation.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"

namespace velna::editor {

// Binds each entry of the calls table to the free function of the same name; building the table
// runs none of them. Every member of EditorCalls is set here. One added to the struct without a
// line here would stay empty, and calling an empty std::function throws std::bad_function_call. A
// function's signature has to fit its entry, or the assignment does not compile.
EditorCalls EditorPartCalls() {
  EditorCalls c;
  c.frmMain_Form_Resize = frmMain_Form_Resize;
  c.frmMain_Form_Activate = frmMain_Form_Activate;
  c.TabStrip_Click = TabStrip_Click;
  c.mnuSaveMap_Click = mnuSaveMap_Click;
  c.mnuLocationMode_Click = mnuLocationMode_Click;
  c.mnuAreaSelect_Click = mnuAreaSelect_Click;
  c.mnuEdit_Click = mnuEdit_Click;
  c.mnuMapChipAttribute_Click = mnuMapChipAttribute_Click;
  c.FillTemplateTree = FillTemplateTree;
  c.FillNPCTree = FillNPCTree;
  c.tvNPC_NodeClick = tvNPC_NodeClick;
  c.ActivateCurrentNPC = ActivateCurrentNPC;
  // Covers the edit-NPC item only; UpdateEditCommands, which sets Cut, Copy, Paste and Delete, has
  // no entry in the table.
  c.UpdateNPCMenuCaptions = UpdateNPCMenuCaptions;
  c.EditNPCRecord = EditNPCRecord;
  // A std::function carries no default arguments, so calls through the table must pass all of
  // them.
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
  c.PasteAreaBuffer = PasteAreaBuffer;
  c.MoveArea = MoveArea;
  c.mnuPaste_Click = mnuPaste_Click;
  c.WalkTestLoop = WalkTestLoop;
  c.ShowSkillModify = ShowSkillModify;
  c.ShowTileimageAttribute = ShowTileimageAttribute;
  c.SelectMapPosition = SelectMapPosition;
  // Returned by value, so replacing an entry in one copy leaves other copies as they were.
  return c;
}

}  // namespace velna::editor
