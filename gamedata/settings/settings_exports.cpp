/*
 * Exchanges the captions and the key bindings as files of their own, in the same encoding they
 * have inside game.inf. The loaders read into a local table, fill its defaults and only then
 * overwrite the caller's, so an early return changes nothing. The savers write the table as given,
 * with unset entries left unset.
 */
#include "gamedata/settings/settings_exports.h"

#include <string>

#include "gamedata/database/database_io.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_reader_result.h"

namespace velna {
namespace {

// An export is a file the author chose to load: unlike game.inf, a missing one is a failure.
DataFileResult ReadExport(const fs::GameFolder& game, std::string_view name, uint64_t max_bytes,
                          std::vector<uint8_t>& bytes, const database::RecordParse& parse) {
  auto opened = database::ReadDataFile(game, name, max_bytes, bytes, parse);
  // Missing would pass the callers' test for failure and go on as an empty file, so it becomes
  // Unreadable here.
  if (opened.status == DataFileResult::Status::Missing) {
    return DataFileResult::Fail(DataFileResult::Status::Unreadable,
                                std::string(name) + " was not found");
  }
  return opened;
}

}  // namespace

DataFileResult LoadCaptionSet(const fs::GameFolder& game, std::string_view name,
                              SystemCaptionTable& SystemCaptions) {
  std::vector<uint8_t> bytes;
  SystemCaptionTable captions;
  const auto parse = [&](records::RecordReader& r) { database::ReadStrings(r, captions); };
  auto opened = ReadExport(game, name, kSystemCaptionCount * records::kMaxStringBytes, bytes, parse);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  parse(r);
  // A set cut short is refused. 256 strings take at least 2 bytes each, so a file under 512 bytes
  // cannot pass, and an empty one is refused too, unlike an empty game.inf.
  auto result = settings::SettingsReaderResult(r, bytes.size(), name, "the system captions");
  if (!result) return result;
  FillEmptySysCaptions(captions);
  SystemCaptions = std::move(captions);
  return result;
}

DataFileResult SaveCaptionSet(const fs::GameFolder& game, std::string_view name,
                              const SystemCaptionTable& SystemCaptions) {
  records::RecordWriter w;
  database::WriteStrings(w, SystemCaptions);
  return database::SaveDataFile(game, name, w);
}

DataFileResult LoadKeySet(const fs::GameFolder& game, std::string_view name,
                          KeyBindingRecord& Keys) {
  std::vector<uint8_t> bytes;
  KeyBindingRecord keys;
  const auto parse = [&](records::RecordReader& r) { keys.Read(r); };
  auto opened = ReadExport(game, name, KeyBindingRecord::kBytes, bytes, parse);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  // Entries past the end of a short set read as 0, unset.
  parse(r);
  // A 10-byte file reaches entries 0 to 4, at 2 bytes each; entries 5 to 44 then take their
  // defaults and 45 to 62 stay 0.
  FillDefaultKeys(keys);
  Keys = keys;
  // No check against the file size comes before this, because a short key set is accepted.
  return DataFileResult::Ok();
}

DataFileResult SaveKeySet(const fs::GameFolder& game, std::string_view name,
                          const KeyBindingRecord& Keys) {
  records::RecordWriter w;
  Keys.Write(w);
  return database::SaveDataFile(game, name, w);
}

}  // namespace velna
