#include "platform/qt/qt_display_end.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velna::qt {

struct DisplayEnd::Watch {
  std::function<void()> steps;
  QtMessageHandler previous = nullptr;
  std::mutex lock;
  std::condition_variable ran;
  bool started = false;
  bool done = false;
};

namespace {

// The watch the toolkit's handler reaches: the handler is a plain function.
std::atomic<DisplayEnd::Watch*> g_watch{nullptr};

void RunOnce(DisplayEnd::Watch& w) {
  {
    const std::lock_guard<std::mutex> hold(w.lock);
    if (w.started) return;
    w.started = true;
  }
  // The toolkit's exit follows whatever the steps do.
  try {
    w.steps();
  } catch (...) {
  }
  {
    const std::lock_guard<std::mutex> hold(w.lock);
    w.done = true;
  }
  w.ran.notify_all();
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  DisplayEnd::Watch* w = g_watch.load();
  if (!w) return;
  // The report is printed as before: a user reads why the program ended.
  if (w->previous) w->previous(type, context, message);
  if (!DisplayEnd::IsBrokenConnectionReport(type, message)) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    RunOnce(*w);
    return;
  }
  // The steps reach what the loop's thread works on: they run there, by this call or by that
  // thread's own report of the same break, whichever comes first. This thread's exit waits for
  // them, but not for ever: the loop's thread may be held by something this thread holds.
  QMetaObject::invokeMethod(
      app,
      [] {
        if (DisplayEnd::Watch* now = g_watch.load()) RunOnce(*now);
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> hold(w->lock);
  w->ran.wait_for(hold, std::chrono::milliseconds(DisplayEnd::kHandOverBoundMs), [w] { return w->done; });
}

}  // namespace

DisplayEnd::DisplayEnd(std::function<void()> steps) {
  auto watch = std::make_unique<Watch>();
  watch->steps = std::move(steps);
  Watch* none = nullptr;
  if (!g_watch.compare_exchange_strong(none, watch.get())) return;
  watch->previous = qInstallMessageHandler(OnMessage);
  watch.release();
  installed_ = true;
}

DisplayEnd::~DisplayEnd() {
  if (!installed_) return;
  Watch* w = g_watch.load();
  qInstallMessageHandler(w->previous);
  g_watch.store(nullptr);
  delete w;
}

bool DisplayEnd::IsBrokenConnectionReport(QtMsgType type, const QString& message) {
  // The X11 plugin's two reports, as it words them: its check of the connection in its event
  // dispatch ("... (error %d). Did the X11 server die?") and its Xlib I/O error handler
  // ("...: %s (code %d)").
  return type == QtWarningMsg && (message.startsWith(QLatin1String("The X11 connection broke (error ")) ||
                                  message.startsWith(QLatin1String("The X11 connection broke: ")));
}

}  // namespace velna::qt
