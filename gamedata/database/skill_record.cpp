/*
 * Turns a skill record into its byte form and back. Write and Read name the same fields in the
 * same order with nothing between them to mark a field, so the two must change together, along
 * with kPlainBytes and kStrings. The smallest record is 207 plain bytes plus 2 for each of 8
 * strings, 223 in all.
 */
#include "gamedata/database/skill_record.h"

#include "gamedata/database/database_io.h"

namespace velna {

using database::ReadBytes;
using database::ReadInt16s;
using database::ReadStrings;
using database::WriteBytes;
using database::WriteInt16s;
using database::WriteStrings;

void SkillRecord::Write(records::RecordWriter& w) const {
  w.String(Name);
  w.Byte(Attribute);
  w.Byte(Target);
  // The reserved runs, this byte included, make up 136 of the 207 plain bytes; leaving one out
  // would shift all that follows it.
  w.Byte(Reserved1);
  w.Int16(ManaCost);
  w.Int16(Damage);
  w.Byte(DamagePerLevel);
  w.Byte(WeaponType);
  w.Int16(MotionLine);
  w.String(CastSound);
  MotionRepeat.Write(w);
  w.Byte(CastTime);
  w.Byte(CastTimePerLevel);
  w.Byte(Range);
  FloatImage.Write(w);
  w.Int16(ImageLine);
  w.Byte(MoveInterval);
  w.Byte(MoveIntervalPerLevel);
  TransparentWall.Write(w);
  HitImage.Write(w);
  // All four numbers are stored whatever HitImage says, so the record's layout does not depend on
  // its flags.
  WriteInt16s(w, HitImages);
  HitRepeat.Write(w);
  w.String(HitSound);
  NoHitGo.Write(w);
  // Stored array by array, not facing by facing: four X bytes, then four Y, four widths and four
  // heights.
  WriteBytes(w, FrameX);
  WriteBytes(w, FrameY);
  WriteBytes(w, FrameWidth);
  WriteBytes(w, FrameHeight);
  KnockBack.Write(w);
  Piercing.Write(w);
  WriteBytes(w, Reserved2);
  Radiate.Write(w);
  WriteBytes(w, Reserved3);
  HitSameTime.Write(w);
  w.Int16(SplashRange);
  w.Int16(SplashRangePerLevel);
  WriteBytes(w, Reserved4);
  w.Int16(EventIndex);
  w.Int16(IconIndex);
  WriteBytes(w, Reserved5);
  w.String(Description);
  w.String(EventName);
  WriteStrings(w, ReservedStrings);
  WriteBytes(w, Reserved6);
  AllWays.Write(w);
  WriteBytes(w, Reserved7);
}

void SkillRecord::Read(records::RecordReader& r) {
  Name = r.String();
  Attribute = r.Byte();
  Target = r.Byte();
  Reserved1 = r.Byte();
  ManaCost = r.Int16();
  Damage = r.Int16();
  DamagePerLevel = r.Byte();
  WeaponType = r.Byte();
  MotionLine = r.Int16();
  CastSound = r.String();
  MotionRepeat.Read(r);
  CastTime = r.Byte();
  CastTimePerLevel = r.Byte();
  Range = r.Byte();
  FloatImage.Read(r);
  ImageLine = r.Int16();
  MoveInterval = r.Byte();
  MoveIntervalPerLevel = r.Byte();
  TransparentWall.Read(r);
  HitImage.Read(r);
  ReadInt16s(r, HitImages);
  HitRepeat.Read(r);
  HitSound = r.String();
  NoHitGo.Read(r);
  ReadBytes(r, FrameX);
  ReadBytes(r, FrameY);
  ReadBytes(r, FrameWidth);
  ReadBytes(r, FrameHeight);
  KnockBack.Read(r);
  Piercing.Read(r);
  ReadBytes(r, Reserved2);
  Radiate.Read(r);
  ReadBytes(r, Reserved3);
  HitSameTime.Read(r);
  SplashRange = r.Int16();
  SplashRangePerLevel = r.Int16();
  ReadBytes(r, Reserved4);
  // Taken as stored; nothing here matches it to EventName, which is read further on.
  EventIndex = r.Int16();
  IconIndex = r.Int16();
  ReadBytes(r, Reserved5);
  Description = r.String();
  EventName = r.String();
  ReadStrings(r, ReservedStrings);
  ReadBytes(r, Reserved6);
  AllWays.Read(r);
  ReadBytes(r, Reserved7);
}

}  // namespace velna
