/*
 * Runs one of four sheet pickers as a modal window over the main one and turns the text it leaves
 * in its Tag into a number. The public functions differ only in the form type they give Pick.
 */
#include "editor/shell/pickers/sheet_picks.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/frm_sheet_pickers.h"
#include "editor/shell/windows/frm_main.h"

namespace velna::editor {

namespace {

// The picker's answer: "" is a cancel; anything but a cell number counts as one too.
int32_t Answer(const std::string& tag) {
  // Nine digits at most keep v inside int32_t: 999999999 fits, ten digits might not.
  if (tag.empty() || tag.size() > 9) return -1;
  int32_t v = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

template <class F>
int32_t Pick(EditorContext& ctx, std::string_view Prompt) {
  F& f = ctx.Forms.Get<F>();
  f.Tag = "0";
  f.Caption(std::string(Prompt));
  // A picker already on screen belongs to another call, so its Tag is not read as this one's
  // answer.
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) return -1;
  return Answer(f.Tag);
}

}  // namespace

int32_t PickFace(EditorContext& ctx, std::string_view Prompt) { return Pick<frmFaces>(ctx, Prompt); }
int32_t PickItemImage(EditorContext& ctx, std::string_view Prompt) { return Pick<frmItemImages>(ctx, Prompt); }
int32_t PickItemIcon(EditorContext& ctx, std::string_view Prompt) { return Pick<frmItemIcons>(ctx, Prompt); }
int32_t PickSkillImage(EditorContext& ctx, std::string_view Prompt) { return Pick<frmSkillImages>(ctx, Prompt); }

}  // namespace velna::editor
