#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace velna {
class clsCharacters;
class clsLayer5;
}  // namespace velna
namespace velna::sys {
class Clock;
}

namespace velna::editor {

struct SkillLaunch;

// The test firing's frame loop: one frame every 55 ms on the injected clock, the waits
// between them in the event pump (at most 1 ms each, so firings, tab clicks and the close
// run there). Running is the only guard: a firing inside the loop only adds its skill.
class SkillTestRunner {
 public:
  static constexpr int64_t kFrameMs = 55;
  static constexpr int kPumpWaitMs = 1;

  struct Hooks {
    sys::Clock* Clock = nullptr;
    // Lets window events run, waiting at most the given milliseconds.
    std::function<void(int)> WaitEvents;
    // False once the dialog is hidden or the editor quits.
    std::function<bool()> KeepGoing;
    std::function<void()> Frame;
  };

  bool Running() const { return running_; }
  // Ends the loop after the frame under way.
  void Stop() { running_ = false; }
  // Returns at once when a loop already runs.
  void Run(const Hooks& hooks);

 private:
  bool running_ = false;
};

// One frame of the test view: every tester steps, the skills move and hit, the finished
// ones go, the view redraws. True when a skill hit something.
bool SkillTestFrame(clsLayer5& View, std::span<const std::unique_ptr<clsCharacters>> Testers);

// Launches a test skill from tester 0 of the view.
void LaunchTestSkill(clsLayer5& View, const SkillLaunch& Launch);

}  // namespace velna::editor
