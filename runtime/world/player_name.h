#pragma once
#include <string>

namespace velna::runtime {

class RuntimeContext;

// The player's name: in a single game the player record's and the first network player's;
// in a session the master is told ("NAME" with this player's slot digit and the name) and
// sets it everywhere.
void SetPlayerName(RuntimeContext& ctx, const std::string& Name);

}  // namespace velna::runtime
