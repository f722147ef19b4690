#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "gamedata/database/bool16.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One item of items.dat. The reserved runs are kept as read so a file round-trips byte for
// byte.
struct ItemRecord {
  std::string Name;
  int32_t Price = 0;
  uint8_t Kind = 0;        // 0 potion, 1 weapon, 2 armour, 3 ring, 4 necklace, 5 amulet, 6 unique
  uint8_t WeaponType = 0;  // 0 sword .. 5 wand, 6..10 other weapons 1..5
  int16_t ImageIndex = 0;
  int16_t IconIndex = 0;
  std::string UseEvent;
  uint8_t Level = 0;
  std::string Description;
  std::string ItemSound;
  uint8_t CastSpeed = 0;
  std::string SkillName;
  int16_t MaxSkillUses = 0;
  uint8_t Reserved1 = 0;
  std::string NotEnoughText;
  std::string NotEnoughSound;
  int16_t DamageBonus = 0;
  int16_t SkillRange = 0;
  int16_t SkillMoveInterval = 0;
  int16_t Vital = 0;
  int16_t Mana = 0;
  int16_t Offense = 0;
  int16_t Defense = 0;
  int16_t ResistFire = 0;
  int16_t ResistIce = 0;
  int16_t ResistLightning = 0;
  Bool16 Recharge;
  Bool16 SightNegative;
  std::array<uint8_t, 62> Reserved2{};
  int16_t Sight = 0;
  std::array<uint8_t, 70> Reserved3{};
  std::array<std::string, 5> ReservedStrings;
  std::array<uint8_t, 15> Reserved4{};

  static constexpr size_t kPlainBytes = 188;
  static constexpr size_t kStrings = 12;
  static constexpr size_t kMinBytes = kPlainBytes + 2 * kStrings;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const ItemRecord&) const = default;
};

}  // namespace velna
