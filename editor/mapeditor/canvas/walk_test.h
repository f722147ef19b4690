#pragma once
#include <cstdint>
#include <functional>

namespace velna::editor {

class EditorContext;

// The direction the four keys give (1 south, 2 north, 3 west, 4 east, 5 south-west,
// 6 north-west, 7 north-east, 8 south-east; 0 none): up before down, left before right.
uint8_t WalkDirection(bool up, bool down, bool left, bool right);

// The walk test: frames of 55 ms on the editor's clock while the dummy character or instant
// casting is on. Between frames it waits in the event pump, where every other command runs
// (also the ones that end it); it never spins. Frames run only while the editor has the
// keyboard focus, which HasFocus tells.
class WalkTest {
 public:
  static constexpr int64_t kFrameMs = 55;
  WalkTest(EditorContext& ctx, std::function<bool()> HasFocus);

  // Returns at once when a loop already runs; else until both modes are off or the main
  // window goes.
  void Loop();
  // One keyboard step of the test character.
  void Step();

 private:
  bool ModesOn() const;
  bool MainGone() const;

  EditorContext& ctx_;
  std::function<bool()> has_focus_;
};

// The loop on the application's own focus.
void WalkTestLoop(EditorContext& ctx);
void WalkTestStep(EditorContext& ctx);

}  // namespace velna::editor
