#pragma once
#include <functional>
#include <string>
#include <vector>

namespace velna::ui {

// Lets the window events that are waiting run, the way a long operation keeps its windows
// alive. It never waits for new ones.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void DoEvents() = 0;
  // Lets the waiting events run; when none is waiting, waits for one at most max_wait_ms,
  // so a loop that waits for the user does not spin. The plain form only pumps.
  virtual void WaitEvents(int /*max_wait_ms*/) { DoEvents(); }
  // Lets the waiting events run; when none is waiting, waits for one, however long it takes,
  // so a loop that waits for something the events bring sleeps until it comes. The plain
  // form only pumps.
  virtual void WaitForEvents() { DoEvents(); }
};

// The program-wide mouse pointer: busy (the hourglass) or normal.
class BusyPointer {
 public:
  virtual ~BusyPointer() = default;
  virtual void SetBusy(bool busy) = 0;
};

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

// Opens a web address in the user's browser. False when it could not be started.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool OpenUrl(const std::string& url) = 0;
};

// Test double of all four: counts and records, and runs an optional hook on each pump.
class RecordingDesktop final : public EventPump, public BusyPointer, public Beeper, public UrlOpener {
 public:
  void DoEvents() override {
    ++pumps;
    if (OnPump) OnPump();
  }
  void SetBusy(bool b) override {
    busy = b;
    busy_changes.push_back(b);
  }
  void Beep() override { ++beeps; }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return url_answer;
  }

  std::function<void()> OnPump;
  int pumps = 0;
  bool busy = false;
  std::vector<bool> busy_changes;
  int beeps = 0;
  std::vector<std::string> urls;
  bool url_answer = true;
};

}  // namespace velna::ui
