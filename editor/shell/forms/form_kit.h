#pragma once
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/shell/forms/window_registry.h"
#include "platform/input/key_state.h"
#include "platform/qt/event_guard.h"
#include "platform/sys/program_end.h"

class QEventLoop;
class QKeyEvent;

namespace velna {
class DirectDrawObject;
}

namespace velna::editor {

class Form;

// What the forms of one program share: the guard between Qt's event loop and the
// handlers, the activation of the program's own forms, the keyboard (key preview and the
// key-state table the DirectInput reader polls) and the registry of picture boxes.
//
// The guard: a handler that ends the program (sys::ProgramEnd) or fails is caught where Qt
// called in; the end is kept, every loop is asked to return, nothing else runs, and whoever
// runs a loop rethrows it once the loop is back (RethrowPending). So no exception ever
// crosses Qt's loop.
class FormKit final : public qt::EventGuard {
 public:
  explicit FormKit(DirectDrawObject& directdraw);
  ~FormKit() override;
  FormKit(const FormKit&) = delete;
  FormKit& operator=(const FormKit&) = delete;

  void Run(const std::function<void()>& handler) override;
  // The program's forms and the state their handlers work on are going: from now on no
  // handler runs (a focus that leaves a control as its form goes calls none).
  void StopHandlers() { stopped_ = true; }
  bool EndPending() const { return end_.has_value() || fault_ != nullptr; }
  // Throws the kept end or failure, if any (once).
  void RethrowPending();
  // From now on a handler that a termination signal ends in the middle of a read ends the
  // program through `end` (which throws sys::ProgramEnd), as a signal between handlers does.
  void EndSignalledReadsThrough(std::function<void()> end) { signalled_read_end_ = std::move(end); }
  // Loops that must return when the program ends; the application's own loop always does.
  void EnterLoop(QEventLoop& loop);
  void LeaveLoop(QEventLoop& loop);

  // Activation: Form_Activate runs when another of the program's forms than the last one
  // becomes active. Message boxes are no forms, so closing one activates nothing.
  void FormActivated(Form& form);
  Form* ActiveForm() const { return active_; }
  void FormHidden(Form& form);
  void FormGone(Form& form);
  // Called with each form that hides (the modal host waits for this).
  std::function<void(Form&)> OnFormHidden;

  // Keys: every key of the program's windows goes into Keys() by DirectInput code; a form
  // with KeyPreview gets Form_KeyDown / Form_KeyUp first. Install once a QApplication exists.
  void InstallKeyRouter();
  input::KeyStateTable& Keys() { return keys_; }
  // One key event for a form, as the router hands it on: true when the form ate it.
  bool RouteKey(Form& form, const QKeyEvent& event);
  // True while a Form_KeyDown hears a held key's auto-repeat rather than its press.
  bool KeyRepeat() const { return key_repeat_; }

  WindowRegistry& Windows() { return windows_; }

 private:
  class KeyRouter;
  void QuitLoops(int code);

  std::optional<sys::ProgramEnd> end_;
  std::function<void()> signalled_read_end_;
  bool stopped_ = false;
  std::exception_ptr fault_;
  std::vector<QPointer<QEventLoop>> loops_;
  Form* active_ = nullptr;
  input::KeyStateTable keys_;
  bool key_repeat_ = false;
  std::unique_ptr<KeyRouter> router_;
  WindowRegistry windows_;
};

}  // namespace velna::editor
