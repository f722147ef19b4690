// Caption sets (.cap) and key sets (.key) of the datas folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_exports.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

// Saves and loads caption sets and key sets through a game folder and checks what a load replaces,
// refills or refuses. The fixture needs its order: game is built from dir's path, so dir is
// declared first, and the constructor's body then makes the datas folder the files go into.
// Targets are filled with a marker value before most loads, so a slot that was skipped, or touched
// by a refused load, can be told apart. The last two tests look at the built-in default captions,
// which fill the empty slots of a loaded set.
class SettingsExports : public ::testing::Test {
 protected:
  SettingsExports() { std::filesystem::create_directory(dir / "datas"); }
  TempDir dir;
  fs::GameFolder game{dir.Path()};
};

TEST_F(SettingsExports, CaptionSetReplacesAll256AndRefillsEmptyOnes) {
  SystemCaptionTable other;
  other[4] = "골드";
  other[200] = "other 200";
  other[255] = "other 255";
  ASSERT_TRUE(SaveCaptionSet(game, "datas\\other.cap", other));
  // 256 two-byte lengths, then the texts: 4 bytes for the two Korean characters and 9 for each
  // \"other\" text, 534 in all.
  EXPECT_EQ(dir.Read("datas/other.cap").size(), 256u * 2 + 4 + 9 + 9);

  SystemCaptionTable mine;
  mine.fill("mine");
  // The name's case differs from the one saved; the lookup must still find the file.
  ASSERT_EQ(LoadCaptionSet(game, "datas\\OTHER.CAP", mine).status, Status::Ok);
  EXPECT_EQ(mine[4], "골드");
  EXPECT_EQ(mine[200], "other 200");
  EXPECT_EQ(mine[255], "other 255");
  EXPECT_EQ(mine[1], DefaultSysCaption(1));  // empty in the set: its default
  // Slots 0 and 254 have no default text, so they end empty; \"mine\" here would mean the old
  // value had survived.
  EXPECT_EQ(mine[0], "");
  EXPECT_EQ(mine[254], "");
}

TEST_F(SettingsExports, GameSettingsFileServesAsACaptionSet) {
  auto captions = std::make_unique<SystemCaptionTable>();
  (*captions)[9] = "아홉";
  auto info = std::make_unique<GameInfoRecord>();
  info->Title = "게임";
  ASSERT_TRUE(SaveGameSettings(game, *captions, *info));
  SystemCaptionTable loaded;
  // The settings file also carries the game info, and the caption loader must accept it all the
  // same.
  ASSERT_EQ(LoadCaptionSet(game, "game.inf", loaded).status, Status::Ok);
  EXPECT_EQ(loaded[9], "아홉");
}

TEST_F(SettingsExports, KeySetIs126BytesAndRefillsUnsetActions) {
  KeyBindingRecord keys;
  keys.Codes[0] = -1;
  keys.Codes[1] = 17;
  // 0 stands for unset. Action 44 has the default 66 and gets it back on loading, 45 has none and
  // stays 0. The negative codes in 0 and 62 are values of their own and are kept.
  keys.Codes[44] = 0;
  keys.Codes[45] = 0;
  keys.Codes[62] = -5;
  ASSERT_TRUE(SaveKeySet(game, "datas\\pad.key", keys));
  // 63 codes, 0 to 62, of two bytes each.
  EXPECT_EQ(dir.Read("datas/pad.key").size(), 126u);

  KeyBindingRecord loaded;
  loaded.Codes.fill(99);
  ASSERT_EQ(LoadKeySet(game, "datas\\pad.key", loaded).status, Status::Ok);
  EXPECT_EQ(loaded.Codes[0], -1);
  EXPECT_EQ(loaded.Codes[1], 17);
  EXPECT_EQ(loaded.Codes[2], 203);
  EXPECT_EQ(loaded.Codes[44], 66);
  EXPECT_EQ(loaded.Codes[45], 0);
  EXPECT_EQ(loaded.Codes[62], -5);
}

