#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/item_record.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/player_record.h"
#include "gamedata/database/skill_record.h"
#include "gamedata/save/save_records.h"
#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "records/event_record.h"
#include "runtime/core/script_texts.h"

namespace velna::runtime {

inline constexpr size_t kHookEventCount = 18;
inline constexpr size_t kMenuEntryCount = 256;
inline constexpr size_t kStatSlotCount = 8;
// What the log calls FIELDBACK's picture name when the script texts have no room for it.
inline constexpr std::string_view kFieldBackName = "FIELDBACK's picture name";

// One slot of the game's timers: a saved game's timer record whose event name is kept as a
// script text (a free slot holds none).
struct GameTimer {
  uint8_t Kind = 0;
  int16_t Count = 0;  // frames left
  int16_t Param = 0;
  std::array<int16_t, 2> Unused{};
  KeptText EventName;
  std::string MapName;  // the map current when the timer was added
};

// The game: its settings and tables, and the state a saved game keeps.
struct GameState {
  SystemCaptionTable SystemCaptions{};
  GameInfoRecord GameInfo;

  std::vector<PlayerRecord> PlayerRecords = std::vector<PlayerRecord>(1);  // 0: the player
  PlayerClassTable PlayerClasses{};
  std::vector<PlayerRecord> StatSlots = std::vector<PlayerRecord>(kStatSlotCount);
  int32_t ItemCount = 0;
  std::vector<ItemRecord> Items = std::vector<ItemRecord>(1);
  int32_t SkillCount = 0;
  std::vector<SkillRecord> Skills = std::vector<SkillRecord>(1);
  int32_t BackupPublicEventCount = 0;
  std::vector<EventRecord> BackupPublicEvents = std::vector<EventRecord>(1);
  std::array<KeptText, kGlobalCounterCount> GlobalCounters{};  // script P0 to P511
  // Hook events: move, level up, hit taken, hit, kill, shoot, get, change, keys 1 to 4,
  // keys 5 to 8, key release, click; -1 none.
  std::array<int16_t, kHookEventCount> HookEventIndexes = [] {
    std::array<int16_t, kHookEventCount> a{};
    a.fill(-1);
    return a;
  }();
  // Item indexes by level (element L - 1) and by level and kind (element (L - 1) * 16 + kind);
  // a list whose first entry is -1 is empty.
  std::vector<std::vector<int16_t>> ItemsByLevel;
  std::vector<std::vector<int16_t>> ItemsByLevelKind;

  std::vector<MapStateRecord> MapStates = std::vector<MapStateRecord>(1);
  std::vector<GameTimer> Timers;
  int32_t Money = 0;
  int16_t InventoryCount = 0;
  int16_t SkillListCount = 0;
  bool BattleMode = false;
  // Menu entries the game allows (ALLOWMENU); 0 disables an entry.
  std::array<int16_t, kMenuEntryCount> MenuAllowed = [] {
    std::array<int16_t, kMenuEntryCount> a{};
    a.fill(-1);
    return a;
  }();
  KeptText FieldBackImage;  // FIELDBACK's picture, kept for saved games
};

}  // namespace velna::runtime
