// The player's ready skill, the one the skill key fires. The change hook may veto the
// choice.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {

constexpr size_t kReadyCaption = 51;

}  // namespace

void ReadySkill(RuntimeContext& ctx, bool Quiet, const std::string& SkillName) {
  const std::string name = SkillName.empty() ? ctx.Widgets.SkillList.SelectedList() : SkillName;
  const int16_t K = ctx.Systems.FindSkill(ctx, name);
  // FindSkill has reported a missing name; its fallback may be missing too (no skills).
  if (!SkillExists(ctx, K)) {
    ctx.Log("ReadySkill: no skill " + std::to_string(K) + "; the ready skill stays");
    return;
  }
  const int16_t old = ctx.Game.PlayerRecords[0].ReadySkillIndex;
  if (!RunEventWithParams(ctx, std::to_string(ctx.Game.HookEventIndexes[hook::kChange]),
                          {"29", "", ScriptNumberText(old), ScriptNumberText(K)}, "", "", false))
    return;
  // The hook may have changed the tables: read them again.
  PlayerRecord& p = ctx.Game.PlayerRecords[0];
  if (K != p.ReadySkillIndex && !Quiet && SkillExists(ctx, K)) {
    ctx.Systems.ShowBalloonMessage(
        ctx, "『" + ctx.Game.Skills[static_cast<size_t>(K)].Name + "』" + ctx.Game.SystemCaptions[kReadyCaption], 5, 1,
        0, false);
  }
  p.ReadySkillIndex = K;
}

}  // namespace velna::runtime
