#pragma once
// Database files and map object parts as another editor may have written them, byte by byte:
// texts holding bytes that are not code page 949 (FF FE, a lead byte cut off at the end, a
// stray byte), truth values stored as 1, pattern arrays sized with no line, reserved runs
// that are not zero. Each loads and saves back byte for byte. Shared by the round-trip tests
// and the fuzzers' seeds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::testsupport {

// A record layout as runs: a positive number is that many plain bytes, 0 (S) one string.
using Layout = std::vector<int>;
inline constexpr int S = 0;

inline Layout Repeat(int what, int n) { return Layout(static_cast<size_t>(n), what); }
inline Layout Join(std::initializer_list<Layout> parts) {
  Layout out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline const Layout kSkillLayout = {S, 11, S, 25, S, 156, S, S, S, S, S, 15};
inline const Layout kItemLayout = {S, 10, S, 1, S, S, 1, S, 3, S, S, 158, S, S, S, S, S, 15};
inline const Layout kPlayerLayout = Join({{S, 1, S, 1083}, Repeat(S, 1256), {16}, Repeat(S, 8),
                                          {34}, Repeat(S, 9), {10}, Repeat(S, 5), {15}});
inline const Layout kEventLayout = {S, S, S};

inline void AppendInt16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void AppendInt32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
// A string of CP949 bytes: its count, then the bytes.
inline void AppendString(std::vector<uint8_t>& out, std::string_view cp949) {
  AppendInt16(out, static_cast<int>(cp949.size()));
  out.insert(out.end(), cp949.begin(), cp949.end());
}

// Texts as CP949 bytes: Korean, ASCII, and bytes that do not decode.
inline constexpr std::string_view kOddTexts[] = {
    "\xC8\xAD\xBF\xB0",          // 화염
    "fire.wav",
    "\xFF\xFE",                  // no CP949 character starts with FF
    "MSG \xBE\xC8\xB3\xE7\r\nEND\xB0",  // a script ending in a cut-off lead byte
    "",
    "\xB0 \x80",                 // a lead byte before a blank, a lone 80
    "\xB0\xA1\xB0",              // 가, then half of a character
};

// Fills records of a layout: plain bytes count up from `seed` (truth values come out as any
// 16-bit value), strings run through kOddTexts; `named` keeps first strings non-empty (names
// whose emptiness a loader would fill in).
class OddRecordFiller {
 public:
  explicit OddRecordFiller(uint8_t seed) : next_byte_(seed) {}
  void Append(std::vector<uint8_t>& out, const Layout& layout, bool named = false) {
    bool first = true;
    for (int run : layout) {
      if (run == S) {
        std::string_view t = kOddTexts[next_text_++ % std::size(kOddTexts)];
        if (named && first && t.empty()) t = kOddTexts[next_text_++ % std::size(kOddTexts)];
        AppendString(out, t);
        first = false;
      } else {
        for (int i = 0; i < run; ++i) out.push_back(next_byte_ += 37);
      }
    }
  }

 private:
  uint8_t next_byte_;
  size_t next_text_ = 0;
};

struct DataFileImage {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> OddCountedTable(const Layout& layout, int32_t count, uint8_t seed) {
  std::vector<uint8_t> out;
  AppendInt32(out, count);
  OddRecordFiller fill(seed);
  for (int32_t i = 0; i < std::max(count, 1); ++i) fill.Append(out, layout);
  return out;
}

// One odd file of every database kind (public.evt twice: with events and with a count of 0).
inline std::vector<DataFileImage> OddDatabaseFiles() {
  std::vector<DataFileImage> files = {
      {"Skills.dat", OddCountedTable(kSkillLayout, 3, 1)},
      {"items.dat", OddCountedTable(kItemLayout, 2, 2)},
      {"public.evt", OddCountedTable(kEventLayout, 4, 3)},
      {"public.evt", OddCountedTable(kEventLayout, 0, 4)},
  };
  std::vector<uint8_t> classes;
  OddRecordFiller fill(5);
  for (int i = 0; i < 8; ++i) fill.Append(classes, kPlayerLayout, true);
  files.push_back({"initchar.dat", classes});
  std::vector<uint8_t> counters;
  for (int i = 0; i < 512; ++i) {
    std::string name = "P" + std::to_string(i);
    if (i % 3 == 1) name += "\xB0";  // half a character at the end
    if (i % 3 == 2) name = "\xFF" + name;
    AppendString(counters, name);
  }
  files.push_back({"counters.dat", counters});
  return files;
}

// An NPC record with the given pattern array header bytes and lines; the rest as a map's NPC
// may hold it (truth values stored as 1, an unused string of stray bytes).
inline void AppendOddNPC(std::vector<uint8_t>& out, const std::vector<uint8_t>& pattern_header,
                         const std::vector<std::string_view>& lines, uint8_t x) {
  AppendString(out, "\xBB\xF3\xC0\xCE");  // 상인
  AppendString(out, "merchant.bmp");
  out.insert(out.end(), {2, 6, 4, 2});    // box
  AppendInt32(out, 1);                    // NPCIndex
  AppendInt32(out, x);
  AppendInt32(out, 20);
  out.push_back(1);                       // InitDirection
  AppendInt16(out, 1);                    // Visible stored as 1
  out.push_back(5);                       // MoveType: pattern
  AppendInt16(out, static_cast<int>(lines.size()));
  out.insert(out.end(), pattern_header.begin(), pattern_header.end());
  for (std::string_view line : lines) AppendString(out, line);
  out.push_back(0);                       // SkipRate
  AppendInt16(out, -1);                   // Hostile
  AppendInt32(out, 10);                   // Experience
  AppendInt32(out, 5);                    // Money
  out.insert(out.end(), {1, 20});         // resistance
  for (int v : {30, 30, 4, 3}) AppendInt16(out, v);
  AppendString(out, "");                  // DropItem
  AppendString(out, "");                  // SkillName
  AppendInt16(out, 0);                    // ImageLine
  AppendString(out, "\xFF\xFE");          // unused
  for (int i = 0; i < 5; ++i) AppendString(out, "");  // sounds and events
  AppendInt32(out, 0);                    // SkillIndex
  out.push_back(1);                       // Level
  AppendInt32(out, 8);                    // AttackInterval
  AppendInt16(out, 1);                    // Range
  AppendInt16(out, 2);                    // MoveInterval
  out.push_back(0);                       // AutoAttention
  for (int i = 0; i < 10; ++i) out.push_back(static_cast<uint8_t>(i));  // unused, not zero
  for (int i = 0; i < 5; ++i) AppendString(out, i == 3 ? "\xB0" : "");
  out.insert(out.end(), {3, 50, 0, 1, 0});  // light, drop chance, mode, count, tier
  AppendInt16(out, 1);                    // SelfCrash stored as 1
  AppendInt16(out, 0);                    // HoldDie
  out.insert(out.end(), 6, 0);
}

// The object part of a 20 x 15 map: events whose texts hold bytes that are not CP949, NPCs
// whose pattern arrays are sized with no line (lower bounds 0, 1 and -5), an unused header
// string holding FF FE.
inline std::vector<uint8_t> OddMapObjectPart() {
  std::vector<uint8_t> out;
  AppendInt32(out, 2);
  AppendString(out, "\xC0\xD4\xB1\xB8");  // 입구
  AppendString(out, "");
  AppendString(out, kOddTexts[3]);
  AppendString(out, "e2");
  AppendString(out, "\xFF\xFE");
  AppendString(out, "");
  AppendInt32(out, 4);
  AppendOddNPC(out, {1, 0, 2, 0, 0, 0, 0, 0, 0, 0}, {"S2", "N2"}, 12);
  AppendOddNPC(out, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 16);
  AppendOddNPC(out, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {}, 20);
  AppendOddNPC(out, {1, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}, {}, 24);
  AppendInt32(out, 1);
  AppendInt32(out, 4);
  AppendInt32(out, 6);
  AppendString(out, "SN");
  AppendString(out, "\xB9\xAE");  // 문
  AppendString(out, "\x80");
  // Event header: loading event, all-killed event, twelve unused strings.
  for (int i = 0; i < 14; ++i) AppendString(out, i == 0 ? "\xC0\xD4\xB1\xB8" : i == 2 ? "\xFF\xFE" : "");
  for (int i = 0; i < 32; ++i) AppendString(out, i == 5 ? "\xB0\xA1\xB0" : "");
  AppendString(out, "");  // start position: map name, X, Y, two events
  AppendInt32(out, 8);
  AppendInt32(out, 12);
  AppendString(out, "");
  AppendString(out, "");
  out.push_back(3);
  const std::string chips = "Cave.BMP";
  out.insert(out.end(), chips.begin(), chips.end());
  out.insert(out.end(), 255 - chips.size(), ' ');
  return out;
}

}  // namespace velna::testsupport
