#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/distribution/screen_layout.h"
#include "editor/distribution/screen_preview_placement.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/forms/menu_item.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

class EditorContext;
class Form;
class GameSettingsModel;
class frmPosSet;

// The game information window's screen page "화면(&A)": one group of screen components at a
// time on a 640 x 480 preview, selected under the pointer, dragged with the left button,
// edited, reset, and saved to or loaded from a .scr file of datas. Every edit goes to the
// window's copy of the settings; game.inf is written on accept.
class ScreenLayoutPage final : public ui::PictureBoxEvents {
 public:
  ScreenLayoutPage(EditorContext& ctx, Form& owner, GameSettingsModel& settings);
  ~ScreenLayoutPage() override;
  ScreenLayoutPage(const ScreenLayoutPage&) = delete;
  ScreenLayoutPage& operator=(const ScreenLayoutPage&) = delete;

  TabStrip tabScr{"tabScr"};
  Label lblHint{"lblHint"};
  CommandButton cmdScrLoad{"cmdScrLoad"};
  CommandButton cmdScrSave{"cmdScrSave"};
  MenuItem mnuPop{"mnuPop", "팝업메뉴"};
  MenuItem* mnuEdit = nullptr;
  MenuItem* mnuHoldX = nullptr;
  MenuItem* mnuHoldY = nullptr;
  MenuItem* mnuDefault = nullptr;
  MenuItem* mnuPartDefault = nullptr;
  MenuItem* mnuAllDefault = nullptr;

  ScreenLayoutState State;
  // The composed picture, the picture with the selection mark (the one shown), and the skin
  // of the group composed last (its size docks windows in the component dialog).
  clsDirectDraw PreviewBaseSurface;
  clsDirectDraw PreviewWorkSurface;
  clsDirectDraw WindowSkinSurface;
  std::optional<SkinSize> WindowSkin;
  int16_t PreviewFaceIndex = 1;
  // Draws the face shown by group 3 when the settings load: 1 .. the face sheet's cells.
  std::function<int32_t(int32_t Cells)> RandomFace;
  // The preview's tool tip: the selected component's name.
  std::string ToolTip;
  int16_t Pointer = 0;

  // Bound by the window (tests replace them): the picture box the preview is shown in, the
  // context menu at the pointer (returns the chosen item or null), the pointer shape.
  ui::PictureBox* picPreview = nullptr;
  std::function<MenuItem*(MenuItem& Menu, float X, float Y)> PopupMenu;
  std::function<void(int16_t Shape)> ShowPointer;
  std::function<void(const std::string&)> ShowToolTip;

  ScreenComponentTable& Components();

  // The shown tab's entry range, or nullopt (a tab outside 1 to 8 tests nothing).
  std::optional<ScreenGroup> ShownGroup() const;

  void ComposeScreenPreview();
  void PresentScreenPreview();
  // x, y -1: the entry's own X, Y.
  void DrawComponentText(int16_t Entry, std::string_view Text, int16_t X = -1, int16_t Y = -1, bool NoShadow = false);
  void DrawSelectionMark();
  void DrawSelectionBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool IsWindow);
  void PickPreviewFace();
  void EditScreenComponent(int16_t Index);

  void tabScr_Click();
  void picPreview_DblClick();
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  // F1 and F2 on every page of the window: each press flips its lock once; a held key's
  // auto-repeat (Repeat) is eaten without flipping it again.
  bool KeyDown(int16_t KeyCode, bool Repeat = false);

  void mnuEdit_Click();
  void mnuHoldX_Click();
  void mnuHoldY_Click();
  void mnuDefault_Click();
  void mnuPartDefault_Click();
  void mnuAllDefault_Click();
  void cmdScrLoad_Click();
  void cmdScrSave_Click();

 private:
  void SetPointer(int16_t shape);
  bool MakeSurfaces();
  void ComposeGroup(int16_t tab);
  void SetToolTip(std::string tip);

  EditorContext& ctx_;
  Form& owner_;
  GameSettingsModel& settings_;
  // The component dialog: made on first use, ended by its close box.
  std::unique_ptr<frmPosSet> pos_set_;
};

}  // namespace velna::editor
