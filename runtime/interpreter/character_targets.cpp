/*
 * Turns a script's NPC numbers, positions and wait words into engine values, faulting on numbers
 * out of range.
 */
#include "runtime/interpreter/character_targets.h"

#include <algorithm>

#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {

NPCRecord& ScriptNpcRecord(RuntimeContext& ctx, int32_t n) {
  auto& npcs = ctx.Map.NPCs;
  // The smaller of count and table size is the bound: count 5 over 3 records rejects 3.
  const int64_t count = std::min<int64_t>(ctx.Map.NPCCount, static_cast<int64_t>(npcs.size()));
  if (n < 0 || n >= count) ThrowFault(kFaultOutOfRange);
  return npcs[static_cast<size_t>(n)];
}

int32_t EnginePosition(int32_t script_position, int32_t offset) {
  // Added in 64 bits, because signed 32-bit overflow would be undefined before the check.
  const int64_t sum = int64_t{script_position} + offset;
  if (sum < INT32_MIN || sum > INT32_MAX) ThrowFault(kFaultOverflow);
  return static_cast<int32_t>(sum);
}

bool WaitArgBlocks(std::string_view text) { return script::UpperAscii(text) == "FALSE"; }

}  // namespace velna::runtime
