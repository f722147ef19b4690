/*
 * Paces a test firing and computes its frames. LaunchTestSkill puts the skill on the layer, after
 * which Run alternates between waiting for events and calling the Frame hook, behind which
 * SkillTestFrame moves the testers and skills and redraws.
 */
#include "editor/database/skill_test_runner.h"

#include <algorithm>
#include <vector>

#include "editor/database/skill_edit_model.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/clock.h"

namespace velna::editor {

void SkillTestRunner::Run(const Hooks& h) {
  // Events handled during a wait can lead back here; running_ makes such a nested call return at
  // once.
  if (running_ || !h.Clock) return;
  running_ = true;
  int64_t due = h.Clock->NowMs();
  while (true) {
    int64_t now = h.Clock->NowMs();
    while (now < due && running_ && h.KeepGoing()) {
      // Waits are cut into short slices so that a stop or a closed dialog is noticed before the
      // frame is due.
      h.WaitEvents(static_cast<int>(std::min<int64_t>(due - now, kPumpWaitMs)));
      now = h.Clock->NowMs();
    }
    if (!running_ || !h.KeepGoing()) break;
    // A frame slower than the period is followed at once by the next.
    due = now + kFrameMs;
    h.Frame();
    if (!running_ || !h.KeepGoing()) break;
  }
  running_ = false;
}

bool SkillTestFrame(clsLayer5& View, std::span<const std::unique_ptr<clsCharacters>> Testers) {
  for (const auto& t : Testers)
    if (t) t->ProcessMovement();
  // A leading -1 stands for an empty list, so both start with it and are tested for it after the
  // loop.
  std::vector<int16_t> crashed{-1};
  std::vector<int16_t> kills{-1};
  View.ProcessSkillLoop(crashed, kills);
  const bool hit = !crashed.empty() && crashed.front() != -1;
  // Skills reported as finished leave the layer before the redraw, so they are not drawn again.
  if (!kills.empty() && kills.front() != -1) View.RemoveSkills(kills);
  View.Refresh(false);
  return hit;
}

void LaunchTestSkill(clsLayer5& View, const SkillLaunch& l) {
  View.AddSkill(0, 0, true, l.MotionLine, 0, l.MotionRepeat, l.UseFloat, l.CrashX, l.CrashY, l.WidthArea,
                l.HeightArea, l.FloatImageLine, l.SkipRate, l.TransparentWall, l.UseHit, l.Hit, l.HitRepeat,
                l.Piercing, false, l.MissileRange, l.NoHitGo, 0, l.SplashRange, l.SameTimeHit, 0, false);
}

}  // namespace velna::editor
