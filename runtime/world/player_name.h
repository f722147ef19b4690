#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The player's name: in a single game the player record's and the first network player's;
// in a session the master is told ("NAME" with this player's slot digit and the name) and
// sets it everywhere.
void SetPlayerName(RuntimeContext& ctx, const std::string& Name);

// The most characters a player's name keeps. The name dialog and a session take 20; a
// script's NAME or a saved game may give more, but every "/@" of a text repeats the name,
// so it is held here: far more than any name shown, and no more than a saved game's title.
inline constexpr size_t kMostPlayerNameChars = 255;

// Name cut to kMostPlayerNameChars whole characters; a cut is logged, naming `From` (where
// the name came from).
std::string BoundedPlayerName(RuntimeContext& ctx, std::string_view Name, std::string_view From);

// The one setter of the player record's name, which every road that names the player takes (a
// new game, SETCLASS, NAME, LOADSTAT, a saved game, a peer's name frame): the name bounded as
// BoundedPlayerName bounds it.
void PutPlayerName(RuntimeContext& ctx, std::string_view Name, std::string_view From);

}  // namespace velna::runtime
