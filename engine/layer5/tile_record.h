#pragma once
#include <algorithm>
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
  // The same 17 bytes laid into or read from memory, for whole tables at a time.
  void Encode(uint8_t* p) const {
    const int16_t words[5] = {Layer1, Layer2A, Layer2B, Layer2C, Layer3};
    for (int16_t v : words) p = PutWord(p, v);
    p = std::copy(Reserved.begin(), Reserved.end(), p);
    PutWord(p, ReservedWord);
  }
  static TileRecord Decode(const uint8_t* p) {
    TileRecord t;
    t.Layer1 = Word(p);
    t.Layer2A = Word(p + 2);
    t.Layer2B = Word(p + 4);
    t.Layer2C = Word(p + 6);
    t.Layer3 = Word(p + 8);
    std::copy(p + 10, p + 15, t.Reserved.begin());
    t.ReservedWord = Word(p + 15);
    return t;
  }
  bool operator==(const TileRecord&) const = default;

 private:
  static uint8_t* PutWord(uint8_t* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    return p + 2;
  }
  static int16_t Word(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
};

}  // namespace velna
