/*
 * Loads and saves the public events through the shared counted-table routines, which take the
 * count and the records separately.
 */
#include "gamedata/database/public_events_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadPublicEvents(const fs::GameFolder& game, PublicEventTable& table) {
  // LoadSkills passes false here; unlike the skills, this table still gets one record for a count
  // of 0.
  return database::LoadCountedTable(game, kPublicEventsFileName, "its public events", true, table.PublicEventCount,
                                    table.PublicEvents);
}

DataFileResult SavePublicEvents(const fs::GameFolder& game, const PublicEventTable& table) {
  return database::SaveCountedTable(game, kPublicEventsFileName, table.PublicEventCount, table.PublicEvents);
}

}  // namespace velna
