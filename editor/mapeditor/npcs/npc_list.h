#pragma once
#include <string>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The movement type's label in the placed-NPC list; empty for a type it does not know.
std::string MoveTypeLabel(int32_t MoveType);

// "등록된 NPC들": every NPC placed on the open map, and the command that brings one into
// view. It reads the map's NPCs and moves nothing but the view. Each row's Tag is the NPC's
// character number ("1" for NPCs(0)); closing with cmdAccept leaves the selected row's Tag
// in the window's Tag.
class frmNPCs : public Form {
 public:
  explicit frmNPCs(EditorContext& ctx);

  ListView lvNPCsList{"lvNPCsList"};
  CommandButton cmdTrace{"cmdTrace"};
  CommandButton cmdAccept{"cmdAccept"};

  // The activation (Form_Activate), called by the opener at every showing: fills the
  // list from the map's NPCs.
  void Activate();
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void cmdTrace_Click();
  void cmdAccept_Click();
  void lvNPCsList_ColumnClick(int32_t Column);
  void lvNPCsList_KeyDown(int16_t KeyCode);

 private:
  EditorContext& ctx_;
  QWidget* list_widget_ = nullptr;
};

// The Character menu's "등록된 &NPC들...": the list over the main window.
void mnuNPCs_Click(EditorContext& ctx);

}  // namespace velna::editor
