#pragma once
#include <cstdint>
#include <vector>

namespace velna {

// Raw pixel bytes of a rectangle, indexed (x, y): x the byte within a row (a pixel is one
// byte on 8-bit surfaces, four on 32-bit ones), y the row.
struct BitmapBits {
  int32_t Columns = 0;
  int32_t Rows = 0;
  std::vector<uint8_t> Bytes;  // Rows rows of Columns bytes

  void Resize(int32_t columns, int32_t rows) {
    Columns = columns > 0 ? columns : 0;
    Rows = rows > 0 ? rows : 0;
    Bytes.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0);
  }
  uint8_t& operator()(int32_t x, int32_t y) { return Bytes[static_cast<size_t>(y) * Columns + x]; }
  uint8_t operator()(int32_t x, int32_t y) const { return Bytes[static_cast<size_t>(y) * Columns + x]; }
};

}  // namespace velna
