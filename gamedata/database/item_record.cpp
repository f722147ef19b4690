/*
 * Turns an item into its items.dat record and back. The record has no tags or padding: a field is
 * found only by its place in the sequence, so Write and Read must keep the same fields in the same
 * order and widths. Adding, dropping or resizing a field also changes kPlainBytes or kStrings,
 * from which the table loader takes its size limits.
 */
#include "gamedata/database/item_record.h"

#include "gamedata/database/database_io.h"

namespace velna {

using database::ReadBytes;
using database::ReadStrings;
using database::WriteBytes;
using database::WriteStrings;

void ItemRecord::Write(records::RecordWriter& w) const {
  w.String(Name);
  w.Int32(Price);
  w.Byte(Kind);
  w.Byte(WeaponType);
  w.Int16(ImageIndex);
  w.Int16(IconIndex);
  w.String(UseEvent);
  w.Byte(Level);
  w.String(Description);
  w.String(ItemSound);
  w.Byte(CastSpeed);
  w.String(SkillName);
  w.Int16(MaxSkillUses);
  w.Byte(Reserved1);
  w.String(NotEnoughText);
  w.String(NotEnoughSound);
  w.Int16(DamageBonus);
  w.Int16(SkillRange);
  w.Int16(SkillMoveInterval);
  w.Int16(Vital);
  w.Int16(Mana);
  w.Int16(Offense);
  w.Int16(Defense);
  w.Int16(ResistFire);
  w.Int16(ResistIce);
  w.Int16(ResistLightning);
  // Bool16 writes its raw value, so a 1 read from a file goes back as 1, not -1.
  Recharge.Write(w);
  SightNegative.Write(w);
  WriteBytes(w, Reserved2);
  w.Int16(Sight);
  WriteBytes(w, Reserved3);
  WriteStrings(w, ReservedStrings);
  WriteBytes(w, Reserved4);
}

// Does not test for damage itself; LoadCountedTable checks the reader after each record and stops
// there.
void ItemRecord::Read(records::RecordReader& r) {
  Name = r.String();
  Price = r.Int32();
  Kind = r.Byte();
  WeaponType = r.Byte();
  ImageIndex = r.Int16();
  IconIndex = r.Int16();
  UseEvent = r.String();
  Level = r.Byte();
  Description = r.String();
  ItemSound = r.String();
  CastSpeed = r.Byte();
  SkillName = r.String();
  MaxSkillUses = r.Int16();
  Reserved1 = r.Byte();
  NotEnoughText = r.String();
  NotEnoughSound = r.String();
  DamageBonus = r.Int16();
  SkillRange = r.Int16();
  SkillMoveInterval = r.Int16();
  Vital = r.Int16();
  Mana = r.Int16();
  Offense = r.Int16();
  Defense = r.Int16();
  ResistFire = r.Int16();
  ResistIce = r.Int16();
  ResistLightning = r.Int16();
  Recharge.Read(r);
  SightNegative.Read(r);
  ReadBytes(r, Reserved2);
  // Sight lies between reserved runs of 62 and 70 bytes, whose lengths fix the offsets of what
  // follows them.
  Sight = r.Int16();
  ReadBytes(r, Reserved3);
  ReadStrings(r, ReservedStrings);
  ReadBytes(r, Reserved4);
}

}  // namespace velna
