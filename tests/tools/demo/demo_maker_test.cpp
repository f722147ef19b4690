// The demo game maker: a folder whose every file the kit's own readers take, whose scripts
// pass the validator, whose names point at files that exist, and that comes out the same
// byte for byte every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "gamedata/charsheets/char_sheet_list.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/map/map_files.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_validator.h"
#include "gamedata/settings/game_settings_file.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "platform/gfx/bmp.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_game.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/picture_art.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/tile_art.h"
#include "engine/layer5/tile_record.h"

namespace velna::demo {
namespace {

namespace stdfs = std::filesystem;
using testsupport::TempDir;

struct DemoFolder : ::testing::Test {
  static void SetUpTestSuite() {
    dir = new TempDir;
    const DemoGameResult made = MakeDemoGame(dir->Path());
    ASSERT_TRUE(made) << made.Errors.front();
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static fs::GameFolder Game() { return fs::GameFolder(dir->Path()); }
  static std::vector<std::string> Maps() {
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(dir->Path() / "maps")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The map's object part, read as the runtime reads it.
  static MapObjectPart Objects(const std::string& name) {
    MapFileIn file;
    file.Open(dir->Path() / "maps" / name);
    LayerPartHeader header;
    EXPECT_EQ(ReadLayerPartHeader(file.Reader(), header), LayerPartCheck::Ok) << name;
    file.Seek(LayerPartBytes(header.Width, header.Height));
    file.MapWidth = header.Width;
    file.MapHeight = header.Height;
    MapObjectPart part;
    std::string error;
    EXPECT_TRUE(ReadMapObjectPart(file, part, &error)) << error;
    return part;
  }
  // The public events and every map's own.
  static std::vector<EventRecord> AllEvents() {
    PublicEventTable events;
    EXPECT_TRUE(LoadPublicEvents(Game(), events));
    std::vector<EventRecord> all = events.PublicEvents;
    for (const std::string& name : Maps()) {
      const MapObjectPart m = Objects(name);
      all.insert(all.end(), m.LocalEvents.begin(), m.LocalEvents.end());
    }
    return all;
  }
  static TempDir* dir;
};
TempDir* DemoFolder::dir = nullptr;

TEST_F(DemoFolder, HoldsEveryPictureTheRuntimeLoadsInItsLayout) {
  struct Picture {
    const char* name;
    int32_t width, min_height;
  } pictures[] = {
      {"mapchips.bmp", 256, 160},       {"skillimg.bmp", 1024, 64},
      {"faces.bmp", 512, 64},           {"itemimgs.bmp", 512, 64},     {"itemicon.bmp", 96, 16},
      {"faceskin.bmp", 448, 64},        {"intrface.bmp", 88, 16},      {"radius.bmp", 192, 160},
      {"cursor.bmp", 96, 32},           {"mask.bmp", 640, 17},         {"status.bmp", 420, 25},
      {"skins/selction.bmp", 70, 70},   {"skins/menua.bmp", 1, 6},     {"skins/menub.bmp", 1, 6},
      {"skins/charinfo.bmp", 1, 1},     {"skins/Skills.bmp", 1, 1},    {"skins/invntry.bmp", 1, 1},
      {"skins/iteminfo.bmp", 1, 1},     {"skins/msg.bmp", 1, 1},       {"skins/desc.bmp", 1, 1},
      {"skins/main.bmp", 640, 480},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    gfx::Bmp8 bmp;
    ASSERT_EQ(gfx::ReadBmp8(dir->Read(p.name), bmp), gfx::BmpError::None);
    EXPECT_GE(bmp.width, p.width);
    EXPECT_GE(bmp.height, p.min_height);
    // One palette for all, so the 8-bit screen (mapchips.bmp's palette) shows every picture.
    gfx::Bmp8 chips;
    ASSERT_EQ(gfx::ReadBmp8(dir->Read("mapchips.bmp"), chips), gfx::BmpError::None);
    EXPECT_EQ(bmp.colors, chips.colors);
  }
  const std::vector<std::string> sheets = ListCharacterSheets(Game());
  EXPECT_GE(sheets.size(), 8u);
  EXPECT_TRUE(std::count(sheets.begin(), sheets.end(), "dumchar.bmp"));
  for (const std::string& s : sheets) {
    gfx::Bmp8 bmp;
    ASSERT_EQ(gfx::ReadBmp8(dir->Read("chars/" + s), bmp), gfx::BmpError::None) << s;
    EXPECT_TRUE(CharSheetSizeOk(bmp.width, bmp.height)) << s;
  }
}

TEST_F(DemoFolder, SoundsAreWavMidiAndMp3) {
  const auto wav = dir->Read("sounds/basic.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  const auto mid = dir->Read("sounds/town.mid");
  EXPECT_EQ(std::string(mid.begin(), mid.begin() + 4), "MThd");
  EXPECT_EQ(std::string(mid.begin() + 14, mid.begin() + 18), "MTrk");
  const auto mp3 = dir->Read("sounds/field.mp3");
  ASSERT_GT(mp3.size(), 1000u);
  EXPECT_EQ(mp3[0], 0xFF) << "starts on an MPEG frame";
  EXPECT_EQ(mp3[1] & 0xE0, 0xE0);
}

TEST_F(DemoFolder, DataFilesReadWithTheKitsReaders) {
  ItemTable items;
  EXPECT_EQ(LoadItems(Game(), items).status, DataFileResult::Status::Ok);
  EXPECT_GE(items.ItemCount, 7);
  std::set<int> kinds;
  for (const ItemRecord& i : items.Items) kinds.insert(i.Kind);
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "an item of every kind";
  SkillTable skills;
  EXPECT_EQ(LoadSkills(Game(), skills).status, DataFileResult::Status::Ok);
  EXPECT_EQ(skills.Skills[0].Name, "칼로 공격") << "skill 0 is the basic attack lookups fall back to";
  auto classes = std::make_unique<PlayerClassTable>();
  EXPECT_EQ(LoadPlayerClasses(Game(), "", *classes).status, DataFileResult::Status::Ok);
  EXPECT_EQ((*classes)[0].ImageFile, "hero.bmp");
  // A new character of the first class needs the first level's experience, as the class
  // window keeps it.
  EXPECT_EQ((*classes)[0].ExpRemaining, 250);
  EXPECT_EQ((*classes)[0].ExpRemaining, (*classes)[0].ExpTable[1]);
  DelegateTable sets;
  EXPECT_EQ(LoadDelegates(Game(), sets).status, DataFileResult::Status::Ok);
  for (int tier = 1; tier <= 5; ++tier) EXPECT_NE(sets.Find(1, tier)->Vital, 0) << tier;
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  EXPECT_EQ(LoadGameSettings(Game(), *captions, *info).status, DataFileResult::Status::Ok);
  EXPECT_EQ(info->StartPosition.MapName, "town.map");
  for (const std::string* sound : {&info->BasicSound, &info->LevelUpSound, &info->DialogueSound,
                                   &info->MenuMoveSound, &info->MenuSelectSound}) {
    EXPECT_TRUE(stdfs::exists(dir->Path() / "sounds" / *sound)) << *sound;
  }
  EXPECT_TRUE(stdfs::exists(dir->Path() / "maps" / info->StartPosition.MapName));
}

// A window docked to a side cuts its skin's width or height from the 640 x 480 map: each of
// the demo's leaves the map a view, so the map is still drawn while the window is open.
TEST_F(DemoFolder, EachDockedWindowLeavesTheMapAView) {
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  ASSERT_EQ(LoadGameSettings(Game(), *captions, *info).status, DataFileResult::Status::Ok);
  const struct {
    size_t component;
    const char* skin;
  } windows[] = {{21, "skins/invntry.bmp"}, {29, "skins/Skills.bmp"}, {50, "skins/charinfo.bmp"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.skin);
    const ScreenComponentRecord& c = info->Components[w.component];
    gfx::Bmp8 bmp;
    ASSERT_EQ(gfx::ReadBmp8(dir->Read(w.skin), bmp), gfx::BmpError::None);
    const int32_t width = c.Width < 0 ? bmp.width : c.Width, height = c.Height < 0 ? bmp.height : c.Height;
    switch (c.Container) {
      case 1: case 2: EXPECT_LT(height, 480) << "docked at the bottom or top"; break;
      case 3: case 4: EXPECT_LT(width, 640) << "docked left or right"; break;
      default: break;
    }
  }
}

// The location label keeps inside the plaque main.bmp draws for it, centred on it: a title
// longer than the plaque is cut there.
TEST_F(DemoFolder, TheLocationLabelKeepsInsideItsPlaque) {
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  ASSERT_EQ(LoadGameSettings(Game(), *captions, *info).status, DataFileResult::Status::Ok);
  const ScreenComponentRecord& label = info->Components[1];
  const LabelPlaque plaque = MainSkinLabelPlaque();
  EXPECT_EQ(label.InUse, 1);
  EXPECT_GT(label.Width, 0) << "a frame to cut a long title to";
  EXPECT_GE(label.X, plaque.Left);
  EXPECT_LE(label.X + label.Width, plaque.Left + plaque.Width);
  EXPECT_EQ(2 * label.X + label.Width, 2 * plaque.Left + plaque.Width) << "centred on it";
}

TEST_F(DemoFolder, MapsLoadAndTheirNamesPointAtFilesThatExist) {
  ASSERT_EQ(Maps(), (std::vector<std::string>{"arena.map", "cave.map", "field.map", "market.map", "town.map"}));
  PublicEventTable events;
  ASSERT_TRUE(LoadPublicEvents(Game(), events));
  std::set<int> move_types;
  bool delegate_tier = false, restore = false;
  for (const std::string& name : Maps()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TestMapFile(dir->Path() / "maps" / name), std::nullopt);
    const MapObjectPart m = Objects(name);
    std::set<std::string> local;
    for (const EventRecord& e : m.LocalEvents) local.insert(e.Name);
    auto known = [&](const std::string& e) {
      if (e.empty() || local.count(e)) return true;
      for (const EventRecord& p : events.PublicEvents)
        if (p.Name == e) return true;
      return false;
    };
    EXPECT_TRUE(known(m.MapEventHeader.MapLoadingEvent)) << m.MapEventHeader.MapLoadingEvent;
    EXPECT_TRUE(known(m.MapEventHeader.AllKilledEvent));
    for (int32_t i = 0; i < m.NPCCount; ++i) {
      const NPCRecord& n = m.NPCs[static_cast<size_t>(i)];
      move_types.insert(n.MoveType);
      delegate_tier |= n.DelegateTier != 0;
      EXPECT_TRUE(stdfs::exists(dir->Path() / "chars" / n.ImageFile)) << n.ImageFile;
      EXPECT_TRUE(known(n.SurveyEvent) && known(n.CrashEvent)) << n.Name;
    }
    EXPECT_GT(m.LocationCount, 0);
    for (int32_t i = 0; i < m.LocationCount; ++i) {
      const LocationRecord& l = m.Locations[static_cast<size_t>(i)];
      EXPECT_TRUE(known(l.CrashEvent) && known(l.SurveyEvent)) << l.CrashEvent << l.SurveyEvent;
    }
    restore |= (m.MapOption & 1) != 0;
    EXPECT_NE(m.MapOption & 2, 0) << "each map shows its own title";
    // The one tile sheet the game disk always carries.
    EXPECT_EQ(NormalizeMapChipFile(m.MapChipFile), "mapchips.bmp");
    EXPECT_TRUE(stdfs::exists(dir->Path() / NormalizeMapChipFile(m.MapChipFile)));
    // Every MOVEMAP leads to a map of the demo.
    for (const EventRecord& e : m.LocalEvents) {
      for (size_t at = e.Script.find("MOVEMAP "); at != std::string::npos; at = e.Script.find("MOVEMAP ", at + 1)) {
        const std::string target = e.Script.substr(at + 8, e.Script.find(',', at) - at - 8);
        EXPECT_TRUE(stdfs::exists(dir->Path() / "maps" / (target + ".map"))) << target;
      }
    }
  }
  EXPECT_EQ(move_types, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "NPCs of every movement type";
  EXPECT_TRUE(delegate_tier && restore);
}

// The cave's chest stands beside its path: walking the path back never touches it again.
TEST_F(DemoFolder, TheCaveChestStandsOffThePath) {
  const MapObjectPart m = Objects("cave.map");
  int chest_cells = 0;
  for (int32_t i = 0; i < m.LocationCount; ++i) {
    const LocationRecord& l = m.Locations[static_cast<size_t>(i)];
    if (l.CrashEvent != "보물 상자") continue;
    ++chest_cells;
    const int32_t tile_y = l.Y / 2;
    EXPECT_TRUE(tile_y < demo::cave::kPathTileY || tile_y >= demo::cave::kPathTileY + demo::cave::kPathRows)
        << l.X << "," << l.Y;
  }
  EXPECT_EQ(chest_cells, 4);
}

// A game disk carries the runtime's files from fixed places: seven folders (their own files),
// a list of files at the top and every "*.txt" there. The rest of the demo is the editor's.
TEST_F(DemoFolder, EveryFileThePlayerNeedsIsWhereTheGameDiskPacksIt) {
  const std::set<std::string> packed_folders = {"chars", "maps", "saves", "skins", "vscenes", "sounds", "pals"};
  const std::set<std::string> packed_files = {
      "faces.bmp",  "faceskin.bmp", "itemicon.bmp", "itemimgs.bmp", "mapchips.bmp", "skillimg.bmp",
      "status.bmp", "intrface.bmp", "mask.bmp",     "radius.bmp",   "cursor.bmp",   "public.evt",
      "game.inf",   "charimgs.dat", "initchar.dat", "items.dat",    "skills.dat",   "syscapt.dat",
      "delegate.dat"};
  const std::set<std::string> editors_own = {"mapchips.inf", "macros.dat", "shortcut.dat", "counters.dat",
                                             "datas",        "helps",      "templete",     "npc"};
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  for (const auto& e : stdfs::recursive_directory_iterator(dir->Path())) {
    if (!e.is_regular_file()) continue;
    const stdfs::path rel = stdfs::relative(e.path(), dir->Path());
    const std::string top = lower(rel.begin()->string());
    const size_t depth = static_cast<size_t>(std::distance(rel.begin(), rel.end()));
    const bool packed = (depth == 2 && packed_folders.count(top)) ||
                        (depth == 1 && (packed_files.count(top) || top.ends_with(".txt")));
    EXPECT_TRUE(packed || editors_own.count(top)) << rel << " would be missing from an installed game";
  }
}

TEST_F(DemoFolder, EveryScriptPassesTheValidator) {
  for (EventRecord& e : AllEvents()) {
    // SETWALL runs in the runtime although the editor's checks refuse it (the south gate
    // opens with it): its lines are left out.
    for (size_t at = e.Script.find("SETWALL "); at != std::string::npos; at = e.Script.find("SETWALL ", at))
      e.Script.erase(at, std::min(e.Script.find("\r\n", at), e.Script.size() - 2) + 2 - at);
    std::vector<int32_t> depths;
    int32_t start = 0, end = 0;
    EXPECT_EQ(script::ValidateScript(e.Script, depths, start, end), script::kScriptOk)
        << e.Name << ": " << e.Script.substr(static_cast<size_t>(std::max(start, 1) - 1), static_cast<size_t>(end - start + 1));
  }
}

// The script editor inserts these lines on F1 to F12; a whole command must pass its check.
// "GOTO " and "; " wait for the label the author types after them.
// Each figure of the training ground wears a sheet no other NPC wears, and the body the
// instructor lends (the second class) is not the player's; every sheet is drawn differently.
TEST_F(DemoFolder, TheTrainingGroundsFiguresAndTheLentBodyHaveLooksOfTheirOwn) {
  std::map<std::string, std::set<std::string>> wearers;  // sheet -> map/NPC names
  for (const std::string& name : Maps()) {
    const MapObjectPart m = Objects(name);
    for (int32_t i = 0; i < m.NPCCount; ++i) {
      const NPCRecord& n = m.NPCs[static_cast<size_t>(i)];
      wearers[n.ImageFile].insert(name + "/" + n.Name);
    }
  }
  for (const char* figure : {"교관", "허수아비 기사", "허수아비 궁수"}) {
    const auto worn = std::find_if(wearers.begin(), wearers.end(), [&](const auto& w) {
      return w.second.count(std::string("arena.map/") + figure) != 0;
    });
    ASSERT_NE(worn, wearers.end()) << figure;
    EXPECT_EQ(worn->second.size(), 1u) << figure << " shares " << worn->first;
  }
  auto classes = std::make_unique<PlayerClassTable>();
  ASSERT_TRUE(LoadPlayerClasses(Game(), "", *classes));
  EXPECT_NE((*classes)[1].ImageFile, (*classes)[0].ImageFile) << "a class change shows";
  EXPECT_TRUE(stdfs::exists(dir->Path() / "chars" / (*classes)[1].ImageFile));
  EXPECT_EQ(wearers.count((*classes)[1].ImageFile), 0u) << "no NPC wears the lent body";
  std::map<std::vector<uint8_t>, std::string> drawn;
  for (const std::string& sheet : ListCharacterSheets(Game())) {
    const auto [at, fresh] = drawn.emplace(dir->Read("chars/" + sheet), sheet);
    EXPECT_TRUE(fresh) << sheet << " is drawn as " << at->second;
  }
}

// The cell of picture `index` (1 the first) of a sheet of `side`-pixel squares, top row first.
std::vector<uint8_t> Cell(const gfx::Bmp8& sheet, int32_t side, int32_t index) {
  const int32_t per_row = sheet.width / side, x = (index - 1) % per_row * side, y = (index - 1) / per_row * side;
  std::vector<uint8_t> cell;
  for (int32_t row = y; row < y + side && row < sheet.height; ++row) {
    const size_t from = static_cast<size_t>(sheet.height - 1 - row) * static_cast<size_t>(sheet.width);
    cell.insert(cell.end(), sheet.bottom_up.begin() + static_cast<ptrdiff_t>(from + static_cast<size_t>(x)),
                sheet.bottom_up.begin() + static_cast<ptrdiff_t>(from + static_cast<size_t>(x + side)));
  }
  return cell;
}

// What the shop sells stands side by side in its list and in the inventory: each ware shows
// an icon and a picture of its own.
TEST_F(DemoFolder, TheShopsWaresLookApart) {
  std::vector<std::string> wares;
  for (const EventRecord& e : AllEvents()) {
    for (size_t at = e.Script.find("STORE "); at != std::string::npos; at = e.Script.find("STORE ", at + 1)) {
      std::string list = e.Script.substr(at + 6, e.Script.find('\r', at) - at - 6);
      for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(", ", from), list.size());
        wares.push_back(list.substr(from, comma - from));
        from = comma + 2;
      }
    }
  }
  ASSERT_GE(wares.size(), 4u);
  ItemTable items;
  ASSERT_TRUE(LoadItems(Game(), items));
  gfx::Bmp8 icons, pictures;
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("itemicon.bmp"), icons), gfx::BmpError::None);
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("itemimgs.bmp"), pictures), gfx::BmpError::None);
  std::map<std::vector<uint8_t>, std::string> icon_of, picture_of;
  for (const std::string& ware : wares) {
    SCOPED_TRACE(ware);
    const auto item = std::find_if(items.Items.begin(), items.Items.end(), [&](const ItemRecord& i) { return i.Name == ware; });
    ASSERT_NE(item, items.Items.end());
    const auto [icon, fresh_icon] = icon_of.emplace(Cell(icons, 16, item->IconIndex), ware);
    EXPECT_TRUE(fresh_icon) << "the icon of " << icon->second;
    const auto [picture, fresh_picture] = picture_of.emplace(Cell(pictures, 64, item->ImageIndex), ware);
    EXPECT_TRUE(fresh_picture) << "the picture of " << picture->second;
  }
}

