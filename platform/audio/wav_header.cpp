#include "platform/audio/wav_header.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velna::audio {
namespace {

uint32_t WavLe(std::span<const uint8_t> b, uint64_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<uint64_t>(i)];
  return v;
}

bool IsWavTag(std::span<const uint8_t> b, uint64_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

constexpr uint32_t kPcm = 1, kFloat = 3, kMsAdpcm = 2, kImaAdpcm = 0x11;

// Bits a sample takes in the file and bytes it takes once decoded, by format tag; nullopt
// for a format the mixer does not decode.
struct WavSampleSize {
  uint32_t stored_bits;
  uint32_t decoded_bytes;
};
std::optional<WavSampleSize> WavSampleSizeOf(uint32_t tag, uint32_t bits) {
  switch (tag) {
    case kPcm:  // 24-bit samples widen to 32
      if (bits == 8 || bits == 16 || bits == 24 || bits == 32) return WavSampleSize{bits, bits == 24 ? 4 : bits / 8};
      return std::nullopt;
    case kFloat:
      return bits == 32 ? std::optional(WavSampleSize{32, 4}) : std::nullopt;
    case 6:
    case 7:  // A-law, mu-law: of eight bits only
      return bits == 8 ? std::optional(WavSampleSize{8, 2}) : std::nullopt;
    case kMsAdpcm:
    case kImaAdpcm:  // four bits a sample, at best
      return WavSampleSize{4, 2};
    default:
      return std::nullopt;
  }
}

// The coefficient pairs every MS ADPCM decoder starts from; the mixer's requires them.
constexpr int16_t kMsAdpcmCoefficients[7][2] = {{256, 0},   {512, -256}, {0, 0},     {192, 64},
                                                 {240, 0},   {460, -208}, {392, -232}};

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

void PutLe(std::vector<uint8_t>& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A chunk of `tag` holding `body`, with the pad byte an odd length takes.
void PutChunk(std::vector<uint8_t>& out, const char* tag, std::span<const uint8_t> body) {
  out.insert(out.end(), tag, tag + 4);
  PutLe(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

// ADPCM's block: its bytes as the file says, its samples as the mixer's decoder counts them
// from those (a block's header, then four bits a sample). What the file says besides must
// agree: the decoder would otherwise read its blocks otherwise than they were written.
void MeasureAdpcmBlock(std::span<const uint8_t> fmt, WavLength& out) {
  const bool ms = out.Format == kMsAdpcm;
  const uint32_t block = WavLe(fmt, 12, 2);
  const uint32_t header = (ms ? 7 : 4) * out.Channels;  // a block's header, all channels
  if (out.Bits != 4) {
    out.Refusal = "its ADPCM samples are of " + std::to_string(out.Bits) + " bits, where the mixer decodes 4";
    return;
  }
  if (block < header) {
    out.Refusal = "its ADPCM blocks of " + std::to_string(block) + " bytes cannot hold their header of " +
                  std::to_string(header);
    return;
  }
  out.BlockAlign = block;
  out.SamplesPerBlock = (ms ? 2 : 1) + (block - header) * 2 / out.Channels;
  // Its own count of samples a block follows the size of its extension, where it has one.
  const bool says_samples = fmt.size() >= 20 && WavLe(fmt, 16, 2) >= 2;
  const uint32_t said = says_samples ? WavLe(fmt, 18, 2) : 0;
  if (said != 0 && said != out.SamplesPerBlock) {
    out.Refusal = "its ADPCM blocks say " + std::to_string(said) + " samples each, where a block of " +
                  std::to_string(block) + " bytes holds " + std::to_string(out.SamplesPerBlock);
    return;
  }
  if (!ms) return;
  bool standard = fmt.size() >= 50 && WavLe(fmt, 20, 2) >= 7;
  for (size_t i = 0; standard && i < 7; ++i)
    standard = static_cast<int16_t>(WavLe(fmt, 22 + 4 * i, 2)) == kMsAdpcmCoefficients[i][0] &&
               static_cast<int16_t>(WavLe(fmt, 24 + 4 * i, 2)) == kMsAdpcmCoefficients[i][1];
  if (!standard) out.Refusal = "its MS ADPCM format does not hold the seven standard coefficients";
}

// The format chunk the kit writes from the measure: PCM's 16 bytes; the others' size of an
// extension after them (0, or ADPCM's samples a block and MS ADPCM's coefficients). Of even
// length, as the music stream's reader, which skips no pad byte, needs.
std::vector<uint8_t> WrittenFormat(const WavLength& wav) {
  const bool adpcm = wav.Format == kMsAdpcm || wav.Format == kImaAdpcm;
  const uint32_t block = adpcm ? wav.BlockAlign : wav.Channels * wav.Bits / 8;
  const uint64_t byte_rate = adpcm ? uint64_t{wav.Rate} * block / wav.SamplesPerBlock : uint64_t{wav.Rate} * block;
  std::vector<uint8_t> fmt;
  PutLe(fmt, wav.Format, 2);
  PutLe(fmt, wav.Channels, 2);
  PutLe(fmt, wav.Rate, 4);
  PutLe(fmt, byte_rate, 4);
  PutLe(fmt, block, 2);
  PutLe(fmt, wav.Bits, 2);
  if (wav.Format == kPcm) return fmt;
  if (!adpcm) {
    PutLe(fmt, 0, 2);
    return fmt;
  }
  PutLe(fmt, wav.Format == kMsAdpcm ? 4 + 7 * 4 : 2, 2);
  PutLe(fmt, wav.SamplesPerBlock, 2);
  if (wav.Format == kImaAdpcm) return fmt;
  PutLe(fmt, 7, 2);
  for (const auto& pair : kMsAdpcmCoefficients) {
    PutLe(fmt, static_cast<uint16_t>(pair[0]), 2);
    PutLe(fmt, static_cast<uint16_t>(pair[1]), 2);
  }
  return fmt;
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
  out.Format = tag;
  out.Bits = bits;
  if (tag == kMsAdpcm || tag == kImaAdpcm) MeasureAdpcmBlock(fmt, out);
  return out;
}

bool KeepMeasuredWav(std::vector<uint8_t>& bytes) {
  const std::optional<WavLength> wav = MeasureWav(bytes);
  if (!wav || !wav->Refusal.empty()) return false;
  const std::vector<uint8_t> fmt = WrittenFormat(*wav);
  const std::span<const uint8_t> data = FindWavChunks(bytes)->data;
  const uint64_t riff = 4 + 8 + fmt.size() + 8 + data.size() + (data.size() & 1);
  std::vector<uint8_t> kept;
  kept.reserve(8 + riff);
  kept.insert(kept.end(), {'R', 'I', 'F', 'F'});
  PutLe(kept, riff, 4);
  kept.insert(kept.end(), {'W', 'A', 'V', 'E'});
  PutChunk(kept, "fmt ", fmt);
  PutChunk(kept, "data", data);
  bytes = std::move(kept);
  return true;
}

}  // namespace velna::audio
