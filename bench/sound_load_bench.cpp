// What loading a sound costs: each row reads, measures and decodes one file as the runtime
// does (the demo's own sounds, the largest within the bound, and files of the 64 MiB a game
// file may hold that decode or parse to gigabytes). Run one row a process to see its peak
// memory: /usr/bin/time -v bench_sound_load_bench --benchmark_filter='^Load/wav_64mib$'.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/audio/sound_file.h"
#include "platform/fs/bounded_read.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tools/demo/demo_sounds.h"
#include "tools/demo/folder_writer.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The demo's sounds, made once a process in a folder of its own, removed at its end.
struct SoundFolder {
  stdfs::path path;
  ~SoundFolder() {
    std::error_code ec;
    stdfs::remove_all(path, ec);
  }
};

stdfs::path Folder() {
  static const SoundFolder folder{[] {
    const stdfs::path f = stdfs::temp_directory_path() / ("velna-sound-bench-" + std::to_string(::getpid()));
    demo::FolderWriter out(f);
    demo::WriteDemoSounds(out);
    return f;
  }()};
  return folder.path;
}

Bytes ReadAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const stdfs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The field's MP3 repeated until it holds `size` bytes, written a copy at a time.
stdfs::path FieldRepeated(uint64_t size, const char* name) {
  const Bytes field = ReadAll(Folder() / "sounds/field.mp3");
  std::ofstream out(Folder() / name, std::ios::binary);
  for (uint64_t at = 0; at + field.size() <= size; at += field.size())
    out.write(reinterpret_cast<const char*>(field.data()), static_cast<std::streamsize>(field.size()));
  return Folder() / name;
}

// An 8-bit mono WAV at 8 kHz whose data chunk holds `data` bytes of silence.
stdfs::path Wav8k(uint32_t data, const char* name) {
  Bytes w = {'R', 'I', 'F', 'F'};
  const auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<uint8_t>(c));
  for (uint32_t v : {16u, 1u, 1u, 8000u, 8000u, 1u, 8u}) le(v, v >= 8000 || v == 16 ? 4 : 2);
  for (char c : std::string("data")) w.push_back(static_cast<uint8_t>(c));
  le(data, 4);
  Write(Folder() / name, w);
  stdfs::resize_file(Folder() / name, w.size() + data);  // sparse: silence of 8-bit zeros
  return Folder() / name;
}

// 24-bit PCM in 8 channels at 100 Hz whose `data` bytes are silence and whose block align says
// 1 for frames of 24: the mixer's reader counted its frames by that field, 24 times as many.
stdfs::path WavOfABlockOfOneByte(uint32_t data, const char* name) {
  Bytes w = {'R', 'I', 'F', 'F'};
  const auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<uint8_t>(c));
  le(16, 4), le(1, 2), le(8, 2), le(100, 4), le(2400, 4), le(1, 2), le(24, 2);
  for (char c : std::string("data")) w.push_back(static_cast<uint8_t>(c));
  le(data, 4);
  Write(Folder() / name, w);
  stdfs::resize_file(Folder() / name, w.size() + data);
  return Folder() / name;
}