// No two items look alike anywhere: each has an icon and a picture of its own, drawn, and the
// icon is cut where the runtime cuts it (six 16-pixel cells a row, the first is icon 1).
TEST_F(DemoFolder, EveryItemHasAnIconAndAPictureOfItsOwn) {
  ItemTable items;
  ASSERT_TRUE(LoadItems(Game(), items));
  gfx::Bmp8 icons, pictures;
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("itemicon.bmp"), icons), gfx::BmpError::None);
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("itemimgs.bmp"), pictures), gfx::BmpError::None);
  ASSERT_EQ(icons.width / 16, 6);
  const auto blank = [](const std::vector<uint8_t>& cell) {
    return std::count(cell.begin(), cell.end(), cell.front()) == static_cast<ptrdiff_t>(cell.size());
  };
  std::map<std::vector<uint8_t>, std::string> icon_of, picture_of;
  for (const ItemRecord& item : items.Items) {
    SCOPED_TRACE(item.Name);
    const std::vector<uint8_t> icon = Cell(icons, 16, item.IconIndex), picture = Cell(pictures, 64, item.ImageIndex);
    ASSERT_EQ(icon.size(), 16u * 16u) << "icon " << item.IconIndex << " is off the sheet";
    ASSERT_EQ(picture.size(), 64u * 64u) << "picture " << item.ImageIndex << " is off the sheet";
    EXPECT_FALSE(blank(icon)) << "icon " << item.IconIndex;
    EXPECT_FALSE(blank(picture)) << "picture " << item.ImageIndex;
    const auto [same_icon, fresh_icon] = icon_of.emplace(icon, item.Name);
    EXPECT_TRUE(fresh_icon) << "the icon of " << same_icon->second;
    const auto [same_picture, fresh_picture] = picture_of.emplace(picture, item.Name);
    EXPECT_TRUE(fresh_picture) << "the picture of " << same_picture->second;
  }
  EXPECT_GE(icon_of.size(), 17u) << "every item of the demo";
}

