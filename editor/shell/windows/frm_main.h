#pragma once
#include <array>
#include <memory>
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/forms/menu_item.h"
#include "editor/shell/forms/toolbar.h"

class QMenuBar;

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt
namespace velna::ui {
class PictureBoxEvents;
class ScrollBarEvents;
}  // namespace velna::ui

namespace velna::editor {

class EditorContext;
class MapCanvas;

// The main window: the menus, the two toolbar rows, the left column whose tabs switch
// between the map-chip palette, the template tree and the NPC tree, and the map canvas with
// its scroll bars. Closing it ends the editor.
class frmMain : public Form {
 public:
  explicit frmMain(EditorContext& ctx);
  ~frmMain() override;

  // ------------------------------------------------------------------------ menus
  MenuItem mnuFile{"mnuFile", "파일(&F)"};
  MenuItem mnuEdit{"mnuEdit", "편집(&E)"};
  MenuItem mnuView{"mnuView", "보기(&V)"};
  MenuItem mnuEvent{"mnuEvent", "이벤트(&N)"};
  MenuItem mnuChar{"mnuChar", "캐릭터(&C)"};
  MenuItem mnuRun{"mnuRun", "실행(&R)"};
  MenuItem mnuAttribute{"mnuAttribute", "등록정보(&A)"};
  MenuItem mnuHelp{"mnuHelp", "도움말(&H)"};
  // File
  MenuItem *mnuNewMap, *mnuOpenMap, *mnuSaveMap, *mnuMakeDisk, *mnuInitialize, *mnuAllReload, *mnuExit;
  std::array<MenuItem*, 5> mnuHistorys{};
  // Edit
  MenuItem *mnuUnDo, *mnuAreaSelect, *mnuSaveArea, *mnuLoadArea, *mnuCut, *mnuCopy, *mnuPaste, *mnuDelete,
      *mnuWholeDel, *mnuSelectAll, *mnuBrush, *mnuRanger, *mnuFloodBucket, *mnuTempleteAttr, *mnuBookMark,
      *mnuPrevBookMark, *mnuNextBookMark;
  std::array<MenuItem*, 5> mnuBookmarkGo{};
  std::array<MenuItem*, 5> mnuAreas{};  // "&1" .. "&5" beside the area-file items; no command
  // View
  MenuItem *mnuMapDesign, *mnuTemplete, *mnuNPCArrange, *mnuLayer1, *mnuLayer2Flat, *mnuLayer2a, *mnuLayer2b,
      *mnuLayer3, *mnuLayer5, *mnuLayer5_2, *mnuMapChipGrid, *mnuMapEditGrid, *mnuNav;
  // Event
  MenuItem *mnuLocationMode, *mnuEditLocation, *mnuCounters, *mnuSET;
  std::array<MenuItem*, 7> mnuSETHistorys{};
  // Character
  MenuItem *mnuDummyChar, *mnuIgnore, *mnuDummyIgnoreSliding, *mnuDummyNPCSliding, *mnuNewNPC, *mnuEditNPC,
      *mnuNPCAttribute, *mnuInstantEdit, *mnuNPCs, *mnuExpAutoDistribute, *mnuInstantCasting;
  // Run
  MenuItem *mnuRunNow, *mnuSingleRun, *mnuDebugging, *mnuFullScreen, *mnuMouseCursor;
  // Attribute
  MenuItem *mnuMapAttribute, *mnuAllMaps, *mnuMapChipAttribute, *mnuImageResources, *mnuFaces, *mnuItemImages,
      *mnuItemIcons, *mnuSkillImages, *mnuCharImage, *mnuSoundResources, *mnuMidis, *mnuWaves, *mnuMP3,
      *mnuGameResources, *mnuPlayerCharacter, *mnuItem, *mnuSkills, *mnuInfo;
  // Help
  MenuItem *mnuOpenHelpBrowse, *mnuTips, *mnuRelease, *mnuUpdate, *mnuTriggers, *mnuHelpWeb, *mnuAbout;
  std::vector<MenuItem*> mnuWebs;

