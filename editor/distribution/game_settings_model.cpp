/*
 * Holds the game settings and system captions being edited and passes loading, saving and defaults
 * on to the settings and key functions. All edits stay in memory until Save writes both parts
 * together. Caption sets and key sets are separate named files that replace only their own part.
 */
#include "editor/distribution/game_settings_model.h"

#include <algorithm>

#include "engine/keys/key_define.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_exports.h"

namespace velna::editor {

GameSettingsModel::GameSettingsModel()
    : info_(std::make_unique<GameInfoRecord>()), captions_(std::make_unique<SystemCaptionTable>()) {}

DataFileResult GameSettingsModel::Load(const fs::GameFolder& game) {
  auto result = ReadGameSettingsAsFarAsValid(game, *captions_, *info_);
  if (result.status == DataFileResult::Status::Unreadable) return result;
  // A damaged file also gets here, and the returned status still reports it. The limits come after
  // the defaults so that they apply to filled-in values too.
  FillGameSettingsDefaults(*captions_, *info_);
  info_->Version = std::clamp<int16_t>(info_->Version, 1000, 9999);
  info_->UserMenuCount = std::min<uint8_t>(info_->UserMenuCount, 2);
  return result;
}

DataFileResult GameSettingsModel::Save(const fs::GameFolder& game) const {
  return SaveGameSettings(game, *captions_, *info_);
}

void GameSettingsModel::RefreshCaptions() {
  for (size_t i = 0; i < kShownCaptionCount; ++i) {
    std::string& c = (*captions_)[i];
    // Only blanks are filled, so the author's own wording survives; ResetAllCaptions overwrites
    // it.
    if (c.empty()) c = DefaultSysCaption(static_cast<uint8_t>(i));
  }
}

void GameSettingsModel::ResetCaption(uint8_t index) { (*captions_)[index] = DefaultSysCaption(index); }

void GameSettingsModel::ResetAllCaptions() {
  for (size_t i = 0; i < kShownCaptionCount; ++i) ResetCaption(static_cast<uint8_t>(i));
}

DataFileResult GameSettingsModel::LoadCaptionSet(const fs::GameFolder& game, std::string_view name) {
  // The velna:: prefix is needed: inside the class the plain name finds this member, not the free
  // function.
  return velna::LoadCaptionSet(game, name, *captions_);
}

DataFileResult GameSettingsModel::SaveCaptionSet(const fs::GameFolder& game, std::string_view name) const {
  return velna::SaveCaptionSet(game, name, *captions_);
}

void GameSettingsModel::RefreshKeys() { FillDefaultKeys(info_->Keys); }

void GameSettingsModel::ResetKey(uint8_t action) { SetKeyBinding(info_->Keys, action, DefaultKeyCode(action)); }

void GameSettingsModel::ResetAllKeys() {
  for (uint8_t a = 0; a < kKeyActionCount; ++a) ResetKey(a);
}

void GameSettingsModel::SetKey(uint8_t action, int16_t code) { SetKeyBinding(info_->Keys, action, code); }

int16_t GameSettingsModel::Key(uint8_t action) const { return GetKeyBinding(info_->Keys, action); }

DataFileResult GameSettingsModel::LoadKeySet(const fs::GameFolder& game, std::string_view name) {
  return velna::LoadKeySet(game, name, info_->Keys);
}

DataFileResult GameSettingsModel::SaveKeySet(const fs::GameFolder& game, std::string_view name) const {
  return velna::SaveKeySet(game, name, info_->Keys);
}

// The action selects the numbering: A is 30 as a DirectInput scan code but 65 as a window key
// code, so a code means nothing without its action.
std::string KeyNameOf(uint8_t action, int16_t code) {
  return IsScanCodeAction(action) ? DikKeyName(code) : VbKeyName(code);
}

}  // namespace velna::editor
