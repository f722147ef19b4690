#include "editor/shell/forms/window_fit.h"

#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace velna::editor {

namespace {

constexpr int kMargin = 8;

void WidenTabs(QWidget& window) {
  for (QTabBar* bar : window.findChildren<QTabBar*>()) {
    // A tab widget lays its own bar out; it is widened as a whole below.
    if (qobject_cast<QTabWidget*>(bar->parentWidget())) continue;
    const int need = bar->sizeHint().width();
    if (bar->expanding() && bar->width() >= need) continue;
    if (need > bar->width()) bar->resize(need, bar->height());
  }
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    const int need = tabs->tabBar()->sizeHint().width() + kMargin;
    if (need > tabs->width()) tabs->resize(need, tabs->height());
  }
}

}  // namespace

int FitTabRowHeight(QTabBar& bar) {
  const int grow = std::max(0, bar.sizeHint().height() - bar.height());
  if (grow > 0) bar.resize(bar.width(), bar.height() + grow);
  return grow;
}

void FitWindowToControls(QWidget& window) {
  WidenTabs(window);
  int right = window.width(), bottom = window.height();
  for (QObject* o : window.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || w->isHidden()) continue;
    // A status bar lies along the window's bottom edge whatever its size: growing for it
    // would grow the window at every showing.
    if (qobject_cast<QStatusBar*>(w)) continue;
    right = std::max(right, w->geometry().right() + 1 + kMargin);
    bottom = std::max(bottom, w->geometry().bottom() + 1 + kMargin);
  }
  if (right != window.width() || bottom != window.height()) window.resize(right, bottom);
}

}  // namespace velna::editor
