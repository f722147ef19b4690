#pragma once
#include <cstdint>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "gamedata/database/item_record.h"
#include "platform/fs/game_folder.h"

namespace velna {

// The game's item table as items.dat stores it. Editors keep Items at
// max(ItemCount, 1) elements.
struct ItemTable {
  int32_t ItemCount = 0;
  std::vector<ItemRecord> Items;
};

// Reads items.dat. A count of 0 (or a missing file) reads no record and leaves Items as
// it was; a damaged file leaves the whole table as it was.
DataFileResult LoadItems(const fs::GameFolder& game, ItemTable& table);

// Writes ItemCount and max(ItemCount, 1) records.
DataFileResult SaveItems(const fs::GameFolder& game, const ItemTable& table);

}  // namespace velna