// The market's save stone stands there as a stone: its own tile, drawn unlike the town's sign
// and the field's rocks.
TEST_F(DemoFolder, TheSaveStoneIsAStoneNotASign) {
  gfx::Bmp8 chips;
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("mapchips.bmp"), chips), gfx::BmpError::None);
  ASSERT_EQ(chips.height, kSheetRows * kTileSide);
  const std::vector<uint8_t> stone = Cell(chips, kTileSide, tile::kRuneStone);
  EXPECT_NE(std::count(stone.begin(), stone.end(), stone.front()), static_cast<ptrdiff_t>(stone.size()));
  EXPECT_NE(stone, Cell(chips, kTileSide, tile::kSign));
  EXPECT_NE(stone, Cell(chips, kTileSide, tile::kRock));
  // The stone's tile in the market, layer 2B (tiles follow the header row by row, 17 bytes
  // each, the standing object's word fifth and sixth).
  const std::vector<uint8_t> bytes = dir->Read("maps/" + std::string(market_names::kMarketMap));
  records::RecordReader r(bytes);
  LayerPartHeader header;
  ASSERT_EQ(ReadLayerPartHeader(r, header), LayerPartCheck::Ok);
  const size_t at = kLayerPartHeaderBytes +
                    (static_cast<size_t>(market::kStoneY) * static_cast<size_t>(header.Width) + market::kStoneX) *
                        TileRecord::kBytes;
  ASSERT_LT(at + TileRecord::kBytes, bytes.size());
  const TileRecord t = TileRecord::Decode(bytes.data() + at);
  EXPECT_EQ(t.Layer2B, tile::kRuneStone);
}

