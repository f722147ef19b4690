#include "platform/audio/sound_cost.h"

#include <cmath>
#include <span>

#include "platform/audio/midi_events.h"
#include "platform/audio/mp3_frames.h"
#include "platform/audio/wav_header.h"

namespace velna::audio {
namespace {

SoundCost Refused(CostRefusal kind, std::string why) { return SoundCost{kind, std::move(why), 0}; }

SoundCost TooLong(double seconds) {
  return Refused(CostRefusal::TooLong, "it lasts " + std::to_string(static_cast<uint64_t>(std::ceil(seconds))) +
                                           " s, longer than the " + std::to_string(kMaxSoundSeconds) +
                                           " s a sound may last");
}

// Within the bound, what a sound of `converted` bytes in the device's format costs.
SoundCost Converted(uint64_t converted) {
  if (converted > kMaxDecodedSoundBytes)
    return Refused(CostRefusal::TooLarge, "it takes " + std::to_string(converted) +
                                              " bytes once converted for the device, more than the " +
                                              std::to_string(kMaxDecodedSoundBytes) + " a sound may take");
  return SoundCost{CostRefusal::None, "", converted};
}

// The device would open what the measure cannot read by its own rules, unbounded: it is
// refused, saying which kinds are measured.
SoundCost Unmeasured(const char* kinds) {
  return Refused(CostRefusal::Unplayable,
                 std::string("it is no ") + kinds + " file whose cost can be measured before it is decoded");
}

// A WAV that may go is handed over under a header the kit wrote from the measure, with its
// measured data alone: what the mixer reads of it is what was measured.
SoundCost WavCost(std::vector<uint8_t>& bytes, const OutputFormat& out) {
  const std::optional<WavLength> wav = MeasureWav(bytes);
  if (!wav) return Unmeasured("WAV");
  if (wav->Rate < kMinSoundRate || wav->Rate > kMaxSoundRate)
    return Refused(CostRefusal::Unplayable, "its rate of " + std::to_string(wav->Rate) + " Hz is outside the " +
                                                std::to_string(kMinSoundRate) + " to " +
                                                std::to_string(kMaxSoundRate) + " Hz a sound may have");
  if (wav->Channels > kMaxSoundChannels)
    return Refused(CostRefusal::Unplayable, "it has " + std::to_string(wav->Channels) + " channels, more than the " +
                                                std::to_string(kMaxSoundChannels) + " a sound may have");
  const double seconds = static_cast<double>(wav->Frames) / wav->Rate;
  if (seconds > kMaxSoundSeconds) return TooLong(seconds);
  if (wav->DecodedBytes > kMaxDecodedSoundBytes)
    return Refused(CostRefusal::TooLarge, "it decodes to " + std::to_string(wav->DecodedBytes) +
                                              " bytes, more than the " + std::to_string(kMaxDecodedSoundBytes) +
                                              " a sound may take");
  const uint64_t frames = (wav->Frames * out.Rate + wav->Rate - 1) / wav->Rate;
  const SoundCost cost = Converted(frames * out.FrameBytes);
  if (cost.Refusal != CostRefusal::None) return cost;
  // The kit writes the header the mixer reads from what was measured; fields that disagree
  // leave it nothing to write.
  if (!wav->Refusal.empty()) return Refused(CostRefusal::Unplayable, wav->Refusal);
  KeepMeasuredWav(bytes);
  return cost;
}

// MIDI that may go is handed over as the standard MIDI file measured: the mixer opens a RIFF
// file with its tracker decoder, and whatever else the wrapper holds was never measured.
SoundCost MidiCost(std::vector<uint8_t>& bytes) {
  const std::optional<MidiLoad> midi = MeasureMidi(bytes, kMaxMidiEvents + 1, kMidiBurstMs);
  if (!midi) return Unmeasured("WAV, MP3 or MIDI");
  if (!midi->Refusal.empty()) return Refused(CostRefusal::Unplayable, midi->Refusal);
  if (midi->Events > kMaxMidiEvents)
    return Refused(CostRefusal::TooManyNotes,
                   "it holds more than the " + std::to_string(kMaxMidiEvents) + " MIDI events music may hold");
  if (midi->AtOnce > kMaxMidiEventsAtOnce)
    return Refused(CostRefusal::TooManyNotes, "it plays " + std::to_string(midi->AtOnce) + " MIDI events within " +
                                                  std::to_string(kMidiBurstMs) + " ms, more than the " +
                                                  std::to_string(kMaxMidiEventsAtOnce) +
                                                  " the synthesizer takes at once");
  bytes = std::vector<uint8_t>(midi->Measured.begin(), midi->Measured.end());
  return {};
}

// An MP3 by the mixer's first-bytes rule, kept as the frames counted; what it holds first once
// its tag is gone is what the mixer's loader looks at. What does not start as an MP3 is refused
// as no file of `kinds`: the loader would hand it to another decoder (one of layer II frames
// goes to the tracker decoder).
SoundCost Mp3Cost(std::vector<uint8_t>& bytes, const OutputFormat& out, const char* kinds) {
  const bool starts_as_mp3 = StartsAsMp3(bytes);
  const Mp3Length mp3 = KeepMp3Frames(bytes);
  if (mp3.Frames == 0) return Refused(CostRefusal::Unplayable, "it holds no MP3 frame");
  if (!starts_as_mp3 || !StartsAsMp3(bytes)) return Unmeasured(kinds);
  if (mp3.Seconds > kMaxSoundSeconds) return TooLong(mp3.Seconds);
  return Converted(static_cast<uint64_t>(std::ceil(mp3.Seconds * out.Rate)) * out.FrameBytes);
}

// The MP3 slot decodes an MP3 or a WAV whole.
SoundCost Mp3SlotCost(std::vector<uint8_t>& bytes, const OutputFormat& out) {
  if (MeasureWav(bytes)) return WavCost(bytes, out);
  return Mp3Cost(bytes, out, "WAV or MP3");
}

// The music stream opens a file by what it holds, whatever its name: a WAV goes through the
// converter an effect's does, an MP3 through its decoder, bare MIDI to the synthesizer (MIDI
// in a RIFF wrapper is handed over bare). It opens AIFF, FLAC, Ogg and tracker files too, and
// any of them can hold a rate or a length that costs gigabytes: what is none of the three
// measured kinds (a WAV of a sample format the measure does not know among them) never
// reaches it.
SoundCost MusicCost(std::vector<uint8_t>& bytes, const OutputFormat& out) {
  if (MeasureWav(bytes)) return WavCost(bytes, out);
  if (StartsAsMp3(bytes)) return Mp3Cost(bytes, out, "WAV, MP3 or MIDI");
  return MidiCost(bytes);
}

}  // namespace

SoundCost MeasureSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out) {
  switch (use) {
    case SoundUse::Effect: return WavCost(bytes, out);
    case SoundUse::Music: return MusicCost(bytes, out);
    case SoundUse::Mp3: return Mp3SlotCost(bytes, out);
  }
  return {};
}

std::string CheckSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out) {
  return MeasureSoundCost(use, bytes, out).Why;
}

}  // namespace velna::audio
