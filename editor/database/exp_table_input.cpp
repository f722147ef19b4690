/*
 * Asks for one line of text in a modal form and returns it. The button handlers leave their
 * verdict in Tag before hiding the form, and AskExpValue reads it once ShowModal returns.
 */
#include "editor/database/exp_table_input.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

frmExpInput::frmExpInput(EditorContext& ctx) : Form(ctx.Kit, "frmExpInput", Qt::Dialog) {
  resize(420, 130);
  AddLabel(this, lblPrompt, {120, 120, 4400, 600});
  AddTextBox(ctx.Kit, this, txtAnswer, {120, 780, 4400, 330});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdAccept, {4650, 120, 1500, 380});
  AddButton(ctx.Kit, this, cmdCancel, {4650, 560, 1500, 380});
  cmdAccept.Click = [this] {
    Tag = "OK";
    Hide();
  };
  cmdCancel.Click = [this] {
    Tag.clear();
    Hide();
  };
}

std::string AskExpValue(EditorContext& ctx, Form& Owner, std::string_view Prompt, std::string_view Title,
                        std::string_view Default) {
  frmExpInput& f = ctx.Forms.Get<frmExpInput>();
  // A call while the question is already open answers like a cancel and leaves that prompt
  // untouched.
  if (f.Visible()) return {};
  f.Caption(std::string(Title));
  f.lblPrompt.Caption(std::string(Prompt));
  f.txtAnswer.Text(std::string(Default));
  // An "OK" left from an earlier use would make the close box count as accepting.
  f.Tag.clear();
  ctx.Modal().ShowModal(f, &Owner);
  return f.Tag == "OK" ? f.txtAnswer.Text() : std::string();
}

}  // namespace velna::editor
