/*
 * Checks the save file writer and reader against each other and against fixed byte positions.
 * MinimalSave and FullSave build the records, Bytes writes them out, and the tests then inspect
 * single bytes, read the result back, or damage it and expect a refusal. MinimalSaveLayout pins
 * the offsets that the damage patches reuse, so a change to MinimalSave's title, strings or lists
 * moves both. The refusal tests also hold the reader to leaving its target unchanged when it
 * fails.
 */
#include "gamedata/save/save_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velna {
namespace {

// Reads two bytes, low byte first, and passes through uint16_t so the top bit becomes the sign: FE
// FF gives -2. There is no bounds check, so the caller must know that at + 1 lies inside the
// buffer.
int16_t I16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}
// Low byte first like I16. The bytes are gathered in an unsigned value because the fourth is
// shifted into the sign bit; FF FF FF FF comes out as -1.
int32_t I32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// Map "forest.map" without NPCs, map text "숲" on 5 March, one timer of kind 2 counting 95,
// caption 35 "장착 중", every other list, counter and string empty.
std::unique_ptr<SaveFile> MinimalSave() {
  auto f = std::make_unique<SaveFile>();
  f->Title = "『숲』- 03월 05일";
  f->MapStates[0].MapName = "forest.map";
  f->MapStates[0].States.resize(1);
  // One state with X at -1 is how a map without NPCs is stored; the layout test finds this -1 at
  // 5998.
  f->MapStates[0].States[0].X = -1;
  SessionRecord& s = f->Session;
  s.MapName = "forest.map";
  // These four lists hold one element each rather than none, so each takes a 10-byte array header
  // and one 2-byte element in the file. The layout test's array sum counts on that.
  s.InventoryTexts = {""};
  s.InventoryTips = {""};
  s.InventoryTags = {-9};
  s.SkillTips = {""};
  TimerRecord t;
  t.Kind = 2;
  t.Count = 95;
  s.Timers = {t};
  s.Caption35 = "장착 중";
  return f;
}

// A save with something in every field.
std::unique_ptr<SaveFile> FullSave() {
  // Starts from the minimal save, so the map state and the timer pushed below become second
  // elements and the round trip covers lists longer than one.
  auto f = MinimalSave();
  f->Title = "『동굴 깊은 곳』- 12월 31일";
  // The product wraps at 256 (entry 37 is 259, stored as 3). As 7 is odd, 256 neighbouring entries
  // all differ, so a palette read one byte off would not compare equal.
  for (size_t i = 0; i < f->Palette.size(); ++i) f->Palette[i] = static_cast<uint8_t>(i * 7);
  // The count has to agree with the list below it, or the writer refuses the save; the same holds
  // for NPCCount and NPCs.
  f->LoopingSoundCount = 2;
  f->LoopingSounds = {"rain.wav", "불.wav"};
  f->NPCCount = 2;
  f->NPCs.resize(2);
  f->NPCs[0].Name = "박쥐";
  f->NPCs[1].MovementPattern = {"S", "N"};
  f->Player.Name = "기사";
  f->Player.Inventory[0] = "약초";
  f->Player.Skills[0] = "베기";
  f->Player.Level = 7;
  f->GlobalCounters[3] = "12";
  f->LocalCounters[31] = "끝";
  f->ScreenMode = 3;
  MapStateRecord cave;
  cave.MapName = "Cave.map";
  CharacterStateRecord a;
  a.X = 40;
  a.Y = -8;
  a.ClipX = 2;
  a.ClipY = 3;
  a.Died = true;
  // A raw 1 instead of the usual FF FF for true: the round trip must keep the stored value, not
  // just its truth.
  a.Visible = Bool16::FromRaw(1);
  a.MoveType = 4;
  a.SkipRate = 5;
  a.Direction = 3;
  a.Reserved = {1, 2, 3, 4, 5};
  a.Extra = "x";
  cave.States = {a, CharacterStateRecord{}};
  f->MapStates.push_back(cave);
  f->StatSlots[7].Name = "저장";
  SessionRecord& s = f->Session;
  s.X = 100;
  s.Y = 200;
  s.Direction = 4;
  s.InventoryTexts = {"약초", "검"};
  s.InventoryTips = {"2", "장착 중"};
  s.InventoryTags = {2, -1};
  s.SkillTips = {"F1"};
  s.Bgm = "town.mid";
  s.Volume = 650;
  s.BattleMode = true;
  s.LocationCaption = "동굴";
  s.Money = 123456;
  s.Night = -1;
  s.RadiusIndex = 2;
  s.FieldBack = "sky.bmp";
  s.HScroll = -3;
  s.VScroll = 4;
  TimerRecord event;
  event.Kind = 3;
  event.Count = 10;
  event.EventName = "종";
  event.MapName = "Cave.map";
  s.Timers.push_back(event);
  s.WeatherOn = true;
  s.WeatherKind = 1;
  s.WeatherName = "snow";
  s.WeatherMode = 2;
  s.ViewScroll = {1, 2, -1, -1, 5, 6, 7, 1};
  s.Mp3 = "song.mp3";
  s.Lightning = 9;
  s.AppliedScreenMode = 3;
  // A single 0 among entries of -1 shows whether the array keeps its order.
  s.MenuAllowed.fill(-1);
  s.MenuAllowed[1] = 0;
  s.MouseOn = -1;
  s.MouseCursor = 1;
  s.MouseHotX = 16;
  s.MouseHotY = 8;
  return f;
}

