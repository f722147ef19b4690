/*
 * Runs form handlers behind one catch point and routes the application's key events to forms. An
 * exception from a handler does not travel through Qt's event loops: Run stores it and tells the
 * loops to quit, and RethrowPending throws it again for its caller. Nested loops must be
 * registered with EnterLoop to be stopped this way. Key events update the held-key state first and
 * then reach the form's handlers, whose answer decides whether the event is swallowed.
 */
#include "editor/shell/forms/form_kit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>

#include "editor/shell/forms/form.h"
#include "platform/qt/qt_input_codes.h"
#include "platform/sys/termination_signals.h"

namespace velna::editor {

// Hears every key event of the application once, at the widget it is first given to, and
// hands it to the form of that widget's window.
class FormKit::KeyRouter final : public QObject {
 public:
  explicit KeyRouter(FormKit& kit) : kit_(kit) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    // Releases made while another application is active do not arrive here, so held keys would
    // otherwise stay down.
    if (t == QEvent::ApplicationDeactivate) kit_.keys_.ReleaseAll();
    if ((t != QEvent::KeyPress && t != QEvent::KeyRelease) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key a widget leaves is offered to its parents with the same event: only the first
    // offer counts.
    if (key == last_event_ && t == last_type_ && last_receiver_ && widget != last_receiver_ &&
        widget->isAncestorOf(last_receiver_))
      return false;
    last_event_ = key;
    last_type_ = t;
    last_receiver_ = widget;
    auto* form = dynamic_cast<Form*>(widget->window());
    if (!form) return false;
    return kit_.RouteKey(*form, *key);
  }

 private:
  FormKit& kit_;
  const QKeyEvent* last_event_ = nullptr;
  QEvent::Type last_type_ = QEvent::None;
  QPointer<QWidget> last_receiver_;
};

FormKit::FormKit(DirectDrawObject& directdraw) : windows_(directdraw, *this) {}

FormKit::~FormKit() {
  if (router_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(router_.get());
}

void FormKit::Run(const std::function<void()>& handler) {
  if (stopped_ || EndPending() || !handler) return;
  try {
    handler();
  } catch (const sys::EndedDuringRead& end) {
    // With this handler set, the end is not stored and no loop quits, unless the handler itself
    // throws.
    if (signalled_read_end_) {
      Run(signalled_read_end_);
      return;
    }
    end_ = end;
    QuitLoops(end.ExitCode());
  } catch (const sys::ProgramEnd& end) {
    end_ = end;
    QuitLoops(end.ExitCode());
  } catch (...) {
    fault_ = std::current_exception();
    QuitLoops(1);
  }
}

void FormKit::RethrowPending() {
  // A fault takes precedence and discards a pending end. Both are cleared before the throw, so the
  // same one is not raised twice.
  if (fault_) {
    std::exception_ptr f = fault_;
    fault_ = nullptr;
    end_.reset();
    std::rethrow_exception(f);
  }
  if (end_) {
    sys::ProgramEnd e = *end_;
    end_.reset();
    throw e;
  }
}

void FormKit::EnterLoop(QEventLoop& loop) { loops_.push_back(&loop); }

void FormKit::LeaveLoop(QEventLoop& loop) {
  std::erase_if(loops_, [&](const QPointer<QEventLoop>& l) { return !l || l == &loop; });
}

void FormKit::QuitLoops(int code) {
  for (auto& l : loops_)
    if (l) l->exit(code);
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

void FormKit::FormActivated(Form& form) {
  if (&form == active_) return;
  // Set before the handler runs, so an activation of the same form from inside it does not run
  // Form_Activate again.
  active_ = &form;
  Run([&form] { form.Form_Activate(); });
}

void FormKit::FormHidden(Form& form) {
  if (OnFormHidden) OnFormHidden(form);
}

void FormKit::FormGone(Form& form) {
  // Otherwise a later form at the same address would pass for the active one and miss its
  // Form_Activate.
  if (active_ == &form) active_ = nullptr;
}

void FormKit::InstallKeyRouter() {
  if (router_ || !QCoreApplication::instance()) return;
  router_ = std::make_unique<KeyRouter>(*this);
  QCoreApplication::instance()->installEventFilter(router_.get());
}

bool FormKit::RouteKey(Form& form, const QKeyEvent& event) {
  const bool press = event.type() == QEvent::KeyPress;
  // Auto-repeat may arrive as release and press pairs; skipping the repeated release keeps a held
  // key down.
  if (!event.isAutoRepeat() || press) keys_.SetKey(qt::KeyEventToDik(event), press);
  if (!form.KeyPreview) return false;
  const qt::VkKey k = qt::KeyEventToVk(event);
  if (k.KeyCode == 0) return false;
  int16_t code = k.KeyCode;
  key_repeat_ = press && event.isAutoRepeat();
  Run([&] {
    if (press)
      form.Form_KeyDown(code, k.Shift);
    else
      form.Form_KeyUp(code, k.Shift);
  });
  key_repeat_ = false;
  // If Run refuses the handler, code keeps its nonzero value and the key goes on to the control.
  return code == 0;
}

}  // namespace velna::editor
