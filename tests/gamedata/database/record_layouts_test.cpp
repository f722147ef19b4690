// Byte layouts of the database records: field offsets, record sizes, and byte-exact round
// trips of files whose every byte (reserved runs and raw truth values included) is set.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/item_record.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/player_record.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skill_record.h"
#include "gamedata/database/skills_file.h"
#include "platform/text/cp949.h"
#include "tests/gamedata/odd_data_files.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::kItemLayout;
using testsupport::kPlayerLayout;
using testsupport::kSkillLayout;
using testsupport::Layout;
using testsupport::S;
using testsupport::TempDir;

// A layout lists runs of plain bytes, with S standing where a string lies. The S entries go into
// this sum too, so it equals the plain byte count only while S is zero.
size_t PlainBytes(const Layout& l) {
  size_t n = 0;
  for (int run : l) n += static_cast<size_t>(run);
  return n;
}
size_t Strings(const Layout& l) { return static_cast<size_t>(std::count(l.begin(), l.end(), S)); }

// Appends one record of the layout: random plain bytes, strings from a small set of texts.
void AppendRandomRecord(std::vector<uint8_t>& out, const Layout& layout, std::mt19937& rng) {
  static const char* kTexts[] = {"", "abc", "가나다", "전사 a", "fire.wav", "긴 설명입니다."};
  for (int run : layout) {
    if (run == S) {
      // The length written next has a zero high byte, so a text added to the list must have a
      // CP949 form and stay under 256 bytes in it.
      std::string cp = *text::ToCp949(kTexts[rng() % std::size(kTexts)]);
      out.push_back(static_cast<uint8_t>(cp.size()));
      out.push_back(0);
      out.insert(out.end(), cp.begin(), cp.end());
    } else {
      // Keeps the low eight bits of each draw, so reserved runs and truth values get arbitrary
      // contents that a load and save must carry through.
      for (int i = 0; i < run; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
}

// Writes the count low byte first. The cast to unsigned makes the shifts plain bit moves for a
// negative count as well.
void AppendCount(std::vector<uint8_t>& out, int32_t n) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i)));
}

// Compares the test's layout tables with the constants of the record types, then with what Write
// really puts out. The random files below are built from these layouts, so a mismatch here would
// make them malformed too.
TEST(RecordLayouts, SizesMatchTheFormats) {
  EXPECT_EQ(PlainBytes(kSkillLayout), SkillRecord::kPlainBytes);
  EXPECT_EQ(Strings(kSkillLayout), SkillRecord::kStrings);
  EXPECT_EQ(PlainBytes(kItemLayout), ItemRecord::kPlainBytes);
  EXPECT_EQ(Strings(kItemLayout), ItemRecord::kStrings);
  EXPECT_EQ(PlainBytes(kPlayerLayout), PlayerRecord::kPlainBytes);
  EXPECT_EQ(Strings(kPlayerLayout), PlayerRecord::kStrings);

  records::RecordWriter w;
  SkillRecord{}.Write(w);
  // In a default record each string is empty and takes just its two length bytes: 207 + 8 * 2 =
  // 223 for a skill, 188 + 12 * 2 = 212 for an item and 1159 + 1280 * 2 = 3719 for a player.
  EXPECT_EQ(w.Size(), 207u + 8 * 2);
  records::RecordWriter wi;
  ItemRecord{}.Write(wi);
  EXPECT_EQ(wi.Size(), 188u + 12 * 2);
  records::RecordWriter wp;
  auto player = std::make_unique<PlayerRecord>();
  player->Write(wp);
  EXPECT_EQ(wp.Size(), 1159u + 1280 * 2);
}

// Spot checks of field offsets in a record whose strings are all empty (2 bytes each).
struct Spot {
  size_t offset;
  std::vector<uint8_t> bytes;
};

// Compares the bytes found at each offset with the wanted ones. ASSERT_LE leaves this helper
// alone, not the calling test, so a spot past the end fails and skips the spots after it while the
// caller goes on.
void ExpectSpots(const std::vector<uint8_t>& bytes, const std::vector<Spot>& spots) {
  for (const auto& s : spots) {
    ASSERT_LE(s.offset + s.bytes.size(), bytes.size());
    std::vector<uint8_t> got(bytes.begin() + static_cast<long>(s.offset),
                             bytes.begin() + static_cast<long>(s.offset + s.bytes.size()));
    EXPECT_EQ(got, s.bytes) << "at offset " << s.offset;
  }
}

