#pragma once
#include <cstdint>

namespace velna::gfx {

// Colours in the engine's interfaces are RGB longs: red + 256 * green + 65536 * blue.
// 32-bit surfaces store pixels as 0x00RRGGBB.
constexpr uint8_t RgbRed(uint32_t rgb) { return static_cast<uint8_t>(rgb & 0xFF); }
constexpr uint8_t RgbGreen(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 8) & 0xFF); }
constexpr uint8_t RgbBlue(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 16) & 0xFF); }
constexpr uint32_t MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}

// The pure colours a caption or a mark is drawn in.
inline constexpr uint32_t kRgbRed = MakeRgb(255, 0, 0);
inline constexpr uint32_t kRgbWhite = MakeRgb(255, 255, 255);

constexpr uint32_t Pack32(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}
constexpr uint32_t RgbToPixel32(uint32_t rgb) { return Pack32(RgbRed(rgb), RgbGreen(rgb), RgbBlue(rgb)); }
constexpr uint32_t Pixel32ToRgb(uint32_t px) {
  return MakeRgb(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                 static_cast<uint8_t>(px));
}

}  // namespace velna::gfx