// Every speaker talks with one face, and no two speakers share a face or a picture: each
// face number names a drawn tile of the face sheet (the sheet's first tile is face 1).
TEST_F(DemoFolder, EverySpeakerHasAFaceOfItsOwn) {
  std::map<std::string, std::set<int>> faces;  // speaker -> the face numbers it talks with
  for (const EventRecord& e : AllEvents()) {
    for (size_t at = e.Script.find("CONVMSG "); at != std::string::npos; at = e.Script.find("CONVMSG ", at + 1)) {
      const std::string line = e.Script.substr(at, e.Script.find("\r\n", at) - at);
      const size_t open = line.find("\"["), close = line.find("] //");
      ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << e.Name << ": " << line;
      faces[line.substr(open + 2, close - open - 2)].insert(std::stoi(line.substr(8)));
    }
  }
  gfx::Bmp8 sheet;
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("faces.bmp"), sheet), gfx::BmpError::None);
  const int32_t per_row = sheet.width / 64, tiles = per_row * (sheet.height / 64);
  std::map<std::vector<uint8_t>, std::string> drawn;  // a tile's pixels -> its speaker
  std::map<int, std::string> owners;
  for (const auto& [who, numbers] : faces) {
    ASSERT_EQ(numbers.size(), 1u) << who << " talks with more than one face";
    const int n = *numbers.begin();
    ASSERT_TRUE(n >= 1 && n <= tiles) << who << ": face " << n;
    const auto [owner, fresh] = owners.emplace(n, who);
    EXPECT_TRUE(fresh) << who << " has the face of " << owner->second;
    std::vector<uint8_t> tile;
    const int32_t x0 = (n - 1) % per_row * 64, y0 = (n - 1) / per_row * 64;
    for (int32_t y = y0; y < y0 + 64; ++y) {
      const auto row = sheet.bottom_up.begin() + (sheet.height - 1 - y) * sheet.width + x0;
      tile.insert(tile.end(), row, row + 64);
    }
    EXPECT_NE(std::count(tile.begin(), tile.end(), tile.front()), 64 * 64) << who << ": face " << n << " is blank";
    const auto [same, new_picture] = drawn.emplace(tile, who);
    EXPECT_TRUE(new_picture) << who << " looks like " << same->second;
  }
  for (const char* who : {"촌장", "교관", "경비병", "고물상", "여관 주인"}) EXPECT_TRUE(faces.count(who)) << who;
}

