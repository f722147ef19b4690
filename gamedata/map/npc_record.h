#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/database/bool16.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One NPC: placement, image, movement, stats, hostility and its events. Positions, offsets
// and sizes are in fine cells. Also the content of .npc templates, area records and saved
// games. The unused fields are kept so a record is written back as it was read.
struct NPCRecord {
  std::string Name;
  std::string ImageFile;  // character sheet in "chars"
  uint8_t CrashX = 0;
  uint8_t CrashY = 0;
  uint8_t WidthArea = 0;
  uint8_t HeightArea = 0;
  int32_t NPCIndex = 0;  // -999 = empty slot; 1 for a placed NPC
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t InitDirection = 0;  // 1 south, 2 north, 3 west, 4 east
  Bool16 Visible;
  uint8_t MoveType = 0;  // 0 none .. 6 face the player
  int16_t PatternLineCount = 0;
  std::vector<std::string> MovementPattern;  // empty: never sized, unless SizedEmpty below
  int32_t MovementPatternLowerBound = 0;
  // An array given bounds that hold no line (one dimension, 0 elements) is not one never
  // sized: it is written back with the header it was read with.
  bool MovementPatternSizedEmpty = false;
  uint8_t SkipRate = 0;
  Bool16 Hostile;
  int32_t Experience = 0;
  int32_t Money = 0;
  uint8_t ResistAttribute = 0;
  uint8_t ResistValue = 0;
  int16_t Vital = 0;
  int16_t CurrentVital = 0;
  int16_t Offense = 0;
  int16_t Defense = 0;
  std::string DropItem;
  std::string SkillName;
  int16_t ImageLine = 0;  // attack image line; 0 never attacks
  std::string Unused1;
  std::string HitSound;
  std::string DeathSound;
  std::string CrashEvent;
  std::string SurveyEvent;
  std::string DeathEvent;
  int32_t SkillIndex = 0;  // run-time work field
  uint8_t Level = 0;       // 0 counts as 1
  int32_t AttackInterval = 0;
  int16_t Range = 0;
  int16_t MoveInterval = 0;
  uint8_t AutoAttention = 0;
  std::array<uint8_t, 10> Unused2{};
  std::string ActiveCrashEvent;
  std::string ItemTypeList;  // ";"-separated item categories
  std::string ItemSpecList;  // ";"-separated item indexes
  std::string Unused3;
  std::string Unused4;
  uint8_t LightRadius = 0;
  uint8_t DropChance = 0;  // per cent
  uint8_t DropMode = 0;    // 0 random of the player's level, 1 categories, 2 items
  uint8_t DropCount = 0;
  uint8_t DelegateTier = 0;  // 0 own stats; 1 .. 5 representative stat set
  Bool16 SelfCrash;
  Bool16 HoldDie;
  std::array<uint8_t, 6> Unused5{};

  // 84 bytes of plain fields, 15 empty strings and an unsized array.
  static constexpr size_t kMinBytes = 84 + 15 * 2 + 2;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const NPCRecord&) const = default;
};

}  // namespace velna
