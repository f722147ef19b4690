#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace velna {
class clsCharacters;
}

namespace velna::runtime {

class RuntimeContext;

// Reads a list of characters separated by ";": a part that is a number is a character
// index (one above the last character selects 0; a negative one stays as given), any other
// part a name that selects every NPC bearing it exactly. Parts are not trimmed. The result
// holds at least one index; a list that selects nobody selects character 0.
std::vector<int16_t> ParseCharacterList(RuntimeContext& ctx, std::string_view Text);

// The character a script index names. An index outside the character table is a fault; an
// empty slot is given a new blank character, which the caller then acts on.
clsCharacters& ScriptCharacter(RuntimeContext& ctx, int32_t index);

}  // namespace velna::runtime
