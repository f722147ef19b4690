#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// Services of later parts that the interpreter's functions, checks and waits call. Each is
// defined by the part that builds it; until then pending_services.cpp holds a stand-in that
// logs "not built yet" once and answers as if nothing were there.

// The first item of that name (exact), or -1.
int16_t FindItemIndex(RuntimeContext& ctx, std::string_view Name);
// The first inventory row of party member Member holding the item, or -1.
int16_t FindInInventory(RuntimeContext& ctx, uint8_t Member, std::string_view ItemName);
// The player knows the skill.
bool HasSkill(RuntimeContext& ctx, std::string_view SkillName);
// A stat of the player or of NPC record NPC; false for a number that is no such stat.
bool GetStat(RuntimeContext& ctx, int16_t Stat, int16_t& Value);
bool GetNPCStat(RuntimeContext& ctx, int16_t NPC, int16_t Stat, int16_t& Value);
// The index of the loaded character sheet of that file name; 0 (after a warning) when none.
int16_t FindCharImage(RuntimeContext& ctx, std::string_view Name);
// Pauses or resumes the game; in a session the master is asked instead.
void SetPause(RuntimeContext& ctx, bool Pause, std::string_view Message, bool FromNetwork);

}  // namespace velna::runtime
