#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velna {
class clsLayer5;
struct NPCRecord;
}  // namespace velna

namespace velna::editor {

class EditorContext;
class Form;

// ---------------------------------------------------------------------------------------
// The parts of the editor that later work builds and that the shell and the map documents
// call. Until a part lands, editor/shell/pending_parts.cpp holds a stand-in that says in the
// log that it is not built yet and does nothing else (a function with a result gives the
// answer named below). Code calls them through the context's `Calls` table, so tests can
// trace or replace any of them.
struct EditorCalls {
  // The main window.
  std::function<void(EditorContext&)> frmMain_Form_Resize;
  std::function<void(EditorContext&)> frmMain_Form_Activate;
  std::function<void(EditorContext&)> TabStrip_Click;
  // Saves the open map; false when it was not saved (not built yet: false).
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
  // 0 otherwise (not built yet: 0, Record unchanged).
  std::function<int16_t(EditorContext&, NPCRecord& Record, int16_t Flag, int32_t Count)> EditNPCRecord;
  // The navigator.
  std::function<void(EditorContext&, clsLayer5& Layer, Form* OwnerForm, bool NoShow, bool CountNotKnown)>
      ShowNavigator;
  std::function<void(EditorContext&)> SyncNavigatorView;
  std::function<void(EditorContext&)> RefreshNavigator;
  std::function<void(EditorContext&, uint8_t layer, int16_t x, int16_t y, bool skip_refresh, int32_t spare)>
      OnLayerCellChanged;
  // A command of the menus or toolbars that a later part builds, by its handler's name.
  std::function<void(EditorContext&, const std::string& handler)> Command;
};

// The stand-ins (pending_parts.cpp).
EditorCalls PendingEditorCalls();

}  // namespace velna::editor
