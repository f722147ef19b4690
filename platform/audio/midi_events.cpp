#include "platform/audio/midi_events.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velna::audio {
namespace {

struct MidiReader {
  std::span<const uint8_t> b;
  uint64_t at;
  uint64_t end;
  bool ok = true;

  uint8_t Byte() {
    if (at >= end) {
      ok = false;
      return 0;
    }
    return b[at++];
  }
  uint32_t Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = Byte();
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    ok = false;
    return v;
  }
  void Skip(uint64_t n) {
    if (n > end - at) ok = false;
    at = std::min(end, at + n);
  }
};

uint32_t MidiBe(std::span<const uint8_t> b, uint64_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<uint64_t>(i)];
  return v;
}

bool IsMidiTag(std::span<const uint8_t> b, uint64_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(&b[at], tag, 4) == 0;
}

// The standard MIDI file inside a RIFF "RMID" wrapper, or the bytes themselves.
std::span<const uint8_t> UnwrapRmid(std::span<const uint8_t> b) {
  if (!IsMidiTag(b, 0, "RIFF") || !IsMidiTag(b, 8, "RMID")) return b;
  for (uint64_t at = 12; at + 8 <= b.size();) {
    const uint64_t length = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint64_t{b[at + 7]} << 24;
    if (IsMidiTag(b, at, "data")) return b.subspan(at + 8, std::min<uint64_t>(length, b.size() - at - 8));
    at += 8 + length + (length & 1);
  }
  return {};
}

}  // namespace

std::optional<MidiLoad> MeasureMidi(std::span<const uint8_t> whole, uint64_t stop_at, uint32_t burst_ms) {
  const std::span<const uint8_t> b = UnwrapRmid(whole);
  if (!IsMidiTag(b, 0, "MThd") || b.size() < 14) return std::nullopt;
  const uint32_t header = MidiBe(b, 4, 4);
  const uint32_t division = MidiBe(b, 12, 2);
  std::vector<uint64_t> ticks;
  uint32_t fastest_tempo = 500000;  // microseconds a quarter note, the default
  for (uint64_t at = 8 + uint64_t{header}; at + 8 <= b.size() && ticks.size() < stop_at;) {
    const uint64_t length = MidiBe(b, at + 4, 4);
    const uint64_t body = at + 8;
    if (IsMidiTag(b, at, "MTrk")) {
      MidiReader r{b, body, std::min<uint64_t>(b.size(), body + length)};
      uint64_t tick = 0;
      uint8_t running = 0;
      while (r.ok && r.at < r.end && ticks.size() < stop_at) {
        tick += r.Vlq();
        uint8_t status = r.Byte();
        if (!r.ok) break;
        if (status < 0x80) {
          if (!running) break;
          --r.at;  // the byte is data of the running status
          status = running;
        }
        if (status < 0xF0) {
          running = status;
          r.Skip((status & 0xE0) == 0xC0 ? 1 : 2);
        } else if (status == 0xF0 || status == 0xF7) {
          r.Skip(r.Vlq());
        } else if (status == 0xFF) {
          const uint8_t type = r.Byte();
          const uint32_t size = r.Vlq();
          if (type == 0x51 && size == 3 && r.at + 3 <= r.end)
            fastest_tempo = std::min(fastest_tempo, std::max<uint32_t>(1, MidiBe(b, r.at, 3)));
          r.Skip(size);
          if (type == 0x2F) {
            ticks.push_back(tick);
            break;
          }
        } else {
          break;  // no event a file may hold
        }
        if (!r.ok) break;
        ticks.push_back(tick);
      }
    }
    at = body + length;
  }
  MidiLoad load;
  load.Events = ticks.size();
  // Ticks within the burst at the fastest tempo (or at the frame rate a time code names).
  double ticks_a_second = 0;
  if (division & 0x8000)
    ticks_a_second = double(-static_cast<int8_t>(division >> 8)) * (division & 0xFF);
  else
    ticks_a_second = double(division) * 1e6 / fastest_tempo;
  const auto window = static_cast<uint64_t>(ticks_a_second * burst_ms / 1000);
  std::sort(ticks.begin(), ticks.end());
  for (size_t first = 0, i = 0; i < ticks.size(); ++i) {
    while (ticks[i] - ticks[first] > window) ++first;
    load.AtOnce = std::max<uint64_t>(load.AtOnce, i - first + 1);
  }
  return load;
}

}  // namespace velna::audio
