// Loading and saving the database files: defaults of missing files, case-blind names,
// damaged files refused, atomic saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/default_exp_table.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

// Gives each test a new, empty game folder. The game member is built from dir's path, so dir must
// be declared first.
class DatabaseFiles : public ::testing::Test {
 protected:
  TempDir dir;
  fs::GameFolder game{dir.Path()};
};

TEST_F(DatabaseFiles, MissingFilesGiveDefaultsAndAreNotCreated) {
  SkillTable skills;
  EXPECT_EQ(LoadSkills(game, skills).status, Status::Missing);
  EXPECT_EQ(skills.SkillCount, 0);
  EXPECT_TRUE(skills.Skills.empty());

  ItemTable items;
  EXPECT_EQ(LoadItems(game, items).status, Status::Missing);
  EXPECT_EQ(items.ItemCount, 0);
  EXPECT_TRUE(items.Items.empty());

  PublicEventTable events;
  // The table is filled beforehand to show that loading a missing file resets it.
  events.PublicEventCount = 2;
  events.PublicEvents.resize(2);
  EXPECT_TRUE(LoadPublicEvents(game, events));
  EXPECT_EQ(events.PublicEventCount, 0);
  // The count is 0 but one blank record remains, so an empty event table still has an element 0.
  ASSERT_EQ(events.PublicEvents.size(), 1u);
  EXPECT_EQ(events.PublicEvents[0], EventRecord{});

  CounterNameTable counters;
  EXPECT_TRUE(LoadCounterNames(game, counters));
  // The default name is made from the counter's own index; the checks take the first, one in
  // between and the last of 512.
  EXPECT_EQ(counters[0], "0번 카운터");
  EXPECT_EQ(counters[7], "7번 카운터");
  EXPECT_EQ(counters[511], "511번 카운터");

  // Loading may not leave a file behind, even where it supplied defaults.
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(DatabaseFiles, MissingPlayerClassesGiveEightDefaultClasses) {
  auto classes = std::make_unique<PlayerClassTable>();
  EXPECT_EQ(LoadPlayerClasses(game, "hero.bmp", *classes).status, Status::Missing);
  const char* names[] = {"전사", "창병", "궁수", "무술가", "레인져", "드워프", "엘프", "마법사"};
  for (size_t i = 0; i < kPlayerClassCount; ++i) {
    const auto& c = (*classes)[i];
    EXPECT_EQ(c.Name, names[i]);
    EXPECT_EQ(c.Level, 1);
    EXPECT_EQ(c.MaxVital, 25);
    EXPECT_EQ(c.MaxMana, 5);
    EXPECT_EQ(c.BonusPerLevel, 3);
    // The picture name is the one handed to the loader, not a fixed default.
    EXPECT_EQ(c.ImageFile, "hero.bmp");
    EXPECT_EQ(c.FaceIndex, 1);
    EXPECT_EQ(c.VitalPerLevel, 1);
    EXPECT_EQ(c.DefensePerLevel, 1);
    EXPECT_EQ(c.Offense, 3);
    EXPECT_EQ(c.Defense, 2);
    EXPECT_EQ((std::array<int, 4>{c.CrashX, c.CrashY, c.WidthArea, c.HeightArea}),
              (std::array<int, 4>{2, 6, 4, 2}));
    EXPECT_EQ(c.Sight, 3);
    // Level 30 is the first level of the 1800 band, so this also shows that the default experience
    // table was filled in.
    EXPECT_EQ(c.ExpTable[30], 1800);
  }
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(DatabaseFiles, OnlyUnnamedClassesGetDefaults) {
  auto stored = std::make_unique<PlayerClassTable>();
  (*stored)[3].Name = "닌자";
  (*stored)[3].Level = 7;
  (*stored)[3].MaxVital = 99;
  (*stored)[3].Kills = 12;
  (*stored)[5].Kills = 4;  // state of an unnamed class is kept
  (*stored)[5].Skills[40] = "불꽃";
  (*stored)[5].Skills[3] = "얼음";
  // Class 3 has a name and must come back exactly as stored. Class 5 has none, so it is given
  // defaults on loading while part of its stored state stays.
  ASSERT_TRUE(SavePlayerClasses(game, *stored));

  auto classes = std::make_unique<PlayerClassTable>();
  ASSERT_EQ(LoadPlayerClasses(game, "a.bmp", *classes).status, Status::Ok);
  EXPECT_EQ((*classes)[3], (*stored)[3]);
  EXPECT_EQ((*classes)[5].Name, "드워프");
  EXPECT_EQ((*classes)[5].Kills, 4);
  EXPECT_EQ((*classes)[5].Skills[40], "불꽃");
  // Slot 3 held a skill when saved but reads back empty, while slot 40 survives: filling in the
  // defaults overwrites some of the skill slots, not all.
  EXPECT_EQ((*classes)[5].Skills[3], "");
  // An empty text takes two bytes for its length, and a Hangul syllable takes two in code page
  // 949. That gives 8 * 3719 + 12 = 29764 bytes.
  EXPECT_EQ(dir.Read("initchar.dat").size(), 8 * (1159u + 1280 * 2) + 3 * 4);  // three two-syllable texts
}

TEST(DefaultExpTable, BandsByLevel) {
  std::array<int32_t, 256> t;
  // No band uses -1, so a checked level that the function left unset would show up.
  t.fill(-1);
  SetDefaultExpTable(t);
  // Apart from level 0, the pairs are the first and last level of each band, where an off-by-one
  // would show: level 5 still needs 250, level 6 already 500.
  const std::pair<int, int32_t> expected[] = {
      {0, 0},       {1, 250},     {5, 250},     {6, 500},     {15, 500},    {16, 1200},
      {29, 1200},   {30, 1800},   {50, 1800},   {51, 2500},   {70, 2500},   {71, 3500},
      {100, 3500},  {101, 5000},  {150, 5000},  {151, 8000},  {200, 8000},  {201, 12000},
      {250, 12000}, {251, 18000}, {255, 18000}};
  for (auto [level, exp] : expected) EXPECT_EQ(t[static_cast<size_t>(level)], exp) << level;
}

TEST_F(DatabaseFiles, StoredCounterNamesSurvive) {
  CounterNameTable names;
  names[5] = "열쇠";
  ASSERT_TRUE(SaveCounterNames(game, names));
  // 511 empty names take two bytes each and the one set name takes 2 + 4, in all 1028 bytes. The
  // default names are therefore not in the file; they are filled in on loading.
  EXPECT_EQ(dir.Read("counters.dat").size(), 511 * 2 + 2 + 4u);
  CounterNameTable loaded;
  ASSERT_EQ(LoadCounterNames(game, loaded).status, Status::Ok);
  EXPECT_EQ(loaded[5], "열쇠");
  EXPECT_EQ(loaded[4], "4번 카운터");
  EXPECT_EQ(loaded[6], "6번 카운터");
}

TEST_F(DatabaseFiles, EmptyTablesStoreTheCountAndOneRecord) {
  SkillTable skills;
  ASSERT_TRUE(SaveSkills(game, skills));
  auto bytes = dir.Read("Skills.dat");
  // With a count of 0 one blank record still follows: 4 bytes of count and 223 of record.
  ASSERT_EQ(bytes.size(), 4u + 207 + 16);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), std::vector<uint8_t>(4, 0));

  PublicEventTable events;
  ASSERT_TRUE(SavePublicEvents(game, events));
  // Four bytes of count and three empty texts of two bytes each.
  EXPECT_EQ(dir.Read("public.evt"), std::vector<uint8_t>(10, 0));

  // A count of 0 reads no record and leaves the table as it was.
  SkillTable loaded;
  loaded.Skills.resize(1);
  loaded.Skills[0].Name = "기존";
  ASSERT_EQ(LoadSkills(game, loaded).status, Status::Ok);
  EXPECT_EQ(loaded.SkillCount, 0);
  ASSERT_EQ(loaded.Skills.size(), 1u);
  EXPECT_EQ(loaded.Skills[0].Name, "기존");
}

