#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

// Shot sources: the skill alone, the weapon's own attack, a skill fired through the weapon.
inline constexpr uint8_t kShotSkill = 0;
inline constexpr uint8_t kShotWeapon = 1;
inline constexpr uint8_t kShotThroughWeapon = 2;

// Sets up the local player's shot in MyAction (the end of the player input queues it):
// finds the skill (a 16-bit whole number is its index, another text its name, "" none) and
// the weapon item (likewise by number or name), checks the weapon a weapon shot needs,
// then with PayMana checks and spends the mana (not while Invincible), and works out the
// cast delay, flying speed and range. A missing weapon shows a runtime message, too little
// mana a balloon; neither sets anything up nor spends anything.
void PrepareSkillShot(RuntimeContext& ctx, const std::string& SkillRef, const std::string& WeaponRef,
                      uint8_t ShotSource, int16_t Harmless, bool PayMana);

// Moves and hit-tests the skills in flight; FinishedSkills gets the ended ones (-1 first: none).
void ProcessSkills(RuntimeContext& ctx, std::vector<int16_t>& FinishedSkills);

}  // namespace velna::runtime
