#include "gamedata/settings/settings_reader_result.h"

#include <string>

#include "gamedata/database/database_io.h"

namespace velna::settings {

DataFileResult SettingsReaderResult(const records::RecordReader& r, size_t file_size,
                                    std::string_view name, std::string_view what) {
  using Status = DataFileResult::Status;
  if (r.Damaged()) {
    return DataFileResult::Fail(Status::Damaged, std::string(name) + " is damaged: " + r.Error());
  }
  // Reads past the end yield zeros but still move on, so a cut file reads further than it is.
  if (r.Pos() > file_size) {
    return DataFileResult::Fail(Status::Damaged,
                                std::string(name) + " is damaged: " + database::CutShortText(file_size, what));
  }
  return DataFileResult::Ok();
}

}  // namespace velna::settings