// A failed write is reported but does not stop the caller, since gtest's ASSERT macros cannot be
// used in a function that returns a value. Callers that index the result should check its size
// first.
std::vector<uint8_t> Bytes(const SaveFile& f) {
  std::vector<uint8_t> b;
  std::string why;
  EXPECT_TRUE(WriteSaveFile(f, b, &why)) << why;
  return b;
}

TEST(SaveFile, MinimalSaveLayout) {
  const auto b = Bytes(*MinimalSave());
  // Stops the test on a wrong size, before the fixed offsets below are read.
  ASSERT_EQ(b.size(), 36462u);
  EXPECT_EQ(b[0], 12) << "the title's length counts characters";
  const size_t palette = 18;  // one length byte and 17 title bytes
  EXPECT_EQ(I16(b, palette + 1024), 0) << "no looping sound";
  EXPECT_EQ(palette + 1024, 1042u);
  // A count of 0 still leaves one element in the file: an empty name here, an empty NPC record
  // below. That is why the player begins at 1,050 + 116 = 1,166.
  EXPECT_EQ(I16(b, 1044), 0) << "one empty name";
  EXPECT_EQ(I32(b, 1046), 0) << "NPC count";
  // One empty 116-byte NPC record, then the player at 1,166 (3,719 bytes).
  EXPECT_EQ(I16(b, 1166), 0) << "the player's empty name";
  // The player ends at 1,166 + 3,719 = 4,885. The global counters take 1,024 bytes as empty
  // two-byte strings, up to 5,909, and the local ones 64 more, up to 5,973.
  EXPECT_EQ(I16(b, 4885), 0) << "P0";
  EXPECT_EQ(I16(b, 5909), 0) << "L0";
  EXPECT_EQ(b[5973], 0) << "screen mode";
  // The bound is the number of map states less one, so a single state is stored as 0.
  EXPECT_EQ(I16(b, 5974), 0) << "map-state bound";
  EXPECT_EQ(I16(b, 5976), 10);
  EXPECT_EQ(std::string(b.begin() + 5978, b.begin() + 5988), "forest.map");
  EXPECT_EQ(I16(b, 5988), 1) << "states: one dimension";
  EXPECT_EQ(I32(b, 5990), 1);
  EXPECT_EQ(I32(b, 5994), 0) << "lower bound";
  EXPECT_EQ(I32(b, 5998), -1) << "the mark of a map without NPCs";
  // Eight stat slots from 6,024, then the session at 35,776.
  EXPECT_EQ(6024u + 8 * PlayerRecord::kMinBytes, 35776u);
  EXPECT_EQ(I16(b, 35776), 10);
  EXPECT_EQ(std::string(b.begin() + 35778, b.begin() + 35788), "forest.map");
  // The session's fixed part is 584 bytes; its strings and arrays are the rest.
  const size_t strings = (2 + 10) + 2 * 5 + (2 + 7);        // map, five empty, caption 35
  const size_t arrays = 4 * (10 + 2) + 10 + 13;             // four one-element lists, one timer
  // In numbers: 584 + 31 + 71 = 686, which is 36,462 - 35,776.
  EXPECT_EQ(b.size() - 35776, 584 + strings + arrays);
  // The last four fields: mouse on, cursor, hot spot x and y.
  EXPECT_EQ(I16(b, b.size() - 6), 0);
}

// The title has 12 characters in 17 bytes, five of them double-byte. A reader that took the stored
// 12 as a byte count would cut the title short and look for the palette at 13 instead of 18.
TEST(SaveFile, ReaderLandsOnThePaletteAfterDoubleByteTitle) {
  auto f = MinimalSave();
  f->Palette[0] = 0xAB;
  const auto b = Bytes(*f);
  EXPECT_EQ(b[18], 0xAB);
  EXPECT_EQ(ReadSaveTitle(b), "『숲』- 03월 05일");
}

