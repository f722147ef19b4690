#include "gamedata/database/public_events_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadPublicEvents(const fs::GameFolder& game, PublicEventTable& table) {
  std::vector<uint8_t> bytes;
  auto opened = database::ReadDataFile(game, kPublicEventsFileName, bytes);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  int32_t count = r.Count(EventRecord::kMinBytes);
  std::vector<EventRecord> events(records::RecordWriter::StoredRecords(count));
  for (auto& e : events) e.Read(r);
  auto result = database::ReaderResult(r, kPublicEventsFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  table.PublicEventCount = count;
  table.PublicEvents = std::move(events);
  return result;
}

DataFileResult SavePublicEvents(const fs::GameFolder& game, const PublicEventTable& table) {
  records::RecordWriter w;
  if (!database::WriteCountedTable(w, table.PublicEventCount, table.PublicEvents)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                "public.evt not saved: negative event count");
  }
  return database::SaveDataFile(game, kPublicEventsFileName, w);
}

}  // namespace velna
