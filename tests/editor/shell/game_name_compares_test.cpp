// The editor's compares of game-file names follow the game folder's rule: letter case and the
// blanks and dots at a name's end make no other map, sheet or sound, and its lists show what
// the game folder holds under that rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/database/frm_npc.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/registered_maps.h"
#include "editor/shell/char_images.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/pickers/folder_listing.h"
#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/sys/local_time.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripteditor/help_page_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteHelpPage;

TEST(EditorNameCompares, TheMapListShowsEveryMapAsTheFolderKeepsItsName) {
  EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  testing::WriteMap(h.dir, "x.map.", "끝에 점", 20, 15);
  testing::WriteMap(h.dir, "Road.MAP ", "끝에 빈칸", 20, 15);
  h.dir.Write("maps/.map", "no name before its extension");
  h.dir.Write("maps/notes.map.txt", "not a map");
  const fs::GameFolder game(h.dir.Path());
  std::vector<std::string> listed;
  for (const RegisteredMap& m : MapRegistry(game).List()) {
    listed.push_back(m.FileName);
    EXPECT_TRUE(m.IsMap) << m.FileName;
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"Road.MAP ", "town.map", "x.map."}));
}

// A map listed under a name with a dot at its end is deleted with its events file.
TEST(EditorNameCompares, AMapDeletedTakesItsEventsFileByTheNameTheFolderKeeps) {
  EditorHarness h;
  testing::WriteMap(h.dir, "x.map.", "끝에 점", 20, 15);
  h.dir.Write("events/x.evt", "events");
  sys::FixedLocalTime clock;
  clock.time = {2001, 7, 15, 12, 34, 56};
  const fs::GameFolder game(h.dir.Path());
  EXPECT_EQ(MapRegistry(game).Delete("x.map.", true, clock), "");
  EXPECT_FALSE(std::filesystem::exists(h.dir / "maps" / "x.map."));
  EXPECT_FALSE(std::filesystem::exists(h.dir / "events" / "x.evt"));
  EXPECT_TRUE(std::filesystem::is_regular_file(h.dir / "_EVTBAK" / "2001_07_15_45296_x.evt(DEL)"));
}

TEST(EditorNameCompares, AFolderListingTakesTheExtensionAsTheFolderKeepsTheName) {
  EditorHarness h;
  for (const char* name : {"sounds/drip.wav.", "sounds/Wind.WAV ", "sounds/rain.wav", "sounds/.wav", "sounds/a.wavx"})
    h.dir.Write(name, "RIFF");
  std::vector<std::string> listed;
  for (const ListedFile& f : ListFolderFiles(fs::GameFolder(h.dir.Path()), "sounds", "wav")) listed.push_back(f.Name);
  EXPECT_EQ(listed, (std::vector<std::string>{"drip.wav.", "rain.wav", "Wind.WAV "}));
}

TEST(EditorNameCompares, ACharacterSheetIsFoundUnderEverySpelling) {
  EditorHarness h;
  h.Start();
  const CharacterSheets& sheets = h.ctx->State.Sheets;
  const auto hero = std::find(sheets.CharImageNames.begin(), sheets.CharImageNames.end(), "hero.bmp");
  ASSERT_NE(hero, sheets.CharImageNames.end());
  const int16_t at = static_cast<int16_t>(hero - sheets.CharImageNames.begin());
  for (const char* name : {"hero.bmp", "HERO.BMP", "hero.bmp.", "Hero.bmp  ", "hero.bmp. ."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetCharImageIndex(*h.ctx, name), at);
  }
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// An NPC's sheet named under another spelling is the sheet it names: kept, without a word.
TEST(EditorNameCompares, TheNPCDialogueKeepsASheetNamedUnderAnotherSpelling) {
  EditorHarness h;
  h.Start();
  frmNPC& f = h.ctx->Forms.Get<frmNPC>();
  for (const char* name : {"HERO.BMP", "hero.bmp.", "Hero.bmp "}) {
    SCOPED_TRACE(name);
    NPCRecord r;
    r.ImageFile = name;
    f.FillFrom(r, false, 0);
    EXPECT_EQ(f.cmdCharImage.Tag, name);
  }
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// The command browser reads the help pages as the folder keeps their names.
TEST(EditorNameCompares, HelpPagesAreTakenAsTheFolderKeepsTheirNames) {
  EditorHarness h;
  WriteHelpPage(h.dir.Path(), "omega.txt.", {"", "OMEGA 1", "d", "$$Scr 끝"});
  WriteHelpPage(h.dir.Path(), "Sigma.TXT ", {"", "SIGMA 1", "d", "$$Scr 가"});
  WriteHelpPage(h.dir.Path(), "notes.txt.bak", {"", "NOTES 1", "d", "$$Scr 나"});
  h.Start();
  frmBrowseTrigger& f = h.ctx->Forms.Get<frmBrowseTrigger>();
  f.BuildTree();
  EXPECT_NE(f.tvTriggers.Find("OMEGA"), nullptr);
  EXPECT_NE(f.tvTriggers.Find("SIGMA"), nullptr);
  EXPECT_EQ(f.tvTriggers.Find("NOTES"), nullptr);
}

// The sheet in use, named as a path of the game folder ("\mapchips.bmp"), is not loaded again.
TEST(EditorNameCompares, TheMapChipSheetInUseIsKeptUnderEveryPathToIt) {
  EditorHarness h;
  testing::WriteSheet(h.dir, "tiles/forest.bmp", 64, 64);
  h.Start();
  clsDirectDraw& sheet = h.ctx->State.MapChipSheet();
  const auto first = sheet.Surface();
  for (const char* name : {"\\mapchips.bmp", "./MAPCHIPS.BMP", "/mapchips.bmp"}) {
    EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, name, false)) << name;
    EXPECT_EQ(sheet.Surface(), first) << name;
  }
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "tiles\\forest.bmp", false));
  const auto second = sheet.Surface();
  ASSERT_NE(second, first);
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "TILES./Forest.bmp", false));
  EXPECT_EQ(sheet.Surface(), second);
}

}  // namespace
}  // namespace velna::editor
