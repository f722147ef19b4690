/*
 * Shows a form modally, either through a nested event loop that ends as the form hides or by
 * playing the next scripted step.
 */
#include "editor/shell/forms/modal_host.h"

#include <QEventLoop>

#include "editor/shell/forms/form.h"
#include "editor/shell/forms/form_kit.h"

namespace velna::editor {

ModalResult QtModalHost::ShowModal(Form& form, Form* owner) {
  if (form.Visible()) return ModalResult::AlreadyVisible;
  FormKit& kit = kit_ ? *kit_ : form.Kit();
  form.Load();
  QEventLoop loop;
  auto previous = kit.OnFormHidden;
  // The earlier hook is called too, so an outer modal show still learns that its own form hid.
  kit.OnFormHidden = [&](Form& hidden) {
    if (&hidden == &form) loop.quit();
    if (previous) previous(hidden);
  };
  form.setWindowModality(Qt::ApplicationModal);
  form.Show(owner);
  kit.EnterLoop(loop);
  // If the form hid or the program ended during Show, the loop would wait for a quit that has
  // already gone by.
  if (form.Visible() && !kit.EndPending()) loop.exec();
  kit.LeaveLoop(loop);
  kit.OnFormHidden = previous;
  form.setWindowModality(Qt::NonModal);
  // Thrown last, once the hook and the modality are restored.
  kit.RethrowPending();
  return ModalResult::Closed;
}

ModalResult ScriptedModalHost::ShowModal(Form& form, Form* owner) {
  if (form.Visible()) return ModalResult::AlreadyVisible;
  if (steps_.empty()) throw UnexpectedModalForm("unexpected modal form: " + form.Name());
  Scripted s = std::move(steps_.front());
  steps_.pop_front();
  if (s.form != form.Name()) throw UnexpectedModalForm("modal form " + form.Name() + " shown, " + s.form + " expected");
  shown_.push_back(form.Name());
  form.Show(owner);
  s.step(form);
  if (form.Visible()) throw UnexpectedModalForm("modal form " + form.Name() + " left shown");
  return ModalResult::Closed;
}

}  // namespace velna::editor
