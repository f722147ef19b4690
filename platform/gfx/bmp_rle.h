#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace velna::gfx {

// Decodes the run-length pixel stream of a picture stored bottom up, `bits` 8 or 4 a pixel.
// The stream is pairs of bytes: a count and a value repeat the value (two alternating
// 4-bit indexes); 0 and 0 end a row, 0 and 1 end the picture, 0 and 2 jump right and up by
// the next two bytes, 0 and n > 2 give n literal indexes padded to an even byte count.
// `put(x, row, index)` receives every pixel the stream sets, row 0 being the bottom one;
// pixels it jumps over are not touched. False, with nothing put outside the picture, when
// a run goes past the end of its row or above the top row, a jump leaves the picture, or
// the stream ends before its end-of-picture mark.
template <class Put>
bool DecodeRle(std::span<const uint8_t> data, int bits, int32_t width, int32_t height, Put&& put) {
  int64_t x = 0, row = 0;
  size_t i = 0;
  auto fits = [&](int64_t n) { return row < height && x + n <= width; };
  auto index = [&](uint8_t byte, int64_t k) -> uint8_t {
    if (bits == 8) return byte;
    return static_cast<uint8_t>(k % 2 == 0 ? byte >> 4 : byte & 0x0F);
  };
  while (true) {
    if (data.size() - i < 2) return false;
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      if (!fits(count)) return false;
      for (int64_t k = 0; k < count; ++k) put(static_cast<int32_t>(x + k), static_cast<int32_t>(row), index(value, k));
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of row
        if (row >= height) return false;
        x = 0;
        ++row;
        break;
      case 1:  // end of picture
        return true;
      case 2: {  // jump
        if (data.size() - i < 2) return false;
        const int64_t dx = data[i], dy = data[i + 1];
        i += 2;
        if (x + dx > width || row + dy >= height) return false;
        x += dx;
        row += dy;
        break;
      }
      default: {  // literal indexes
        const size_t bytes = bits == 8 ? value : (value + 1u) / 2u;
        const size_t padded = bytes + (bytes & 1u);
        if (data.size() - i < padded || !fits(value)) return false;
        for (int64_t k = 0; k < value; ++k)
          put(static_cast<int32_t>(x + k), static_cast<int32_t>(row),
              index(data[i + static_cast<size_t>(bits == 8 ? k : k / 2)], k));
        x += value;
        i += padded;
        break;
      }
    }
  }
}

}  // namespace velna::gfx
