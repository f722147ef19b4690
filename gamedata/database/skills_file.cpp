/*
 * Loads and saves the skill table through the shared counted-table routines.
 */
#include "gamedata/database/skills_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadSkills(const fs::GameFolder& game, SkillTable& table) {
  // A count of 0 leaves old elements in Skills, so SkillCount, not the vector's size, tells how
  // many are in use.
  return database::LoadCountedTable(game, kSkillsFileName, "its skills", false, table.SkillCount, table.Skills);
}

DataFileResult SaveSkills(const fs::GameFolder& game, const SkillTable& table) {
  return database::SaveCountedTable(game, kSkillsFileName, table.SkillCount, table.Skills);
}

}  // namespace velna
