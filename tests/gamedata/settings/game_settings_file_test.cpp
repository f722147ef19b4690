// game.inf: its byte layout, byte-exact round trips, missing, empty, cut and damaged files,
// and the defaults filled after loading.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "gamedata/settings/game_settings_file.h"
#include "platform/text/cp949.h"
#include "tests/gamedata/odd_data_files.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

using testsupport::Layout;
using testsupport::S;

// The order of values in game.inf, as RandomFile writes it: S is a string behind a two-byte count,
// a number is a run of that many raw bytes. A field added to the record needs its entry here at
// the same place, or the random files no longer line up with what the loader reads.
Layout GameSettingsLayout() {
  Layout l(256, S);                                   // system captions
  l.insert(l.end(), {S, 2, S, 1, S, 8, S, S});        // title .. start position
  l.insert(l.end(), 10, S);                           // menu events .. key event 4
  // 63 key codes of two bytes each.
  l.push_back(126);                                   // keys
  l.insert(l.end(), 10, S);                           // timer event .. change event
  // With both strings empty a component takes 2 + 2 + 8 + 2 + 40 = 54 bytes.
  for (int i = 0; i < 256; ++i) l.insert(l.end(), {2, S, 8, S, 40});   // components
  l.insert(l.end(), 6, S);                            // key-up event .. click event
  l.push_back(2);                                     // windowed only
  return l;
}

