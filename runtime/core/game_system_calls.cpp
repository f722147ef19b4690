/*
 * Fills the table through which the world step reaches the other game systems. The entries are
 * plain function addresses apart from PlaySound, and the table comes back by value, so replacing
 * an entry in one copy leaves other copies as they were.
 */
#include "runtime/core/game_system_calls.h"

#include "runtime/screen/chat.h"
#include "runtime/core/runtime_context.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/gameplay/combat/damage.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/save_slots.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/combat/npc_attack.h"
#include "runtime/gameplay/combat/shoot_skill.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/gameplay/inventory/inventory.h"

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
  // A lambda makes an ordinary call, so overloads and default arguments of PlaySound are settled
  // here, which taking its address could not do. A value it might return is dropped.
  c.PlaySound = [](RuntimeContext& ctx, const std::string& FileName) { PlaySound(ctx, FileName); };
  c.NPCHit = &NPCHit;
  c.DrawEquipmentSlots = &DrawEquipmentSlots;
  c.SaveSlotMenu = &SaveSlotMenu;
  c.LoadSlotMenu = &LoadSlotMenu;
  return c;
}

}  // namespace velna::runtime
