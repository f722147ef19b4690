#pragma once
#include <cstdint>
#include <string_view>

namespace velna {
struct NPCRecord;
}

namespace velna::runtime {

class RuntimeContext;

// What the movement and character commands address besides the characters themselves
// (ScriptCharacter, character_list.h).

// The record of NPC n of the current map (character n + 8). A number that names no record
// (below 0: a player slot in a list of NPCs) is a fault.
NPCRecord& ScriptNpcRecord(RuntimeContext& ctx, int32_t n);

// A script position plus a character's collision offset, as an engine position; a sum
// beyond 32 bits is an overflow fault.
int32_t EnginePosition(int32_t script_position, int32_t offset);

// The wait argument of a lasting command asks it to block: "False" (its default) in any
// letter case.
bool WaitArgBlocks(std::string_view text);

}  // namespace velna::runtime
