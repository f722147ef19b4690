#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace velna::audio {

// What a sound may cost once decoded or parsed. Its file's size says little: a small WAV
// or MP3 can decode to gigabytes, and a MIDI file's events are all parsed at once on the
// mixer's thread, which the game's thread then waits for. So each is measured from its
// bytes before the device sees it. The kit's own sounds last seconds and hold a few hundred
// notes.
inline constexpr uint32_t kMaxSoundSeconds = 360;                 // a sound decoded whole
inline constexpr uint64_t kMaxDecodedSoundBytes = uint64_t{64} << 20;  // its decoder's own output,
                                                                       // and what it is converted to
// All effects together, converted to the device's format: they stay loaded for the whole game.
inline constexpr uint64_t kMaxEffectsBytes = uint64_t{96} << 20;
// The rates a WAV may have: a rate far from the device's makes its converter work on
// hundreds of megabytes for a few bytes of file.
inline constexpr uint32_t kMinSoundRate = 100;
inline constexpr uint32_t kMaxSoundRate = 200'000;
// The channels a WAV may have: the mixer's converter takes no more, and its music reader keeps
// the count in a byte (256 channels would be none, and it divides by them).
inline constexpr uint32_t kMaxSoundChannels = 8;
inline constexpr uint64_t kMaxMidiEvents = 100'000;               // parsed at once, holding the mixer
// Events the synthesizer takes within kMidiBurstMs; more overrun its queue, and each
// callback of the mixer then runs for seconds.
inline constexpr uint32_t kMaxMidiEventsAtOnce = 256;
inline constexpr uint32_t kMidiBurstMs = 50;

// How a sound is used: an effect (a WAV file), music on the stream (measured as what the
// stream opens it as, by its bytes: a WAV, an MP3 or MIDI), or the MP3 decoded whole (an
// MP3, or a WAV).
enum class SoundUse { Effect, Music, Mp3 };

// Why a sound may not go to the device.
enum class CostRefusal {
  None,
  TooLong,     // it lasts longer than kMaxSoundSeconds
  TooLarge,    // it decodes or converts to more than kMaxDecodedSoundBytes
  TooManyNotes,  // a MIDI file holds more than kMaxMidiEvents events, or more than
                 // kMaxMidiEventsAtOnce within kMidiBurstMs
  Unplayable,  // the device would not play it as it is (a rate or a channel count out of
               // range, a MIDI file the synthesizer refuses or reads otherwise than it says),
               // or it is of no kind the measure reads
};

struct SoundCost {
  CostRefusal Refusal = CostRefusal::None;
  std::string Why;  // in words for the log; "" when it may go
  // What it takes converted to the device's format once decoded whole; 0 for MIDI.
  uint64_t ConvertedBytes = 0;
};

// Measures the sound for a device playing in `out`. What the measure cannot read is refused
// in every use, never left to the device: its decoders open more formats than are measured
// here, at any rate and length. The bytes are left as what the device may be handed: a WAV
// as its measured data under a header the kit wrote from the measure (platform/audio/
// wav_header.h), an MP3 only the frames counted (tags and bytes between frames go), MIDI as
// the standard MIDI file measured (out of its RIFF wrapper, without what follows its
// tracks), so its decoder reads no more than was measured. An MP3 must start as the mixer's
// loaders take one to (platform/audio/mp3_frames.h) in every use.
SoundCost MeasureSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out);

// The same in words: "" when the sound may go to the device; otherwise why not.
std::string CheckSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out = {});

}  // namespace velna::audio