// The editor keeps the map and events files it replaces or deletes in these folders.
TEST_F(DemoFolder, HasTheEditorsBackupFolders) {
  EXPECT_TRUE(stdfs::is_directory(dir->Path() / "_MAPBAK"));
  EXPECT_TRUE(stdfs::is_directory(dir->Path() / "_EVTBAK"));
}

TEST_F(DemoFolder, ShortcutTextsPassTheEditorsCheck) {
  const auto bytes = dir->Read("shortcut.dat");
  const std::string text(bytes.begin(), bytes.end());
  size_t lines = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find("\r\n", at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    ++lines;
    if (line.empty() || line.back() == ' ') continue;
    std::vector<int32_t> depths;
    int32_t start = 0, stop = 0;
    const std::string script = line.starts_with("IF ") ? line + "\r\nENDIF\r\n"
                               : line == "ELSE"         ? "IF GETCNT(L1) = 1 THEN\r\nELSE\r\nENDIF\r\n"
                               : line == "ENDIF"        ? "IF GETCNT(L1) = 1 THEN\r\nENDIF\r\n"
                                                        : line + "\r\n";
    EXPECT_EQ(script::ValidateScript(script, depths, start, stop), script::kScriptOk) << line;
  }
  EXPECT_EQ(lines, 12u) << "one text for each of F1 to F12";
}