TEST_F(DatabaseFiles, TablesRoundTrip) {
  SkillTable skills;
  skills.SkillCount = 2;
  skills.Skills.resize(2);
  skills.Skills[0].Name = "칼로 공격";
  skills.Skills[1].Name = "화염";
  skills.Skills[1].Attribute = 1;
  skills.Skills[1].EventName = "불붙음";
  skills.Skills[1].FrameWidth = {1, 2, 3, 4};
  ASSERT_TRUE(SaveSkills(game, skills));
  // The sizes count code page 949 bytes, not UTF-8. The first name is 13 bytes in UTF-8, three for
  // each of its four syllables and one for the space; with two per syllable it is 9, hence the -
  // 4. The other two texts add 4 and 6.
  EXPECT_EQ(dir.Read("Skills.dat").size(),
            4u + 2 * (207 + 16) + std::string("칼로 공격").size() - 4 + 4 + 6);
  SkillTable loaded;
  ASSERT_TRUE(LoadSkills(game, loaded));
  EXPECT_EQ(loaded.SkillCount, 2);
  EXPECT_EQ(loaded.Skills, skills.Skills);

  ItemTable items;
  items.ItemCount = 1;
  items.Items.resize(1);
  items.Items[0].Name = "물약";
  // A negative number and a flag show that sign and boolean survive the trip.
  items.Items[0].Offense = -5;
  items.Items[0].SightNegative = true;
  ASSERT_TRUE(SaveItems(game, items));
  ItemTable items_back;
  ASSERT_TRUE(LoadItems(game, items_back));
  EXPECT_EQ(items_back.Items, items.Items);

  PublicEventTable events;
  events.PublicEventCount = 2;
  // The text with a line break checks that a stored string is bounded by its length and not by the
  // end of a line.
  events.PublicEvents = {{"시작", "처음", "NOTICE 1, 2\r\nEND"}, {"끝", "", ""}};
  ASSERT_TRUE(SavePublicEvents(game, events));
  PublicEventTable events_back;
  ASSERT_TRUE(LoadPublicEvents(game, events_back));
  EXPECT_EQ(events_back.PublicEventCount, 2);
  EXPECT_EQ(events_back.PublicEvents, events.PublicEvents);
}

