// A database file or game.inf cut before its last value (a copy that broke off, a disk that
// filled) is read as the runtime reads it, and the editor says so in a box before the author can
// save over it: at its start for the tables it reads then, and in the window whose 확인 writes
// the file. Caught before: such files read as whole, and 확인 wrote the editor's defaults over
// the part cut off without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/database/frm_delegate.h"
#include "editor/database/frm_player_class.h"
#include "editor/distribution/frm_game_info.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;

std::string ReadInPartBox(std::string_view file) {
  return "다음 파일이 손상되어 읽을 수 있는 데까지만 읽었습니다.\r\n\r\n" + std::string(file);
}

// The file, written whole by the kit, less its last byte (its last value a number or an empty
// text, so what remains reads without damage, as far as it goes).
void WriteCut(const EditorHarness& h, std::string_view file, const std::function<bool(const fs::GameFolder&)>& save) {
  const fs::GameFolder game(h.dir.Path());
  ASSERT_TRUE(save(game));
  const std::filesystem::path path = h.dir.Path() / std::string(file);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
}

struct CutFileRow {
  std::string_view file;
  std::function<bool(const fs::GameFolder&)> save;
};

std::vector<CutFileRow> DatabaseRows() {
  return {
      {kItemsFileName,
       [](const fs::GameFolder& g) {
         ItemTable t;
         t.ItemCount = 1;
         t.Items.resize(1);
         t.Items[0].Name = "검";
         return static_cast<bool>(SaveItems(g, t));
       }},
      {kSkillsFileName,
       [](const fs::GameFolder& g) {
         SkillTable t;
         t.SkillCount = 1;
         t.Skills.resize(1);
         t.Skills[0].Name = "불꽃";
         return static_cast<bool>(SaveSkills(g, t));
       }},
      {kPublicEventsFileName,
       [](const fs::GameFolder& g) {
         PublicEventTable t;
         t.PublicEventCount = 1;
         t.PublicEvents.resize(1);
         t.PublicEvents[0].Name = "시작";
         return static_cast<bool>(SavePublicEvents(g, t));
       }},
      {kCounterNamesFileName,
       [](const fs::GameFolder& g) {
         CounterNameTable names;
         names[0] = "금화";
         return static_cast<bool>(SaveCounterNames(g, names));
       }},
      {kPlayerClassesFileName,
       [](const fs::GameFolder& g) {
         auto classes = std::make_unique<PlayerClassTable>();
         (*classes)[0].Name = "전사";
         (*classes)[0].ImageFile = "hero.bmp";  // the fixture's sheet
         return static_cast<bool>(SavePlayerClasses(g, *classes));
       }},
  };
}

TEST(CutDatabaseFiles, EachIsSaidInABoxAtTheStartAndReadAsFarAsItGoes) {
  for (const CutFileRow& r : DatabaseRows()) {
    SCOPED_TRACE(std::string(r.file));
    EditorHarness h;
    WriteCut(h, r.file, r.save);
    const auto cut = h.dir.Read(std::string(r.file));
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.Start();
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, ReadInPartBox(r.file));
    EXPECT_NE(h.Log().find(std::string(r.file) + ": the file is cut short (" + std::to_string(cut.size()) + " bytes)"),
              std::string::npos)
        << h.Log();
    EXPECT_TRUE(h.ctx->State.UnreadDatabaseFiles.empty()) << "read, not refused";
    EXPECT_EQ(h.dir.Read(std::string(r.file)), cut) << "left as it is";
  }
  EditorHarness whole;
  for (const CutFileRow& r : DatabaseRows()) ASSERT_TRUE(r.save(fs::GameFolder(whole.dir.Path())));
  whole.Start();
  EXPECT_TRUE(whole.doubles.Boxes.Shown().empty()) << "whole files say nothing";
}

// The windows whose 확인 writes the whole file say it again as they open: the player classes,
// the representative NPCs' sets, the game's information.
TEST(CutDatabaseFiles, TheWindowsThatWriteThemSayItAsTheyOpen) {
  {
    SCOPED_TRACE("initchar.dat");
    EditorHarness h;
    WriteCut(h, kPlayerClassesFileName, DatabaseRows().back().save);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.Start();
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.doubles.Modal.Expect("frmPlayerCharacter", [](Form& f) { f.Hide(); });
    mnuPlayerCharacter_Click(*h.ctx);
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), 2u);
    EXPECT_EQ(h.doubles.Boxes.Shown()[1].text, ReadInPartBox(kPlayerClassesFileName));
  }
  {
    SCOPED_TRACE("delegate.dat");
    EditorHarness h;
    h.Start();
    WriteCut(h, kDelegateFileName, [](const fs::GameFolder& g) {
      DelegateTable sets;
      sets.Find(1, 1)->Vital = 10;
      return static_cast<bool>(SaveDelegates(g, sets));
    });
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_TRUE(h.ctx->Forms.Get<frmDelegate>().Activate());
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, ReadInPartBox(kDelegateFileName));
  }
  {
    SCOPED_TRACE("game.inf");
    EditorHarness h;
    h.Start();
    WriteCut(h, kGameSettingsFileName, [](const fs::GameFolder& g) {
      auto captions = std::make_unique<SystemCaptionTable>();
      auto info = std::make_unique<GameInfoRecord>();
      info->Title = "제목";
      return static_cast<bool>(SaveGameSettings(g, *captions, *info));
    });
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_TRUE(h.ctx->Forms.Get<frmGameInfo>().LoadSettings());
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, ReadInPartBox(kGameSettingsFileName));
    EXPECT_EQ(h.ctx->Forms.Get<frmGameInfo>().Settings.Info().Title, "제목") << "what came before the cut is kept";
  }
}

}  // namespace
}  // namespace velna::editor
