#include "gamedata/database/database_io.h"

#include <string>

namespace velna::database {

DataFileResult ReadDataFile(const fs::GameFolder& game, std::string_view name,
                            std::vector<uint8_t>& bytes) {
  bytes.clear();
  auto path = game.Find(name);
  if (!path) return DataFileResult::Fail(DataFileResult::Status::Missing, {});
  auto data = fs::ReadWholeFile(*path);
  if (!data) {
    return DataFileResult::Fail(DataFileResult::Status::Unreadable,
                                std::string(name) + ": the file cannot be read");
  }
  bytes = std::move(*data);
  return DataFileResult::Ok();
}

DataFileResult ReaderResult(const records::RecordReader& r, std::string_view name, bool missing) {
  if (r.Damaged()) {
    return DataFileResult::Fail(DataFileResult::Status::Damaged,
                                std::string(name) + " is damaged: " + r.Error());
  }
  if (missing) return DataFileResult::Fail(DataFileResult::Status::Missing, {});
  return DataFileResult::Ok();
}

DataFileResult SaveDataFile(const fs::GameFolder& game, std::string_view name,
                            const records::RecordWriter& w) {
  if (!w.Ok()) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(name) + " not saved: " + w.Error());
  }
  auto path = game.Resolve(name);
  if (!path || !w.SaveTo(*path)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(name) + " could not be written");
  }
  return DataFileResult::Ok();
}

}  // namespace velna::database
