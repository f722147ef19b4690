/*
 * Builds a throwaway game folder for startup tests and gets a runtime ready to load it. The
 * constructor writes pictures, tables and settings first, then points the runtime at the folder
 * and sets up its display; loading waits for Load(), so a test can replace files in between. Most
 * table writers go through the game's own Save functions, so loading reads files in the format the
 * game writes. Maps aren't part of the default folder: WriteMap makes them with a display and
 * layer of its own, independent of the fixture's runtime.
 */
#include "tests/runtime/startup/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/gfx/bmp.h"
#include "runtime/startup/display_setup.h"
#include "runtime/startup/game_resources.h"

namespace velna::runtime::testing {

namespace {

gfx::PaletteEntries Palette() {
  gfx::PaletteEntries pal{};
  // Entry 100, for example, becomes {100, 50, 40, 0}.
  for (int i = 0; i < 256; ++i) pal[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 40, 0};
  // Set after the ramp, which would have left {9, 4, 40, 0} here. The fixture's own pictures use
  // indexes 1, 2, 3 and 5, so none of them is filled with the key.
  pal[9] = {0, 255, 0, 0};  // the colour key
  return pal;
}

}  // namespace

GameFixture::GameFixture() {
  for (const char* name : {"skins/selction.bmp", "status.bmp", "mask.bmp", "skins/menua.bmp", "skins/menub.bmp",
                           "skins/charinfo.bmp", "skins/Skills.bmp", "skins/invntry.bmp", "itemicon.bmp",
                           "skins/iteminfo.bmp", "skins/msg.bmp", "skins/desc.bmp", "skins/main.bmp", "radius.bmp",
                           "cursor.bmp", "faceskin.bmp"}) {
    Picture(name, 16, 8);
  }
  // The loop above already wrote these three at 16 x 8; the later write replaces it, so these
  // sizes must come after the loop.
  Picture("skins/charinfo.bmp", 30, 20);
  Picture("skins/invntry.bmp", 40, 24);
  Picture("skins/iteminfo.bmp", 20, 12);
  // The two tile sheets and the character sheets have fill indexes of their own, so a drawn pixel
  // tells which kind of sheet it came from.
  Picture("mapchips.bmp", 64, 64, 3);
  Picture("Cave.bmp", 64, 64, 5);
  Picture("skillimg.bmp", 1024, 64);
  Picture("faces.bmp", 128, 64);
  Picture("itemimgs.bmp", 64, 64);
  Picture("intrface.bmp", 88, 16);
  for (const char* sheet : {"chars/Hero.bmp", "chars/bat.bmp", "chars/dumchar.bmp"}) Picture(sheet, 1024, 64, 2);

  Classes({Knight()});
  ItemRecord potion;
  potion.Name = "물약";
  Items({potion});
  SkillRecord slash;
  slash.Name = "베기";
  Skills({slash});
  PublicEvents({{"시작", "", "END"}, {"레벨", "", ""}, {"열쇠", "", ""}});
  Settings(DefaultSettings());

  RuntimeContext& c = ctx();
  // The folder and the windowed mode are set before SetupDisplay, which is handed this same
  // context.
  c.Run.GamePath = Folder();
  c.Run.FullScreen = false;
  SetupDisplay(c);
}

void GameFixture::Picture(std::string_view name, int32_t width, int32_t height, uint8_t index) {
  std::filesystem::create_directories((Folder() / std::string(name)).parent_path());
  // Both sides are widened before multiplying, so a large picture can't overflow int32_t; a
  // negative size would turn into a huge count.
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height), index);
  h.game.Write(name, gfx::WriteBmp8(width, height, px, Palette()));
}

void GameFixture::Classes(const std::vector<PlayerRecord>& classes) {
  auto table = std::make_unique<PlayerClassTable>();
  // Classes beyond the table's size are dropped without a failure, and slots beyond those given
  // keep a default record.
  for (size_t i = 0; i < classes.size() && i < table->size(); ++i) (*table)[i] = classes[i];
  // A failed ASSERT leaves only this helper: the calling test is marked failed but runs on. The
  // other writers behave the same way.
  ASSERT_TRUE(SavePlayerClasses(fs::GameFolder(Folder()), *table));
}

void GameFixture::Items(const std::vector<ItemRecord>& items) {
  ASSERT_TRUE(SaveItems(fs::GameFolder(Folder()), {static_cast<int32_t>(items.size()), items}));
}

