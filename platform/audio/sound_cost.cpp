#include "platform/audio/sound_cost.h"

#include <cmath>

#include "platform/audio/midi_events.h"
#include "platform/audio/mp3_frames.h"
#include "platform/audio/wav_header.h"

namespace velna::audio {
namespace {

std::string TooLongText(double seconds) {
  return "it lasts " + std::to_string(static_cast<uint64_t>(std::ceil(seconds))) + " s, longer than the " +
         std::to_string(kMaxSoundSeconds) + " s a sound may last";
}

std::string WavCost(std::span<const uint8_t> bytes) {
  const std::optional<WavLength> wav = MeasureWav(bytes);
  if (!wav) return "";
  const double seconds = static_cast<double>(wav->Frames) / wav->Rate;
  if (seconds > kMaxSoundSeconds) return TooLongText(seconds);
  if (wav->DecodedBytes > kMaxDecodedSoundBytes)
    return "it decodes to " + std::to_string(wav->DecodedBytes) + " bytes, more than the " +
           std::to_string(kMaxDecodedSoundBytes) + " a sound may take";
  return "";
}

std::string MidiCost(std::span<const uint8_t> bytes) {
  const std::optional<MidiLoad> midi = MeasureMidi(bytes, kMaxMidiEvents + 1, kMidiBurstMs);
  if (!midi) return "";
  if (midi->Events > kMaxMidiEvents)
    return "it holds more than the " + std::to_string(kMaxMidiEvents) + " MIDI events music may hold";
  if (midi->AtOnce > kMaxMidiEventsAtOnce)
    return "it plays " + std::to_string(midi->AtOnce) + " MIDI events within " + std::to_string(kMidiBurstMs) +
           " ms, more than the " + std::to_string(kMaxMidiEventsAtOnce) + " the synthesizer takes at once";
  return "";
}

std::string Mp3Cost(std::vector<uint8_t>& bytes) {
  if (MeasureWav(bytes)) return WavCost(bytes);
  const Mp3Length mp3 = KeepMp3Frames(bytes);
  if (mp3.Frames == 0) return "it holds no MP3 frame";
  return mp3.Seconds > kMaxSoundSeconds ? TooLongText(mp3.Seconds) : "";
}

}  // namespace

std::string CheckSoundCost(SoundUse use, std::vector<uint8_t>& bytes) {
  switch (use) {
    case SoundUse::Effect: return WavCost(bytes);
    case SoundUse::Music: return MidiCost(bytes);
    case SoundUse::Mp3: return Mp3Cost(bytes);
  }
  return "";
}

}  // namespace velna::audio