// Builds a file that follows the layout, with random texts and random raw bytes. The same seed
// gives the same file, so a failing seed can be run again.
std::vector<uint8_t> RandomFile(const Layout& layout, uint32_t seed) {
  static const char* kTexts[] = {"", "abc", "가나다", "새 게임", "menu.wav", "을(를) 끼웠습니다."};
  std::mt19937 rng(seed);
  std::vector<uint8_t> out;
  for (int run : layout) {
    if (run == S) {
      // The texts must all be storable in CP949, since the result is used without a check.
      std::string cp = *text::ToCp949(kTexts[rng() % std::size(kTexts)]);
      // The count is in CP949 bytes, not characters, low byte first: "가나다" is written as 6, 0 and
      // six bytes. The high byte can be a fixed 0 because the texts are all far shorter than 256
      // bytes.
      out.push_back(static_cast<uint8_t>(cp.size()));
      out.push_back(0);
      out.insert(out.end(), cp.begin(), cp.end());
    } else {
      for (int i = 0; i < run; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  return out;
}

// Gives each test its own folder and one pair of tables, which Load and Save share. A Load after a
// Save overwrites the values just saved, so a test of what was read must first change them, load
// into a second pair or compare file bytes.
class GameSettingsFile : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir's path, so dir has to be declared first.
  fs::GameFolder game{dir.Path()};
  std::unique_ptr<SystemCaptionTable> captions = std::make_unique<SystemCaptionTable>();
  std::unique_ptr<GameInfoRecord> info = std::make_unique<GameInfoRecord>();

  DataFileResult Load() { return LoadGameSettings(game, *captions, *info); }
  DataFileResult Save() { return SaveGameSettings(game, *captions, *info); }
};

// The layout holds 799 strings, whose empty counts take 1598 bytes, and 12939 bytes of fixed
// values; together 14537.
TEST_F(GameSettingsFile, EveryStringEmptyIs14537Bytes) {
  ASSERT_EQ(Save().status, Status::Ok);
  EXPECT_EQ(dir.Read("game.inf").size(), 14537u);
  EXPECT_EQ(kGameSettingsMinBytes, 14537u);
}

// The strings stay empty so that the offsets are fixed. The bytes within most of the numbers
// differ, which shows a wrong byte order as well as a wrong place.
TEST_F(GameSettingsFile, FieldsLieAtTheirOffsets) {
  info->Version = 0x1234;
  info->UserMenuCount = 0xAB;
  info->StartPosition.X = 0x01020304;
  info->StartPosition.Y = -2;
  info->Keys.Codes[0] = -1;
  info->Keys.Codes[62] = 0x0506;
  info->Components[0].InUse = 0x0708;
  info->Components[0].Color5 = 0x090A0B0C;
  info->Components[255].IsWindow = 0x0D0E;
  info->WindowedOnly = -1;
  ASSERT_TRUE(Save());
  auto bytes = dir.Read("game.inf");
  ASSERT_EQ(bytes.size(), 14537u);

  // Captions take 512 bytes; then title 512, version 514, author 516, menu count 518,
  // start position 519 (map name, X 521, Y 525, two events), 10 strings from 533,
  // keys 553, 10 strings from 679, components from 699 (54 bytes each when empty),
  // 6 strings from 14523, windowed-only 14535.
  const struct {
    // Counted from the start of the file. Key n lies at 553 + 2n, so key 62 is at 677; component n
    // starts at 699 + 54n, so IsWindow of component 255 is at 699 + 13770 + 52 = 14521.
    size_t offset;
    std::vector<uint8_t> expected;
    const char* field;
  } cases[] = {
      {514, {0x34, 0x12}, "Version"},
      {518, {0xAB}, "UserMenuCount"},
      {521, {0x04, 0x03, 0x02, 0x01}, "StartPosition.X"},
      {525, {0xFE, 0xFF, 0xFF, 0xFF}, "StartPosition.Y"},
      {553, {0xFF, 0xFF}, "Keys[0]"},
      {553 + 124, {0x06, 0x05}, "Keys[62]"},
      {699, {0x08, 0x07}, "Components[0].InUse"},
      {699 + 34, {0x0C, 0x0B, 0x0A, 0x09}, "Components[0].Color5"},
      {699 + 255 * 54 + 52, {0x0E, 0x0D}, "Components[255].IsWindow"},
      {14535, {0xFF, 0xFF}, "WindowedOnly"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> got(bytes.begin() + static_cast<long>(c.offset),
                             bytes.begin() + static_cast<long>(c.offset + c.expected.size()));
    EXPECT_EQ(got, c.expected) << c.field;
  }
}

// The fixed values are arbitrary bits, so a loader or saver that corrected or clamped any of them
// would change the bytes.
TEST_F(GameSettingsFile, RoundTripsByteForByte) {
  const Layout layout = GameSettingsLayout();
  for (uint32_t seed : {1u, 2u, 3u}) {
    auto original = RandomFile(layout, seed);
    dir.Write("game.inf", original);
    ASSERT_EQ(Load().status, Status::Ok) << seed;
    // With the original gone, the bytes compared below can only come from Save.
    std::filesystem::remove(dir / "game.inf");
    ASSERT_TRUE(Save()) << seed;
    EXPECT_EQ(dir.Read("game.inf"), original) << seed;
  }
}

TEST_F(GameSettingsFile, StoredTextsAndValuesComeBack) {
  (*captions)[22] = "을(를) 끼웠습니다.";
  (*captions)[255] = "숨은 캡션";
  info->Title = "용사의 길";
  info->StartPosition = {"start.map", 12, 34, "시작", "죽음"};
  info->KeyEvent8 = "F8 이벤트";
  info->Components[50].Name = "캐릭터 정보 창";
  info->Components[50].FontName = "굴림";
  info->ClickEvent = "클릭";
  ASSERT_TRUE(Save());
  // A fresh pair starts empty, so equality shows that the values came through the file.
  auto captions2 = std::make_unique<SystemCaptionTable>();
  auto info2 = std::make_unique<GameInfoRecord>();
  ASSERT_EQ(LoadGameSettings(game, *captions2, *info2).status, Status::Ok);
  EXPECT_EQ(*captions2, *captions);
  EXPECT_EQ(*info2, *info);
}

TEST_F(GameSettingsFile, MissingFileReadsEmptyAndIsNotCreated) {
  (*captions)[3] = "old";
  info->Title = "old";
  auto result = Load();
  EXPECT_EQ(result.status, Status::Missing);
  // The result counts as true for a missing file too; only the status tells it from a file that
  // was read.
  EXPECT_TRUE(result);
  EXPECT_EQ(*captions, SystemCaptionTable{});
  EXPECT_EQ(*info, GameInfoRecord{});
  EXPECT_TRUE(dir.List().empty());
}

// A file of no bytes is accepted and clears the old values, while a file of a single byte is
// refused as damaged.
TEST_F(GameSettingsFile, EmptyFileReadsEmpty) {
  dir.Write("game.inf", std::string_view{});
  info->Title = "old";
  EXPECT_EQ(Load().status, Status::Ok);
  EXPECT_EQ(*info, GameInfoRecord{});
}

TEST_F(GameSettingsFile, NameIsFoundWithoutRegardToCaseAndKeepsItsSpelling) {
  info->Title = "A";
  ASSERT_TRUE(Save());
  std::filesystem::rename(dir / "game.inf", dir / "game.Inf");
  info->Title.clear();
  ASSERT_EQ(Load().status, Status::Ok);
  EXPECT_EQ(info->Title, "A");
  info->Title = "B";
  ASSERT_TRUE(Save());
  // One entry under the old spelling: Save wrote into the file it found and did not put a second
  // one beside it.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"game.Inf"});
}

TEST_F(GameSettingsFile, BytesBehindTheRecordAreIgnored) {
  info->Title = "짧은 제목";
  ASSERT_TRUE(Save());
  auto bytes = dir.Read("game.inf");
  bytes.insert(bytes.end(), {'o', 'l', 'd', 0xFF});
  dir.Write("game.inf", bytes);
  auto info2 = std::make_unique<GameInfoRecord>();
  ASSERT_EQ(LoadGameSettings(game, *captions, *info2).status, Status::Ok);
  EXPECT_EQ(*info2, *info);
}

// A refused load must leave both tables alone, even where the cut lies far behind the captions and
// the title and these could be read in full.
TEST_F(GameSettingsFile, CutFilesAreRefusedAndChangeNothing) {
  info->Title = "제목";
  ASSERT_TRUE(Save());
  const auto whole = dir.Read("game.inf");
  // The 14537 bytes of an empty record and four for the title, two Hangul of two bytes each.
  ASSERT_EQ(whole.size(), 14541u);
  // At value boundaries and inside values: in the captions, in the title's count, inside
  // the components, and one byte before the end.
  for (size_t size : {size_t{1}, size_t{200}, size_t{513}, size_t{8000}, whole.size() - 1}) {
    // 200 bytes end after 100 empty captions, 513 after one of the two bytes of the title's count.
    // Components start at 703 here, so 8000 falls 7 bytes into component 135.
    dir.Write("game.inf", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
    (*captions)[7] = "kept";
    info->Title = "kept";
    auto result = Load();
    EXPECT_EQ(result.status, Status::Damaged) << size;
    EXPECT_EQ(result.message, "game.inf is damaged: the file is cut short (" + std::to_string(size) +
                                  " bytes) and ends inside the game settings")
        << size;
    EXPECT_EQ((*captions)[7], "kept") << size;
    EXPECT_EQ(info->Title, "kept") << size;
  }
}

// The file has its full length here, but the count asks for 16 bytes where only the two of the
// windowed-only value follow. The message must therefore differ from that of a cut file.
TEST_F(GameSettingsFile, StringRunningPastTheEndIsRefused) {
  ASSERT_TRUE(Save());
  auto bytes = dir.Read("game.inf");
  // The last string, ClickEvent at 14533, claims more bytes than follow it.
  bytes[14533] = 0x10;
  dir.Write("game.inf", bytes);
  info->Title = "kept";
  auto result = Load();
  EXPECT_EQ(result.status, Status::Damaged);
  EXPECT_EQ(result.message.rfind("game.inf is damaged: ", 0), 0u) << result.message;
  EXPECT_EQ(result.message.find("cut short"), std::string::npos) << result.message;
  EXPECT_EQ(info->Title, "kept");
}

TEST_F(GameSettingsFile, UnstorableTextKeepsTheOldFile) {
  info->Title = "old";
  ASSERT_TRUE(Save());
  const auto before = dir.Read("game.inf");
  // A four-byte UTF-8 emoji, which CP949 has no code for.
  info->Title = "smile \xF0\x9F\x98\x80";
  auto result = Save();
  EXPECT_EQ(result.status, Status::SaveFailed);
  EXPECT_NE(result.message.find("game.inf"), std::string::npos);
  EXPECT_EQ(dir.Read("game.inf"), before);
  // A failed save leaves no partly written or temporary file behind.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"game.inf"});
}

// Unset means 0 for a key or the version, an empty text for a caption, the title or the author,
// and InUse 0 for a component. A component is filled or kept as a whole, never field by field.
TEST_F(GameSettingsFile, EditorDefaultsFillOnlyWhatIsUnset) {
  info->Keys.Codes[4] = -1;   // no key: stays
  info->Keys.Codes[6] = 30;   // set: stays
  info->Keys.Codes[50] = 0;   // no action: stays 0
  info->Keys.Codes[60] = 77;  // no action: carried over
  info->Components[2].Name = "stored";  // not in use: defaults win
  info->Components[3].InUse = -1;       // edited: kept as stored
  info->Components[3].Name = "mine";
  info->Components[3].X = 5;
  (*captions)[4] = "골드";
  (*captions)[201] = "reserved";
  ASSERT_TRUE(Save());
  const auto stored = dir.Read("game.inf");

  ASSERT_TRUE(Load());
  // A step of its own after loading: Load gives back unset values as they are stored.
  FillGameSettingsDefaults(*captions, *info);
  EXPECT_EQ(info->Title, "새 게임");
  EXPECT_EQ(info->Version, 1000);
  EXPECT_EQ(info->Author, "(제작자/팀 이름)");

  EXPECT_EQ(info->Keys.Codes[0], 208);
  // -1 counts as set, so a key switched off on purpose does not get its default back.
  EXPECT_EQ(info->Keys.Codes[4], -1);
  EXPECT_EQ(info->Keys.Codes[6], 30);
  EXPECT_EQ(info->Keys.Codes[44], 66);
  EXPECT_EQ(info->Keys.Codes[50], 0);
  EXPECT_EQ(info->Keys.Codes[60], 77);

  const auto& field = info->Components[2];
  // Filling does not mark the component as used, so its stored name gives way to the default while
  // InUse stays 0.
  EXPECT_EQ(field.InUse, 0);
  EXPECT_EQ(field.Name, "필드 화면");
  EXPECT_EQ((std::array<int, 4>{field.X, field.Y, field.Width, field.Height}),
            (std::array<int, 4>{0, 0, 640, 480}));
  EXPECT_EQ(info->Components[3].Name, "mine");
  EXPECT_EQ(info->Components[3].X, 5);
  EXPECT_EQ(info->Components[51].X, -1);  // unused indices get the not-applicable values
  EXPECT_EQ(info->Components[51].Name, "");

  EXPECT_EQ((*captions)[1], "인벤토리입니다. // Enter, Space, Esc, V");
  EXPECT_EQ((*captions)[4], "골드");
  EXPECT_EQ((*captions)[0], "");
  // A stored caption is kept even at an index beside others that have no default, such as 200,
  // which stays empty.
  EXPECT_EQ((*captions)[201], "reserved");
  EXPECT_EQ((*captions)[200], "");

  // Filling is in memory only.
  EXPECT_EQ(dir.Read("game.inf"), stored);
}

}  // namespace
}  // namespace velna

namespace velna {
namespace {

// What the settings editor reads: as far as the file holds valid values.
class GameSettingsAsFarAsValid : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  fs::GameFolder game{dir.Path()};
  std::unique_ptr<SystemCaptionTable> captions = std::make_unique<SystemCaptionTable>();
  std::unique_ptr<GameInfoRecord> info = std::make_unique<GameInfoRecord>();
};

// Unlike LoadGameSettings, this reader changes the tables on damage: values before the damaged
// place are stored, those from there on are emptied. The status and message still report the
// damage.
TEST_F(GameSettingsAsFarAsValid, MissingShortAndDamagedFiles) {
  auto r = ReadGameSettingsAsFarAsValid(game, *captions, *info);
  EXPECT_EQ(r.status, DataFileResult::Status::Missing);
  EXPECT_TRUE(dir.List(".").empty()) << "the reader creates nothing";

  (*captions)[3] = "셋";
  info->Title = "제목";
  info->Author = "팀";
  info->ClickEvent = "클릭";
  ASSERT_TRUE(SaveGameSettings(game, *captions, *info));
  const auto whole = dir.Read("game.inf");

  // Cut behind the author: damaged, as the runtime finds it (caught before: read as whole, and
  // the editor's save wrote its defaults over the rest); the captions, title, version and
  // author stay, the rest is empty.
  // 256 counts and "셋" (CP949: 2 bytes), the title (2 + 4), the version, the author (2 + 2).
  const size_t after_author = 512 + 2 + 6 + 2 + 4;
  // Guards the sum above: 526 - 4 = 522 must hold the low byte of the author's count, 2 for "팀".
  // If the layout moved, the cuts below would test another place.
  ASSERT_EQ(whole[after_author - 4], 2);  // the author's count
  dir.Write("game.inf", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(after_author)));
  auto c = std::make_unique<SystemCaptionTable>();
  auto i = std::make_unique<GameInfoRecord>();
  // Set beforehand so that the empty text expected below shows clearing, not a value that was
  // never touched.
  i->ClickEvent = "old";
  const auto cut = ReadGameSettingsAsFarAsValid(game, *c, *i);
  EXPECT_EQ(cut.status, DataFileResult::Status::Damaged);
  EXPECT_EQ(cut.message, "game.inf is damaged: the file is cut short (" + std::to_string(after_author) +
                             " bytes) and ends inside the game settings");
  EXPECT_EQ((*c)[3], "셋");
  EXPECT_EQ(i->Title, "제목");
  EXPECT_EQ(i->Author, "팀");
  EXPECT_EQ(i->ClickEvent, "");
  EXPECT_EQ(i->Keys.Codes[0], 0);

  // The author's count runs past the end: damaged, what came before is kept.
  auto bytes = std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(after_author));
  // Claims 64 bytes where two follow.
  bytes[after_author - 4] = 0x40;
  dir.Write("game.inf", bytes);
  auto d = ReadGameSettingsAsFarAsValid(game, *c, *i);
  EXPECT_EQ(d.status, DataFileResult::Status::Damaged);
  EXPECT_EQ(d.message.rfind("game.inf is damaged: ", 0), 0u) << d.message;
  EXPECT_EQ((*c)[3], "셋");
  EXPECT_EQ(i->Title, "제목");
  // The table still held "팀" from the read before, so the author whose count is wrong is emptied,
  // neither kept nor read in part.
  EXPECT_EQ(i->Author, "");
}

}  // namespace
}  // namespace velna