TEST_F(DatabaseFiles, SavingPadsAShortTableSoTheCountMatches) {
  ItemTable items;
  items.ItemCount = 3;
  // The count promises three records but only one exists; the file must still hold three, or the
  // loader would refuse its count.
  items.Items.resize(1);
  ASSERT_TRUE(SaveItems(game, items));
  ItemTable back;
  ASSERT_EQ(LoadItems(game, back).status, Status::Ok);
  EXPECT_EQ(back.ItemCount, 3);
  EXPECT_EQ(back.Items.size(), 3u);

  items.ItemCount = -1;
  EXPECT_EQ(SaveItems(game, items).status, Status::SaveFailed);
  // A count of -1 is refused before the stored file is touched, so it still has the 4 + 3 * 212 =
  // 640 bytes of the save above.
  EXPECT_EQ(dir.Read("items.dat").size(), 4 + 3 * (188u + 24));
}

TEST_F(DatabaseFiles, FileNamesAreMatchedWithoutRegardToCase) {
  ItemTable items;
  items.ItemCount = 1;
  items.Items.resize(1);
  items.Items[0].Name = "검";
  // Written under another spelling, found by the reader, and rewritten under its own.
  {
    // Written by hand, count first and then the record, because SaveItems would choose the file
    // name itself.
    records::RecordWriter w;
    w.Int32(1);
    items.Items[0].Write(w);
    ASSERT_TRUE(w.SaveTo(dir / "Items.dat"));
  }
  ItemTable loaded;
  ASSERT_EQ(LoadItems(game, loaded).status, Status::Ok);
  ASSERT_EQ(loaded.ItemCount, 1);
  EXPECT_EQ(loaded.Items[0].Name, "검");
  loaded.Items[0].Name = "창";
  ASSERT_TRUE(SaveItems(game, loaded));
  // Saving reuses the spelling already on disk. A second file named items.dat would leave two
  // candidates for the next case-blind lookup.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Items.dat"});

  // A new file gets the canonical spelling.
  SkillTable skills;
  ASSERT_TRUE(SaveSkills(game, skills));
  CounterNameTable names;
  ASSERT_TRUE(SaveCounterNames(game, names));
  // An empty file under another spelling is enough to fix the name that the save below writes to.
  dir.Write("INITCHAR.DAT", "");
  auto classes = std::make_unique<PlayerClassTable>();
  ASSERT_TRUE(SavePlayerClasses(game, *classes));
  EXPECT_EQ(dir.List(),
            (std::vector<std::string>{"INITCHAR.DAT", "Items.dat", "Skills.dat", "counters.dat"}));
}

// Lets the cases mix numbers above 127 and character literals without a cast on each.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int x : v) out.push_back(static_cast<uint8_t>(x));
  return out;
}

