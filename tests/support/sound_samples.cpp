#include "tests/support/sound_samples.h"

#include <fstream>

namespace velna::testsupport {
namespace {

void Le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Tag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
void Vlq(std::vector<uint8_t>& out, uint32_t v) {
  int shift = 0;
  while (shift < 28 && (v >> (shift + 7)) != 0) shift += 7;
  for (; shift > 0; shift -= 7) out.push_back(static_cast<uint8_t>(0x80 | ((v >> shift) & 0x7F)));
  out.push_back(static_cast<uint8_t>(v & 0x7F));
}

}  // namespace

std::vector<uint8_t> WavHead(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t data_bytes) {
  std::vector<uint8_t> w;
  Tag(w, "RIFF");
  Le(w, 36 + data_bytes, 4);
  Tag(w, "WAVE");
  Tag(w, "fmt ");
  Le(w, 16, 4);
  Le(w, tag, 2);
  Le(w, channels, 2);
  Le(w, rate, 4);
  const uint32_t block = tag == 1 ? channels * bits / 8u : 256u * channels;
  Le(w, rate * block, 4);
  Le(w, block, 2);
  Le(w, bits, 2);
  Tag(w, "data");
  Le(w, data_bytes, 4);
  return w;
}

std::vector<uint8_t> SilentWav(uint32_t rate, uint32_t seconds) {
  std::vector<uint8_t> w = WavHead(1, 1, rate, 8, rate * seconds);
  w.resize(w.size() + size_t{rate} * seconds, 0x80);
  return w;
}

std::vector<uint8_t> RiffWave(const std::vector<RiffChunk>& chunks) {
  std::vector<uint8_t> w;
  Tag(w, "RIFF");
  Le(w, 0, 4);
  Tag(w, "WAVE");
  for (const RiffChunk& c : chunks) {
    Tag(w, c.Tag.c_str());
    Le(w, static_cast<uint32_t>(c.Body.size()), 4);
    w.insert(w.end(), c.Body.begin(), c.Body.end());
    if (c.Body.size() & 1) w.push_back(0);
  }
  const auto riff = static_cast<uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
  return w;
}

std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> f;
  Le(f, 1, 2);
  Le(f, channels, 2);
  Le(f, rate, 4);
  Le(f, rate * channels * bits / 8u, 4);
  Le(f, channels * bits / 8u, 2);
  Le(f, bits, 2);
  return f;
}

std::vector<uint8_t> Silence(uint32_t bytes) { return std::vector<uint8_t>(bytes, 0x80); }

std::vector<uint8_t> SamplerLoops(uint32_t loops) {
  std::vector<uint8_t> s;
  Le(s, 0, 4);         // maker
  Le(s, 0, 4);         // product
  Le(s, 45351, 4);     // nanoseconds a sample
  Le(s, 60, 4);        // the note it sounds
  Le(s, 0, 4);         // pitch fraction
  Le(s, 0, 4);         // time code format
  Le(s, 0, 4);         // time code offset
  Le(s, loops, 4);     // loop points
  Le(s, 0, 4);         // sampler data
  for (int i = 0; i < 6; ++i) Le(s, i == 3 ? 100 : 0, 4);  // one loop point: id, type, start, end, fraction, count
  return s;
}

std::vector<uint8_t> WavWithSecondFormat() {
  return RiffWave({{"fmt ", PcmFormat(1, 22050, 8)}, {"data", Silence(2206)}, {"fmt ", PcmFormat(1, 1, 8)}});
}

std::vector<uint8_t> WavWithSamplerLoops(uint32_t samples) {
  return RiffWave({{"fmt ", PcmFormat(1, 22050, 8)}, {"data", Silence(samples)}, {"smpl", SamplerLoops(0x7FFFFFFF)}});
}

std::vector<uint8_t> WavOfTheirFirstChunks() {
  return RiffWave({{"fmt ", PcmFormat(1, 22050, 8)}, {"data", Silence(2206)}});
}

namespace {

// A mono 8 kHz ADPCM format of 256-byte blocks up to its samples a block: `extension` bytes
// follow the fields, the count of samples first.
std::vector<uint8_t> AdpcmFormat(uint32_t tag, uint32_t samples_a_block, uint32_t extension) {
  std::vector<uint8_t> f;
  Le(f, tag, 2);
  Le(f, 1, 2);
  Le(f, 8000, 4);
  Le(f, 8000 * 256 / samples_a_block, 4);
  Le(f, 256, 2);
  Le(f, 4, 2);
  Le(f, extension, 2);
  Le(f, samples_a_block, 2);
  return f;
}

}  // namespace

std::vector<uint8_t> ImaAdpcmWav(uint32_t blocks) {
  return RiffWave({{"fmt ", AdpcmFormat(0x11, 505, 2)}, {"data", std::vector<uint8_t>(size_t{blocks} * 256, 0)}});
}

