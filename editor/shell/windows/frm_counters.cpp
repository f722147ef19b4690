/*
 * Builds the counter window: three tabs over a two-column list, with Accept and Cancel below.
 * Accept is passed on as a named command, while Cancel answers here.
 */
#include "editor/shell/windows/frm_counters.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

frmCounters::frmCounters(EditorContext& ctx) : Form(ctx.Kit, "frmCounters", Qt::Dialog) {
  resize(460, 420);
  TabStrip.AddTab("Local", "지역 카운터(&L)");
  TabStrip.AddTab("Public", "전역 카운터(&P)");
  TabStrip.AddTab("R", "R 카운터(&R)");
  AddTabStrip(ctx.Kit, this, TabStrip, {120, 120, 6600, 330});
  lvCounters.ColumnHeaders = {"번호", "이름"};
  AddListView(ctx.Kit, this, lvCounters, {120, 450, 6600, 4800});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdAccept, {3900, 5400, 1300, 420});
  AddButton(ctx.Kit, this, cmdCancel, {5400, 5400, 1300, 420});
  cmdAccept.Click = [&ctx] { ctx.Calls.Command(ctx, "frmCounters.cmdAccept_Click"); };
  cmdCancel.Click = [this] {
    // The answer is written before the window hides, so whoever waits for the hide finds it.
    Tag = "-1";
    Hide();
  };
}

}  // namespace velna::editor
