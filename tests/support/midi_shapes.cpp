/*
 * Builds small MIDI files byte by byte and pairs each with the number of events to be counted in
 * it, the refusal text expected and what the synthesizer does. Notes makes the events, Track wraps
 * them in a chunk, Head goes in front, and operator+ joins the pieces. Lengths are passed apart
 * from the bytes they describe, so a row can misstate one while the bytes stay in place. Nothing
 * here parses MIDI: counts and messages are written by hand and must follow any change to a row's
 * bytes.
 */
#include "tests/support/midi_shapes.h"

namespace velna::testsupport {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Big-endian, the low `n` bytes of `v` from the highest down: Be(480, 2) gives 0x01 0xE0.
Bytes Be(uint32_t v, int n) {
  Bytes out;
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}

// `length` is only written down: the fields after it take six bytes whatever it says.
Bytes Head(uint32_t length, uint16_t format, uint16_t tracks, uint16_t division = 96) {
  return Bytes{'M', 'T', 'h', 'd'} + Be(length, 4) + Be(format, 2) + Be(tracks, 2) + Be(division, 2);
}

// Delta time 0, then the end-of-track meta event with no data. It counts as an event, so 20 notes
// and this make 21.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// `count` note-ons `apart` ticks apart, in running status.
Bytes Notes(uint32_t count, uint8_t apart = 10) {
  // Only the first note carries the status byte 0x90; the later ones are delta, key and velocity.
  // It is written before the loop, so a `count` of 0 gives one note as well.
  Bytes t = {0x00, 0x90, 0x3C, 0x40};
  t.reserve(4 + size_t{count} * 3);
  // `apart` is written as a one-byte delta time, so it must stay below 0x80: a set top bit would
  // say that another byte follows.
  for (uint32_t i = 1; i < count; ++i) t.insert(t.end(), {apart, 0x3C, 0x40});
  return t;
}

// A track chunk of `body` that says it holds `length` bytes.
Bytes Track(const Bytes& body, uint32_t length) { return Bytes{'M', 'T', 'r', 'k'} + Be(length, 4) + body; }
uint32_t Size(const Bytes& b) { return static_cast<uint32_t>(b.size()); }
// Adds the end of track and states the true length. The two-argument form adds nothing, so its
// caller puts kEnd in the body or leaves it out on purpose.
Bytes Track(const Bytes& events) { return Track(events + kEnd, Size(events) + Size(kEnd)); }

Bytes Rmid(const Bytes& midi) {
  const auto le = [](uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
  // RIFF sizes are little-endian, unlike those of MIDI. The 12 bytes added are the form type, the
  // inner chunk's name and its size.
  return Bytes{'R', 'I', 'F', 'F'} + le(static_cast<uint32_t>(midi.size() + 12)) + Bytes{'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'} +
         le(static_cast<uint32_t>(midi.size())) + midi;
}

std::string HeaderSays(uint32_t length) {
  return "its header gives a length of " + std::to_string(length) + ", where a MIDI header has 6";
}

}  // namespace

std::vector<MidiShape> MidiShapes() {
  using S = Synthesizer;
  // With their ends the three make 21, 6 and 8 events, so a sum tells which tracks were read: 27
  // is a and b, 29 is a and c.
  const Bytes a = Notes(20), b = Notes(5, 1), c = Notes(7, 2);
  // The length 0x0A covers the nine data bytes and the closing 0xF7. After a note of 4 bytes this
  // event runs from byte 4 to 17, across the stated length of 11.
  const Bytes sysex = {0x00, 0xF0, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7};
  const Bytes padded = a + kEnd + Bytes(8, 0);
  // The whole chunk of b lies inside the first track's length, after its end, so its 6 events are
  // not counted.
  const Bytes swallowing = a + kEnd + Track(b);
  return {
      {"a header of six bytes", Head(6, 0, 1) + Track(a), 21, "", S::Plays},
      {"a header length of 0", Head(0, 0, 1) + Track(a), 21, HeaderSays(0), S::Refuses},
      {"a header length of 5", Head(5, 0, 1) + Track(a), 21, HeaderSays(5), S::Refuses},
      {"a header length of 7", Head(7, 0, 1) + Track(a), 21, HeaderSays(7), S::Refuses},
      // The synthesizer reads its track after the header's 14 bytes all the same.
      {"a header length of 0x01000006", Head(0x01000006, 0, 1) + Track(a), 21, HeaderSays(0x01000006), S::Plays},
      {"a track that says it is shorter than its events", Head(6, 0, 1) + Track(a + kEnd, 10), 3, "", S::Plays},
      {"a track that says it runs past the file, ended", Head(6, 0, 1) + Track(a + kEnd, 100000), 21, "", S::Plays},
      {"a track that says it runs past the file, never ended", Head(6, 0, 1) + Track(a, 100000), 20,
       "its track 1 runs past the file's end", S::Refuses},
      {"a track whose length covers bytes after its end", Head(6, 1, 2) + Track(padded, Size(padded)) + Track(b), 27, "",
       S::Plays},
      {"a track whose length swallows the next one", Head(6, 1, 2) + Track(swallowing, Size(swallowing)) + Track(c), 29, "",
       S::Plays},
      // An event is read whole past its track's stated length; the next track follows it.
      {"an event that runs past its track's length", Head(6, 1, 2) + Track(Notes(1) + sysex, 11) + Track(b), 8, "",
       S::Plays},
      {"more tracks than the header names", Head(6, 1, 1) + Track(a) + Track(b), 21, "", S::Plays},
      {"fewer tracks than the header names", Head(6, 1, 3) + Track(a) + Track(b), 27, "it names 3 tracks and holds 2",
       S::Refuses},
      {"a chunk of another kind among the tracks",
       Head(6, 1, 2) + Track(a) + Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 4, 'a', 'b', 'c', 'd'} + Track(b), 21,
       "its track 2 is no track chunk", S::Refuses},
      {"a tempo of two bytes", Head(6, 0, 1) + Track(Bytes{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1} + a), 0,
       "its track 1 holds a meta event 0x51 of 2 bytes, where the synthesizer takes 3", S::Refuses},
      {"an undefined status byte", Head(6, 0, 1) + Track(Notes(3) + Bytes{0x00, 0xF4} + Notes(3)), 3,
       "its track 1 holds the status byte 0xF4, which the synthesizer does not know", S::Refuses},
      {"running status after a meta event",
       Head(6, 0, 1) + Track(Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x01, 'a', 0x00, 0x3C, 0x40}), 2,
       "its track 1 holds a data byte where an event should start", S::Refuses},
      {"running status after a system exclusive event",
       Head(6, 0, 1) + Track(Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x40}), 2,
       "its track 1 holds a data byte where an event should start", S::Refuses},
      {"a delta time of five bytes", Head(6, 0, 1) + Track(Notes(1) + Bytes{0x81, 0x80, 0x80, 0x80, 0x00, 0x3C, 0x40}), 1,
       "its track 1 holds a number longer than four bytes", S::Refuses},
      {"MIDI format 3", Head(6, 3, 1) + Track(a), 21, "it is of MIDI format 3, which the synthesizer does not read",
       S::Refuses},
      {"time code timing", Head(6, 0, 1, 0xE728) + Track(a), 21,
       "it is timed in time code frames, which the synthesizer does not play", S::Refuses},
      // Bit 14 is a count of ticks like any other; only bit 15 says time code.
      {"16384 ticks a beat", Head(6, 0, 1, 0x4000) + Track(a), 21, "", S::Plays},
      {"480 ticks a beat", Head(6, 0, 1, 480) + Track(a), 21, "", S::Plays},
      {"MIDI format 2", Head(6, 2, 2) + Track(a) + Track(b), 27, "", S::Plays},
      {"an end of track of one byte", Head(6, 0, 1) + Track(a + Bytes{0x00, 0xFF, 0x2F, 0x01, 0x00}, Size(a) + 5), 20,
       "its track 1 holds a meta event 0x2F of 1 bytes, where the synthesizer takes 0", S::Refuses},
      // Cut where the status byte of an event would come, after a meta event: no running status.
      {"a track cut inside an event", Head(6, 0, 1) + Track(Bytes{0x00, 0xFF, 0x01, 0x01, 'a', 0x00}, 100000), 1,
       "its track 1 runs past the file's end", S::Refuses},
      {"in a RIFF RMID wrapper", Rmid(Head(6, 0, 1) + Track(a)), 21, "", S::NotLoaded},
  };
}

// The notes are 0 ticks apart, so all of them start together.
std::vector<uint8_t> MidiChordWithHeaderLength(uint32_t header_length, uint32_t notes) {
  return Head(header_length, 0, 1) + Track(Notes(notes, 0));
}

}  // namespace velna::testsupport
