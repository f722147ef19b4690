/*
 * Converts a map area to and from a file: a signature, the editing state, the tile layers and the
 * lists of NPCs and locations. Encoder and decoder go through the same fields in the same order,
 * with the width and height ahead of the grids that depend on them. The decoder checks structure
 * first and positions last, and returns a record only when all of it passes; otherwise it gives a
 * reason if the caller asked for one.
 */
#include "gamedata/templates/area_file.h"

#include <algorithm>

#include "gamedata/templates/grid_codec.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

namespace {

using records::RecordReader;
using records::RecordWriter;

// A one-dimensional array of records from 0 holding at least the one "none" element.
template <class Rec>
bool ReadRecords(RecordReader& r, std::vector<Rec>& out, size_t min_bytes, const char* what, std::string& why) {
  const auto dims = r.DynArrayHeader(1, min_bytes);
  // Leaves why untouched; DecodeAreaFile reports the reader's own error in this case.
  if (r.Damaged()) return false;
  // The size test guards the accesses to dims[0]. A count of 0 is refused because the encoder
  // stores an empty list as one element.
  if (dims.size() != 1 || dims[0].count == 0 || dims[0].lower_bound != 0) {
    why = std::string(what) + " is not an array from 0 with an element";
    return false;
  }
  out.assign(dims[0].count, Rec{});
  for (Rec& e : out) {
    e.Read(r);
    if (r.Damaged()) return false;
  }
  return true;
}

// NPC positions count four units to a tile, and one shared unit is enough to touch. With X = -2, a
// WidthArea of 3 covers -2 to 0 and touches, while 2 ends at -1 and does not. A size below 1
// counts as 1. The 64-bit sums cannot overflow near the ends of the int32_t range.
bool NPCTouchesArea(const NPCRecord& n, int32_t w, int32_t h) {
  const int64_t x0 = n.X, y0 = n.Y;
  const int64_t x1 = x0 + std::max<int64_t>(n.WidthArea, 1) - 1;
  const int64_t y1 = y0 + std::max<int64_t>(n.HeightArea, 1) - 1;
  return x1 >= 0 && y1 >= 0 && x0 < int64_t{4} * w && y0 < int64_t{4} * h;
}

bool RefuseArea(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeAreaFile(const AreaRecord& Rec) {
  RecordWriter w;
  w.Raw(std::span(reinterpret_cast<const uint8_t*>(kAreaFileSignature.data()), kAreaFileSignature.size()));
  w.Byte(Rec.UndoKind);
  w.Byte(Rec.EditLayer);
  w.Int32(Rec.CellValue);
  w.Int32(Rec.PaletteIndex);
  w.Int32(Rec.X);
  w.Int32(Rec.Y);
  for (int32_t c : {Rec.Cell1, Rec.Cell2A, Rec.Cell2B, Rec.Cell2C, Rec.Cell3}) w.Int32(c);
  w.DynArrayHeader1(static_cast<uint32_t>(Rec.NPCNumbers.size()));
  for (int16_t n : Rec.NPCNumbers) w.Int16(n);
  w.Int32(Rec.Width);
  w.Int32(Rec.Height);
  bool ok = true;
  // WriteGrid stands left of the &&, so the remaining grids are still written after one fails; the
  // failure is kept in ok and ends in nullopt.
  for (const auto* g : {&Rec.Layer1, &Rec.Layer2A, &Rec.Layer2B, &Rec.Layer2C, &Rec.Layer3})
    ok = WriteGrid(w, *g, Rec.Width, Rec.Height) && ok;
  // This layer has two cells per tile in each direction: an area of 10 x 5 tiles needs a grid of
  // 20 x 10.
  ok = WriteGrid(w, Rec.Layer5, 2 * Rec.Width, 2 * Rec.Height) && ok;
  // An empty list is still written as its one "none" element.
  const std::vector<NPCRecord> none_npc{AreaRecord::NoAreaNPC()};
  // The reference binds to one of two vectors without a copy, so none_npc has to live until the
  // list is written.
  const auto& npcs = Rec.AreaNPCs.empty() ? none_npc : Rec.AreaNPCs;
  w.DynArrayHeader1(static_cast<uint32_t>(npcs.size()));
  for (const NPCRecord& n : npcs) n.Write(w);
  const std::vector<LocationRecord> none_loc{AreaRecord::NoAreaLocation()};
  const auto& locs = Rec.AreaLocations.empty() ? none_loc : Rec.AreaLocations;
  w.DynArrayHeader1(static_cast<uint32_t>(locs.size()));
  for (const LocationRecord& l : locs) l.Write(w);
  // The cast keeps the bit pattern: 0xFFFF is written as -1, and the decoder's cast turns it back.
  w.Int16(static_cast<int16_t>(Rec.Reserved));
  if (!ok || !w.Ok()) return std::nullopt;
  return w.Bytes();
}

std::optional<AreaRecord> DecodeAreaFile(std::span<const uint8_t> bytes, std::string* why) {
  // The length test comes first because std::equal is bounded by the signature alone and would run
  // past shorter input. Comparing as uint8_t keeps bytes above 127 equal where char is signed.
  if (bytes.size() < kAreaFileSignature.size() ||
      !std::equal(kAreaFileSignature.begin(), kAreaFileSignature.end(), bytes.begin(),
                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
    RefuseArea(why, "no area file signature");
    return std::nullopt;
  }
  RecordReader r(bytes, kAreaFileSignature.size());
  AreaRecord a;
  std::string fault;
  a.UndoKind = r.Byte();
  a.EditLayer = r.Byte();
  a.CellValue = r.Int32();
  a.PaletteIndex = r.Int32();
  a.X = r.Int32();
  a.Y = r.Int32();
  for (int32_t* c : {&a.Cell1, &a.Cell2A, &a.Cell2B, &a.Cell2C, &a.Cell3}) *c = r.Int32();
  const auto numbers = r.DynArrayHeader(1, 2);
  // Unlike the record lists, this array may be empty.
  if (!r.Damaged() && !numbers.empty()) {
    a.NPCNumbers.resize(numbers[0].count);
    for (int16_t& n : a.NPCNumbers) n = r.Int16();
  }
  a.Width = r.Int32();
  a.Height = r.Int32();
  // Tested before the size, since a damaged reader yields zeros and would otherwise be reported as
  // an area of 0 x 0 tiles.
  if (r.Damaged()) {
    RefuseArea(why, r.Error());
    return std::nullopt;
  }
  // Has to precede the grids, whose dimensions are computed from these two values.
  if (a.Width < 1 || a.Width > kMaxAreaSide || a.Height < 1 || a.Height > kMaxAreaSide) {
    RefuseArea(why, "area of " + std::to_string(a.Width) + " x " + std::to_string(a.Height) + " tiles");
    return std::nullopt;
  }
  bool ok = true;
  // The reverse of the encoder's order: once a grid fails, nothing more is read and fault keeps
  // the first reason.
  for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3})
    ok = ok && ReadGrid(r, *g, a.Width, a.Height, fault);
  ok = ok && ReadGrid(r, a.Layer5, 2 * a.Width, 2 * a.Height, fault);
  ok = ok && ReadRecords(r, a.AreaNPCs, NPCRecord::kMinBytes, "the NPC list", fault);
  ok = ok && ReadRecords(r, a.AreaLocations, LocationRecord::kMinBytes, "the location list", fault);
  if (ok) a.Reserved = static_cast<uint16_t>(r.Int16());
  if (!ok || r.Damaged()) {
    // The reader's error goes first because fault can still be empty when the reader is damaged.
    RefuseArea(why, r.Damaged() ? r.Error() : fault);
    return std::nullopt;
  }
  // Reading past the end yields zeros: a cut file shows as a position beyond its size.
  if (r.Pos() > bytes.size()) {
    RefuseArea(why, "the file ends inside the record");
    return std::nullopt;
  }
  // Without this guard the lone "none" element of an empty list would be judged by its position
  // too.
  if (a.HasNPCs()) {
    for (const NPCRecord& n : a.AreaNPCs)
      if (!NPCTouchesArea(n, a.Width, a.Height)) {
        RefuseArea(why, "an NPC stands outside the area");
        return std::nullopt;
      }
  }
  if (a.HasLocations()) {
    // Locations are points in half tiles: in an area 10 tiles wide, X may be 0 to 19. A single one
    // outside refuses the whole file.
    for (const LocationRecord& l : a.AreaLocations)
      if (l.X < 0 || l.Y < 0 || l.X >= 2 * a.Width || l.Y >= 2 * a.Height) {
        RefuseArea(why, "a location lies outside the area");
        return std::nullopt;
      }
  }
  return a;
}

}  // namespace velna::editor
