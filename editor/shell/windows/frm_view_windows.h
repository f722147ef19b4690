#pragma once
#include <memory>
#include <string>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/mapeditor/templates/frm_templete_info.h"
#include "editor/shell/pickers/frm_char_image.h"
#include "editor/shell/pickers/frm_sheet_pickers.h"

namespace velna {
class clsLayer5;
}  // namespace velna
namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class EditorContext;

// The windows that show a map view or a picture sheet. Their controls are what start-up
// binds the views to; their own commands belong to their pickers and editors.

// The map position picker.
class frmSelectPosition : public Form {
 public:
  explicit frmSelectPosition(EditorContext& ctx);
  ~frmSelectPosition() override;
  qt::QtPictureBox* picTiles = nullptr;
  qt::QtScrollBar* hsTiles = nullptr;
  qt::QtScrollBar* vsTiles = nullptr;
  // The picker's kind ("" cells and chips, "P" a character position, "C" a character).
  CommandButton Command1{"Command1"};
  // Pick the cell the caption shows (as a double-click does) and cancel (as Esc does).
  CommandButton cmdPick{"cmdPick"};
  CommandButton cmdCancel{"cmdCancel"};
  // The pick: X and Y as text, both empty when nothing was picked.
  std::string hsTilesTag, vsTilesTag;
  // The shown view (the spare view or the borrowed main view) and whether chips are picked.
  clsLayer5* View = nullptr;
  bool ChipPicking = false;
  // The space bar has bound the navigator to this call's view.
  bool PickerNavigatorReady = false;
  // The window events (frm_select_position.cpp).
  void Form_Activate() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void picTiles_DblClick();
  void picTiles_MouseMove();
  void picTiles_MouseDown();
  void picTiles_Paint();
  // Puts the window's canvas listener after the view's, so its handlers read the cursor the
  // view has just moved; called once the view is bound to picTiles.
  void HearAfterView();

 private:
  class CanvasSink;
  void ApplyKind();
  // Nothing picked; the window hides.
  void Cancel();
  EditorContext& ctx_;
  std::unique_ptr<CanvasSink> canvas_;
};

// Whether the position picker is on screen (it borrows the navigator and the main view).
bool PositionPickerShowing(EditorContext& ctx);

}  // namespace velna::editor