// A one-track MIDI file of `notes` notes a tick apart (or all at tick 0 when `chord`), written
// a note at a time, behind a header that gives `header_length` and a track that gives
// `track_length` (its true length when 0), in a RIFF wrapper when `rmid`.
struct MidiShape {
  uint32_t header_length = 6;
  bool chord = false;
  uint32_t track_length = 0;
  bool rmid = false;
};
stdfs::path Midi(uint32_t notes, const char* name, MidiShape shape = {}) {
  const char note[] = {1, char(0x90), 0x3C, 0x64, 0, 0x3C, 0};
  const char chord[] = {0, char(0x90), 0x3C, 0x64, 0, 0x3C, 0};
  const uint64_t track = uint64_t{notes} * sizeof note + 4;
  Bytes head = {'M', 'T', 'h', 'd'};
  for (int i = 3; i >= 0; --i) head.push_back(static_cast<uint8_t>(shape.header_length >> (8 * i)));
  head.insert(head.end(), {0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'});
  const uint64_t stated = shape.track_length ? shape.track_length : track;
  for (int i = 3; i >= 0; --i) head.push_back(static_cast<uint8_t>(stated >> (8 * i)));
  std::ofstream out(Folder() / name, std::ios::binary);
  if (shape.rmid) {
    const uint64_t midi = head.size() + track;
    const auto le = [](uint64_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    out << "RIFF" << le(midi + 12) << "RMIDdata" << le(midi);
  }
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  for (uint32_t i = 0; i < notes; ++i) out.write(shape.chord ? chord : note, sizeof note);
  out.write("\0\xFF\x2F\0", 4);
  return Folder() / name;
}

// `count` copies of an 8-bit mono WAV at `rate` of `frames` frames (sparse silence).
std::vector<stdfs::path> Wavs(uint32_t rate, uint32_t frames, int count) {
  std::vector<stdfs::path> files;
  for (int i = 0; i < count; ++i) {
    const std::string name = "fx" + std::to_string(rate) + "_" + std::to_string(10 + i) + ".wav";
    Bytes w = {'R', 'I', 'F', 'F'};
    const auto le = [&](uint32_t v, int n) {
      for (int k = 0; k < n; ++k) w.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    le(36 + frames, 4);
    for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<uint8_t>(c));
    le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate, 4), le(1, 2), le(8, 2);
    for (char c : std::string("data")) w.push_back(static_cast<uint8_t>(c));
    le(frames, 4);
    Write(Folder() / name, w);
    stdfs::resize_file(Folder() / name, w.size() + frames);
    files.push_back(Folder() / name);
  }
  return files;
}

// Reads, measures and hands the file to the device as the runtime does; the label says what
// became of it.
void LoadAs(benchmark::State& state, audio::SoundUse use, stdfs::path (*make)()) {
  const stdfs::path path = make();
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlMixerAudio device;
  if (!device.Open()) {
    state.SkipWithError(device.LastError().c_str());
    return;
  }
  std::string said;
  for (auto _ : state) {
    fs::FileBytes read;
    audio::SoundFile file = audio::ReadSoundFile(path, read);
    const std::string why =
        read.Ok() ? audio::CheckSoundCost(use, file.Bytes, device.Output()) : fs::ReadFailureText(read);
    if (!why.empty()) {
      said = "refused: " + why;
      continue;
    }
    std::string error;
    const bool ok = use == audio::SoundUse::Effect ? device.LoadEffect(file, error) >= 0
                    : use == audio::SoundUse::Mp3  ? device.PlayMp3(file)
                                                   : device.PlayMusic(std::move(file));
    said = ok ? "played" : "failed: " + error + device.LastError();
  }
  state.SetLabel(said);
}

// Loads effects as the runtime's start does: all measured converted for the device first,
// each and all together within their bounds (the first past them ends the load before any is
// converted), then each read, measured and converted again.
void LoadEffects(benchmark::State& state, std::vector<stdfs::path> (*make)()) {
  const std::vector<stdfs::path> files = make();
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlMixerAudio device;
  if (!device.Open()) return state.SkipWithError(device.LastError().c_str());
  std::string said;
  for (auto _ : state) {
    size_t loaded = 0;
    said.clear();
    for (const bool convert : {false, true}) {
      uint64_t total = 0;
      for (const stdfs::path& path : files) {
        fs::FileBytes read;
        audio::SoundFile file = audio::ReadSoundFile(path, read);
        const audio::SoundCost cost = audio::MeasureSoundCost(audio::SoundUse::Effect, file.Bytes, device.Output());
        total += cost.ConvertedBytes;
        if (!read.Ok() || !cost.Why.empty() || total > audio::kMaxEffectsBytes) {
          said = path.filename().string() + " refused: " + (cost.Why.empty() ? "all effects past their bound" : cost.Why);
          break;
        }
        std::string error;
        if (convert && device.LoadEffect(file, error) < 0) {
          said = "failed: " + error;
          break;
        }
        loaded += convert;
      }
      if (!said.empty()) break;
    }
    said = std::to_string(loaded) + " loaded" + (said.empty() ? "" : ", " + said);
  }
  state.SetLabel(said);
}

void DemoEffects(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlMixerAudio device;
  if (!device.Open()) return state.SkipWithError(device.LastError().c_str());
  size_t loaded = 0;
  for (auto _ : state)
    for (const auto& entry : stdfs::directory_iterator(Folder() / "sounds")) {
      if (entry.path().extension() != ".wav") continue;
      fs::FileBytes read;
      audio::SoundFile file = audio::ReadSoundFile(entry.path(), read);
      std::string error;
      if (read.Ok() && audio::CheckSoundCost(audio::SoundUse::Effect, file.Bytes).empty() &&
          device.LoadEffect(file, error) >= 0)
        ++loaded;
    }
  state.SetLabel(std::to_string(loaded) + " effects");
}

void DemoMusic(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlMixerAudio device;
  if (!device.Open()) return state.SkipWithError(device.LastError().c_str());
  bool both = false;
  for (auto _ : state) {
    fs::FileBytes read;
    audio::SoundFile town = audio::ReadSoundFile(Folder() / "sounds/town.mid", read);
    audio::SoundFile field = audio::ReadSoundFile(Folder() / "sounds/field.mp3", read);
    both = audio::CheckSoundCost(audio::SoundUse::Music, town.Bytes).empty() &&
           audio::CheckSoundCost(audio::SoundUse::Mp3, field.Bytes).empty() && device.PlayMusic(std::move(town)) &&
           device.PlayMp3(field);
  }
  state.SetLabel(both ? "MIDI and MP3 at once" : "failed");
}

constexpr uint64_t kMiB64 = uint64_t{64} << 20;

}  // namespace

BENCHMARK(DemoEffects)->Name("Load/demo_effects")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoMusic)->Name("Load/demo_midi_and_mp3")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, wav_360s_8khz, audio::SoundUse::Effect, [] { return Wav8k(8000 * 360, "long.wav"); })
    ->Name("Load/wav_360s_8khz")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, wav_64mib, audio::SoundUse::Effect, [] { return Wav8k(kMiB64 - 44, "type.wav"); })
    ->Name("Load/wav_64mib")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, mp3_near_360s, audio::SoundUse::Mp3, [] { return FieldRepeated(2'100'000, "long.mp3"); })
    ->Name("Load/mp3_near_360s")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, mp3_64mib, audio::SoundUse::Mp3, [] { return FieldRepeated(kMiB64, "field64.mp3"); })
    ->Name("Load/mp3_64mib")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_49k_notes, audio::SoundUse::Music, [] { return Midi(49'000, "long.mid"); })
    ->Name("Load/midi_49k_notes")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_64mib, audio::SoundUse::Music, [] { return Midi((kMiB64 - 64) / 7, "big.mid"); })
    ->Name("Load/midi_64mib")->Iterations(1)->Unit(benchmark::kMillisecond);

// 333 s in 799,200 bytes: 58.7 MB once converted, as measured, in either slot.
BENCHMARK_CAPTURE(LoadAs, wav_block_of_one_byte, audio::SoundUse::Effect,
                  [] { return WavOfABlockOfOneByte(799'200, "block1.wav"); })
    ->Name("Load/wav_block_of_one_byte")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, wav_block_of_one_byte_as_mp3, audio::SoundUse::Mp3,
                  [] { return WavOfABlockOfOneByte(799'200, "block1.mp3"); })
    ->Name("Load/wav_block_of_one_byte_as_mp3")->Iterations(1)->Unit(benchmark::kMillisecond);

// The table: each refused before a decoder or the synthesizer sees it, or loaded within
// the bound of all effects together.
constexpr uint32_t kChordNotes = 2'000'000;  // 14 MB at once
BENCHMARK_CAPTURE(LoadAs, midi_header_0x01000006, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "h16m.mid", {.header_length = 0x01000006, .chord = true}); })
    ->Name("Load/midi_header_0x01000006")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_header_0, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "h0.mid", {.header_length = 0, .chord = true}); })
    ->Name("Load/midi_header_0")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_header_5, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "h5.mid", {.header_length = 5, .chord = true}); })
    ->Name("Load/midi_header_5")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_header_7, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "h7.mid", {.header_length = 7, .chord = true}); })
    ->Name("Load/midi_header_7")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_track_says_short, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "short.mid", {.chord = true, .track_length = 70}); })
    ->Name("Load/midi_track_says_short")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_track_says_past_the_end, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "long.mid", {.chord = true, .track_length = 0x7FFFFFFF}); })
    ->Name("Load/midi_track_says_past_the_end")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAs, midi_rmid, audio::SoundUse::Music,
                  [] { return Midi(kChordNotes, "wrapped.rmi", {.chord = true, .rmid = true}); })
    ->Name("Load/midi_rmid")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadEffects, wav_1hz_x20, [] { return Wavs(1, 359, 20); })
    ->Name("Load/wav_1hz_x20")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadEffects, wav_8khz_359s_x20, [] { return Wavs(8000, 8000 * 359, 20); })
    ->Name("Load/wav_8khz_359s_x20")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadEffects, wav_11025hz_359s_x20, [] { return Wavs(11025, 11025 * 359, 20); })
    ->Name("Load/wav_11025hz_359s_x20")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadEffects, wav_100hz_359s_x20, [] { return Wavs(100, 100 * 359, 20); })
    ->Name("Load/wav_100hz_359s_x20")->Iterations(1)->Unit(benchmark::kMillisecond);
