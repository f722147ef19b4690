/*
 * Synthesises the demo's effects and music and puts them in the sounds folder. An effect is a list
 * of tones mixed into one sample buffer and encoded as WAV. The two tunes are note lists timed in
 * ticks and encoded as MIDI, while the pad is mixed like an effect and encoded as MP3. Nothing is
 * shared between sounds, so each can be changed alone.
 */
#include "tools/demo/demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/demo/canvas.h"
#include "tools/demo/sound_files.h"

namespace velna::demo {
namespace {

constexpr int32_t kSoundRate = 22050;

enum class Wave { Sine, Square, Noise };

// One tone sliding from f0 to f1 Hz with a quick attack and a linear decay.
void AddTone(Pcm& pcm, double start_s, double length_s, double f0, double f1, Wave wave,
             double level) {
  const auto first = static_cast<size_t>(start_s * kSoundRate);
  const auto count = static_cast<size_t>(length_s * kSoundRate);
  // The buffer only grows, and new samples start as silence, so tones may overlap, leave gaps or
  // come in any order.
  if (pcm.Samples.size() < first + count) pcm.Samples.resize(first + count, 0);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(count);
    double f = f0 + (f1 - f0) * t;
    // Phase is summed in cycles, sample by sample. Computing it as f times the elapsed time would
    // bend a slide: its pitch would end at 2 * f1 - f0 instead of f1.
    phase += f / kSoundRate;
    double v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
      case Wave::Square: v = std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6; break;
      // Noise ignores the phase, so f0 and f1 have no effect and callers pass 0. Remainders 0 to
      // 2000 map to -1.0 to 1.0.
      case Wave::Noise: v = (Scatter(static_cast<int32_t>(i), 0, 77) % 2001) / 1000.0 - 1.0; break;
    }
    // The attack takes 80 samples, about 3.6 ms, and the decay reaches almost 0 at the last
    // sample. A tone that began or ended at full level would click.
    double envelope = std::min(1.0, static_cast<double>(i) / 80.0) * (1.0 - t);
    double mixed = pcm.Samples[first + i] + v * envelope * level * 32767.0;
    // Overlapping tones add up and can leave the 16-bit range, where the conversion to int16_t
    // would be undefined, so the sum is clamped first.
    pcm.Samples[first + i] = static_cast<int16_t>(std::clamp(mixed, -32767.0, 32767.0));
  }
}

Pcm Effect(std::initializer_list<std::tuple<double, double, double, double, Wave>> tones,
           double level = 0.5) {
  Pcm pcm;
  pcm.SampleRate = kSoundRate;
  for (const auto& [start, length, f0, f1, wave] : tones) AddTone(pcm, start, length, f0, f1, wave, level);
  return pcm;
}

// Equal temperament on MIDI key numbers: key 69 is 440 Hz and 12 keys double the pitch, so key 57
// gives 220 Hz and key 72 about 523 Hz.
double KeyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// A slow, quiet pad of the field's chords for the MP3: a few seconds that loop.
Pcm FieldPad() {
  Pcm pcm;
  pcm.SampleRate = kSoundRate;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
  for (int c = 0; c < 4; ++c) {
    // Chords start 1.5 s apart but last 1.6 s, so each fades out under the start of the next. The
    // last one ends at 4.5 + 1.6 = 6.1 s.
    for (int k : chords[c]) AddTone(pcm, 1.5 * c, 1.6, KeyHz(k), KeyHz(k), Wave::Sine, 0.18);
    AddTone(pcm, 1.5 * c, 0.8, KeyHz(chords[c][0] + 12), KeyHz(chords[c][0] + 12), Wave::Sine, 0.1);
  }
  return pcm;
}