  // --------------------------------------------------------------------- controls
  editor::Toolbar Toolbar{"Toolbar"};
  editor::Toolbar Toolbar2{"Toolbar2"};
  editor::Toolbar MapChipToolbar{"MapChipToolbar"};
  editor::Toolbar TempleteToolbar{"TempleteToolbar"};
  editor::Toolbar NPCToolBar{"NPCToolBar"};
  editor::TabStrip TabStrip{"TabStrip"};
  ComboBox cmbCurrentLayer{"cmbCurrentLayer"};
  Label lblNotice{"lblNotice"};
  Label lblCursor{"lblCursor"};
  Label lblDummyChar{"lblDummyChar"};
  Label lblTempleteName{"lblTempleteName"};
  Label lblDesc{"lblDesc"};
  TreeView tvTempletes{"tvTempletes"};
  TreeView tvNPC{"tvNPC"};
  CommandButton cmdCurrentNPC{"cmdCurrentNPC"};
  // The current-NPC panel beside the NPC tree.
  Label lblNPCName{"lblNPCName"};
  Label lblNPCFolderName{"lblNPCFolderName"};
  Label lblNPCFileName{"lblNPCFileName"};
  Label lblNPCHostile{"lblNPCHostile"};
  qt::QtPictureBox* picDummyNPC = nullptr;
  qt::QtPictureBox* picMapChips = nullptr;
  qt::QtPictureBox* picTiles = nullptr;
  qt::QtPictureBox* picTemp = nullptr;
  qt::QtPictureBox* picLogo = nullptr;
  qt::QtScrollBar* vsMapChips = nullptr;
  qt::QtScrollBar* hsTiles = nullptr;
  qt::QtScrollBar* vsTiles = nullptr;
  // The jump buttons around the canvas; the box naming the template; the NPC preview frame.
  CommandButton cmdWidth_Home{"cmdWidth_Home"};
  CommandButton cmdWidth_End{"cmdWidth_End"};
  CommandButton cmdHeight_Home{"cmdHeight_Home"};
  CommandButton cmdHeight_End{"cmdHeight_End"};
  CommandButton cmdEnd{"cmdEnd"};
  QWidget* picTempleteOwner = nullptr;
  QWidget* freContainer = nullptr;
  // The main window's own handling of the map's bars (the navigator follows them).
  std::shared_ptr<ui::ScrollBarEvents> MapScrollSink;
  // The palette box's release handling (editor/mapeditor/canvas/map_palette.h).
  std::shared_ptr<ui::PictureBoxEvents> PaletteSink;
  QWidget* Client() const { return client_; }
  // While the layer list is put back on the layer in force, its click applies nothing.
  bool RestoringLayerRow = false;
  // A template or NPC node is being renamed: the single keys type into the name.
  bool LabelEditActive = false;
  // The map canvas's mouse handling (editor/mapeditor/canvas/map_canvas.h), ahead of the map view.
  std::unique_ptr<MapCanvas> Canvas;

  // -------------------------------------------------------------------- handlers
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void Form_Unload(bool& Cancel) override;
  void Form_Resize() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_Paint();
  // The map canvas is uncovered: the map view draws itself again.
  void picTiles_Paint();

  // The template's author line under its name: wrapped over the box's room below the name,
  // in smaller type where need be, so it reads whole; a line that cannot fit even so scrolls
  // through the box from its middle, moved by the window's timer, which runs only then.
  void FitTempleteLine();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BindMenuHandlers();
  void BuildControls();
  void BuildToolbars();
  void AddJumpButtons(FormKit& kit, QWidget* parent);
  // The opening size: every control whole on a 1024 x 768 screen.
  void OpenWhole();

  EditorContext& ctx_;
  QMenuBar* menu_bar_ = nullptr;
  QWidget* client_ = nullptr;
};

}  // namespace velna::editor