TEST_F(SettingsExports, MissingCutAndDamagedCaptionSetsAreRefusedAndChangeNothing) {
  dir.Write("datas/short.key", std::vector<uint8_t>(125, 1));
  dir.Write("datas/empty.cap", std::string_view{});
  dir.Write("datas/bad.cap", std::vector<uint8_t>{0xFF, 0x00, 'a'});
  const struct {
    const char* name;
    Status status;
    std::string message;
  } cases[] = {
      {"datas\\none.key", Status::Unreadable, "datas\\none.key was not found"},
      {"datas\\none.cap", Status::Unreadable, "datas\\none.cap was not found"},
      {"datas\\empty.cap", Status::Damaged,
       "datas\\empty.cap is damaged: the file is cut short (0 bytes) and ends inside the system captions"},
  };
  for (const auto& c : cases) {
    KeyBindingRecord keys;
    keys.Codes.fill(7);
    SystemCaptionTable captions;
    captions.fill("kept");
    std::string_view name = c.name;
    // The name's ending picks the loader; the record of the other kind just keeps its marker.
    auto result = name.ends_with(".key") ? LoadKeySet(game, name, keys)
                                         : LoadCaptionSet(game, name, captions);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(keys.Codes[0], 7) << c.name;
    EXPECT_EQ(captions[0], "kept") << c.name;
  }

  SystemCaptionTable captions;
  captions.fill("kept");
  auto result = LoadCaptionSet(game, "datas\\bad.cap", captions);
  EXPECT_EQ(result.status, Status::Damaged);
  // The length 0xFF, 0x00 claims 255 bytes and one follows. That is damage too, but must not be
  // reported in the words used for a file cut short.
  EXPECT_EQ(result.message.find("cut short"), std::string::npos) << result.message;
  EXPECT_EQ(captions[0], "kept");
  // Refused loads create nothing: no none.key or none.cap has appeared.
  EXPECT_EQ(dir.List("datas"), (std::vector<std::string>{"bad.cap", "empty.cap", "short.key"}));
}

TEST_F(SettingsExports, ShortKeySetFillsTheEntriesItReachesAndDefaultsTheRest) {
  // Entries 0 and 1 only: 17 and -1.
  dir.Write("datas/two.key", std::vector<uint8_t>{17, 0, 0xFF, 0xFF});
  dir.Write("datas/none.key", std::string_view{});
  KeyBindingRecord keys;
  keys.Codes.fill(99);
  ASSERT_EQ(LoadKeySet(game, "datas\\two.key", keys).status, Status::Ok);
  EXPECT_EQ(keys.Codes[0], 17);
  EXPECT_EQ(keys.Codes[1], -1);
  EXPECT_EQ(keys.Codes[2], 203);
  EXPECT_EQ(keys.Codes[44], 66);
  EXPECT_EQ(keys.Codes[45], 0) << "unused entries read as 0 and stay";
  // keys still holds the last result, so Codes[0] going from 17 to 208 shows that an empty key set
  // resets it. An empty caption set, by contrast, is refused as damaged.
  ASSERT_EQ(LoadKeySet(game, "datas\\none.key", keys).status, Status::Ok);
  EXPECT_EQ(keys.Codes[0], 208);
  EXPECT_EQ(keys.Codes[17], 38);
}

TEST(SystemCaptionDefaults, SpotChecks) {
  const std::pair<int, const char*> cases[] = {
      {0, ""},
      {1, "인벤토리입니다. // Enter, Space, Esc, V"},
      {4, "은"},
      {5, "●"},
      {9, ""},
      {22, "을(를) 끼웠습니다."},
      {45, "을(를) 단축키로// 설정했습니다."},
      {53, ""},
      {64, "새게임을 시작하겠습니다. 좋습니까?"},
      {98, "말하기: "},
      {125, "마스터에 의해 강제 퇴장 되었습니다"},
      {126, ""},
      {199, ""},
      {255, ""},
  };
  for (auto [index, text] : cases) {
    EXPECT_EQ(DefaultSysCaption(static_cast<uint8_t>(index)), text) << index;
  }
  // This shared text is why the next test counts 75 indices but 74 texts.
  EXPECT_EQ(DefaultSysCaption(29), DefaultSysCaption(31));
}

TEST(SystemCaptionDefaults, SeventyFiveIndicesWithSeventyFourTexts) {
  std::set<std::string_view> texts;
  int indices = 0;
  for (int i = 0; i < 256; ++i) {
    auto t = DefaultSysCaption(static_cast<uint8_t>(i));
    if (t.empty()) continue;
    ++indices;
    texts.insert(t);
  }
  EXPECT_EQ(indices, 75);
  EXPECT_EQ(texts.size(), 74u);
}

}  // namespace
}  // namespace velna
