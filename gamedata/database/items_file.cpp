/*
 * Binds the item table to items.dat through the shared counted-table loader and saver.
 */
#include "gamedata/database/items_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadItems(const fs::GameFolder& game, ItemTable& table) {
  // With keep_placeholder false, the record stored behind a count of 0 is not read.
  return database::LoadCountedTable(game, kItemsFileName, "its items", false, table.ItemCount, table.Items);
}

DataFileResult SaveItems(const fs::GameFolder& game, const ItemTable& table) {
  return database::SaveCountedTable(game, kItemsFileName, table.ItemCount, table.Items);
}

}  // namespace velna