std::vector<uint8_t> MsAdpcmWav(uint32_t blocks, uint8_t predictor) {
  std::vector<uint8_t> f = AdpcmFormat(2, 500, 32);
  Le(f, 7, 2);
  for (const int pair : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232})
    Le(f, static_cast<uint16_t>(pair), 2);
  std::vector<uint8_t> data(size_t{blocks} * 256, 0);
  for (size_t at = 0; at < data.size(); at += 256) {
    data[at] = predictor;
    data[at + 1] = 16;  // the step it starts from
  }
  return RiffWave({{"fmt ", f}, {"data", data}});
}

std::vector<uint8_t> SilentAiff(uint32_t rate, uint32_t frames) {
  std::vector<uint8_t> a;
  Tag(a, "FORM");
  Be(a, 4 + 26 + 16 + frames, 4);
  Tag(a, "AIFF");
  Tag(a, "COMM");
  Be(a, 18, 4);
  Be(a, 1, 2);       // channels
  Be(a, frames, 4);  // sample frames
  Be(a, 8, 2);       // bits a sample
  // The rate as an 80-bit extended number: a biased exponent, then the mantissa from its top bit.
  int top = 31;
  while (top > 0 && !(rate >> top)) --top;
  Be(a, 16383 + static_cast<uint32_t>(top), 2);
  Be(a, rate << (31 - top), 4);
  Be(a, 0, 4);
  Tag(a, "SSND");
  Be(a, 8 + frames, 4);
  Be(a, 0, 4);  // offset
  Be(a, 0, 4);  // block size
  a.resize(a.size() + frames, 0);
  return a;
}

std::vector<uint8_t> FlacHead(uint32_t rate, uint64_t samples) {
  std::vector<uint8_t> f;
  Tag(f, "fLaC");
  f.push_back(0x80);  // the last metadata block, stream info
  Be(f, 34, 3);
  Be(f, 4096, 2);  // least and most samples a block
  Be(f, 4096, 2);
  Be(f, 0, 3);  // least and most bytes a frame: unknown
  Be(f, 0, 3);
  // 20 bits of rate, 3 of channels less one, 5 of bits a sample less one, 36 of samples.
  const uint64_t packed = uint64_t{rate} << 44 | uint64_t{0} << 41 | uint64_t{15} << 36 | (samples & 0xFFFFFFFFFULL);
  for (int shift = 56; shift >= 0; shift -= 8) f.push_back(static_cast<uint8_t>(packed >> shift));
  f.resize(f.size() + 16, 0);  // the signature of the samples
  return f;
}

std::vector<uint8_t> ModuleHead() {
  std::vector<uint8_t> m(1080, 0);
  Tag(m, "M.K.");
  return m;
}

std::vector<uint8_t> Layer2Frames(uint64_t frames) {
  std::vector<uint8_t> frame{0xFF, 0xFD, 0x80, 0xC0};  // MPEG-1 layer II, 128 kbit/s, 44.1 kHz, mono
  frame.resize(144 * 128000 / 44100, 0);
  std::vector<uint8_t> out;
  for (uint64_t i = 0; i < frames; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

std::vector<uint8_t> Mp3Frame() {
  std::vector<uint8_t> f{0xFF, 0xFB, 0x90, 0xC0};  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono
  f.resize(144 * 128000 / 44100, 0);
  return f;
}

std::vector<uint8_t> Mp3Frames(uint64_t frames, uint32_t tag_bytes) {
  std::vector<uint8_t> out;
  if (tag_bytes > 0) {
    out = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7) out.push_back(static_cast<uint8_t>((tag_bytes >> shift) & 0x7F));
  }
  const std::vector<uint8_t> frame = Mp3Frame();
  // A tag's bytes may look like frames (a picture, a copy of the sound): none of them count.
  for (uint32_t i = 0; i < tag_bytes; ++i) out.push_back(frame[i % frame.size()]);
  out.reserve(out.size() + frame.size() * frames);
  for (uint64_t i = 0; i < frames; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

std::string Mp3Text(uint64_t frames) {
  const std::vector<uint8_t> bytes = Mp3Frames(frames);
  return {bytes.begin(), bytes.end()};
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

double Mp3Seconds(uint64_t frames) { return static_cast<double>(frames) * 1152 / 44100; }

std::vector<uint8_t> MidiNotes(uint32_t notes, uint32_t ticks_apart, uint32_t tempo_us) {
  std::vector<uint8_t> track;
  track.reserve(size_t{notes} * 7 + 16);
  Vlq(track, 0);
  track.insert(track.end(), {0xFF, 0x51, 3});
  Be(track, tempo_us, 3);
  for (uint32_t i = 0; i < notes; ++i) {
    Vlq(track, i == 0 ? 0 : ticks_apart);
    for (const uint8_t b : {0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00}) track.push_back(b);  // running status: a note-on of velocity 0 ends it
  }
  Vlq(track, 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> m;
  Tag(m, "MThd");
  Be(m, 6, 4);
  Be(m, 0, 2);
  Be(m, 1, 2);
  Be(m, 96, 2);
  Tag(m, "MTrk");
  Be(m, static_cast<uint32_t>(track.size()), 4);
  m.insert(m.end(), track.begin(), track.end());
  return m;
}

void WriteSoundFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velna::testsupport
