#pragma once
#include <array>
#include <cstdint>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One map tile: a tile-sheet index per drawn layer (0 = none). The reserved bytes are never
// interpreted; they travel with the tile through the map file and a resize.
struct TileRecord {
  int16_t Layer1 = 0;   // floor
  int16_t Layer2A = 0;  // object drawn flat with the floor
  int16_t Layer2B = 0;  // object ordered with the characters at its own row
  int16_t Layer2C = 0;  // object ordered as if it stood one row lower
  int16_t Layer3 = 0;   // ceiling over the characters
  std::array<uint8_t, 5> Reserved{};
  int16_t ReservedWord = 0;

  static constexpr size_t kBytes = 17;  // on disk, packed

  void Write(records::RecordWriter& w) const {
    w.Int16(Layer1);
    w.Int16(Layer2A);
    w.Int16(Layer2B);
    w.Int16(Layer2C);
    w.Int16(Layer3);
    for (uint8_t b : Reserved) w.Byte(b);
    w.Int16(ReservedWord);
  }
  void Read(records::RecordReader& r) {
    Layer1 = r.Int16();
    Layer2A = r.Int16();
    Layer2B = r.Int16();
    Layer2C = r.Int16();
    Layer3 = r.Int16();
    for (uint8_t& b : Reserved) b = r.Byte();
    ReservedWord = r.Int16();
  }
  bool operator==(const TileRecord&) const = default;
};

}  // namespace velna
