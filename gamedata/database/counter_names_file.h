#pragma once
#include <array>
#include <string>

#include "gamedata/database/data_file_result.h"
#include "platform/fs/game_folder.h"

namespace velna {

inline constexpr size_t kGlobalCounterCount = 512;
// The author's names of the global counters P0 .. P511 (an editor aid only).
using CounterNameTable = std::array<std::string, kGlobalCounterCount>;

// "7번 카운터" for counter 7.
std::string DefaultCounterName(size_t counter);

// Reads counters.dat (512 strings, no count); every empty name becomes its default. A
// damaged file leaves the names as they were.
DataFileResult LoadCounterNames(const fs::GameFolder& game, CounterNameTable& GlobalCounterNames);

DataFileResult SaveCounterNames(const fs::GameFolder& game,
                                const CounterNameTable& GlobalCounterNames);

}  // namespace velna