void GameFixture::Skills(const std::vector<SkillRecord>& skills) {
  ASSERT_TRUE(SaveSkills(fs::GameFolder(Folder()), {static_cast<int32_t>(skills.size()), skills}));
}

void GameFixture::PublicEvents(const std::vector<EventRecord>& events) {
  ASSERT_TRUE(SavePublicEvents(fs::GameFolder(Folder()), {static_cast<int32_t>(events.size()), events}));
}

void GameFixture::Settings(const GameInfoRecord& info, const SystemCaptionTable& captions) {
  auto copy = std::make_unique<GameInfoRecord>(info);
  ASSERT_TRUE(SaveGameSettings(fs::GameFolder(Folder()), captions, *copy));
}

void GameFixture::Delegates(const DelegateTable& table) {
  ASSERT_TRUE(SaveDelegates(fs::GameFolder(Folder()), table));
}

void GameFixture::Map(std::string_view name, int16_t w, int16_t h_tiles, MapObjectPart objects,
                      std::string_view title) {
  WriteMap(Folder(), name, w, h_tiles, std::move(objects), title);
}

PlayerRecord GameFixture::Knight() {
  PlayerRecord k;
  k.Name = "기사";
  k.ImageFile = "hero.bmp";
  k.Level = 7;
  k.CrashX = 2;
  k.CrashY = 6;
  k.WidthArea = 4;
  k.HeightArea = 2;
  k.Sight = 3;
  k.MaxVital = k.Vital = 30;
  return k;
}

NPCRecord GameFixture::Npc(std::string name, std::string sheet, int32_t x, int32_t y) {
  NPCRecord n;
  n.Name = std::move(name);
  n.ImageFile = std::move(sheet);
  n.CrashX = 2;
  n.CrashY = 6;
  n.WidthArea = 4;
  n.HeightArea = 2;
  // Shared by all NPCs made here, so a test that needs distinct values must set them itself.
  n.NPCIndex = 1;
  n.X = x;
  n.Y = y;
  n.InitDirection = 1;
  n.Visible = true;
  n.Vital = n.CurrentVital = 5;
  return n;
}

GameInfoRecord GameFixture::DefaultSettings() const {
  GameInfoRecord info;
  info.Title = "시험 게임";
  // The constructor doesn't write this map; a test that enters it must call Map("town.map", ...)
  // first. The event name below matches the first public event written there.
  info.StartPosition.MapName = "town.map";
  info.StartPosition.X = 8;
  info.StartPosition.Y = 8;
  info.StartPosition.NewGameEvent = "시작";
  return info;
}

void GameFixture::Load() { LoadGameResources(ctx()); }

void WriteMap(const std::filesystem::path& game, std::string_view name, int16_t w,
              int16_t h_tiles, MapObjectPart objects, std::string_view title) {
  // These locals are destroyed in reverse order, so the view goes before the sheet, host and
  // display objects it was given pointers or references to.
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  host.MessageBoxes = &boxes;
  clsDirectDraw sheet;
  InitializeSurfaceArgs blank;
  blank.Width = 64;
  blank.Height = 64;
  sheet.InitializeSurface(&dd, blank);
  clsLayer5 view(host);
  view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &sheet);
  view.MakeEmptyTiles(w, h_tiles, 1);
  // An empty table gets one default record, while a table of three stays at three.
  if (objects.LocalEvents.empty()) objects.LocalEvents.resize(1);
  if (objects.NPCs.empty()) objects.NPCs.resize(1);
  if (objects.Locations.empty()) objects.Locations.resize(1);
  std::filesystem::create_directories(game / "maps");
  MapFileOut file;
  // SaveMap leaves the file open in `file`, and the object part follows through the same writer.
  // Close comes last, so a write error it reports still fails the test.
  ASSERT_TRUE(view.SaveMap(game / "maps" / std::string(name), title, &file));
  ASSERT_TRUE(WriteMapObjectPart(file.Writer(), objects));
  ASSERT_TRUE(file.Close()) << file.Error();
}

int CountLog(const RuntimeHarness& h, std::string_view text) {
  const std::string log = h.log.str();
  int n = 0;
  // Counts occurrences, not whole lines: text inside a longer line counts, and twice in one line
  // counts as two. Stepping by one lets matches overlap, so "aa" is found twice in "aaa". Empty
  // text matches at each position, giving the log's length plus one.
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

}  // namespace velna::runtime::testing
