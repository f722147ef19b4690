#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gamedata/database/skill_record.h"

namespace velna::editor {

inline constexpr int16_t kSkillRowCount = 13;
inline constexpr int16_t kTestLevelRow = 11;  // not stored: the level of the test firing

struct SkillRowRange {
  int16_t Min;
  int16_t Max;
};
// The value rows of the skill dialog, by row index.
inline constexpr std::array<SkillRowRange, kSkillRowCount> kSkillRows{{{0, 60},
                                                                       {0, 500},
                                                                       {0, 100},
                                                                       {1, 999},
                                                                       {0, 50},
                                                                       {0, 100},
                                                                       {0, 30},
                                                                       {1, 999},
                                                                       {0, 100},
                                                                       {0, 500},
                                                                       {0, 40},
                                                                       {1, 255},
                                                                       {0, 100}}};

inline constexpr int32_t kAttributeEntries = 4;
inline constexpr int32_t kTargetEntries = 1;
inline constexpr int32_t kWeaponEntries = 12;

// A direction's hit box: first cell and size, in 8-pixel cells of the 64 × 64 frame.
struct SkillHitBox {
  int16_t X = 3;
  int16_t Y = 3;
  int16_t Width = 2;
  int16_t Height = 2;
  bool operator==(const SkillHitBox&) const = default;
};

// What the skill dialog shows, as its controls hold it: rows as shown (lines counted from
// 1), boxes as ticked, choices as the tag texts. List positions of -1 select nothing (a
// stored value outside its list) and keep the record's value when stored.
struct SkillEditModel {
  std::string Name;
  std::string Description;
  int32_t Attribute = 0;
  int32_t Target = 0;
  int32_t WeaponType = 0;
  std::array<int16_t, kSkillRowCount> Rows{};
  bool AllWays = false;
  bool KnockBack = false;
  bool Piercing = false;
  bool Radiate = false;
  bool HitSameTime = false;  // stored 1/0, not -1
  bool MotionRepeat = false;
  bool FloatImage = false;
  bool TransparentWall = false;
  bool HitImage = false;
  bool HitRepeat = false;
  bool NoHitGo = false;
  std::string IconTag = "1";
  std::array<std::string, 4> HitTags;  // empty: no frame
  std::array<std::string, 2> SoundTags;  // 0 cast, 1 hit
  std::string EventTag;
  std::array<SkillHitBox, 4> Boxes{};  // south, north, west, east
  bool operator==(const SkillEditModel&) const = default;
};

// A new skill: everything at its start but the hit frames, which the dialog keeps.
SkillEditModel NewSkillModel(const std::array<std::string, 4>& KeptHitTags);
// The dialog filled from a record: rows clamped to their ranges (shown and so stored),
// lines counted from 1, a list value outside its list selecting nothing.
SkillEditModel ModelFromRecord(const SkillRecord& Record, int16_t TestLevel = 1);
// Writes every field the dialog edits; EventIndex and the unnamed bytes stay.
void StoreModel(const SkillEditModel& Model, SkillRecord& Record);

// A tag as a 16-bit number: the decimal text, 0 when it is none.
int16_t TagNumber(const std::string& Tag);

// The values one test firing launches with.
struct SkillLaunch {
  uint8_t MotionLine = 0;
  uint8_t FloatImageLine = 0;
  uint8_t SkipRate = 0;
  bool MotionRepeat = false;
  bool UseFloat = false;
  bool TransparentWall = false;
  bool UseHit = false;
  bool HitRepeat = false;
  bool Piercing = false;
  bool NoHitGo = false;
  std::array<uint8_t, 4> CrashX{};
  std::array<uint8_t, 4> CrashY{};
  std::array<uint8_t, 4> WidthArea{};
  std::array<uint8_t, 4> HeightArea{};
  std::array<int16_t, 4> Hit{};
  int16_t MissileRange = 0;
  int16_t SplashRange = 0;
  int16_t SameTimeHit = 0;
};
// The launch from the dialog's values, or the refusal to show: a line row above 256 does
// not fit the launch's byte. The move interval by level is cut to 255.
struct SkillLaunchPlan {
  std::optional<SkillLaunch> Launch;
  std::string Refusal;
};
SkillLaunchPlan PlanSkillLaunch(const SkillEditModel& Model);

}  // namespace velna::editor