TEST(RecordLayouts, SkillFieldOffsets) {
  SkillRecord s;
  s.Attribute = 3;
  s.ManaCost = 0x0102;
  s.MotionLine = -2;
  // A bool that is true is stored as FF FF, as seen at offset 70 for Radiate, while HitSameTime is
  // set from the raw value 1 and must come out as 01 00. A writer that folded both to one form
  // would change files that store 1.
  s.MotionRepeat = true;
  s.HitImages = {1, 2, 3, 4};
  s.FrameHeight = {9, 8, 7, 6};
  s.Radiate = true;
  s.HitSameTime = Bool16::FromRaw(1);
  s.SplashRangePerLevel = 0x0A0B;
  s.EventIndex = 0x1234;
  s.IconIndex = 7;
  s.AllWays = true;
  records::RecordWriter w;
  s.Write(w);
  // Offsets count from the record's start, and the first empty string fills bytes 0 and 1, so
  // Attribute lies at 2. The last spot starts at 213 and is ten bytes long, so it reaches exactly
  // the end of the 223-byte record.
  ExpectSpots(w.Bytes(), {{2, {3}},
                          {5, {0x02, 0x01}},
                          {11, {0xFE, 0xFF}},
                          {15, {0xFF, 0xFF}},
                          {30, {1, 0, 2, 0, 3, 0, 4, 0}},
                          {56, {9, 8, 7, 6}},
                          {70, {0xFF, 0xFF}},
                          {128, {1, 0}},
                          {132, {0x0B, 0x0A}},
                          {188, {0x34, 0x12, 7, 0}},
                          {213, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

TEST(RecordLayouts, ItemFieldOffsets) {
  ItemRecord it;
  it.Price = 1000;
  it.Kind = 1;
  it.WeaponType = 10;
  it.Level = 5;
  it.MaxSkillUses = 3;
  it.Offense = -5;
  it.ResistLightning = -1;
  it.Recharge = true;
  it.Sight = 2;
  records::RecordWriter w;
  it.Write(w);
  // Numbers are stored low byte first: 1000 is 0x03E8, so E8 03 00 00, and -5 is FB FF. Both -1
  // and true give FF FF, which makes bytes 47 to 50 all FF; the zeros checked after them show
  // where that run stops.
  ExpectSpots(w.Bytes(), {{2, {0xE8, 0x03, 0, 0}},
                          {6, {1, 10}},
                          {14, {5}},
                          {22, {3, 0}},
                          {39, {0xFB, 0xFF}},
                          {47, {0xFF, 0xFF}},
                          {49, {0xFF, 0xFF, 0, 0}},
                          {115, {2, 0}}});
}

TEST(RecordLayouts, PlayerFieldOffsets) {
  auto p = std::make_unique<PlayerRecord>();
  p->ClassIndex = 4;
  p->FaceIndex = 1;
  // 18000 is 0x4650. The last entry is used because its place, 18 + 4 * 255 = 1038, also proves
  // the length of the table in front of the fields that follow.
  p->ExpTable[255] = 18000;
  p->HeightArea = 2;
  p->Defense = -3;
  p->Skills[0] = "가";  // strings from here on are one Korean syllable longer
  p->WeaponSkill = -1;
  p->Kills = 9;
  p->WeaponMastery[10] = 0x0505;
  p->WeaponItem = 0x0707;
  p->SightBonus = 6;
  records::RecordWriter w;
  p->Write(w);
  // Plain fields run to offset 1087; after the 1,256 name slots come the state fields.
  const size_t after = 1088 + 1256 * 2 + 2;
  // The name slots start at 1088, each with two length bytes, and the one Korean syllable adds two
  // bytes of text: 1088 + 2512 + 2 = 3602. Its spot shows length 2 and the CP949 bytes B0 A1. The
  // last spot is counted from the record's end, so it does not depend on the strings' lengths.
  ExpectSpots(w.Bytes(), {{2, {4}},
                          {5, {1, 0, 0, 0}},
                          {18 + 4 * 255, {0x50, 0x46, 0, 0}},
                          {1047, {2}},
                          {1084, {0xFD, 0xFF, 0xFF, 0xFF}},
                          {1088, {0x02, 0x00, 0xB0, 0xA1}},
                          {after, {0xFF, 0xFF}},
                          {after + 12, {9, 0, 0, 0}},
                          {after + 64, {0x05, 0x05}},
                          {after + 86, {0x07, 0x07}},
                          {w.Size() - 14, {6, 0}}});
}

// Builds each file from its layout, loads it into a table, saves that table over it and compares
// the bytes. Any field that is dropped, normalized or moved shows up as a difference.
TEST(RecordLayouts, DatabaseFilesRoundTripByteForByte) {
  // The fixed seed gives the same files on each run. All cases draw from this one generator, so
  // putting a new case in the middle changes the random bytes of those after it.
  std::mt19937 rng(1234);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    std::function<bool(const fs::GameFolder&)> load_and_save;
  };
  auto counted = [&](const Layout& layout, int32_t n) {
    std::vector<uint8_t> out;
    AppendCount(out, n);
    // A file with a count of zero still holds one record after the count. The second public.evt
    // case relies on this and expects that record to survive the round trip.
    for (int i = 0; i < std::max(n, 1); ++i) AppendRandomRecord(out, layout, rng);
    return out;
  };
  // Counter names and player classes only round-trip unchanged without empty names.
  auto named = [](const std::string& prefix, int i) {
    std::string cp = *text::ToCp949(prefix + std::to_string(i));
    std::vector<uint8_t> out{static_cast<uint8_t>(cp.size()), 0};
    out.insert(out.end(), cp.begin(), cp.end());
    return out;
  };
  // This file has no count in front, just 512 names in a row. Every third name is ASCII and the
  // others Korean: c0, 이름1, 이름2, c3.
  std::vector<uint8_t> counters;
  for (int i = 0; i < 512; ++i) {
    auto name = named(i % 3 ? "이름" : "c", i);
    counters.insert(counters.end(), name.begin(), name.end());
  }
  std::vector<Case> cases = {
      {"Skills.dat", counted(kSkillLayout, 3),
       [](const fs::GameFolder& g) {
         SkillTable t;
         return LoadSkills(g, t) && SaveSkills(g, t);
       }},
      {"items.dat", counted(kItemLayout, 4),
       [](const fs::GameFolder& g) {
         ItemTable t;
         return LoadItems(g, t) && SaveItems(g, t);
       }},
      {"public.evt", counted({S, S, S}, 5),
       [](const fs::GameFolder& g) {
         PublicEventTable t;
         return LoadPublicEvents(g, t) && SavePublicEvents(g, t);
       }},
      {"public.evt", counted({S, S, S}, 0),
       [](const fs::GameFolder& g) {
         PublicEventTable t;
         return LoadPublicEvents(g, t) && SavePublicEvents(g, t);
       }},
      {"counters.dat", counters,
       [](const fs::GameFolder& g) {
         CounterNameTable t;
         return LoadCounterNames(g, t) && SaveCounterNames(g, t);
       }},
  };
  {
    std::vector<uint8_t> out;
    // Eight class records, again with no count in front. The name takes the place of the layout's
    // first entry, so the random part starts at the second one.
    for (int i = 0; i < 8; ++i) {
      auto name = named("직업", i);
      out.insert(out.end(), name.begin(), name.end());
      Layout rest(kPlayerLayout.begin() + 1, kPlayerLayout.end());
      AppendRandomRecord(out, rest, rng);
    }
    cases.push_back({"initchar.dat", out, [](const fs::GameFolder& g) {
                       auto t = std::make_unique<PlayerClassTable>();
                       return LoadPlayerClasses(g, "dumchar.bmp", *t) &&
                              SavePlayerClasses(g, *t);
                     }});
  }
  for (const auto& c : cases) {
    // A fresh folder for each case keeps the two public.evt files apart and lets the check below
    // prove that saving leaves no second file beside the first.
    TempDir dir;
    dir.Write(c.file, c.bytes);
    fs::GameFolder game(dir.Path());
    ASSERT_TRUE(c.load_and_save(game)) << c.file;
    EXPECT_EQ(dir.Read(c.file), c.bytes) << c.file;
    EXPECT_EQ(dir.List().size(), 1u) << c.file;
  }
}

// Files written by other code: texts with bytes that are not CP949, truth values stored
// as 1, reserved runs that are not zero. Each loads and saves back unchanged.
TEST(RecordLayouts, OddFilesRoundTripByteForByte) {
  using LoadAndSave = std::function<bool(const fs::GameFolder&)>;
  // Looks up the load and save pair by file name. A name without an entry makes at() throw, so a
  // new odd file needs a line here as well.
  const std::map<std::string, LoadAndSave> by_name = {
      {"Skills.dat", [](const fs::GameFolder& g) { SkillTable t; return LoadSkills(g, t) && SaveSkills(g, t); }},
      {"items.dat", [](const fs::GameFolder& g) { ItemTable t; return LoadItems(g, t) && SaveItems(g, t); }},
      {"public.evt", [](const fs::GameFolder& g) {
         PublicEventTable t;
         return LoadPublicEvents(g, t) && SavePublicEvents(g, t);
       }},
      {"initchar.dat", [](const fs::GameFolder& g) {
         auto t = std::make_unique<PlayerClassTable>();
         return LoadPlayerClasses(g, "dumchar.bmp", *t) && SavePlayerClasses(g, *t);
       }},
      {"counters.dat", [](const fs::GameFolder& g) {
         CounterNameTable t;
         return LoadCounterNames(g, t) && SaveCounterNames(g, t);
       }},
  };
  for (const auto& file : testsupport::OddDatabaseFiles()) {
    TempDir dir;
    dir.Write(file.name, file.bytes);
    // Trailing bytes after the end of the format are not kept.
    auto longer = file.bytes;
    longer.insert(longer.end(), {1, 2, 3});
    dir.Write("longer/" + file.name, longer);
    // Runs once on the exact file and once on the copy with three extra bytes. Both must end up as
    // file.bytes, so saving the longer one has to shorten it.
    for (const char* sub : {"", "longer"}) {
      const fs::GameFolder game(dir / sub);
      ASSERT_TRUE(by_name.at(file.name)(game)) << file.name << " in '" << sub << "'";
      // The slash is added only for a named subfolder: "" gives "items.dat" and "longer" gives
      // "longer/items.dat".
      EXPECT_EQ(dir.Read(std::string(sub) + (*sub ? "/" : "") + file.name), file.bytes) << file.name;
    }
  }
}

}  // namespace
}  // namespace velna
