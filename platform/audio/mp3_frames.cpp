#include "platform/audio/mp3_frames.h"

#include <cstring>
#include <optional>

namespace velna::audio {
namespace {

struct Mp3Frame {
  uint32_t length;   // bytes, header included
  uint32_t samples;  // a channel's samples
  uint32_t rate;
};

// kbit/s by bitrate index, for MPEG-1 layers 1, 2, 3, then MPEG-2/2.5 layer 1, layers 2 and 3.
constexpr uint16_t kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr uint32_t kRates[3] = {44100, 48000, 32000};
// Lengths are summed in ticks of which a second holds a multiple of every rate (and its halves
// and quarters): a sum of fractions of a second in floating point ends above a whole length,
// and an MP3 of exactly the longest length would be refused.
constexpr uint64_t kTicksASecond = 14'112'000;
static_assert(kTicksASecond % 44100 == 0 && kTicksASecond % 48000 == 0 && kTicksASecond % 32000 == 0 &&
              kTicksASecond % 11025 == 0 && kTicksASecond % 12000 == 0 && kTicksASecond % 8000 == 0);

// The frame whose header starts at p; nullopt when the four bytes are no frame header (free
// format, with no length in its header, counts as none).
std::optional<Mp3Frame> Mp3FrameAt(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (p[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const int layer = 4 - ((p[1] >> 1) & 3);
  const int bitrate_index = p[2] >> 4;
  const int rate_index = (p[2] >> 2) & 3;
  if (version == 1 || layer == 4 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return std::nullopt;
  const bool mpeg1 = version == 3;
  const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  const uint32_t bitrate = kBitrates[table][bitrate_index] * 1000u;
  const uint32_t rate = kRates[rate_index] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const uint32_t padding = (p[2] >> 1) & 1;
  if (layer == 1) return Mp3Frame{(12 * bitrate / rate + padding) * 4, 384, rate};
  const bool half = layer == 3 && !mpeg1;
  return Mp3Frame{(half ? 72 : 144) * bitrate / rate + padding, half ? 576u : 1152u, rate};
}

// Bytes an ID3v2 tag at the start takes (0 when there is none).
size_t Id3Length(const std::vector<uint8_t>& b) {
  if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
  size_t size = 0;
  for (int i = 6; i < 10; ++i) size = size << 7 | (b[static_cast<size_t>(i)] & 0x7F);
  return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

}  // namespace

Mp3Length KeepMp3Frames(std::vector<uint8_t>& bytes) {
  Mp3Length out;
  size_t kept = 0;
  uint64_t ticks = 0;
  for (size_t at = Id3Length(bytes); at + 4 <= bytes.size();) {
    const std::optional<Mp3Frame> frame = Mp3FrameAt(&bytes[at]);
    if (!frame || frame->length > bytes.size() - at) {
      ++at;
      continue;
    }
    std::memmove(&bytes[kept], &bytes[at], frame->length);
    kept += frame->length;
    at += frame->length;
    ++out.Frames;
    ticks += frame->samples * (kTicksASecond / frame->rate);
  }
  out.Seconds = static_cast<double>(ticks) / kTicksASecond;
  bytes.resize(kept);
  return out;
}

bool StartsAsMp3(std::span<const uint8_t> b) {
  if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE6) == 0xE2;
}

}  // namespace velna::audio
