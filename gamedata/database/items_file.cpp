#include "gamedata/database/items_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadItems(const fs::GameFolder& game, ItemTable& table) {
  std::vector<uint8_t> bytes;
  auto opened = database::ReadDataFile(game, kItemsFileName, bytes);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  int32_t count = r.Count(ItemRecord::kMinBytes);
  std::vector<ItemRecord> items(static_cast<size_t>(count));
  for (auto& s : items) s.Read(r);
  auto result = database::ReaderResult(r, kItemsFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  table.ItemCount = count;
  if (count > 0) table.Items = std::move(items);
  return result;
}

DataFileResult SaveItems(const fs::GameFolder& game, const ItemTable& table) {
  records::RecordWriter w;
  if (!database::WriteCountedTable(w, table.ItemCount, table.Items)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                "items.dat not saved: negative item count");
  }
  return database::SaveDataFile(game, kItemsFileName, w);
}

}  // namespace velna
