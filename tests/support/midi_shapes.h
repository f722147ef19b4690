#pragma once
#include <cstdint>
#include <string>
#include <vector>

// MIDI files of the shapes a synthesizer may read otherwise than they say (header lengths,
// tracks that misstate their length, chunks and events it refuses), with what the kit counts
// in each and what the synthesizer does with it, as observed of the one the mixer uses.
namespace velna::testsupport {

enum class Synthesizer {
  Plays,     // it reads the file and plays it
  Refuses,   // the mixer loads it; the synthesizer stops it before any of it sounds
  NotLoaded  // the mixer takes it for no music it knows
};

struct MidiShape {
  const char* what;
  std::vector<uint8_t> bytes;
  uint64_t events;      // counted where the synthesizer reads them
  std::string refusal;  // why the kit does not hand it on; "" when it does
  Synthesizer synthesizer;
};

std::vector<MidiShape> MidiShapes();

// A format-0 MIDI file whose header gives `header_length` (its own six bytes all the same)
// and whose one track holds `notes` note-ons at tick 0.
std::vector<uint8_t> MidiChordWithHeaderLength(uint32_t header_length, uint32_t notes);

}  // namespace velna::testsupport