// The town's tune: a simple melody over a bass line, 8 bars of 4 beats.
std::vector<Note> TownTune() {
  constexpr uint32_t kBeat = 96;
  const int melody[] = {72, 74, 76, 72, 76, 77, 79, 79, 81, 79, 77, 76, 74, 72, 74, 72,
                        72, 74, 76, 72, 76, 77, 79, 79, 81, 79, 77, 76, 74, 76, 72, 72};
  const int bass[] = {48, 53, 55, 48, 48, 53, 55, 48};
  std::vector<Note> notes;
  // One note a beat: 32 notes fill 8 bars of 4 beats, the same 3072 ticks as the 8 bass notes
  // below. Lengthen both arrays together. The 8 ticks cut from each note separate repeated ones,
  // such as the two 79s.
  for (size_t i = 0; i < std::size(melody); ++i) {
    notes.push_back({static_cast<uint8_t>(melody[i]), static_cast<uint32_t>(i) * kBeat, kBeat - 8, 96});
  }
  for (size_t bar = 0; bar < std::size(bass); ++bar) {
    notes.push_back({static_cast<uint8_t>(bass[bar]), static_cast<uint32_t>(bar) * 4 * kBeat, 4 * kBeat - 12, 70});
  }
  return notes;
}

// A single voice with a note every two beats: 16 notes of 192 ticks also make 3072 ticks.
std::vector<Note> CaveTune() {
  constexpr uint32_t kBeat = 96;
  const int line[] = {45, 48, 52, 51, 45, 48, 53, 52, 45, 48, 52, 51, 50, 48, 47, 45};
  std::vector<Note> notes;
  for (size_t i = 0; i < std::size(line); ++i) {
    notes.push_back({static_cast<uint8_t>(line[i]), static_cast<uint32_t>(i) * 2 * kBeat, 2 * kBeat - 10, 80});
  }
  return notes;
}

}  // namespace

void WriteDemoSounds(FolderWriter& out) {
  out.Put("sounds\\basic.wav", WavBytes(Effect({{0, 0.12, 880, 880, Wave::Sine}})));
  out.Put("sounds\\menuhit.wav", WavBytes(Effect({{0, 0.05, 1200, 1000, Wave::Square}}, 0.3)));
  out.Put("sounds\\menusel.wav",
          WavBytes(Effect({{0, 0.06, 660, 660, Wave::Square}, {0.06, 0.1, 990, 990, Wave::Square}}, 0.3)));
  out.Put("sounds\\type.wav", WavBytes(Effect({{0, 0.02, 2000, 1800, Wave::Square}}, 0.15)));
  // Both tones start at 0, so the noise and the falling sine sound together; tones in sequence
  // start where the previous one ends.
  out.Put("sounds\\hit.wav", WavBytes(Effect({{0, 0.15, 0, 0, Wave::Noise}, {0, 0.1, 200, 80, Wave::Sine}})));
  out.Put("sounds\\death.wav", WavBytes(Effect({{0, 0.5, 400, 60, Wave::Square}}, 0.4)));
  out.Put("sounds\\levelup.wav", WavBytes(Effect({{0, 0.1, KeyHz(72), KeyHz(72), Wave::Square},
                                                  {0.1, 0.1, KeyHz(76), KeyHz(76), Wave::Square},
                                                  {0.2, 0.3, KeyHz(79), KeyHz(79), Wave::Square}}, 0.35)));
  out.Put("sounds\\coin.wav", WavBytes(Effect({{0, 0.06, 1319, 1319, Wave::Square},
                                               {0.06, 0.2, 1760, 1760, Wave::Square}}, 0.3)));
  out.Put("sounds\\swing.wav", WavBytes(Effect({{0, 0.12, 0, 0, Wave::Noise}}, 0.3)));
  out.Put("sounds\\fire.wav", WavBytes(Effect({{0, 0.35, 0, 0, Wave::Noise}, {0, 0.35, 150, 90, Wave::Sine}})));
  out.Put("sounds\\door.wav", WavBytes(Effect({{0, 0.25, 180, 120, Wave::Square}}, 0.3)));

  const auto town = TownTune();
  out.Put("sounds\\town.mid", MidiBytes(town, 0 /* piano */, 96, 500000));
  const auto cave = CaveTune();
  out.Put("sounds\\cave.mid", MidiBytes(cave, 48 /* strings */, 96, 600000));

  std::string error;
  if (auto mp3 = Mp3Bytes(FieldPad(), 48, &error)) {
    out.Put("sounds\\field.mp3", *mp3);
  } else {
    out.Fail("sounds\\field.mp3: " + error);
  }
}

}  // namespace velna::demo
