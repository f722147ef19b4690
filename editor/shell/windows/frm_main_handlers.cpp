// What the main window's menus, toolbars and controls run. Commands of parts that later
// work builds go to the context's Calls table, which says they are not built yet.
#include "editor/mapeditor/drawing_tools.h"
#include "editor/mapeditor/edited_layer.h"
#include "editor/mapeditor/map_document.h"
#include "editor/mapeditor/map_npcs.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/run_game.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// A check item whose handler only reverses its own mark.
void Toggles(MenuItem* item) {
  item->Click = [item] { item->Checked(!item->Checked()); };
}

// Every item of the tree without a handler yet runs the pending command of its name.
void Pending(EditorContext& ctx, MenuItem& menu) {
  for (auto& item : menu.Items) {
    if (item->IsSeparator) continue;
    if (!item->Items.empty()) {
      Pending(ctx, *item);
      if (!item->Click) {
        const std::string name = item->Name + "_Click";
        item->Click = [&ctx, name] { ctx.LogNotBuiltOnce(name); };
      }
      continue;
    }
    if (item->Click) continue;
    const std::string name =
        item->Name + (item->Index >= 0 ? "_Click(" + std::to_string(item->Index) + ")" : std::string("_Click"));
    item->Click = [&ctx, name] { ctx.Calls.Command(ctx, name); };
  }
}

}  // namespace

void frmMain::BindMenuHandlers() {
  EditorContext& ctx = ctx_;
  mnuFile.Click = [&ctx] { ctx.LogNotBuiltOnce("mnuFile_Click"); };
  mnuEdit.Click = [&ctx] { ctx.Calls.mnuEdit_Click(ctx); };
  mnuNewMap->Click = [&ctx] { mnuNewMap_Click(ctx); };
  mnuOpenMap->Click = [&ctx] { mnuOpenMap_Click(ctx); };
  mnuSaveMap->Click = [&ctx] { ctx.Calls.mnuSaveMap_Click(ctx); };
  mnuExit->Click = [this] { Unload(vbFormCode); };

  mnuBrush->Click = [&ctx] { mnuBrush_Click(ctx); };
  mnuRanger->Click = [&ctx] { mnuRanger_Click(ctx); };
  mnuFloodBucket->Click = [&ctx] { mnuFloodBucket_Click(ctx); };
  mnuBookMark->Click = [&ctx] { mnuBookMark_Click(ctx); };
  for (MenuItem* item : mnuBookmarkGo) item->Click = [&ctx, item] { mnuBookmarkGo_Click(ctx, item->Index); };
  mnuAreaSelect->Click = [&ctx] { ctx.Calls.mnuAreaSelect_Click(ctx); };
  mnuMapChipAttribute->Click = [&ctx] { ctx.Calls.mnuMapChipAttribute_Click(ctx); };

  mnuLayer1->Click = [&ctx] { mnuLayer1_Click(ctx); };
  mnuLayer2Flat->Click = [&ctx] { mnuLayer2Flat_Click(ctx); };
  mnuLayer2a->Click = [&ctx] { mnuLayer2a_Click(ctx); };
  mnuLayer2b->Click = [&ctx] { mnuLayer2b_Click(ctx); };
  mnuLayer3->Click = [&ctx] { mnuLayer3_Click(ctx); };
  mnuLayer5->Click = [&ctx] { mnuLayer5_Click(ctx); };
  mnuLayer5_2->Click = [&ctx] { mnuLayer5_2_Click(ctx); };

  mnuLocationMode->Click = [&ctx] { ctx.Calls.mnuLocationMode_Click(ctx); };
  mnuEditNPC->Click = [&ctx] { mnuEditNPC_Click(ctx); };

  mnuRunNow->Click = [&ctx] { RunGame(ctx, false); };
  mnuSingleRun->Click = [&ctx] { RunGame(ctx, true); };
  for (MenuItem* item : {mnuDebugging, mnuFullScreen, mnuMouseCursor, mnuDummyIgnoreSliding, mnuDummyNPCSliding})
    Toggles(item);

  for (MenuItem* menu : {&mnuFile, &mnuEdit, &mnuView, &mnuEvent, &mnuChar, &mnuRun, &mnuAttribute, &mnuHelp}) {
    Pending(ctx, *menu);
    if (!menu->Click) {
      const std::string name = menu->Name + "_Click";
      menu->Click = [&ctx, name] { ctx.LogNotBuiltOnce(name); };
    }
  }

  // The toolbars: the commands built so far, the others pending.
  Toolbar.ButtonClick = [this, &ctx](ToolbarButton& b) {
    if (b.Key == "tbrNewMap") return mnuNewMap->RunClick();
    if (b.Key == "tbrOpenMap") return mnuOpenMap->RunClick();
    if (b.Key == "tbrSave") return mnuSaveMap->RunClick();
    if (b.Key == "tbrRun") return mnuRunNow->RunClick();
    if (b.Key == "tbrSingleRun") return mnuSingleRun->RunClick();
    ctx.Calls.Command(ctx, "Toolbar_ButtonClick(" + b.Key + ")");
  };
  Toolbar2.ButtonClick = [&ctx](ToolbarButton& b) { ctx.Calls.Command(ctx, "Toolbar2_ButtonClick(" + b.Key + ")"); };
  MapChipToolbar.ButtonClick = [&ctx](ToolbarButton& b) { MapChipToolbar_ButtonClick(ctx, b); };
  TempleteToolbar.ButtonClick = [&ctx](ToolbarButton& b) {
    ctx.Calls.Command(ctx, "TempleteToolbar_ButtonClick(" + b.Key + ")");
  };
  NPCToolBar.ButtonClick = [&ctx](ToolbarButton& b) { ctx.Calls.Command(ctx, "NPCToolBar_ButtonClick(" + b.Key + ")"); };

  cmbCurrentLayer.Click = [&ctx] { cmbCurrentLayer_Click(ctx); };
  TabStrip.Click = [&ctx] { ctx.Calls.TabStrip_Click(ctx); };
  tvNPC.NodeClick = [&ctx](TreeView::Node&) { ctx.Calls.tvNPC_NodeClick(ctx); };
  tvTempletes.NodeClick = [&ctx](TreeView::Node&) { ctx.Calls.Command(ctx, "tvTempletes_NodeClick"); };
  cmdCurrentNPC.Click = [&ctx] { cmdCurrentNPC_Click(ctx); };
}

}  // namespace velna::editor
