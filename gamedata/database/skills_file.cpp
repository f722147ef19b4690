#include "gamedata/database/skills_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

DataFileResult LoadSkills(const fs::GameFolder& game, SkillTable& table) {
  std::vector<uint8_t> bytes;
  auto opened = database::ReadDataFile(game, kSkillsFileName, bytes);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  int32_t count = r.Count(SkillRecord::kMinBytes);
  std::vector<SkillRecord> skills(static_cast<size_t>(count));
  for (auto& s : skills) s.Read(r);
  auto result = database::ReaderResult(r, kSkillsFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  table.SkillCount = count;
  if (count > 0) table.Skills = std::move(skills);
  return result;
}

DataFileResult SaveSkills(const fs::GameFolder& game, const SkillTable& table) {
  records::RecordWriter w;
  if (!database::WriteCountedTable(w, table.SkillCount, table.Skills)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                "Skills.dat not saved: negative skill count");
  }
  return database::SaveDataFile(game, kSkillsFileName, w);
}

}  // namespace velna
