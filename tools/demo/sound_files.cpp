/*
 * Builds complete WAV, MIDI and MP3 files in memory and hands them back as byte vectors. Small
 * helpers append to the vector being built: little-endian ones serve the RIFF fields, big-endian
 * ones and the variable-length quantity serve MIDI. The MP3 path goes through LAME instead and is
 * the one that reports failure.
 */
#include "tools/demo/sound_files.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace velna::demo {
namespace {

void Le16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}
void Be16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  Be16(out, v >> 16);
  Be16(out, v & 0xFFFF);
}
// The array reference takes only four-character literals; the terminating zero is not written.
void Tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A MIDI variable-length quantity.
void Vlq(std::vector<uint8_t>& out, uint32_t v) {
  // Five groups of seven bits hold a full 32-bit value.
  uint8_t bytes[5];
  int n = 0;
  // Groups are stored lowest first and written in reverse, so this one comes out last and carries
  // no continuation bit. 200 gives 0x48, then 0x81, and is written as 81 48; zero still gives one
  // byte.
  bytes[n++] = static_cast<uint8_t>(v & 0x7F);
  while (v >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n > 0) out.push_back(bytes[--n]);
}

}  // namespace

std::vector<uint8_t> WavBytes(const Pcm& pcm) {
  const auto data_bytes = static_cast<uint32_t>(pcm.Samples.size() * 2);
  const auto rate = static_cast<uint32_t>(pcm.SampleRate);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  Tag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  Le32(out, 36 + data_bytes);
  Tag(out, "WAVE");
  Tag(out, "fmt ");
  Le32(out, 16);
  Le16(out, 1);         // PCM
  Le16(out, 1);         // mono
  Le32(out, rate);
  Le32(out, rate * 2);  // bytes a second
  Le16(out, 2);         // bytes a frame
  Le16(out, 16);        // bits a sample
  Tag(out, "data");
  Le32(out, data_bytes);
  for (int16_t s : pcm.Samples) Le16(out, static_cast<uint16_t>(s));
  return out;
}

std::vector<uint8_t> MidiBytes(std::span<const Note> notes, uint8_t program,
                               uint16_t ticks_per_quarter, uint32_t tempo_us) {
  struct Event {
    uint32_t tick;
    bool on;
    uint8_t key, velocity;
  };
  std::vector<Event> events;
  for (const Note& n : notes) {
    events.push_back({n.Start, true, n.Key, n.Velocity});
    events.push_back({n.Start + n.Length, false, n.Key, 0});
  }
  // Offs before ons at the same tick, so repeated keys sound again.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    // The deltas below are unsigned differences, so they need ascending ticks.
    return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
  });

  std::vector<uint8_t> track;
  Vlq(track, 0);
  track.insert(track.end(), {0xFF, 0x51, 0x03});  // tempo
  // The tempo has three bytes, so bits above 24 are dropped; 500000 is written as 07 A1 20.
  track.push_back(static_cast<uint8_t>(tempo_us >> 16));
  track.push_back(static_cast<uint8_t>(tempo_us >> 8));
  track.push_back(static_cast<uint8_t>(tempo_us));
  Vlq(track, 0);
  track.push_back(0xC0);  // program change, channel 0
  track.push_back(static_cast<uint8_t>(program & 0x7F));
  uint32_t now = 0;
  for (const Event& e : events) {
    // Time is stored as the distance from the previous event: notes at 0 and 96, both 96 long,
    // give 0, 96, 0, 96.
    Vlq(track, e.tick - now);
    now = e.tick;
    track.push_back(e.on ? 0x90 : 0x80);
    // A data byte must keep its top bit clear, or a reader takes it for a status byte.
    track.push_back(static_cast<uint8_t>(e.key & 0x7F));
    track.push_back(static_cast<uint8_t>(e.velocity & 0x7F));
  }
  Vlq(track, ticks_per_quarter);  // let the last note ring out
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<uint8_t> out;
  Tag(out, "MThd");
  Be32(out, 6);
  Be16(out, 0);  // format 0
  Be16(out, 1);  // one track
  Be16(out, ticks_per_quarter);
  Tag(out, "MTrk");
  // The length precedes the data, which is why the track is built in a vector of its own first.
  Be32(out, static_cast<uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

std::optional<std::vector<uint8_t>> Mp3Bytes(const Pcm& pcm, int32_t kbps, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The deleter closes the encoder on every return below.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) return fail("the MP3 encoder cannot start");
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), pcm.SampleRate);
  lame_set_out_samplerate(lame.get(), pcm.SampleRate);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  // With the tag on, the stream would start with a placeholder frame to be filled in after
  // encoding.
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return fail("the MP3 encoder refuses the settings");

  std::vector<int16_t> samples = pcm.Samples;  // the encoder takes non-const buffers
  const auto n = static_cast<int>(samples.size());
  // Worst case as the encoder documents it: 1.25 * samples + 7200.
  std::vector<uint8_t> out(static_cast<size_t>(n) * 5 / 4 + 7200);
  int written = lame_encode_buffer(lame.get(), samples.data(), samples.data(), n, out.data(),
                                   static_cast<int>(out.size()));
  if (written < 0) return fail("the MP3 encoder failed");
  // The encoder holds back samples until it has whole frames; without the flush the end of the
  // sound would be missing. The tail goes right behind the bytes already written.
  int tail = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (tail < 0) return fail("the MP3 encoder failed at the end");
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

}  // namespace velna::demo
