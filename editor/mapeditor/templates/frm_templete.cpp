/*
 * Runs a modal dialogue that takes a template's name, description and author. The constructor
 * connects the boxes and buttons to the handlers, which leave the outcome in Tag and only hide the
 * window, so the caller can still read the boxes after the modal call returns. Typing a name
 * enables OK and clearing it disables OK again.
 */
#include "editor/mapeditor/templates/frm_templete.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/shell/box_text_check.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

frmTemplete::frmTemplete(EditorContext& ctx) : Form(ctx.Kit, "frmTemplete", Qt::Dialog), ctx_(ctx) {
  Caption("템플릿 정보");
  Tag = "CCC";
  resize(400, 250);
  FormKit& kit = ctx.Kit;
  auto* frame = new QGroupBox(QString::fromUtf8("등록 정보"), this);
  frame->setObjectName("Frame1");
  Place(*frame, {120, 60, 5700, 2520});
  const struct {
    const char* caption;
    TextBox* box;
    int32_t top;
  } rows[] = {{"이름 (&N) :", &txtName, 300}, {"설명 (&D) :", &txtDesc, 720}, {"만든사람 (&A) :", &txtAuthor, 1140}};
  for (const auto& r : rows) {
    auto* label = new QLabel(QString::fromUtf8(r.caption), frame);
    Place(*label, {120, r.top + 40, 1300, 300});
    QLineEdit* box = AddTextBox(kit, frame, *r.box, {1440, r.top, 4100, 330});
    KeepBoxText(*box);
    // The Qt box behind txtName is kept because focus and read-only state are set on the widget
    // itself, in Form_Activate and NameEditable.
    if (r.box == &txtName) name_box_ = box;
  }
  lblSize.Caption("[너비] XYZ [높이] ABC");
  lblDate.Caption("최종수정일 :");
  AddLabel(frame, lblSize, {1440, 1620, 4100, 300});
  AddLabel(frame, lblDate, {1440, 2000, 4100, 300});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {3120, 2700, 1300, 420});
  AddButton(kit, this, cmdCancel, {4520, 2700, 1300, 420});
  cmdAccept.Enabled(false);
  txtName.Change = [this] { txtName_Change(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmTemplete::NameEditable(bool editable) {
  name_editable_ = editable;
  if (!name_box_) return;
  name_box_->setReadOnly(!editable);
  name_box_->setStyleSheet(editable ? QString("background: white;") : QString("background: palette(button);"));
}

void frmTemplete::Form_Activate() {
  if (name_box_) name_box_->setFocus();
}

void frmTemplete::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  // Only the close box is turned into a Cancel that hides the window; an unload for another reason
  // goes through.
  if (UnloadMode != vbFormControlMenu) return;
  Cancel = true;
  cmdCancel_Click();
}

void frmTemplete::txtName_Change() {
  cmdAccept.Enabled(!txtName.Text().empty());
  Caption("템플릿 정보 - " + txtName.Text());
}

void frmTemplete::cmdAccept_Click() {
  // When a text does not fit, the dialogue stays open and Tag keeps its value.
  if (!BoxTextsFit(ctx_, *this, {{txtName, "템플릿 이름"}, {txtDesc, "템플릿 설명"}, {txtAuthor, "만든사람"}})) return;
  Tag = "AAA";
  Hide();
}

void frmTemplete::cmdCancel_Click() {
  Tag = "CCC";
  Hide();
}

}  // namespace velna::editor
