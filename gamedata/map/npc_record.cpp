/*
 * Stores one NPCRecord as a plain run of fields and loads it back. Write and Read go through the
 * fields in the same order and widths, and nothing in the stream marks where a field begins, so a
 * change to one needs the same change in the other and in kMinBytes. The movement pattern is the
 * one array of varying length, and its header state is kept so that it can be written again as it
 * was read. Neither method returns a result: callers look at the writer or reader afterwards.
 */
#include "gamedata/map/npc_record.h"

namespace velna {

void NPCRecord::Write(records::RecordWriter& w) const {
  w.String(Name);
  w.String(ImageFile);
  w.Byte(CrashX);
  w.Byte(CrashY);
  w.Byte(WidthArea);
  w.Byte(HeightArea);
  w.Int32(NPCIndex);
  w.Int32(X);
  w.Int32(Y);
  w.Byte(InitDirection);
  Visible.Write(w);
  w.Byte(MoveType);
  // Written as it stands; neither method compares it with the number of lines in MovementPattern.
  w.Int16(PatternLineCount);
  // Tells an array never sized from one sized to hold no line. Only the first takes the short
  // header; the second goes below, so its lower bound is stored as well.
  if (MovementPattern.empty() && !MovementPatternSizedEmpty) {
    w.DynArrayHeader1(0);
  } else {
    // Three lines counted from 1 are stored as count 3 and lower bound 1.
    records::RecordWriter::Dimension d{static_cast<uint32_t>(MovementPattern.size()),
                                       MovementPatternLowerBound};
    w.DynArrayHeader(std::span<const records::RecordWriter::Dimension>(&d, 1));
    for (const std::string& line : MovementPattern) w.String(line);
  }
  w.Byte(SkipRate);
  Hostile.Write(w);
  w.Int32(Experience);
  w.Int32(Money);
  w.Byte(ResistAttribute);
  w.Byte(ResistValue);
  w.Int16(Vital);
  w.Int16(CurrentVital);
  w.Int16(Offense);
  w.Int16(Defense);
  w.String(DropItem);
  w.String(SkillName);
  w.Int16(ImageLine);
  w.String(Unused1);
  w.String(HitSound);
  w.String(DeathSound);
  w.String(CrashEvent);
  w.String(SurveyEvent);
  w.String(DeathEvent);
  w.Int32(SkillIndex);
  w.Byte(Level);
  w.Int32(AttackInterval);
  w.Int16(Range);
  w.Int16(MoveInterval);
  w.Byte(AutoAttention);
  for (uint8_t b : Unused2) w.Byte(b);
  w.String(ActiveCrashEvent);
  w.String(ItemTypeList);
  w.String(ItemSpecList);
  w.String(Unused3);
  w.String(Unused4);
  w.Byte(LightRadius);
  w.Byte(DropChance);
  w.Byte(DropMode);
  w.Byte(DropCount);
  w.Byte(DelegateTier);
  SelfCrash.Write(w);
  HoldDie.Write(w);
  // These six bytes complete the 84 plain bytes that kMinBytes counts.
  for (uint8_t b : Unused5) w.Byte(b);
}

void NPCRecord::Read(records::RecordReader& r) {
  Name = r.String();
  ImageFile = r.String();
  CrashX = r.Byte();
  CrashY = r.Byte();
  WidthArea = r.Byte();
  HeightArea = r.Byte();
  NPCIndex = r.Int32();
  X = r.Int32();
  Y = r.Int32();
  InitDirection = r.Byte();
  Visible.Read(r);
  MoveType = r.Byte();
  PatternLineCount = r.Int16();
  // Cleared first because a header without dimensions skips the block below, and a reused record
  // would otherwise keep its former lines and bound.
  MovementPattern.clear();
  MovementPatternLowerBound = 0;
  MovementPatternSizedEmpty = false;
  // One dimension of strings, each at least its 2-byte count.
  auto dims = r.DynArrayHeader(1, 2);
  if (!dims.empty()) {
    MovementPatternLowerBound = dims[0].lower_bound;
    MovementPatternSizedEmpty = dims[0].count == 0;
    MovementPattern.reserve(dims[0].count);
    // Stops as soon as the reader is damaged, so MovementPattern can end up shorter than the
    // header's count.
    for (uint32_t i = 0; i < dims[0].count && !r.Damaged(); ++i) MovementPattern.push_back(r.String());
  }
  SkipRate = r.Byte();
  Hostile.Read(r);
  Experience = r.Int32();
  Money = r.Int32();
  ResistAttribute = r.Byte();
  ResistValue = r.Byte();
  Vital = r.Int16();
  CurrentVital = r.Int16();
  Offense = r.Int16();
  Defense = r.Int16();
  DropItem = r.String();
  SkillName = r.String();
  ImageLine = r.Int16();
  Unused1 = r.String();
  HitSound = r.String();
  DeathSound = r.String();
  CrashEvent = r.String();
  SurveyEvent = r.String();
  DeathEvent = r.String();
  SkillIndex = r.Int32();
  Level = r.Byte();
  AttackInterval = r.Int32();
  Range = r.Int16();
  MoveInterval = r.Int16();
  AutoAttention = r.Byte();
  for (uint8_t& b : Unused2) b = r.Byte();
  ActiveCrashEvent = r.String();
  ItemTypeList = r.String();
  ItemSpecList = r.String();
  Unused3 = r.String();
  Unused4 = r.String();
  LightRadius = r.Byte();
  DropChance = r.Byte();
  DropMode = r.Byte();
  DropCount = r.Byte();
  DelegateTier = r.Byte();
  SelfCrash.Read(r);
  HoldDie.Read(r);
  for (uint8_t& b : Unused5) b = r.Byte();
}

}  // namespace velna
