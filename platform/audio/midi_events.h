#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace velna::audio {

// What a standard MIDI file asks of the synthesizer.
struct MidiLoad {
  uint64_t Events = 0;   // events of all tracks, counted until `stop_at`
  uint64_t AtOnce = 0;   // the most that fall within `burst_ms` of each other
};

// nullopt when the bytes are no MIDI file (one in a RIFF "RMID" wrapper counts). Counting
// stops once `stop_at` events are found. Times are taken at the file's fastest tempo, so a
// burst is never missed where the tempo changes.
std::optional<MidiLoad> MeasureMidi(std::span<const uint8_t> bytes, uint64_t stop_at, uint32_t burst_ms);

}  // namespace velna::audio
