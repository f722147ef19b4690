#pragma once
#include <cstdint>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "records/event_record.h"
#include "platform/fs/game_folder.h"

namespace velna {

// The public events as public.evt stores them; PublicEvents holds max(count, 1) records.
struct PublicEventTable {
  int32_t PublicEventCount = 0;
  std::vector<EventRecord> PublicEvents = std::vector<EventRecord>(1);
};

// Reads public.evt: the count, then max(n, 1) records (one empty event for n = 0 or a
// missing file). A damaged file leaves the table as it was.
DataFileResult LoadPublicEvents(const fs::GameFolder& game, PublicEventTable& table);

// Writes the count and max(n, 1) records (one empty record when there are none).
DataFileResult SavePublicEvents(const fs::GameFolder& game, const PublicEventTable& table);

}  // namespace velna