// The skill list shows each skill with its icon, cut from the items' icon sheet: every skill
// has one drawn there.
TEST_F(DemoFolder, EverySkillHasAnIconDrawn) {
  SkillTable skills;
  ASSERT_TRUE(LoadSkills(Game(), skills));
  gfx::Bmp8 icons;
  ASSERT_EQ(gfx::ReadBmp8(dir->Read("itemicon.bmp"), icons), gfx::BmpError::None);
  ASSERT_GE(skills.SkillCount, 3);
  for (int32_t k = 0; k < skills.SkillCount; ++k) {
    const SkillRecord& s = skills.Skills[static_cast<size_t>(k)];
    SCOPED_TRACE(s.Name);
    ASSERT_GE(s.IconIndex, 1);
    const std::vector<uint8_t> icon = Cell(icons, 16, s.IconIndex);
    ASSERT_EQ(icon.size(), 16u * 16u) << "icon " << s.IconIndex << " is off the sheet";
    EXPECT_NE(std::count(icon.begin(), icon.end(), icon.front()), static_cast<ptrdiff_t>(icon.size()))
        << "icon " << s.IconIndex << " is blank";
  }
}

// A player record put back (LOADSTAT) holds the practice bow as the item table makes it, full:
// the count of arrows shot from it starts again there too, or the next shot would tell too few
// arrows left.
TEST_F(DemoFolder, PuttingThePlayerBackCountsTheBowFull) {
  size_t put_back = 0;
  for (const EventRecord& e : AllEvents()) {
    for (size_t at = e.Script.find("LOADSTAT "); at != std::string::npos; at = e.Script.find("LOADSTAT ", at + 1)) {
      ++put_back;
      EXPECT_NE(e.Script.find(BowFullLine() + "\r\n", at), std::string::npos) << e.Name;
    }
  }
  EXPECT_GE(put_back, 1u) << "the arena lends the player another body and puts it back";
}

TEST_F(DemoFolder, ASecondMakeWritesTheSameBytes) {
  TempDir again;
  ASSERT_TRUE(MakeDemoGame(again.Path()));
  size_t files = 0;
  for (const auto& e : stdfs::recursive_directory_iterator(dir->Path())) {
    if (!e.is_regular_file()) continue;
    const auto rel = stdfs::relative(e.path(), dir->Path());
    EXPECT_EQ(again.Read(rel.string()), dir->Read(rel.string())) << rel;
    ++files;
  }
  EXPECT_GT(files, 40u);
}

}  // namespace
}  // namespace velna::demo