TEST_F(DatabaseFiles, DamagedFilesAreRefusedAndTheTableKept) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Integers are stored low byte first, so four 0xFF bytes are the count -1, and the second case
  // promises 16 records with only four bytes left.
  const Case cases[] = {
      {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"count beyond the file", Bytes({0x10, 0, 0, 0, 0, 0, 0, 0})},
      {"string beyond the file", [] {
         auto b = Bytes({1, 0, 0, 0, 0xFF, 0x7F, 'a'});
         // The file is padded to the size of one whole record, so the count passes and the text
         // length of 0x7FFF = 32767 is what fails.
         b.resize(4 + 223, 0);
         b[4] = 0xFF;
         b[5] = 0x7F;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    dir.Write("Skills.dat", c.bytes);
    SkillTable skills;
    // The table holds a record beforehand, so a load that cleared or half filled it before
    // noticing the damage would be caught.
    skills.SkillCount = 1;
    skills.Skills.resize(1);
    skills.Skills[0].Name = "그대로";
    auto result = LoadSkills(game, skills);
    EXPECT_EQ(result.status, Status::Damaged) << c.what;
    EXPECT_NE(result.message.find("Skills.dat"), std::string::npos) << c.what;
    EXPECT_EQ(skills.SkillCount, 1) << c.what;
    EXPECT_EQ(skills.Skills[0].Name, "그대로") << c.what;
  }

  // The length says three bytes but one follows. A text cut short is damage, unlike a file that
  // ends between plain values.
  dir.Write("counters.dat", Bytes({3, 0, 'a'}));
  CounterNameTable names;
  names[0] = "old";
  EXPECT_EQ(LoadCounterNames(game, names).status, Status::Damaged);
  EXPECT_EQ(names[0], "old");

  dir.Write("initchar.dat", Bytes({9, 0, 'x'}));
  auto classes = std::make_unique<PlayerClassTable>();
  EXPECT_EQ(LoadPlayerClasses(game, "", *classes).status, Status::Damaged);
  EXPECT_EQ((*classes)[0].Name, "");

  // These bytes are the lowest 32-bit integer, so the count is negative.
  dir.Write("public.evt", Bytes({0, 0, 0, 0x80}));
  PublicEventTable events;
  EXPECT_EQ(LoadPublicEvents(game, events).status, Status::Damaged);
  EXPECT_EQ(events.PublicEvents.size(), 1u);

  // 10,000,000 events of at least 6 bytes cannot be in a file of 64: refused on the count.
  auto many = Bytes({0x80, 0x96, 0x98, 0x00});
  // After the count 60 bytes remain, room for ten events at most. Checking this first avoids
  // making room for ten million records.
  many.resize(64, 0);
  dir.Write("public.evt", many);
  auto result = LoadPublicEvents(game, events);
  EXPECT_EQ(result.status, Status::Damaged);
  EXPECT_NE(result.message.find("table count 10000000 larger than the file holds"), std::string::npos)
      << result.message;
  EXPECT_EQ(events.PublicEvents.size(), 1u);
}

TEST_F(DatabaseFiles, ShortFilesReadAsZeros) {
  // A file that ends between plain values is no fault: what is missing reads as zero.
  dir.Write("items.dat", Bytes({1, 0, 0, 0, 2, 0, 'h', 'i', 0x10}));
  // A counted table is held to a stricter rule: one item takes at least 188 + 24 = 212 bytes, and
  // only five follow the count.
  ItemTable items;
  ASSERT_EQ(LoadItems(game, items).status, Status::Damaged);  // the record cannot fit
  // This file has no count in front; it starts with the first class's name, followed by its class
  // index.
  dir.Write("initchar.dat", Bytes({2, 0, 'h', 'i', 5}));
  auto classes = std::make_unique<PlayerClassTable>();
  ASSERT_EQ(LoadPlayerClasses(game, "x.bmp", *classes).status, Status::Ok);
  EXPECT_EQ((*classes)[0].Name, "hi");
  EXPECT_EQ((*classes)[0].ClassIndex, 5);
  // A named class gets no defaults, so the missing level stays 0 and does not become 1.
  EXPECT_EQ((*classes)[0].Level, 0);
  // The second class reads as unnamed because the file has ended, and so it gets its default name.
  EXPECT_EQ((*classes)[1].Name, "창병");
}

TEST_F(DatabaseFiles, UnreadableFileIsReported) {
  // A folder in the file's place exists but cannot be read, which must not be reported as Missing:
  // that would hand out defaults as if nothing were there.
  std::filesystem::create_directory(dir / "Skills.dat");
  SkillTable skills;
  EXPECT_EQ(LoadSkills(game, skills).status, Status::Unreadable);
}

TEST_F(DatabaseFiles, FailedSaveKeepsTheOldFile) {
  SkillTable skills;
  skills.SkillCount = 1;
  skills.Skills.resize(1);
  skills.Skills[0].Name = "원래";
  ASSERT_TRUE(SaveSkills(game, skills));
  // The bytes are kept for comparing after the failed save.
  auto before = dir.Read("Skills.dat");

  skills.Skills[0].Name = "smile \xF0\x9F\x98\x80";  // no code-page-949 form
  auto result = SaveSkills(game, skills);
  EXPECT_EQ(result.status, Status::SaveFailed);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(dir.Read("Skills.dat"), before);
  // No partly written or temporary file may remain beside the old one.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Skills.dat"});

  // A folder under the target name makes the save fail, and it must still be there afterwards.
  std::filesystem::create_directory(dir / "public.evt");
  EXPECT_EQ(SavePublicEvents(game, PublicEventTable{}).status, Status::SaveFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "public.evt"));
}

}  // namespace
}  // namespace velna
