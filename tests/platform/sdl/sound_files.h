#pragma once
#include <cstdint>
#include <string>

// Small sound files that tests write for the mixer to read.
namespace velna::sdl::testing {

inline void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutBe(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 8-bit PCM WAV of `samples` samples at 8000 Hz: a quiet square wave.
inline std::string Wav(uint32_t samples) {
  std::string w = "RIFF";
  PutLe(w, 36 + samples, 4);
  w += "WAVEfmt ";
  PutLe(w, 16, 4);
  PutLe(w, 1, 2);     // PCM
  PutLe(w, 1, 2);     // mono
  PutLe(w, 8000, 4);  // samples a second
  PutLe(w, 8000, 4);  // bytes a second
  PutLe(w, 1, 2);     // block
  PutLe(w, 8, 2);     // bits
  w += "data";
  PutLe(w, samples, 4);
  for (uint32_t i = 0; i < samples; ++i) w.push_back(static_cast<char>((i / 20) % 2 ? 0x90 : 0x70));
  return w;
}

// A one-track MIDI file: piano, middle C held for `beats` beats.
inline std::string Midi(uint32_t beats) {
  std::string track;
  const auto delta = [&](uint32_t ticks) {  // variable-length quantity
    std::string v(1, static_cast<char>(ticks & 0x7F));
    while (ticks >>= 7) v.insert(v.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
    track += v;
  };
  delta(0);
  track += std::string("\xC0\x00", 2);
  delta(0);
  track += "\x90\x3C\x64";
  delta(96 * beats);
  track += "\x80\x3C\x40";
  delta(0);
  track += std::string("\xFF\x2F\x00", 3);
  std::string m = "MThd";
  PutBe(m, 6, 4);
  PutBe(m, 0, 2);   // one track
  PutBe(m, 1, 2);
  PutBe(m, 96, 2);  // ticks a beat
  m += "MTrk";
  PutBe(m, static_cast<uint32_t>(track.size()), 4);
  return m + track;
}

}  // namespace velna::sdl::testing
