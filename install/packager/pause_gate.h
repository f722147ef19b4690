#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velna::install {

// How the dialog holds a worker while it asks whether to cancel: the worker passes the gate at
// each check point and before each report; the dialog closes it for the question. A report
// under way is handled first and the question asked right after it, while the worker still
// waits for its report: never over it, never lost.
class PauseGate {
 public:
  // Worker: returns once the gate is open.
  void Pass();
  // Worker: before a report to the dialog; passes the gate first.
  void EnterReport();

  // Dialog, having handled a report: true when the question waits to be asked now.
  bool FinishReport();
  // Dialog: closes the gate. True when the question may be asked now; false when a report is
  // under way and the question waits for FinishReport.
  bool Close();
  void Open();
  // Dialog, ending the program: closes the gate for good and waits, at most `most`, until the
  // worker stands at it or is in a report (which waits for the dialog's thread): from then on
  // it writes nothing. False when it did not come to either within that time.
  bool Hold(std::chrono::milliseconds most);

 private:
  void WaitOpen(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable opened_;
  std::condition_variable held_;  // the worker came to the closed gate
  bool waiting_ = false;
  bool open_ = true;
  bool in_report_ = false;
  bool question_pending_ = false;
};

}  // namespace velna::install
