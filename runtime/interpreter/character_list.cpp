/*
 * Turns a script's text into character slots and gives access to the character in a slot.
 * ParseCharacterList accepts numbers and NPC names separated by semicolons, and ScriptCharacter
 * creates the character if its slot is empty.
 */
#include "runtime/interpreter/character_list.h"

#include <algorithm>
#include <memory>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"

namespace velna::runtime {
namespace {

void Contribute(std::vector<int16_t>& result, int16_t index) {
  // A leading -1 marks a list with no entry yet; the first entry replaces it.
  if (result.front() == -1) {
    result.front() = index;
  } else {
    result.push_back(index);
  }
}

}  // namespace

std::vector<int16_t> ParseCharacterList(RuntimeContext& ctx, std::string_view Text) {
  std::vector<int16_t> result{-1};
  const auto last = static_cast<int64_t>(ctx.Engine.Characters.size()) - 1;
  const auto npc_count = static_cast<size_t>(
      std::clamp<int64_t>(ctx.Map.NPCCount, 0, static_cast<int64_t>(ctx.Map.NPCs.size())));
  size_t begin = 0;
  while (true) {
    size_t end = Text.find(';', begin);
    std::string_view part = Text.substr(begin, end == std::string_view::npos ? end : end - begin);
    if (auto n = TryInt16(part)) {
      // Numbers past the last slot become 0: with 12 slots, "3;40" gives 3 and 0.
      Contribute(result, *n > last ? int16_t{0} : *n);
    } else {
      for (size_t j = 0; j < npc_count && j + 8 <= INT16_MAX; ++j) {
        // Each NPC of that name is added, as NPC j sits in slot j + 8.
        if (ctx.Map.NPCs[j].Name == part) Contribute(result, static_cast<int16_t>(j + 8));
      }
    }
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  // A text that matched nothing means slot 0, so the result is never empty.
  if (result.front() == -1) result.front() = 0;
  return result;
}

clsCharacters& ScriptCharacter(RuntimeContext& ctx, int32_t index) {
  auto& characters = ctx.Engine.Characters;
  if (index < 0 || static_cast<size_t>(index) >= characters.size()) ThrowFault(kFaultOutOfRange);
  auto& slot = characters[static_cast<size_t>(index)];
  if (!slot) slot = std::make_unique<clsCharacters>(ctx.Engine);
  return *slot;
}

}  // namespace velna::runtime
