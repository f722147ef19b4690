#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <atomic>
#include <string_view>
#include <thread>

#include "install/packager/packager_context.h"
#include "install/packager/pause_gate.h"

class QLabel;
class QPushButton;

namespace velna::install {

class ProgressBarWidget;

// Dialog 1168, "설치화일 만들기": the status line (1170), the file line (1171), the progress
// bar over the hidden frame 1172 and the cancel button "중단" (1169). It runs the three
// workers of a build one after the other on a thread beside it. Workers report through it as
// blocking calls, so each report is handled before the worker goes on; their boxes are shown
// by it too. Cancelling closes the pause gate, so the worker stops at its next check point
// while the question is asked.
class BuildDialog : public QDialog, private BuildReports {
 public:
  // `boxes` shows boxes on the dialog's thread. The context's reports and boxes are the
  // dialog's from here on.
  BuildDialog(PackagerContext& ctx, ui::MessageBoxService& boxes);
  ~BuildDialog() override;

  // Shows the dialog and runs the build; 1 when the setup was built, 0 when not.
  int RunBuild();

  // The dialog's handler of button 1169 and of the close command.
  void Cancel_Click();

  // A termination signal: the worker is held at its next check point or report (for a short
  // while at most), then the program ends with what the build has not finished removed.
  [[noreturn]] void EndBySignal();
  // The display went and the toolkit ends the program (at its report of that, on the dialog's
  // thread): as EndBySignal, but the end is the toolkit's.
  void EndAsDisplayWent();

  QPushButton* CancelButton() const { return cancel_; }
  QLabel* StatusLine() const { return status_; }
  QLabel* FileLine() const { return file_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class WorkerBoxes;

  void Status(std::string_view text) override;
  void FileLine(std::string_view text) override;
  void PackingFile(std::string_view path) override;
  void Progress(uint32_t bytes) override;
  void CheckPoint() override;

  // Holds the worker at its next check point or report, for a short while at most.
  void HoldWorker();
  // Runs `fn` on the dialog's thread and waits for it; directly when already there.
  void OnDialogThread(const std::function<void()>& fn);
  void AskCancel();
  void StartWorker(std::function<int()> work, std::function<void(int)> done);
  void WorkerEnded(std::function<void(int)> done, int result);
  void StartCount();
  void StartCompress();
  void Finish(int code);

  PackagerContext& ctx_;
  ui::MessageBoxService& boxes_;
  std::unique_ptr<WorkerBoxes> worker_boxes_;
  PauseGate gate_;
  std::thread worker_;
  std::atomic<bool> worker_running_{false};
  bool asking_ = false;
  bool ended_ = false;
  std::function<void()> held_end_;  // a worker's end that came while the question was open
  QPushButton* cancel_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* file_ = nullptr;
  QWidget* frame_ = nullptr;
  ProgressBarWidget* bar_ = nullptr;
  int file_width_ = 0;
};

// The file line's text for a path: while it is at least as wide as the line less 10 pixels
// and holds a "\", everything up to and including its first "\" is dropped; "...\" shows
// that something was.
QString ShortenedFileLine(const QString& path, const QFontMetrics& metrics, int line_width);

}  // namespace velna::install
