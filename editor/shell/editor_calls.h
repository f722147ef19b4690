#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velna {
class clsLayer5;
struct NPCRecord;
}  // namespace velna

namespace velna::editor {

class EditorContext;
class Form;
struct AreaRecord;
struct ChipAttributeForm;

// ---------------------------------------------------------------------------------------
// Parts of the editor that the shell and the map documents call through the context's
// `Calls` table, so tests can trace or replace any of them.
struct EditorCalls {
  // The main window.
  std::function<void(EditorContext&)> frmMain_Form_Resize;
  std::function<void(EditorContext&)> frmMain_Form_Activate;
  std::function<void(EditorContext&)> TabStrip_Click;
  // Saves the open map; false when it was not saved.
  std::function<bool(EditorContext&)> mnuSaveMap_Click;
  std::function<void(EditorContext&)> mnuLocationMode_Click;
  std::function<void(EditorContext&)> mnuAreaSelect_Click;
  std::function<void(EditorContext&)> mnuEdit_Click;
  std::function<void(EditorContext&)> mnuMapChipAttribute_Click;
  // The trees and the current NPC.
  std::function<void(EditorContext&)> FillTemplateTree;
  std::function<void(EditorContext&)> FillNPCTree;
  std::function<void(EditorContext&)> tvNPC_NodeClick;
  std::function<void(EditorContext&)> ActivateCurrentNPC;
  std::function<void(EditorContext&)> UpdateNPCMenuCaptions;
  // The NPC dialogue on Record: -1 when the author accepted (Record then holds the edit),
  // 0 otherwise.
  std::function<int16_t(EditorContext&, NPCRecord& Record, int16_t Flag, int32_t Count)> EditNPCRecord;
  // The navigator.
  std::function<void(EditorContext&, clsLayer5& Layer, Form* OwnerForm, bool NoShow, bool CountNotKnown)>
      ShowNavigator;
  std::function<void(EditorContext&)> SyncNavigatorView;
  std::function<void(EditorContext&)> RefreshNavigator;
  std::function<void(EditorContext&, uint8_t layer, int16_t x, int16_t y, bool skip_refresh, int32_t spare)>
      OnLayerCellChanged;
  // The map editor's core: the NPC selection, removals, the undo command and its player.
  std::function<void(EditorContext&)> ClearNPCSelection;
  std::function<void(EditorContext&, int32_t Index)> RemoveLocation;
  std::function<void(EditorContext&, const std::vector<int16_t>& Numbers)> RemoveMapCharacters;
  std::function<void(EditorContext&)> RedrawNavigator;
  std::function<void(EditorContext&, const AreaRecord& Rec, bool WithLocations, bool KeepRedoList)> ApplyUndoRecord;
  std::function<void(EditorContext&)> mnuUnDo_Click;
  // The floating area: shown at the view's selection; put down where it stands.
  std::function<void(EditorContext&)> PasteAreaBuffer;
  std::function<void(EditorContext&)> MoveArea;
  std::function<void(EditorContext&)> mnuPaste_Click;
  // The in-editor walk test; the map-chip attribute dialogue.
  std::function<void(EditorContext&)> WalkTestLoop;
  // Shows the map-chip attribute dialogue modally, filled as the form says.
  std::function<void(EditorContext&, const ChipAttributeForm& Form)> ShowTileimageAttribute;
  // The position picker (editor/shell/pickers/map_position_picker.h): a registered map asked first
  // unless SkipMapChoice; true with the map's file name and the picked X and Y. ViewX, ViewY:
  // the view position to open at (-1: the map's remembered one) and the one at closing.
  std::function<bool(EditorContext&, Form* Owner, std::string& MapName, int32_t& X, int32_t& Y, int32_t Mode,
                     bool SkipMapChoice, int32_t& ViewX, int32_t& ViewY)>
      SelectMapPosition;
  // The skill editor over the skill list (frmSkillModify), Mode "1" new, "2" the list's
  // selected row: it changes EditSkills and the list rows itself.
  std::function<void(EditorContext&, const std::string& Mode)> ShowSkillModify;
};

// The table of the parts themselves (editor_calls.cpp).
EditorCalls EditorPartCalls();

}  // namespace velna::editor
