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
    case 7:  // A-law, mu-law: of eight bits only
      return bits == 8 ? std::optional(WavSampleSize{8, 2}) : std::nullopt;
    case 2:
    case 0x11:  // MS and IMA ADPCM: four bits a sample, at best
      return WavSampleSize{4, 2};
    default:
      return std::nullopt;
  }
}

// The bodies of the chunks measured, as far as the file holds each.
struct WavChunks {
  std::span<const uint8_t> fmt;
  std::span<const uint8_t> data;
};

// The first format chunk of at least 16 bytes and the first data chunk.
std::optional<WavChunks> FindWavChunks(std::span<const uint8_t> b) {
  if (b.size() < 12 || !IsWavTag(b, 0, "RIFF") || !IsWavTag(b, 8, "WAVE")) return std::nullopt;
  std::optional<std::span<const uint8_t>> fmt, data;
  for (uint64_t at = 12; at + 8 <= b.size() && !(fmt && data);) {
    const uint64_t length = WavLe(b, at + 4, 4);
    const uint64_t body = at + 8;
    const std::span<const uint8_t> held = b.subspan(body, std::min<uint64_t>(length, b.size() - body));
    if (!fmt && IsWavTag(b, at, "fmt ") && held.size() >= 16)
      fmt = held;
    else if (!data && IsWavTag(b, at, "data"))
      data = held;
    at = body + length + (length & 1);
  }
  if (!fmt || !data) return std::nullopt;
  return WavChunks{*fmt, *data};
}

void PutLe32(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A chunk of `tag` holding `body`, with the pad byte an odd length takes.
void PutChunk(std::vector<uint8_t>& out, const char* tag, std::span<const uint8_t> body) {
  out.insert(out.end(), tag, tag + 4);
  PutLe32(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

}  // namespace

std::optional<WavLength> MeasureWav(std::span<const uint8_t> b) {
  const std::optional<WavChunks> chunks = FindWavChunks(b);
  if (!chunks) return std::nullopt;
  const std::span<const uint8_t> fmt = chunks->fmt;
  uint32_t tag = WavLe(fmt, 0, 2);
  const uint32_t channels = WavLe(fmt, 2, 2);
  const uint32_t rate = WavLe(fmt, 4, 4);
  const uint32_t bits = WavLe(fmt, 14, 2);
  // An extensible format names its real tag in its sub-format.
  if (tag == 0xFFFE && fmt.size() >= 40) tag = WavLe(fmt, 24, 2);
  if (channels == 0 || rate == 0) return std::nullopt;
  const std::optional<WavSampleSize> size = WavSampleSizeOf(tag, bits);
  if (!size) return std::nullopt;
  WavLength out;
  out.Frames = chunks->data.size() * 8 / (uint64_t{size->stored_bits} * channels);
  out.Rate = rate;
  out.Channels = channels;
  out.DecodedBytes = out.Frames * channels * size->decoded_bytes;
  return out;
}

bool KeepMeasuredWav(std::vector<uint8_t>& bytes) {
  if (!MeasureWav(bytes)) return false;
  const std::optional<WavChunks> chunks = FindWavChunks(bytes);
  // Of odd length, the format would need a pad byte, which the music stream's reader does not
  // skip: it would look for the data chunk a byte early, in bytes of the data. Its last byte
  // is past every field the mixer reads (16, 18, 20 or 40 bytes of them).
  const std::span<const uint8_t> fmt = chunks->fmt.first(chunks->fmt.size() & ~size_t{1});
  const auto padded = [](uint64_t n) { return n + (n & 1); };
  const uint64_t riff = 4 + 8 + fmt.size() + 8 + padded(chunks->data.size());
  std::vector<uint8_t> kept;
  kept.reserve(8 + riff);
  kept.insert(kept.end(), {'R', 'I', 'F', 'F'});
  PutLe32(kept, riff);
  kept.insert(kept.end(), {'W', 'A', 'V', 'E'});
  PutChunk(kept, "fmt ", fmt);
  PutChunk(kept, "data", chunks->data);
  bytes = std::move(kept);
  return true;
}

}  // namespace velna::audio
