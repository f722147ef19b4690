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

// A one-track MIDI file of `notes` notes a tick apart, written a note at a time.
stdfs::path Midi(uint32_t notes, const char* name) {
  const uint64_t track = uint64_t{notes} * 7 + 4;
  Bytes head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) head.push_back(static_cast<uint8_t>(track >> (8 * i)));
  std::ofstream out(Folder() / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  const char note[] = {1, char(0x90), 0x3C, 0x64, 0, 0x3C, 0};
  for (uint32_t i = 0; i < notes; ++i) out.write(note, sizeof note);
  out.write("\0\xFF\x2F\0", 4);
  return Folder() / name;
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
    const std::string why = read.Ok() ? audio::CheckSoundCost(use, file.Bytes) : fs::ReadFailureText(read);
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
