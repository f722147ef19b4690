#include "editor/shell/windows/frm_set.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

frmSET::frmSET(EditorContext& ctx) : Form(ctx.Kit, "frmSET", Qt::Dialog) {
  Caption("SET");
  resize(560, 420);
  FormKit& kit = ctx.Kit;
  picLogo = AddPictureBox(kit, this, "picLogo", {120, 120, 8100, 600});
  TabStrip.AddTab("Local", "지역 이벤트(&L)");
  TabStrip.AddTab("Public", "전역 이벤트(&P)");
  AddTabStrip(kit, this, TabStrip, {120, 780, 8100, 330});
  for (ListView* l : {&lvSET, &lvPublicSET}) {
    l->ColumnHeaders = {"이름", "설명"};
    AddListView(kit, this, *l, {120, 1110, 8100, 4200});
  }
  TabStrip.Click = [this] { ShowSelectedList(); };
  ShowSelectedList();
  cmdCopy.Caption("복사(&C)");
  cmdModify.Caption("편집(&M)");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdCopy, {120, 5460, 1500, 420});
  AddButton(kit, this, cmdModify, {1740, 5460, 1500, 420});
  AddButton(kit, this, cmdAccept, {5280, 5460, 1400, 420});
  AddButton(kit, this, cmdCancel, {6800, 5460, 1400, 420});
  cmdCopy.Click = [&ctx] { ctx.Calls.Command(ctx, "frmSET.cmdCopy_Click"); };
  cmdModify.Click = [&ctx] { ctx.Calls.Command(ctx, "frmSET.cmdModify_Click"); };
  cmdAccept.Click = [&ctx] { ctx.Calls.Command(ctx, "frmSET.cmdAccept_Click"); };
  cmdCancel.Click = [this] {
    Tag = "-1";
    Hide();
  };
}

void frmSET::ShowSelectedList() {
  const bool local = TabStrip.SelectedIndex() == 1;
  lvSET.Visible(local);
  lvPublicSET.Visible(!local);
}

}  // namespace velna::editor
