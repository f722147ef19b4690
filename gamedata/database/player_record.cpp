/*
 * Turns a player record into its byte form and back. Write and Read walk the same fields in the
 * same order, and nothing in the bytes marks a field, so one added, dropped or moved in only one
 * of them makes the later fields read wrongly. The smallest record is 1,159 plain bytes plus 2 for
 * each of 1,280 strings, 3,719 in all; a change of fields must change those two constants too.
 */
#include "gamedata/database/player_record.h"

#include "gamedata/database/database_io.h"

namespace velna {

using database::ReadBytes;
using database::ReadInt16s;
using database::ReadStrings;
using database::WriteBytes;
using database::WriteInt16s;
using database::WriteStrings;

void PlayerRecord::Write(records::RecordWriter& w) const {
  w.String(Name);
  w.Byte(ClassIndex);
  w.String(ImageFile);
  w.Int32(FaceIndex);
  w.Int32(Level);
  w.Byte(BonusPerLevel);
  w.Int32(ExpRemaining);
  // All 256 levels go out without a count, 1,024 of the 1,159 plain bytes.
  for (int32_t e : ExpTable) w.Int32(e);
  w.Int16(BonusPoints);
  w.Byte(CrashX);
  w.Byte(CrashY);
  w.Byte(WidthArea);
  w.Byte(HeightArea);
  w.Int32(VitalPerLevel);
  w.Int32(ManaPerLevel);
  w.Int32(OffensePerLevel);
  w.Int32(DefensePerLevel);
  w.Int32(MaxVital);
  w.Int32(MaxMana);
  w.Int32(Vital);
  w.Int32(Mana);
  w.Int32(Offense);
  w.Int32(Defense);
  // Empty slots are written too, as Read expects 256 skills and 1,000 inventory strings whatever
  // is in use.
  WriteStrings(w, Skills);
  WriteStrings(w, Inventory);
  w.Int16(WeaponSkill);
  w.Int16(ReadySkillIndex);
  w.Int16(WeaponSlot);
  w.Int16(ResistFire);
  w.Int16(ResistIce);
  w.Int16(ResistLightning);
  w.Int32(Kills);
  WriteStrings(w, Equipment);
  WriteStrings(w, StateStrings1);
  w.Int16(VitalBonus);
  w.Int16(ManaBonus);
  w.Int16(OffenseBonus);
  w.Int16(DefenseBonus);
  WriteInt16s(w, StateWords1);
  WriteInt16s(w, WeaponMastery);
  WriteStrings(w, ItemShortcuts);
  WriteStrings(w, SkillShortcuts);
  w.Int16(StateWord2);
  w.Int16(WeaponItem);
  WriteBytes(w, Reserved1);
  w.String(HitSound);
  w.String(DeathSound);
  WriteStrings(w, StateStrings2);
  w.Byte(Sight);
  w.Byte(SightBonus);
  WriteBytes(w, Reserved2);
}

// Overwrites every field and checks nothing itself: the caller must look at the reader's state
// afterwards, and read into a spare record if the old values are to survive bad data.
void PlayerRecord::Read(records::RecordReader& r) {
  Name = r.String();
  ClassIndex = r.Byte();
  ImageFile = r.String();
  FaceIndex = r.Int32();
  Level = r.Int32();
  BonusPerLevel = r.Byte();
  ExpRemaining = r.Int32();
  for (int32_t& e : ExpTable) e = r.Int32();
  BonusPoints = r.Int16();
  CrashX = r.Byte();
  CrashY = r.Byte();
  WidthArea = r.Byte();
  HeightArea = r.Byte();
  VitalPerLevel = r.Int32();
  ManaPerLevel = r.Int32();
  OffensePerLevel = r.Int32();
  DefensePerLevel = r.Int32();
  MaxVital = r.Int32();
  MaxMana = r.Int32();
  Vital = r.Int32();
  Mana = r.Int32();
  Offense = r.Int32();
  Defense = r.Int32();
  ReadStrings(r, Skills);
  ReadStrings(r, Inventory);
  WeaponSkill = r.Int16();
  ReadySkillIndex = r.Int16();
  WeaponSlot = r.Int16();
  ResistFire = r.Int16();
  ResistIce = r.Int16();
  ResistLightning = r.Int16();
  Kills = r.Int32();
  ReadStrings(r, Equipment);
  ReadStrings(r, StateStrings1);
  VitalBonus = r.Int16();
  ManaBonus = r.Int16();
  OffenseBonus = r.Int16();
  DefenseBonus = r.Int16();
  ReadInt16s(r, StateWords1);
  ReadInt16s(r, WeaponMastery);
  ReadStrings(r, ItemShortcuts);
  ReadStrings(r, SkillShortcuts);
  StateWord2 = r.Int16();
  WeaponItem = r.Int16();
  ReadBytes(r, Reserved1);
  HitSound = r.String();
  DeathSound = r.String();
  ReadStrings(r, StateStrings2);
  Sight = r.Byte();
  SightBonus = r.Byte();
  // These 13 bytes bring the plain part to exactly 1,159.
  ReadBytes(r, Reserved2);
}

}  // namespace velna
