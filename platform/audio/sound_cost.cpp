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

SoundCost WavCost(std::span<const uint8_t> bytes, const OutputFormat& out) {
  const std::optional<WavLength> wav = MeasureWav(bytes);
  if (!wav) return Unmeasured("WAV");
  if (wav->Rate < kMinSoundRate || wav->Rate > kMaxSoundRate)
    return Refused(CostRefusal::Unplayable, "its rate of " + std::to_string(wav->Rate) + " Hz is outside the " +
                                                std::to_string(kMinSoundRate) + " to " +
                                                std::to_string(kMaxSoundRate) + " Hz a sound may have");
  const double seconds = static_cast<double>(wav->Frames) / wav->Rate;
  if (seconds > kMaxSoundSeconds) return TooLong(seconds);
  if (wav->DecodedBytes > kMaxDecodedSoundBytes)
    return Refused(CostRefusal::TooLarge, "it decodes to " + std::to_string(wav->DecodedBytes) +
                                              " bytes, more than the " + std::to_string(kMaxDecodedSoundBytes) +
                                              " a sound may take");
  const uint64_t frames = (wav->Frames * out.Rate + wav->Rate - 1) / wav->Rate;
  return Converted(frames * out.FrameBytes);
}

SoundCost MidiCost(std::span<const uint8_t> bytes) {
  const std::optional<MidiLoad> midi = MeasureMidi(bytes, kMaxMidiEvents + 1, kMidiBurstMs);
  if (!midi) return Unmeasured("WAV, MP3 or MIDI");
  if (!midi->Refusal.empty()) return Refused(CostRefusal::Unplayable, midi->Refusal);
  if (midi->Events > kMaxMidiEvents)
    return Refused(CostRefusal::TooLarge,
                   "it holds more than the " + std::to_string(kMaxMidiEvents) + " MIDI events music may hold");
  if (midi->AtOnce > kMaxMidiEventsAtOnce)
    return Refused(CostRefusal::TooLarge, "it plays " + std::to_string(midi->AtOnce) + " MIDI events within " +
                                              std::to_string(kMidiBurstMs) + " ms, more than the " +
                                              std::to_string(kMaxMidiEventsAtOnce) +
                                              " the synthesizer takes at once");
  return {};
}

SoundCost Mp3Cost(std::vector<uint8_t>& bytes, const OutputFormat& out) {
  if (MeasureWav(bytes)) return WavCost(bytes, out);
  const Mp3Length mp3 = KeepMp3Frames(bytes);
  if (mp3.Frames == 0) return Refused(CostRefusal::Unplayable, "it holds no MP3 frame");
  if (mp3.Seconds > kMaxSoundSeconds) return TooLong(mp3.Seconds);
  return Converted(static_cast<uint64_t>(std::ceil(mp3.Seconds * out.Rate)) * out.FrameBytes);
}

// An ID3 tag or a layer III frame's header at the start: the music stream opens it as an MP3.
// It takes a file that starts with a frame of another layer for a tracker module.
bool StartsAsMp3(std::span<const uint8_t> b) {
  if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE6) == 0xE2;
}

// The music stream opens a file by what it holds, whatever its name: a WAV goes through the
// converter an effect's does, an MP3 through its decoder, MIDI (bare or in RIFF) to the
// synthesizer. It opens AIFF, FLAC, Ogg and tracker files too, and any of them can hold a
// rate or a length that costs gigabytes: what is none of the three measured kinds (a WAV
// of a sample format the measure does not know among them) never reaches it.
SoundCost MusicCost(std::vector<uint8_t>& bytes, const OutputFormat& out) {
  if (MeasureWav(bytes)) return WavCost(bytes, out);
  if (StartsAsMp3(bytes)) {
    const SoundCost cost = Mp3Cost(bytes, out);
    // Its tag gone, the first frame kept is what the stream looks at.
    if (cost.Refusal == CostRefusal::None && !StartsAsMp3(bytes)) return Unmeasured("WAV, MP3 or MIDI");
    return cost;
  }
  return MidiCost(bytes);
}

}  // namespace

SoundCost MeasureSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out) {
  switch (use) {
    case SoundUse::Effect: return WavCost(bytes, out);
    case SoundUse::Music: return MusicCost(bytes, out);
    case SoundUse::Mp3: return Mp3Cost(bytes, out);
  }
  return {};
}

std::string CheckSoundCost(SoundUse use, std::vector<uint8_t>& bytes, const OutputFormat& out) {
  return MeasureSoundCost(use, bytes, out).Why;
}

}  // namespace velna::audio
