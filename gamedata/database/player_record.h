#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One player class of initchar.dat; the same record is the runtime's player state and is
// stored in saved games, which is why it holds fields the editor never sets ("state").
// Unnamed state and reserved runs are kept as read so a file round-trips byte for byte.
struct PlayerRecord {
  static constexpr size_t kSkillSlots = 256;
  static constexpr size_t kInventorySlots = 1000;
  static constexpr size_t kExpLevels = 256;
  static constexpr size_t kWeaponTypes = 11;

  std::string Name;  // "" = undefined class
  uint8_t ClassIndex = 0;
  std::string ImageFile;
  int32_t FaceIndex = 0;
  int32_t Level = 0;
  uint8_t BonusPerLevel = 0;
  int32_t ExpRemaining = 0;
  std::array<int32_t, kExpLevels> ExpTable{};
  int16_t BonusPoints = 0;
  uint8_t CrashX = 0;
  uint8_t CrashY = 0;
  uint8_t WidthArea = 0;
  uint8_t HeightArea = 0;
  int32_t VitalPerLevel = 0;
  int32_t ManaPerLevel = 0;
  int32_t OffensePerLevel = 0;
  int32_t DefensePerLevel = 0;
  int32_t MaxVital = 0;
  int32_t MaxMana = 0;
  int32_t Vital = 0;
  int32_t Mana = 0;
  int32_t Offense = 0;
  int32_t Defense = 0;
  std::array<std::string, kSkillSlots> Skills;
  std::array<std::string, kInventorySlots> Inventory;
  int16_t WeaponSkill = 0;
  int16_t ReadySkillIndex = 0;
  int16_t WeaponSlot = 0;
  int16_t ResistFire = 0;
  int16_t ResistIce = 0;
  int16_t ResistLightning = 0;
  int32_t Kills = 0;
  std::array<std::string, 5> Equipment;  // weapon, armour, ring, necklace, amulet
  std::array<std::string, 3> StateStrings1;
  int16_t VitalBonus = 0;
  int16_t ManaBonus = 0;
  int16_t OffenseBonus = 0;
  int16_t DefenseBonus = 0;
  std::array<int16_t, 2> StateWords1{};
  std::array<int16_t, kWeaponTypes> WeaponMastery{};
  std::array<std::string, 4> ItemShortcuts;
  std::array<std::string, 5> SkillShortcuts;
  int16_t StateWord2 = 0;
  int16_t WeaponItem = 0;
  std::array<uint8_t, 6> Reserved1{};
  std::string HitSound;
  std::string DeathSound;
  std::array<std::string, 3> StateStrings2;
  uint8_t Sight = 0;
  uint8_t SightBonus = 0;
  std::array<uint8_t, 13> Reserved2{};

  static constexpr size_t kPlainBytes = 1159;
  static constexpr size_t kStrings = 1280;
  static constexpr size_t kMinBytes = kPlainBytes + 2 * kStrings;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const PlayerRecord&) const = default;
};

}  // namespace velna
