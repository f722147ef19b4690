#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "gamedata/database/bool16.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One skill of Skills.dat. Four-element arrays are per facing: south, north, west, east.
// The reserved runs are kept as read so a file round-trips byte for byte.
struct SkillRecord {
  std::string Name;
  uint8_t Attribute = 0;  // 0 none, 1 fire, 2 ice, 3 lightning
  uint8_t Target = 0;
  uint8_t Reserved1 = 0;
  int16_t ManaCost = 0;
  int16_t Damage = 0;
  uint8_t DamagePerLevel = 0;  // per cent
  uint8_t WeaponType = 0;      // 0 cast by the character; 1..11 needs weapon type 0..10
  int16_t MotionLine = 0;
  std::string CastSound;
  Bool16 MotionRepeat;
  uint8_t CastTime = 0;
  uint8_t CastTimePerLevel = 0;
  uint8_t Range = 0;
  Bool16 FloatImage;
  int16_t ImageLine = 0;
  uint8_t MoveInterval = 0;
  uint8_t MoveIntervalPerLevel = 0;
  Bool16 TransparentWall;
  Bool16 HitImage;
  std::array<int16_t, 4> HitImages{};
  Bool16 HitRepeat;
  std::string HitSound;
  Bool16 NoHitGo;
  std::array<uint8_t, 4> FrameX{};
  std::array<uint8_t, 4> FrameY{};
  std::array<uint8_t, 4> FrameWidth{};
  std::array<uint8_t, 4> FrameHeight{};
  Bool16 KnockBack;
  Bool16 Piercing;
  std::array<uint8_t, 6> Reserved2{};
  Bool16 Radiate;
  std::array<uint8_t, 56> Reserved3{};
  Bool16 HitSameTime;
  int16_t SplashRange = 0;
  int16_t SplashRangePerLevel = 0;
  std::array<uint8_t, 54> Reserved4{};
  int16_t EventIndex = 0;  // run-time work field: the index of EventName
  int16_t IconIndex = 0;
  std::array<uint8_t, 6> Reserved5{};
  std::string Description;
  std::string EventName;
  std::array<std::string, 3> ReservedStrings;
  std::array<uint8_t, 5> Reserved6{};
  Bool16 AllWays;
  std::array<uint8_t, 8> Reserved7{};

  static constexpr size_t kPlainBytes = 207;
  static constexpr size_t kStrings = 8;
  static constexpr size_t kMinBytes = kPlainBytes + 2 * kStrings;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const SkillRecord&) const = default;
};

}  // namespace velna
