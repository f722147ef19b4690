/*
 * Derives enter and leave callbacks for one widget from the application-wide focus signal, by
 * comparing whether the old and the new focus lie inside it. A move between two of its descendants
 * therefore raises neither.
 */
#include "editor/shell/forms/focus_watch.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/qt/event_guard.h"

namespace velna::editor {

void WatchFocus(QWidget& widget, qt::EventGuard* guard, std::function<void()> GotFocus,
                std::function<void()> LostFocus) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  QPointer<QWidget> watched(&widget);
  // Passing the widget as context ends the connection with it; the guard is held as a plain
  // pointer and must stay valid until then.
  QObject::connect(app, &QApplication::focusChanged, &widget,
                   [watched, guard, got = std::move(GotFocus), lost = std::move(LostFocus)](QWidget* old, QWidget* now) {
                     if (!watched) return;
                     const auto inside = [&](QWidget* w) { return w && (w == watched || watched->isAncestorOf(w)); };
                     const bool was = inside(old), is = inside(now);
                     if (!was && is && got) qt::RunGuarded(guard, got);
                     if (was && !is && lost) qt::RunGuarded(guard, lost);
                   });
}

}  // namespace velna::editor
