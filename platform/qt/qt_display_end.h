#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>

namespace velna::qt {

// Qt's X11 plugin ends the process with exit(1) when its connection to the display breaks (a
// desktop session's end, a dropped remote display, a server that crashed), just after it
// reports the break through the message handler. While a DisplayEnd lives, `steps` run at that
// report, once: before exit() begins, so every object they reach is still alive. The report
// still goes on to the handler there before, and the plugin's exit(1) follows, its status kept.
// The steps run on the thread of the application's loop (the one that reports the break);
// a report from another thread hands them to it and waits for them, within a bound, before its
// exit goes on. They must touch nothing that waits on the display: no window shown, no box, no
// repaint, no clipboard.
// One at a time in a process: the toolkit's handler is a plain function, reached through a
// global.
class DisplayEnd {
 public:
  explicit DisplayEnd(std::function<void()> steps);
  // The handler found before comes back.
  ~DisplayEnd();
  DisplayEnd(const DisplayEnd&) = delete;
  DisplayEnd& operator=(const DisplayEnd&) = delete;

  // False when another one is installed.
  bool Installed() const { return installed_; }

  // Whether a message of the toolkit's is its report of the broken connection: the plugin's
  // own check of the connection, or its Xlib I/O error handler's.
  static bool IsBrokenConnectionReport(QtMsgType type, const QString& message);

  // How long a report from another thread waits for the steps on the loop's thread.
  static constexpr int kHandOverBoundMs = 10000;

  struct Watch;

 private:
  bool installed_ = false;
};

}  // namespace velna::qt
