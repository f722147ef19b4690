/*
 * Builds the skill and item list windows, each a list above the same four buttons. Buttons places
 * them and sends Modify and Delete on as commands named after the form, while each constructor
 * wires its own Accept and Cancel. The form's Tag carries the mode in and the answer out: with
 * "999" Accept picks a row, otherwise it becomes a command as well.
 */
#include "editor/shell/windows/frm_database_lists.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

namespace {

void Buttons(EditorContext& ctx, Form& form, CommandButton& modify, CommandButton& del, CommandButton& accept,
             CommandButton& cancel) {
  modify.Caption("수정(&M)");
  del.Caption("삭제(&D)");
  accept.Caption("확인");
  cancel.Caption("취소");
  AddButton(ctx.Kit, &form, modify, {120, 5400, 1300, 420});
  AddButton(ctx.Kit, &form, del, {1500, 5400, 1300, 420});
  AddButton(ctx.Kit, &form, accept, {5400, 5400, 1300, 420});
  AddButton(ctx.Kit, &form, cancel, {6780, 5400, 1300, 420});
  // The handlers outlive this call, so they keep their own copy of the name; for frmSkill the
  // first command is "frmSkill.cmdModify_Click".
  const std::string name = form.Name();
  modify.Click = [&ctx, name] { ctx.Calls.Command(ctx, name + ".cmdModify_Click"); };
  del.Click = [&ctx, name] { ctx.Calls.Command(ctx, name + ".cmdDelete_Click"); };
}

// Accept while picking one: the selected row's name is the answer. Accepting an edit or
// the marks belongs to the database editors.
void AcceptPick(EditorContext& ctx, Form& form, ListView& list) {
  if (form.Tag != "999") return ctx.Calls.Command(ctx, form.Name() + ".cmdAccept_Click");
  const ListView::Item* row = list.SelectedItem();
  // The answer overwrites the "999", so the mode must be written again before each pick. With no
  // row selected the answer is an empty text.
  form.Tag = row ? row->Text : std::string();
  form.Hide();
}

}  // namespace

frmSkill::frmSkill(EditorContext& ctx) : Form(ctx.Kit, "frmSkill", Qt::Dialog) {
  resize(560, 420);
  lvSkillsList.ColumnHeaders = {"이름", "설명", "마나", "속성", "데미지"};
  AddListView(ctx.Kit, this, lvSkillsList, {120, 120, 7960, 5160});
  Buttons(ctx, *this, cmdModify, cmdDelete, cmdAccept, cmdCancel);
  cmdAccept.Click = [this, &ctx] { AcceptPick(ctx, *this, lvSkillsList); };
  cmdCancel.Click = [this] {
    // Unlike the item list, this one replaces the mode word, so a cancelled pick reads "CANCELED".
    Tag = "CANCELED";
    Hide();
  };
}

frmItem::frmItem(EditorContext& ctx) : Form(ctx.Kit, "frmItem", Qt::Dialog) {
  resize(560, 420);
  lvItemsList.ColumnHeaders = {"이름",   "종류",      "가격",      "생명력",    "마법력", "공격력",
                               "방어력", "불 저항", "얼음 저항", "전기 저항", "설명"};
  AddListView(ctx.Kit, this, lvItemsList, {120, 120, 7960, 5160});
  Buttons(ctx, *this, cmdModify, cmdDelete, cmdAccept, cmdCancel);
  cmdAccept.Click = [this, &ctx] { AcceptPick(ctx, *this, lvItemsList); };
  // A cancelled pick leaves the "999" the picker wrote.
  cmdCancel.Click = [this] { Hide(); };
}

}  // namespace velna::editor
