#include "platform/audio/midi_events.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velna::audio {
namespace {

// Reads events as the synthesizer does: an event is read whole even where it runs past its
// track's stated length, and only the file's end stops it (which the synthesizer refuses).
struct MidiReader {
  std::span<const uint8_t> b;
  uint64_t at;
  bool past_end = false;
  bool long_number = false;

  uint8_t Byte() {
    if (at >= b.size()) {
      past_end = true;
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
    long_number = true;
    return v;
  }
  void Skip(uint64_t n) {
    if (n > b.size() - at) past_end = true;
    at = std::min<uint64_t>(b.size(), at + n);
  }
  bool Ok() const { return !past_end && !long_number; }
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

// The length the synthesizer requires of a meta event of `type`; -1 where it takes any.
int MetaLength(uint8_t type) {
  switch (type) {
    case 0x2F: return 0;  // end of track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // time code offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
  }
}

std::string Hex(uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[v >> 4 & 15] + digits[v & 15];
}

struct TrackReading {
  std::vector<uint64_t>& ticks;
  uint64_t stop_at;
  uint32_t fastest_tempo = 500000;  // microseconds a quarter note, the default
};

// Reads one track's events from `r.at` up to `end`: "" when the synthesizer reads it, else
// why it refuses the file.
std::string ReadTrack(MidiReader& r, uint64_t end, uint32_t number, TrackReading& out) {
  const std::string track = "its track " + std::to_string(number) + " ";
  uint64_t tick = 0;
  uint8_t running = 0;
  while (r.at < end && out.ticks.size() < out.stop_at) {
    tick += r.Vlq();
    uint8_t status = r.Byte();
    if (!r.Ok()) break;
    if (status < 0x80) {
      if (!running) return track + "holds a data byte where an event should start";
      --r.at;  // the byte is data of the running status
      status = running;
    }
    if (status < 0xF0) {
      running = status;
      r.Skip((status & 0xE0) == 0xC0 ? 1 : 2);
    } else if (status == 0xF0) {
      running = 0;
      r.Skip(r.Vlq());
    } else if (status == 0xFF) {
      running = 0;
      const uint8_t type = r.Byte();
      const uint32_t size = r.Vlq();
      if (!r.Ok()) break;
      if (const int want = MetaLength(type); want >= 0 && size != static_cast<uint32_t>(want))
        return track + "holds a meta event " + Hex(type) + " of " + std::to_string(size) +
               " bytes, where the synthesizer takes " + std::to_string(want);
      if (type == 0x51 && r.at + 3 <= r.b.size())
        out.fastest_tempo = std::min(out.fastest_tempo, std::max<uint32_t>(1, MidiBe(r.b, r.at, 3)));
      r.Skip(size);
      if (type == 0x2F && r.Ok()) {
        out.ticks.push_back(tick);
        return "";
      }
    } else {
      return track + "holds the status byte " + Hex(status) + ", which the synthesizer does not know";
    }
    if (!r.Ok()) break;
    out.ticks.push_back(tick);
  }
  if (r.long_number) return track + "holds a number longer than four bytes";
  if (r.past_end) return track + "runs past the file's end";
  return "";
}

}  // namespace

std::optional<MidiLoad> MeasureMidi(std::span<const uint8_t> whole, uint64_t stop_at, uint32_t burst_ms) {
  const std::span<const uint8_t> b = UnwrapRmid(whole);
  if (!IsMidiTag(b, 0, "MThd") || b.size() < 14) return std::nullopt;
  const uint32_t header = MidiBe(b, 4, 4);
  const uint32_t tracks = MidiBe(b, 10, 2);
  const uint32_t division = MidiBe(b, 12, 2);
  std::vector<uint64_t> ticks;
  TrackReading reading{ticks, stop_at};
  std::string refusal;
  if (header != 6) {
    refusal = "its header gives a length of " + std::to_string(header) + ", where a MIDI header has 6";
  } else if (b[9] > 2) {
    refusal = "it is of MIDI format " + std::to_string(b[9]) + ", which the synthesizer does not read";
  } else if (division & 0x8000) {
    refusal = "it is timed in time code frames, which the synthesizer does not play";
  }
  // The synthesizer reads the tracks after the header's 14 bytes, whatever its length says.
  uint64_t at = 14;
  for (uint32_t t = 1; t <= tracks && ticks.size() < stop_at; ++t) {
    if (at + 8 > b.size()) {
      if (refusal.empty())
        refusal = "it names " + std::to_string(tracks) + " tracks and holds " + std::to_string(t - 1);
      break;
    }
    if (!IsMidiTag(b, at, "MTrk")) {
      if (refusal.empty()) refusal = "its track " + std::to_string(t) + " is no track chunk";
      break;
    }
    const uint64_t end = at + 8 + uint64_t{MidiBe(b, at + 4, 4)};
    MidiReader r{b, at + 8};
    if (std::string why = ReadTrack(r, end, t, reading); !why.empty()) {
      if (refusal.empty()) refusal = std::move(why);
      break;
    }
    at = std::max(end, r.at);
  }
  MidiLoad load;
  load.Measured = b.first(std::min<uint64_t>(at, b.size()));
  load.Events = ticks.size();
  load.Refusal = std::move(refusal);
  // Ticks within the burst at the fastest tempo (or at the frame rate a time code names).
  double ticks_a_second = 0;
  if (division & 0x8000)
    ticks_a_second = double(-static_cast<int8_t>(division >> 8)) * (division & 0xFF);
  else
    ticks_a_second = double(division) * 1e6 / reading.fastest_tempo;
  const auto window = static_cast<uint64_t>(ticks_a_second * burst_ms / 1000);
  std::sort(ticks.begin(), ticks.end());
  for (size_t first = 0, i = 0; i < ticks.size(); ++i) {
    while (ticks[i] - ticks[first] > window) ++first;
    load.AtOnce = std::max<uint64_t>(load.AtOnce, i - first + 1);
  }
  return load;
}

}  // namespace velna::audio
