/*
 * Turns a stat set into its 37 bytes and back; Write and Read must keep the same field order,
 * because nothing in the bytes marks a field.
 */
#include "gamedata/delegate/delegate_record.h"

namespace velna {

void DelegateRecord::Write(records::RecordWriter& w) const {
  w.Byte(PassCount);
  w.Int32(Experience);
  w.Int32(Money);
  w.Int16(Vital);
  w.Int16(Offense);
  w.Int16(Defense);
  w.Int32(AttackInterval);
  w.Int16(Range);
  w.Int16(MoveInterval);
  // These 14 bytes follow 23 of named fields, which makes the 37.
  for (uint8_t b : Reserved) w.Byte(b);
}

void DelegateRecord::Read(records::RecordReader& r) {
  PassCount = r.Byte();
  Experience = r.Int32();
  Money = r.Int32();
  Vital = r.Int16();
  Offense = r.Int16();
  Defense = r.Int16();
  AttackInterval = r.Int32();
  Range = r.Int16();
  MoveInterval = r.Int16();
  for (uint8_t& b : Reserved) b = r.Byte();
}

}  // namespace velna
