#pragma once
#include <array>
#include <cstdint>

#include "gamedata/database/player_record.h"

namespace velna {

// Fills a record's ExpTable with the default experience needed per level.
void SetDefaultExpTable(std::array<int32_t, PlayerRecord::kExpLevels>& ExpTable);

}  // namespace velna
