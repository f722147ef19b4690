/*
 * Moves the system captions and the settings record between game.inf and memory. Both loaders read
 * into temporaries and differ in when they hand them over: LoadGameSettings only after the damage
 * check, ReadGameSettingsAsFarAsValid before it. Neither fills defaults; FillGameSettingsDefaults
 * does that as a later step on the loaded tables.
 */
#include "gamedata/settings/game_settings_file.h"

#include <memory>

#include "engine/keys/key_define.h"
#include "gamedata/database/database_io.h"
#include "gamedata/settings/settings_reader_result.h"

namespace velna {

DataFileResult LoadGameSettings(const fs::GameFolder& game, SystemCaptionTable& SystemCaptions,
                                GameInfoRecord& GameInfo) {
  std::vector<uint8_t> bytes;
  // The component table makes the record large; keep it off the stack.
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  const auto parse = [&](records::RecordReader& r) {
    database::ReadStrings(r, *captions);
    info->Read(r);
  };
  auto opened = database::ReadDataFile(game, kGameSettingsFileName, kGameSettingsMaxBytes, bytes, parse);
  if (!opened) return opened;
  // A missing or empty file skips the check and leaves both temporaries in their initial state.
  // Without this test an empty file would be refused as cut short, because reads move the position
  // past size 0.
  if (!bytes.empty()) {
    records::RecordReader r(bytes);
    database::ReadStrings(r, *captions);
    info->Read(r);
    auto result = settings::SettingsReaderResult(r, bytes.size(), kGameSettingsFileName,
                                                 "the game settings");
    if (!result) return result;
  }
  // Nothing below can refuse the file any more, so the caller gets both tables from one file or
  // neither.
  SystemCaptions = std::move(*captions);
  GameInfo = std::move(*info);
  // Returning the open result, not the check's, lets the caller still see Status::Missing.
  return opened;
}

DataFileResult ReadGameSettingsAsFarAsValid(const fs::GameFolder& game, SystemCaptionTable& SystemCaptions,
                                            GameInfoRecord& GameInfo) {
  std::vector<uint8_t> bytes;
  // The component table makes the record large; keep it off the stack.
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  const auto parse = [&](records::RecordReader& r) {
    database::ReadStrings(r, *captions);
    info->Read(r);
  };
  auto opened = database::ReadDataFile(game, kGameSettingsFileName, kGameSettingsMaxBytes, bytes, parse);
  if (!opened) return opened;
  // A damaged reader yields zeros and empty strings from the damage on.
  records::RecordReader r(bytes);
  // With no bytes, as for a missing or empty file, this gives empty captions and a zeroed record,
  // which still replace the caller's tables.
  database::ReadStrings(r, *captions);
  info->Read(r);
  // Handed over before the verdict, so a Damaged result comes together with the values that could
  // be read.
  SystemCaptions = std::move(*captions);
  GameInfo = std::move(*info);
  // Damaged as the runtime finds it: a string running past the end, or a file cut before its
  // last value.
  if (!bytes.empty()) {
    auto result = settings::SettingsReaderResult(r, bytes.size(), kGameSettingsFileName, "the game settings");
    if (!result) return result;
  }
  return opened;
}

DataFileResult SaveGameSettings(const fs::GameFolder& game, const SystemCaptionTable& SystemCaptions,
                                const GameInfoRecord& GameInfo) {
  records::RecordWriter w;
  database::WriteStrings(w, SystemCaptions);
  GameInfo.Write(w);
  return database::SaveDataFile(game, kGameSettingsFileName, w);
}

void FillDefaultKeys(KeyBindingRecord& Keys) {
  for (uint8_t action = 0; action < kKeyActionCount; ++action) {
    if (GetKeyBinding(Keys, action) == 0) SetKeyBinding(Keys, action, DefaultKeyCode(action));
  }
}

void FillGameSettingsDefaults(SystemCaptionTable& SystemCaptions, GameInfoRecord& GameInfo) {
  if (GameInfo.Title.empty()) GameInfo.Title = kDefaultGameTitle;
  if (GameInfo.Version == 0) GameInfo.Version = kDefaultGameVersion;
  if (GameInfo.Author.empty()) GameInfo.Author = kDefaultGameAuthor;
  // InUse stays 0 after filling, so another call overwrites such a component again, including
  // changes made to it in between.
  FillDefaultComponents(GameInfo.Components);
  FillEmptySysCaptions(SystemCaptions);
  FillDefaultKeys(GameInfo.Keys);
}

}  // namespace velna
