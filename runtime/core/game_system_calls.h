#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/gameplay/combat/npc_attack.h"
#include "runtime/gameplay/combat/shoot_skill.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/widgets/message_windows.h"

namespace velna::runtime {

class RuntimeContext;

// The game systems the per-frame world step (contacts, skill shots, player input, player
// actions) calls. Each entry is set to the free function of the same name; tests replace
// entries with doubles that record or answer as the case needs.
struct GameSystemCalls {
  std::function<void(RuntimeContext&, int32_t)> DecideNPCAttack;
  std::function<void(RuntimeContext&, int16_t, int16_t, uint8_t, int16_t, int16_t, int16_t, int16_t, uint8_t,
                     bool, int16_t)>
      ShootSkill;
  std::function<bool(RuntimeContext&, int16_t, int16_t, int16_t, bool)> DamageNPC;
  std::function<void(RuntimeContext&, int16_t, int16_t)> DamagePlayer;
  std::function<void(RuntimeContext&, int16_t, int32_t)> ChangeStat;
  std::function<void(RuntimeContext&)> DrawStatusPanel;
  std::function<void(RuntimeContext&, const std::string&, int16_t, uint8_t, uint8_t, bool)> ShowBalloonMessage;
  std::function<void(RuntimeContext&, bool, const std::string&)> ReadySkill;
  std::function<int16_t(RuntimeContext&, std::string_view)> FindSkill;
  std::function<int16_t(RuntimeContext&, std::string_view)> FindItemIndex;
  std::function<void(RuntimeContext&)> ScrollChat;
  std::function<int16_t(RuntimeContext&, MenuList, int16_t)> GetListTag;
  std::function<void(RuntimeContext&, MenuList, int16_t, int16_t)> SetListTag;
  std::function<void(RuntimeContext&, MenuList, int16_t)> ListKeyStroke;
  // Plays a sound effect once.
  std::function<void(RuntimeContext&, const std::string&)> PlaySound;
  // Applies a damage to an NPC (runtime/gameplay/combat/damage.h).
  std::function<bool(RuntimeContext&, int16_t, int16_t, bool)> NPCHit;
  // The side windows and saved games.
  std::function<void(RuntimeContext&)> DrawEquipmentSlots;
  std::function<void(RuntimeContext&)> SaveSlotMenu;
  std::function<void(RuntimeContext&)> LoadSlotMenu;
};

GameSystemCalls DefaultGameSystemCalls();

}  // namespace velna::runtime