TEST(SaveFile, FullSaveRoundTripsByteForByte) {
  const auto f = FullSave();
  const auto b = Bytes(*f);
  auto back = std::make_unique<SaveFile>();
  std::string why;
  ASSERT_TRUE(ReadSaveFile(b, *back, &why)) << why;
  EXPECT_TRUE(*back == *f);
  EXPECT_EQ(Bytes(*back), b);
}

// Each case makes one change to a fresh minimal save, which the writer accepts as it stands, so
// the refusal comes from that change alone.
TEST(SaveFile, WriterRefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    void (*change)(SaveFile&);
  };
  const Case cases[] = {
      {"title over 255 characters", [](SaveFile& f) { f.Title = std::string(256, 'a'); }},
      {"title without CP949", [](SaveFile& f) { f.Title = "\xF0\x9F\x98\x80"; }},
      {"sounds out of step", [](SaveFile& f) { f.LoopingSoundCount = 3; }},
      {"NPCs out of step", [](SaveFile& f) { f.NPCCount = 2; }},
      {"no map state", [](SaveFile& f) { f.MapStates.clear(); }},
      {"text without CP949", [](SaveFile& f) { f.Session.Bgm = "\xF0\x9F\x98\x80"; }},
  };
  for (const Case& c : cases) {
    auto f = MinimalSave();
    c.change(*f);
    std::vector<uint8_t> b;
    EXPECT_FALSE(WriteSaveFile(*f, b)) << c.what;
  }
}

// Damaged files are refused and the target is left as it was.
TEST(SaveFile, DamagedFilesAreRefused) {
  const auto good = Bytes(*FullSave());
  const auto sentinel = MinimalSave();
  // One target serves all the failed reads below. It starts equal to the sentinel and differs from
  // the full save, so data leaking from any cut shows in the comparison after the loop.
  auto target = MinimalSave();
  // Every length through the title, palette, sounds, NPCs, map states and the session;
  // inside the player record and the counters every 13th, the eight stat slots every 41st.
  const auto every_length = [&](size_t at) {
    return at < 1300 || (at >= 5950 && at < 6250) || at + 900 >= good.size();
  };
  for (size_t cut = 0; cut < good.size(); cut += every_length(cut) ? 1 : cut < 6250 ? 13 : 41) {
    std::string why;
    const std::span<const uint8_t> part(good.data(), cut);
    ASSERT_FALSE(ReadSaveFile(part, *target, &why)) << "cut at " << cut;
  }
  EXPECT_TRUE(*target == *sentinel);

  auto longer = good;
  longer.push_back(0);
  std::string why;
  EXPECT_FALSE(ReadSaveFile(longer, *target, &why));
  EXPECT_NE(why.find("after the session"), std::string::npos) << why;

  struct Patch {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the refusal text, so each is refused by its own check
  };
  // The patch offsets are those of the minimal save's layout; the full save's longer strings would
  // shift them.
  const auto minimal = Bytes(*MinimalSave());
  const Patch patches[] = {
      {"two-dimensional states", 5988, {2, 0}, "array with 2 dimensions"},
      {"states from 1", 5994, {1, 0, 0, 0}, "array from 1"},
      {"huge state count", 5990, {0xFF, 0xFF, 0xFF, 0x7F}, ""},
      // -1 would make no map states at all; -2 reaches the bound's own check.
      {"negative map-state bound", 5974, {0xFE, 0xFF}, "map-state bound -2"},
      {"huge NPC count", 1046, {0xFF, 0xFF, 0xFF, 0x0F}, ""},
      {"negative sound count", 1042, {0xFF, 0xFF}, "looping sound count -1"},
      {"session map name past the end", 35776, {0xFF, 0x7F}, ""},
      {"title longer than the file holds", 0, {0xFF}, ""},
      {"not CP949", 35778, {0x80}, "not CP949"},
      {"undecodable byte", 35778, {0xFF}, "not CP949"},
  };
  for (const Patch& p : patches) {
    auto bad = minimal;
    // Overwrites in place, so the file keeps its length and only the patched value can be the
    // cause of the refusal.
    std::memcpy(bad.data() + p.at, p.bytes.data(), p.bytes.size());
    EXPECT_FALSE(ReadSaveFile(bad, *target, &why)) << p.what;
    // An empty reason is found in any text, so those cases only require that the file is refused.
    EXPECT_NE(why.find(p.reason), std::string::npos) << p.what << ": " << why;
  }
  EXPECT_TRUE(*target == *sentinel);
}

