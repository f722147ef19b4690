// The settings files of a game: game.inf (as the runtime loads it and as the settings editor
// reads it as far as it is valid), caption sets (.cap) and key sets (.key). The first input
// byte picks the reader; the rest is the file. What reads saves again and reads back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run game_settings [seconds]
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_exports.h"

namespace {

using namespace velna;

struct Settings {
  SystemCaptionTable Captions;
  GameInfoRecord Info;
  bool operator==(const Settings&) const = default;
};

template <class Load>
void GameInf(const fs::GameFolder& game, Load load) {
  auto s = std::make_unique<Settings>();
  if (!load(game, s->Captions, s->Info)) return;
  FUZZ_CHECK(static_cast<bool>(SaveGameSettings(game, s->Captions, s->Info)));
  auto again = std::make_unique<Settings>();
  FUZZ_CHECK(static_cast<bool>(LoadGameSettings(game, again->Captions, again->Info)));
  FUZZ_CHECK(*again == *s);
}

template <class Table, class Load, class Save>
void Set(const fs::GameFolder& game, const char* name, Load load, Save save) {
  auto t = std::make_unique<Table>();
  if (!load(game, name, *t)) return;
  FUZZ_CHECK(static_cast<bool>(save(game, name, *t)));
  auto again = std::make_unique<Table>();
  FUZZ_CHECK(static_cast<bool>(load(game, name, *again)));
  FUZZ_CHECK(*again == *t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"game.inf", "game.inf", "set.cap", "set.key"};
  const int which = data[0] % 4;
  fuzz::WriteInput(kNames[which], data + 1, size - 1);
  const fs::GameFolder game(fuzz::ScratchDir());
  switch (which) {
    case 0: GameInf(game, LoadGameSettings); break;
    case 1: GameInf(game, ReadGameSettingsAsFarAsValid); break;
    case 2: Set<SystemCaptionTable>(game, kNames[which], LoadCaptionSet, SaveCaptionSet); break;
    case 3: Set<KeyBindingRecord>(game, kNames[which], LoadKeySet, SaveKeySet); break;
  }
  return 0;
}
