#pragma once
#include <cstdint>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "gamedata/database/skill_record.h"
#include "platform/fs/game_folder.h"

namespace velna {

// The game's skill table as Skills.dat stores it. Editors keep Skills at
// max(SkillCount, 1) elements.
struct SkillTable {
  int32_t SkillCount = 0;
  std::vector<SkillRecord> Skills;
};

// Reads Skills.dat. A count of 0 (or a missing file) reads no record and leaves Skills as
// it was; a damaged file leaves the whole table as it was.
DataFileResult LoadSkills(const fs::GameFolder& game, SkillTable& table);

// Writes SkillCount and max(SkillCount, 1) records.
DataFileResult SaveSkills(const fs::GameFolder& game, const SkillTable& table);

}  // namespace velna