// Text read from bytes that are no CP949 (kept as escapes, 0x80 and 0xC0 here) is written back
// as those bytes, and refused when read wherever it stands in the file.
TEST(SaveFile, TextThatIsNotCp949IsRefusedInEveryField) {
  struct Case {
    const char* what;
    void (*change)(SaveFile&, const std::string&);
  };
  const Case cases[] = {
      {"player name", [](SaveFile& f, const std::string& t) { f.Player.Name = t; }},
      {"player image", [](SaveFile& f, const std::string& t) { f.Player.ImageFile = t; }},
      {"player skill", [](SaveFile& f, const std::string& t) { f.Player.Skills[3] = t; }},
      {"player item", [](SaveFile& f, const std::string& t) { f.Player.Inventory[5] = t; }},
      {"player equipment", [](SaveFile& f, const std::string& t) { f.Player.Equipment[4] = t; }},
      {"item shortcut", [](SaveFile& f, const std::string& t) { f.Player.ItemShortcuts[1] = t; }},
      {"skill shortcut", [](SaveFile& f, const std::string& t) { f.Player.SkillShortcuts[0] = t; }},
      {"stat slot", [](SaveFile& f, const std::string& t) { f.StatSlots[2].Name = t; }},
      {"timer event", [](SaveFile& f, const std::string& t) { f.Session.Timers[0].EventName = t; }},
      {"timer map", [](SaveFile& f, const std::string& t) { f.Session.Timers[0].MapName = t; }},
      {"map state", [](SaveFile& f, const std::string& t) { f.MapStates[0].MapName = t; }},
  };
  // The three bytes after the a are the UTF-8 form of U+DC80 and U+DCC0, the escapes for the raw
  // bytes 80 and C0. Unlike the emoji above, which the writer refuses, these pass the writer and
  // must be stopped by the reader.
  for (const char* escaped : {"a\xED\xB2\x80", "a\xED\xB3\x80"}) {
    for (const Case& c : cases) {
      auto f = MinimalSave();
      c.change(*f, escaped);
      std::vector<uint8_t> b;
      ASSERT_TRUE(WriteSaveFile(*f, b)) << c.what;  // kept as the bytes they stand for
      auto target = std::make_unique<SaveFile>();
      std::string why;
      EXPECT_FALSE(ReadSaveFile(b, *target, &why)) << c.what;
      EXPECT_EQ(why, "text that is not CP949") << c.what;
    }
  }
}

TEST(SaveFile, TheWriterHoldsTitlesAndMapStatesToTheirBounds) {
  auto f = MinimalSave();
  f->Title = std::string(kSaveTitleMaxChars, 'a');
  auto b = Bytes(*f);
  EXPECT_EQ(b[0], kSaveTitleMaxChars);
  EXPECT_EQ(ReadSaveTitle(b), f->Title);

  f = MinimalSave();
  // 32,768 states give the bound 32,767, the largest a signed 16-bit field holds; one more state
  // has no bound that fits.
  f->MapStates.resize(32768);
  b = Bytes(*f);
  EXPECT_EQ(I16(b, 5974), 32767);
  f->MapStates.resize(32769);
  std::string why;
  EXPECT_FALSE(WriteSaveFile(*f, b, &why));
  EXPECT_EQ(why, "tables out of step with their counts");
}

// The row limit is the reader's: Bytes expects the writer to accept the extra row. Cutting the
// list back to exactly kSaveInventoryRows makes the same save readable, so the limit itself is
// allowed.
TEST(SaveFile, InventoryOverAThousandRowsIsRefused) {
  auto f = MinimalSave();
  f->Session.InventoryTexts.assign(kSaveInventoryRows + 1, "약초");
  const auto b = Bytes(*f);
  auto target = std::make_unique<SaveFile>();
  std::string why;
  EXPECT_FALSE(ReadSaveFile(b, *target, &why));
  EXPECT_NE(why.find("inventory texts"), std::string::npos) << why;
  f->Session.InventoryTexts.resize(kSaveInventoryRows);
  EXPECT_TRUE(ReadSaveFile(Bytes(*f), *target, &why)) << why;
}

TEST(SaveFile, TitleOfAnEmptyOrShortFileIsEmpty) {
  EXPECT_EQ(ReadSaveTitle({}), "");
  // The length promises three characters and two follow: the result is empty, not the part that is
  // there. In the next case the bytes after the title are ignored, so a title can be read without
  // a whole save behind it.
  const std::vector<uint8_t> cut{3, 'a', 'b'};
  EXPECT_EQ(ReadSaveTitle(cut), "");
  const std::vector<uint8_t> two{2, 'a', 'b', 'c'};
  EXPECT_EQ(ReadSaveTitle(two), "ab");
}

}  // namespace
}  // namespace velna
