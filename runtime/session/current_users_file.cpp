#include "runtime/session/current_users_file.h"

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "runtime/screen/chat.h"

namespace velna::runtime {

std::vector<uint8_t> EncodeCurrentUsers(const CurrentUsers& Users) {
  records::RecordWriter w;
  for (const NetPlayerRecord& p : Users.Players) {
    w.String(p.Name);
    w.Byte(p.Slot);
    w.String(p.Extra);
    for (int16_t v : p.Values) w.Int16(v);
  }
  w.Byte(Users.MyPlayerSlot);
  return w.Bytes();
}

std::optional<CurrentUsers> DecodeCurrentUsers(std::span<const uint8_t> Bytes) {
  records::RecordReader r(Bytes);
  CurrentUsers u;
  for (NetPlayerRecord& p : u.Players) {
    p.Name = CleanChatText(r.String());
    p.Slot = r.Byte();
    p.Extra = r.String();
    for (int16_t& v : p.Values) v = r.Int16();
    if (p.Slot != kFreeNetSlot && p.Slot >= kNetPlayerCount) return std::nullopt;
  }
  u.MyPlayerSlot = r.Byte();
  if (r.Damaged() || !r.AtEnd() || r.Pos() != Bytes.size()) return std::nullopt;
  const uint8_t mine = u.MyPlayerSlot;
  if (mine < 1 || mine >= kNetPlayerCount) return std::nullopt;
  // The joiner's own entry is a fresh one: no one's name, and its own slot or none yet (the
  // master's "JOIN" may have put its slot into an earlier free entry).
  const NetPlayerRecord& own = u.Players[mine];
  if (!own.Name.empty() || (own.Slot != mine && own.Slot != kFreeNetSlot)) return std::nullopt;
  return u;
}

}  // namespace velna::runtime
