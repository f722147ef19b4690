#include "platform/audio/wav_header.h"

#include <algorithm>
#include <cstring>

namespace velna::audio {
namespace {

uint32_t WavLe(std::span<const uint8_t> b, uint64_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<uint64_t>(i)];
  return v;
}

bool IsWavTag(std::span<const uint8_t> b, uint64_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

// Bits a sample takes in the file and bytes it takes once decoded, by format tag; nullopt
// for a format the mixer does not decode.
struct WavSampleSize {
  uint32_t stored_bits;
  uint32_t decoded_bytes;
};
std::optional<WavSampleSize> WavSampleSizeOf(uint32_t tag, uint32_t bits) {
  switch (tag) {
    case 1:  // PCM; 24-bit samples widen to 32
      if (bits == 8 || bits == 16 || bits == 24 || bits == 32) return WavSampleSize{bits, bits == 24 ? 4 : bits / 8};
      return std::nullopt;
    case 3:  // float
      return bits == 32 ? std::optional(WavSampleSize{32, 4}) : std::nullopt;
    case 6:
    case 7:  // A-law, mu-law
      return WavSampleSize{8, 2};
    case 2:
    case 0x11:  // MS and IMA ADPCM: four bits a sample, at best
      return WavSampleSize{4, 2};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<WavLength> MeasureWav(std::span<const uint8_t> b) {
  if (b.size() < 12 || !IsWavTag(b, 0, "RIFF") || !IsWavTag(b, 8, "WAVE")) return std::nullopt;
  uint32_t tag = 0, channels = 0, rate = 0, bits = 0;
  bool fmt = false;
  std::optional<uint64_t> data;
  for (uint64_t at = 12; at + 8 <= b.size() && !(fmt && data);) {
    const uint64_t length = WavLe(b, at + 4, 4);
    const uint64_t body = at + 8;
    if (!fmt && IsWavTag(b, at, "fmt ") && length >= 16 && body + 16 <= b.size()) {
      fmt = true;
      tag = WavLe(b, body, 2);
      channels = WavLe(b, body + 2, 2);
      rate = WavLe(b, body + 4, 4);
      bits = WavLe(b, body + 14, 2);
      // An extensible format names its real tag in its sub-format.
      if (tag == 0xFFFE && length >= 40 && body + 26 <= b.size()) tag = WavLe(b, body + 24, 2);
    } else if (!data && IsWavTag(b, at, "data")) {
      data = std::min<uint64_t>(length, b.size() - body);
    }
    at = body + length + (length & 1);
  }
  if (!fmt || !data || channels == 0 || rate == 0) return std::nullopt;
  const std::optional<WavSampleSize> size = WavSampleSizeOf(tag, bits);
  if (!size) return std::nullopt;
  WavLength out;
  out.Frames = *data * 8 / (uint64_t{size->stored_bits} * channels);
  out.Rate = rate;
  out.DecodedBytes = out.Frames * channels * size->decoded_bytes;
  return out;
}

}  // namespace velna::audio
