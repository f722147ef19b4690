/*
 * Converts between a stored skill record, the values the dialog shows and the launch of a test
 * firing. ModelFromRecord shifts and clamps the record's fields into a model, StoreModel undoes
 * the shifts on the way back, and PlanSkillLaunch derives a launch or a refusal from the same
 * model. All of them address the value rows by number, so the order of kSkillRows, the fill list
 * in ModelFromRecord and the row numbers in the other two must change together.
 */
#include "editor/database/skill_edit_model.h"

#include <algorithm>
#include <limits>

#include "editor/database/value_row.h"
#include "engine/helpers/apply_rate_by_level.h"

namespace velna::editor {

namespace {

// The launch carries a line as row value - 1 in a byte.
constexpr int16_t kLastLaunchLine = 256;

// The row must be a valid index into kSkillRows. For row 10, whose range is 0 to 40, a stored 60
// comes out as 40.
int16_t Clamped(int16_t row, int32_t value) {
  const SkillRowRange r = kSkillRows[static_cast<size_t>(row)];
  return static_cast<int16_t>(std::clamp<int32_t>(value, r.Min, r.Max));
}

// With 12 entries a stored 11 is position 11, but a stored 12 selects nothing.
int32_t ListPosition(uint8_t stored, int32_t entries) { return stored < entries ? stored : -1; }

// Counterpart of ListPosition: -1 leaves the record's byte alone, so a value the list cannot show
// survives opening and storing.
uint8_t StoredPosition(int32_t shown, uint8_t kept) { return shown < 0 ? kept : static_cast<uint8_t>(shown); }

std::string HitTag(int16_t frame) { return frame == -1 ? std::string() : std::to_string(frame); }

// Counterpart of HitTag. Only an empty tag means -1; a text that is not a number becomes frame 0
// through TagNumber.
int16_t HitFrame(const std::string& tag) { return tag.empty() ? int16_t{-1} : TagNumber(tag); }

// Limits instead of wrapping: 300 gives 255 and -4 gives 0.
uint8_t Byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

int16_t TagNumber(const std::string& Tag) {
  const std::optional<int32_t> n = ReadRowNumber(Tag);
  if (!n) return 0;
  // Numbers beyond 16 bits stop at the limit, so "40000" gives 32767.
  return static_cast<int16_t>(
      std::clamp<int32_t>(*n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

SkillEditModel NewSkillModel(const std::array<std::string, 4>& KeptHitTags) {
  SkillEditModel m;
  // Rows start at their minimum, which is 1 rather than 0 for the two line rows and the test
  // level.
  for (int16_t i = 0; i < kSkillRowCount; ++i) m.Rows[static_cast<size_t>(i)] = kSkillRows[static_cast<size_t>(i)].Min;
  m.HitTags = KeptHitTags;
  return m;
}

SkillEditModel ModelFromRecord(const SkillRecord& k, int16_t TestLevel) {
  SkillEditModel m;
  m.Name = k.Name;
  m.Description = k.Description;
  m.Attribute = ListPosition(k.Attribute, kAttributeEntries);
  m.Target = ListPosition(k.Target, kTargetEntries);
  m.WeaponType = ListPosition(k.WeaponType, kWeaponEntries);
  // The position in this list is the row index. Lines are stored from 0 and shown from 1, so a
  // stored MotionLine of 4 appears as 5 in row 3. Row 11 takes the test level, which the record
  // does not hold.
  const int32_t shown[kSkillRowCount] = {k.Range,         k.ManaCost,         k.DamagePerLevel,     k.MotionLine + 1,
                                         k.CastTime,      k.CastTimePerLevel, k.MoveInterval,       k.ImageLine + 1,
                                         k.MoveIntervalPerLevel, k.Damage,    k.SplashRange,        TestLevel,
                                         k.SplashRangePerLevel};
  for (int16_t i = 0; i < kSkillRowCount; ++i) m.Rows[static_cast<size_t>(i)] = Clamped(i, shown[i]);
  m.AllWays = k.AllWays;
  m.KnockBack = k.KnockBack;
  m.Piercing = k.Piercing;
  m.Radiate = k.Radiate;
  // Any nonzero raw value counts as set, whereas StoreModel writes exactly 1.
  m.HitSameTime = k.HitSameTime.Raw() != 0;
  m.MotionRepeat = k.MotionRepeat;
  m.FloatImage = k.FloatImage;
  m.TransparentWall = k.TransparentWall;
  m.HitImage = k.HitImage;
  m.HitRepeat = k.HitRepeat;
  m.NoHitGo = k.NoHitGo;
  m.IconTag = std::to_string(k.IconIndex);
  for (size_t i = 0; i < 4; ++i) {
    m.HitTags[i] = HitTag(k.HitImages[i]);
    m.Boxes[i] = {k.FrameX[i], k.FrameY[i], k.FrameWidth[i], k.FrameHeight[i]};
  }
  m.SoundTags = {k.CastSound, k.HitSound};
  m.EventTag = k.EventName;
  return m;
}

void StoreModel(const SkillEditModel& m, SkillRecord& k) {
  k.Name = m.Name;
  k.Description = m.Description;
  k.Attribute = StoredPosition(m.Attribute, k.Attribute);
  k.Target = StoredPosition(m.Target, k.Target);
  k.WeaponType = StoredPosition(m.WeaponType, k.WeaponType);
  const auto row = [&m](int16_t i) { return m.Rows[static_cast<size_t>(i)]; };
  // The narrowing casts here lose nothing as long as the rows keep to kSkillRows, where the rows
  // stored as bytes end at 100 or less. Wider ranges there would need a wider field or a clamp.
  k.Range = static_cast<uint8_t>(row(0));
  k.ManaCost = row(1);
  k.DamagePerLevel = static_cast<uint8_t>(row(2));
  k.MotionLine = static_cast<int16_t>(row(3) - 1);
  k.CastTime = static_cast<uint8_t>(row(4));
  k.CastTimePerLevel = static_cast<uint8_t>(row(5));
  k.MoveInterval = static_cast<uint8_t>(row(6));
  k.ImageLine = static_cast<int16_t>(row(7) - 1);
  k.MoveIntervalPerLevel = static_cast<uint8_t>(row(8));
  k.Damage = row(9);
  k.SplashRange = row(10);
  // Row 11 is passed over because the test level belongs to the dialog, not to the skill.
  k.SplashRangePerLevel = row(12);
  k.AllWays = m.AllWays;
  k.KnockBack = m.KnockBack;
  k.Piercing = m.Piercing;
  k.Radiate = m.Radiate;
  k.HitSameTime = Bool16::FromRaw(m.HitSameTime ? 1 : 0);
  k.MotionRepeat = m.MotionRepeat;
  k.FloatImage = m.FloatImage;
  k.TransparentWall = m.TransparentWall;
  k.HitImage = m.HitImage;
  k.HitRepeat = m.HitRepeat;
  k.NoHitGo = m.NoHitGo;
  k.IconIndex = TagNumber(m.IconTag);
  for (size_t i = 0; i < 4; ++i) {
    k.HitImages[i] = HitFrame(m.HitTags[i]);
    k.FrameX[i] = Byte(m.Boxes[i].X);
    k.FrameY[i] = Byte(m.Boxes[i].Y);
    k.FrameWidth[i] = Byte(m.Boxes[i].Width);
    k.FrameHeight[i] = Byte(m.Boxes[i].Height);
  }
  k.CastSound = m.SoundTags[0];
  k.HitSound = m.SoundTags[1];
  k.EventName = m.EventTag;
}

// Row 3 is checked before row 7, so when both are too high only the first is named. A refusal
// leaves Launch empty, and callers must test Launch before using it.
SkillLaunchPlan PlanSkillLaunch(const SkillEditModel& m) {
  SkillLaunchPlan plan;
  const auto row = [&m](int16_t i) { return m.Rows[static_cast<size_t>(i)]; };
  if (row(3) > kLastLaunchLine) {
    plan.Refusal = "캐릭터 이미지 줄(값 3)이 " + std::to_string(kLastLaunchLine) +
                   "을 넘어 시험 발사를 할 수 없습니다\r\n" + std::to_string(kLastLaunchLine) +
                   " 이하로 설정해 주십시오";
    return plan;
  }
  if (row(7) > kLastLaunchLine) {
    plan.Refusal = "스킬 이미지 줄(값 7)이 " + std::to_string(kLastLaunchLine) +
                   "을 넘어 시험 발사를 할 수 없습니다\r\n" + std::to_string(kLastLaunchLine) +
                   " 이하로 설정해 주십시오";
    return plan;
  }
  SkillLaunch l;
  // Row 256 becomes 255, the highest a byte holds. The lower limit of 0 matters for a model whose
  // rows are still zero, where -1 would wrap to 255.
  l.MotionLine = static_cast<uint8_t>(std::max<int16_t>(row(3) - 1, 0));
  l.FloatImageLine = static_cast<uint8_t>(std::max<int16_t>(row(7) - 1, 0));
  // The interval is worked out for the level in the test row, so the same skill can fire at a
  // different pace when that row changes.
  l.SkipRate = Byte(ApplyRateByLevel(row(6), row(8), row(kTestLevelRow)));
  l.MotionRepeat = m.MotionRepeat;
  l.UseFloat = m.FloatImage;
  l.TransparentWall = m.TransparentWall;
  l.UseHit = m.HitImage;
  l.HitRepeat = m.HitRepeat;
  l.Piercing = m.Piercing;
  l.NoHitGo = m.NoHitGo;
  for (size_t i = 0; i < 4; ++i) {
    l.CrashX[i] = Byte(m.Boxes[i].X);
    l.CrashY[i] = Byte(m.Boxes[i].Y);
    l.WidthArea[i] = Byte(m.Boxes[i].Width);
    l.HeightArea[i] = Byte(m.Boxes[i].Height);
    // An empty tag reaches the launch as -1, the same mark the record uses for no frame.
    l.Hit[i] = HitFrame(m.HitTags[i]);
  }
  l.MissileRange = row(0);
  l.SplashRange = row(10);
  l.SameTimeHit = m.HitSameTime ? 1 : 0;
  plan.Launch = l;
  return plan;
}

}  // namespace velna::editor
