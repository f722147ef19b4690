#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gamedata/database/data_file_result.h"
#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

// The captions the settings editor shows and edits; the others are kept and copied only.
inline constexpr uint8_t kShownCaptionCount = 200;

// The settings the game information window edits: one GameInfoRecord and the system
// captions, with the steps of loading, accepting, the caption list and the key list. Holds
// no window: the window gathers its controls into Info before Save.
class GameSettingsModel {
 public:
  GameSettingsModel();

  GameInfoRecord& Info() { return *info_; }
  const GameInfoRecord& Info() const { return *info_; }
  SystemCaptionTable& Captions() { return *captions_; }
  const SystemCaptionTable& Captions() const { return *captions_; }
  // Set when the settings are in the window, cleared by accept and cancel.
  bool Loaded = false;

  // Reads game.inf as far as it is valid and fills the defaults in memory; a version outside
  // 1000-9999 and a user menu count above 2 are brought inside (saved as shown). Unreadable:
  // nothing changes. Damaged: the values before the damage are kept, the rest as for a short
  // file. The file is never created.
  DataFileResult Load(const fs::GameFolder& game);
  // Replaces game.inf whole; a failed save keeps the old file and every edit.
  DataFileResult Save(const fs::GameFolder& game) const;

  // Captions 0-199 that are empty take their defaults.
  void RefreshCaptions();
  void ResetCaption(uint8_t index);
  // Captions 0-199 take their defaults; 200-255 stay.
  void ResetAllCaptions();
  DataFileResult LoadCaptionSet(const fs::GameFolder& game, std::string_view name);
  DataFileResult SaveCaptionSet(const fs::GameFolder& game, std::string_view name) const;

  // Actions 0-44 that are unset take their defaults; 45-62 stay.
  void RefreshKeys();
  void ResetKey(uint8_t action);
  void ResetAllKeys();
  void SetKey(uint8_t action, int16_t code);
  int16_t Key(uint8_t action) const;
  DataFileResult LoadKeySet(const fs::GameFolder& game, std::string_view name);
  DataFileResult SaveKeySet(const fs::GameFolder& game, std::string_view name) const;

 private:
  std::unique_ptr<GameInfoRecord> info_;
  std::unique_ptr<SystemCaptionTable> captions_;
};

// The name of a key as every list shows it: scan-code names for the actions 0-16 and 41-44,
// window-key names for 17-40.
std::string KeyNameOf(uint8_t action, int16_t code);
// The description of a caption in the caption list; empty for the others.
std::string_view SysCaptionDescription(uint8_t Index);

}  // namespace velna::editor
