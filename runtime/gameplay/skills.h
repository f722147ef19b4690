#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The player's learnt skills: the record's names and SkillList kept in step. FindSkill and
// FillSkillList are declared with the game systems, SkillsPageKeyDown with the interface.

// One of the record's 256 skill names equals Name.
bool HasSkill(RuntimeContext& ctx, std::string_view SkillName);
// Stores the name at SkillListCount and adds its row; false when the player already has it
// and Force is false, or when the record's 256 names are taken.
bool LearnSkill(RuntimeContext& ctx, const std::string& SkillName, bool Force);
// Binds the selected skill to shortcut Slot (0 to 4) shown as KeyName, or unbinds it when
// it has a shortcut already.
void SetSkillShortcut(RuntimeContext& ctx, int16_t Slot, const std::string& KeyName);
// The skill information box of the selected skill; waits for the confirm key.
void ShowSkillInfoBox(RuntimeContext& ctx);
// The text of the box for skill Index at the player's level.
std::string SkillInfoText(RuntimeContext& ctx, int16_t Index);

// Rebuilds the skills list window from player record 0.
void FillSkillList(RuntimeContext& ctx, bool Flag);

// The index of the first skill of that name; a name that is not found is reported and
// gives 0.
int16_t FindSkill(RuntimeContext& ctx, std::string_view SkillName);

// Makes the skill of that name the player's ready skill (empty: the skills page's row).
void ReadySkill(RuntimeContext& ctx, bool Quiet, const std::string& SkillName);

// The skills page's key handler.
void SkillsPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);

}  // namespace velna::runtime
