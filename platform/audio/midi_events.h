#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velna::audio {

// What a standard MIDI file asks of the synthesizer.
struct MidiLoad {
  uint64_t Events = 0;   // events of all tracks, counted until `stop_at`
  uint64_t AtOnce = 0;   // the most that fall within `burst_ms` of each other
  // Why the synthesizer would not play the file, or would read it otherwise than it says
  // (its header's length); "" when it reads it as counted.
  std::string Refusal;
  // The standard MIDI file as read, within the bytes measured: from its header to the end of
  // the last track read (out of a RIFF wrapper, without what follows).
  std::span<const uint8_t> Measured;
};

// nullopt when the bytes are no MIDI file (one in a RIFF "RMID" wrapper counts). The events
// are read where the synthesizer reads them: the tracks the header names, from the end of its
// 14 bytes whatever its length field says, each up to its stated length or its end event, the
// next one after both the stated length and the last event read. Counting stops once
// `stop_at` events are found. Times are taken at the file's fastest tempo, so a burst is
// never missed where the tempo changes.
std::optional<MidiLoad> MeasureMidi(std::span<const uint8_t> bytes, uint64_t stop_at, uint32_t burst_ms);

}  // namespace velna::audio
