// Stand-ins for the parts of the editor that later work builds. Each says in the log that
// it is not built yet (once) and does nothing else; one with a result gives the answer that
// changes nothing. A part that lands sets its own function in PendingEditorCalls' place.
#include "editor/shell/editor_calls.h"
#include "editor/shell/editor_context.h"

namespace velna::editor {

namespace {

auto Pending(const char* what) {
  return [what](EditorContext& ctx) { ctx.LogNotBuiltOnce(what); };
}

}  // namespace

EditorCalls PendingEditorCalls() {
  EditorCalls c;
  c.frmMain_Form_Resize = Pending("frmMain.Form_Resize");
  c.frmMain_Form_Activate = Pending("frmMain.Form_Activate");
  c.TabStrip_Click = Pending("TabStrip_Click");
  c.mnuSaveMap_Click = [](EditorContext& ctx) {
    ctx.Log("mnuSaveMap_Click: not built yet; the map is not saved");
    return false;
  };
  c.mnuLocationMode_Click = Pending("mnuLocationMode_Click");
  c.mnuAreaSelect_Click = Pending("mnuAreaSelect_Click");
  c.mnuEdit_Click = Pending("mnuEdit_Click");
  c.mnuMapChipAttribute_Click = Pending("mnuMapChipAttribute_Click");
  c.FillTemplateTree = Pending("FillTemplateTree");
  c.FillNPCTree = Pending("FillNPCTree");
  c.tvNPC_NodeClick = Pending("tvNPC_NodeClick");
  c.ActivateCurrentNPC = Pending("ActivateCurrentNPC");
  c.UpdateNPCMenuCaptions = Pending("UpdateNPCMenuCaptions");
  c.EditNPCRecord = [](EditorContext& ctx, NPCRecord&, int16_t, int32_t) -> int16_t {
    ctx.Log("EditNPCRecord (frmNPC): not built yet; nothing is edited");
    return 0;
  };
  c.ShowNavigator = [](EditorContext& ctx, clsLayer5&, Form*, bool, bool) { ctx.LogNotBuiltOnce("ShowNavigator"); };
  c.SyncNavigatorView = Pending("SyncNavigatorView");
  c.RefreshNavigator = Pending("RefreshNavigator");
  c.OnLayerCellChanged = [](EditorContext& ctx, uint8_t, int16_t, int16_t, bool, int32_t) {
    ctx.LogNotBuiltOnce("OnLayerCellChanged");
  };
  c.Command = [](EditorContext& ctx, const std::string& handler) { ctx.Log(handler + ": not built yet"); };
  return c;
}

}  // namespace velna::editor
