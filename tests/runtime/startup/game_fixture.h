#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/item_record.h"
#include "gamedata/database/player_record.h"
#include "gamedata/database/skill_record.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "records/event_record.h"
#include "runtime/core/runtime_context.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime::testing {

// A small but complete game folder, built by the test, and a runtime on doubles whose
// display is set up (windowed, 32-bit) so the game's resources can be loaded:
//  - every picture LoadGameResources reads, tiny; mapchips.bmp and Cave.bmp of 2 x 2 tiles;
//  - character sheets "Hero.bmp", "bat.bmp", "dumchar.bmp" (1,024 x 64);
//  - initchar.dat with class 0 "기사" on "hero.bmp", items, skills, public events "시작",
//    "레벨", "열쇠" and game.inf (start map "town.map", new-game event "시작");
//  - maps written on request.
// Each writer replaces its file, so a test changes one thing and loads again.
struct GameFixture {
  GameFixture();

  RuntimeContext& ctx() { return *h.ctx; }
  const std::filesystem::path& Folder() const { return h.game.Path(); }

  void Picture(std::string_view name, int32_t width, int32_t height, uint8_t index = 1);
  void Classes(const std::vector<PlayerRecord>& classes);  // up to 8; the rest unnamed
  void Items(const std::vector<ItemRecord>& items);
  void Skills(const std::vector<SkillRecord>& skills);
  void PublicEvents(const std::vector<EventRecord>& events);
  void Settings(const GameInfoRecord& info, const SystemCaptionTable& captions = {});
  void Delegates(const DelegateTable& table);
  // maps\<name>: a map of w x h tiles with the objects given (tables sized max(n, 1)).
  void Map(std::string_view name, int16_t w, int16_t h, MapObjectPart objects, std::string_view title = "마을");

  static PlayerRecord Knight();
  static NPCRecord Npc(std::string name, std::string sheet, int32_t x, int32_t y);
  GameInfoRecord DefaultSettings() const;

  // Loads the resources, answering the boxes it expects with OK.
  void Load();

  RuntimeHarness h{false};
};

// maps\<name> of the game folder `game`: an empty map of w x h tiles with the objects given
// (tables sized max(n, 1)), written as the editor writes it.
void WriteMap(const std::filesystem::path& game, std::string_view name, int16_t w, int16_t h,
              MapObjectPart objects, std::string_view title);

// The number of times a line was logged.
int CountLog(const RuntimeHarness& h, std::string_view text);

}  // namespace velna::runtime::testing
