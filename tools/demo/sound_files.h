#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velna::demo {

// 16-bit mono PCM at one sample rate.
struct Pcm {
  int32_t SampleRate = 22050;
  std::vector<int16_t> Samples;
};

// A RIFF WAVE file holding the samples as 16-bit mono PCM.
std::vector<uint8_t> WavBytes(const Pcm& pcm);

// One note of a melody: key (MIDI note number), start and length in ticks.
struct Note {
  uint8_t Key;
  uint32_t Start;
  uint32_t Length;
  uint8_t Velocity = 90;
};

// A standard MIDI file of format 0: one track on channel 0 with the General MIDI
// instrument `program`, `ticks_per_quarter` ticks a beat at `tempo_us` microseconds a beat.
std::vector<uint8_t> MidiBytes(std::span<const Note> notes, uint8_t program,
                               uint16_t ticks_per_quarter, uint32_t tempo_us);

// The samples encoded as a mono MP3 of `kbps` kilobits a second; nullopt with *error set
// when the encoder refuses them.
std::optional<std::vector<uint8_t>> Mp3Bytes(const Pcm& pcm, int32_t kbps, std::string* error);

}  // namespace velna::demo
