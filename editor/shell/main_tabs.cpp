/*
 * Switches the main window between its three tabs: it shows one panel, sets how far a drag may
 * reach in the map view and enables the menu commands that belong to the tab. TabStrip_Click
 * drives the work in order: layout first, then the panel and drag rule of the chosen tab, then
 * menus, captions and the layer. LayoutTabStrip also stands alone, sizing picLogo from the height
 * of the tree beside it. Both read the tab from TabStrip's selected index, so the index must be
 * set before either is called.
 */
#include "editor/shell/main_tabs.h"

#include <QWidget>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/canvas/edited_layer.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {


// The three flags come from one number, so showing one panel always hides the other two. The
// pointer widgets are tested for null, while the model controls are plain members and need no
// test.
void ShowPanels(frmMain& main, int32_t tab) {
  const bool chips = tab == 1, templates = tab == 2, npcs = tab == 3;
  if (main.picMapChips) main.picMapChips->setVisible(chips);
  if (main.vsMapChips) main.vsMapChips->setVisible(chips);
  main.MapChipToolbar.Visible(chips);
  main.tvTempletes.Visible(templates);
  main.TempleteToolbar.Visible(templates);
  main.tvNPC.Visible(npcs);
  main.NPCToolBar.Visible(npcs);
  // The current-NPC frame below the NPC tree.
  if (main.picDummyNPC) main.picDummyNPC->setVisible(npcs);
  if (main.freContainer) main.freContainer->setVisible(npcs);
  for (ControlModel* c : std::initializer_list<ControlModel*>{&main.cmdCurrentNPC, &main.lblNPCName,
                                                              &main.lblNPCFolderName, &main.lblNPCFileName,
                                                              &main.lblNPCHostile})
    c->Visible(npcs);
}

// Rows count from 1, and 0 means no selection; an empty tree is left without one.
void SelectFirstTemplate(frmMain& main) {
  if (!main.tvTempletes.All().empty()) main.tvTempletes.SelectedIndex(1);
}

}  // namespace

void LayoutTabStrip(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!main.picLogo) return;
  const auto show_beside = [&](const char* tree_name, int32_t less) {
    QWidget* tree = main.Client()->findChild<QWidget*>(tree_name);
    if (!tree) return;
    // The margin `less` is in twips, so it is taken off before the division back to pixels; a tree
    // shorter than the margin gives height 0, not a negative one.
    const int height_twips = tree->height() * ui::kTwipsPerPixel - less;
    // Never above the tree, where the panel's toolbar lies.
    main.picLogo->move(main.picLogo->x(), std::max(main.picLogo->y(), tree->y()));
    main.picLogo->resize(main.picLogo->width(), std::max(0, height_twips / ui::kTwipsPerPixel));
    main.picLogo->show();
    // Beside the tree, not over its right edge and scroll bar.
    if (tree->geometry().right() >= main.picLogo->x() && main.picLogo->x() > tree->x())
      tree->resize(main.picLogo->x() - tree->x(), tree->height());
  };
  switch (main.TabStrip.SelectedIndex()) {
    case 1:
      main.picLogo->hide();
      break;
    case 2:
      show_beside("tvTempletes", 200);
      break;
    case 3:
      show_beside("tvNPC", 130);
      break;
    default:
      break;
  }
}

void TabStrip_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  LayoutTabStrip(ctx);
  // A drag size left from a larger selection goes back to one cell before the tab sets its own
  // drag rule.
  if (map.VisibleCharLayer() || map.VisibleSelCursor()) {
    map.DragWidth(1);
    map.DragHeight(1);
  }
  const int32_t tab = main.TabStrip.SelectedIndex();
  bool chip_commands = false, npc_commands = false;
  switch (tab) {
    case 1: {
      ShowPanels(main, tab);
      static constexpr uint8_t kDragByTool[] = {1, 0, 255};  // brush, area fill, flood bucket
      // The table is indexed by tool number: 0 gives 1, 1 gives 0, 2 gives 255. A higher tool
      // number leaves the drag rule as it was.
      if (s.CurrentTool <= 2) map.DragAllow(kDragByTool[s.CurrentTool]);
      chip_commands = true;
      EnterNPCArrangeMode(ctx);
      break;
    }
    case 2:
      ShowPanels(main, tab);
      map.DragAllow(1);
      SelectFirstTemplate(main);
      if (!main.tvTempletes.All().empty() && main.tvTempletes.NodeClick)
        main.tvTempletes.NodeClick(main.tvTempletes.Nodes(1));
      EnterNPCArrangeMode(ctx);
      main.tvTempletes.Enabled(!main.mnuLayer5->Checked());
      // The toolbar's own click handler is run, so the tool changes just as if the user had
      // pressed the brush.
      if (ToolbarButton* brush = main.MapChipToolbar.Button("tbrBrush")) MapChipToolbar_ButtonClick(ctx, *brush);
      break;
    case 3:
      ShowPanels(main, tab);
      map.DragAllow(255);
      chip_commands = npc_commands = true;
      if (s.MapOpenAtActivate) EnterNPCArrangeMode(ctx);
      break;
    default:
      break;
  }
  main.mnuMapChipAttribute->Enabled(chip_commands);
  for (MenuItem* item : {main.mnuNewNPC, main.mnuEditNPC, main.mnuNPCAttribute, main.mnuInstantEdit,
                         main.mnuInstantCasting})
    item->Enabled(npc_commands);
  if (ToolbarButton* b = main.Toolbar2.Button("tbrInstantCasting")) b->Enabled(npc_commands);
  UpdateEditCommands(ctx);
  UpdateNPCMenuCaptions(ctx);
  // This runs on every tab, so a filled template tree has a selection before its tab is opened.
  if (main.tvTempletes.SelectedIndex() == 0) SelectFirstTemplate(main);
  if (s.CurrentLayer >= 5 && tab != 3) cmbCurrentLayer_Click(ctx);
}

}  // namespace velna::editor
