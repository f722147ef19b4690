#include "runtime/core/game_system_calls.h"

#include "runtime/core/chat.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/sound_effects.h"
#include "runtime/interpreter/pending_services.h"

namespace velna::runtime {

GameSystemCalls DefaultGameSystemCalls() {
  GameSystemCalls c;
  c.DecideNPCAttack = &DecideNPCAttack;
  c.ShootSkill = &ShootSkill;
  c.DamageNPC = &DamageNPC;
  c.DamagePlayer = &DamagePlayer;
  c.ChangeStat = &ChangeStat;
  c.DrawStatusPanel = &DrawStatusPanel;
  c.ShowBalloonMessage = &ShowBalloonMessage;
  c.ReadySkill = &ReadySkill;
  c.FindSkill = &FindSkill;
  c.FindItemIndex = &FindItemIndex;
  c.ScrollChat = &ScrollChat;
  c.GetListTag = &GetListTag;
  c.SetListTag = &SetListTag;
  c.ListKeyStroke = &ListKeyStroke;
  c.PlaySound = [](RuntimeContext& ctx, const std::string& FileName) { PlaySound(ctx, FileName); };
  return c;
}

}  // namespace velna::runtime
