// NPC movement patterns as map files give them, run frame by frame.
// Build: scripts/fuzz          Run: scripts/fuzz run pattern [seconds]
// Input: a flag byte, the NPC's position (one signed byte each, or four with the wide flag),
// its box and contact offsets (four bytes), one byte for the random picks, then the
// pattern lines, split at line feeds. The NPC (character 1) and the player (character 0)
// act for 200 frames on a small map with walls, open walls and a location; every mark on
// the grid must stay inside its character's box.
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tests/engine/characters/char_fixture.h"

namespace {

using namespace velna;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    if (at_ >= size_) return lines;
    std::string rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    size_t start = 0;
    for (;;) {
      const size_t end = rest.find('\n', start);
      std::string line = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const std::vector<std::string> kMaps[] = {
    {"..........", "..##......", "..#o..11..", "......11..", "....#.....", ".........."},
    {"."},
    {"#.#.", ".o.1", "#..."},
};

// Every mark of character i lies inside its box.
void CheckMarks(testsupport::CharFixture& f) {
  const clsLayer5& view = f.view;
  for (int32_t y = 0; y < view.FineGridHeight(); ++y)
    for (int32_t x = 0; x < view.FineGridWidth(); ++x) {
      const int16_t i = view.GetChar(x, y);
      if (i < 0) continue;
      FUZZ_CHECK(static_cast<size_t>(i) < f.host.Characters.size());
      const clsCharacters& c = f.C(static_cast<size_t>(i));
      FUZZ_CHECK(int64_t{x} >= c.X() && int64_t{x} < int64_t{c.X()} + c.WidthArea());
      FUZZ_CHECK(int64_t{y} >= c.Y() && int64_t{y} < int64_t{c.Y()} + c.HeightArea());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  // flags: bits 0-1 skip rate, bit 2 wide position, bits 3-4 map, bits 5-7 the player's
  // move type (0, 1, 2, 3, 4, 5, 6, 0).
  const uint8_t flags = in.Byte();
  const bool wide = flags & 4;
  const int32_t x = wide ? in.Int32() : static_cast<int8_t>(in.Byte());
  const int32_t y = wide ? in.Int32() : static_cast<int8_t>(in.Byte());
  const uint8_t w = in.Byte(), h = in.Byte(), crash_x = in.Byte(), crash_y = in.Byte();
  const uint8_t pick = in.Byte();
  const std::vector<std::string> lines = in.Lines();

  testsupport::CharFixture f;
  f.Map(kMaps[((flags >> 3) & 3) % std::size(kMaps)]);
  f.Location("N");
  f.random = ScriptedRandom({(pick & 0x7F) / 128.0, (pick >> 4) / 16.0});
  clsCharacters& player = f.Add(2, 2);
  player.MoveType(static_cast<uint8_t>((flags >> 5) % 7));
  player.SetMovementPattern(lines);
  player.Field1(pick & 0x80);
  clsCharacters& npc = f.Add(x, y, w, h, crash_x, crash_y);
  npc.MoveType(5);
  npc.SkipRate(flags & 3);
  npc.SelfCrash(pick & 1);
  npc.Field1(pick & 2);
  player.HaveCrash(pick & 4);
  npc.SetMovementPattern(lines);
  CheckMarks(f);

  for (int frame = 0; frame < 200; ++frame) {
    for (size_t i = 0; i < f.host.Characters.size(); ++i) {
      clsCharacters& c = f.C(i);
      c.BltedInThisLoop(true);
      c.ProcessMovement();
      // The host reads and clears the contact.
      c.Crashed(0);
    }
    CheckMarks(f);
    const int16_t line = npc.CurrentPatternLine();
    FUZZ_CHECK(line >= 0 && static_cast<size_t>(line) <= std::max<size_t>(lines.size(), 1));
  }
  return 0;
}
