/*
 * Builds one map in memory and saves it to a file. Tiles and walking blocks go into the view,
 * while NPCs, locations and events go into the object tables, each with a count kept in step. The
 * larger shapes are combinations of the small drawing calls. Drawing takes tile coordinates and
 * locations take half-tiles. Save comes last, since it pads empty tables.
 */
#include "tools/demo/map_painter.h"

#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {

MapPainter::MapPainter(int16_t width, int16_t height, int16_t floor) {
  host_.DirectDraw = &dd_;
  host_.MessageBoxes = &boxes_;
  // The view only needs the sheet's size to know how many tiles it holds.
  InitializeSurfaceArgs blank;
  blank.Width = kSheetColumns * kTileSide;
  blank.Height = kSheetRows * kTileSide;
  sheet_.InitializeSurface(&dd_, blank);
  view_.Initialize("", nullptr, nullptr, nullptr, nullptr, kTileSide, "타일", &sheet_);
  view_.MakeEmptyTiles(width, height, floor);
  // The tables start empty, so the first entry added gets index 0 and Save can tell which ones
  // were never used.
  objects_.LocalEvents.clear();
  objects_.NPCs.clear();
  objects_.Locations.clear();
}

void MapPainter::Floor(int32_t x, int32_t y, int32_t w, int32_t h, int16_t tile) {
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) view_.SetLayer1(i, j, tile, true);
}

void MapPainter::Flat(int32_t x, int32_t y, int16_t tile) { view_.SetLayer2(x, y, tile, 0, true); }

void MapPainter::Stand(int32_t x, int32_t y, int16_t tile) {
  view_.SetLayer2(x, y, tile, 1, true);
  Block(x, y);
}

void MapPainter::Ceiling(int32_t x, int32_t y, int16_t tile) { view_.SetLayer3(x, y, tile, true); }

// A tile covers 2 x 2 cells of layer 5: tile (3, 5) blocks columns 6 and 7 of rows 10 and 11.
void MapPainter::Block(int32_t x, int32_t y) {
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i) view_.SetLayer5(2 * x + i, 2 * y + j, 1);
}

// (x, y) is the trunk, the only part that blocks; the crown hangs over the two tiles above it.
// Near the top edge, crown parts that would fall above row 0 are left out.
void MapPainter::Tree(int32_t x, int32_t y) {
  Stand(x, y, tile::kTrunk);
  if (y >= 1) Ceiling(x, y - 1, tile::kCrownBottom);
  if (y >= 2) Ceiling(x, y - 2, tile::kCrownTop);
}

// `door` counts from the house's left edge, not the map's. The roof takes rows y and y + 1 and the
// wall row y + 2; row y itself is not blocked.
void MapPainter::House(int32_t x, int32_t y, int32_t w, int32_t door) {
  for (int32_t i = 0; i < w; ++i) {
    bool left = i == 0, right = i == w - 1;
    Ceiling(x + i, y, left ? tile::kRoofTopLeft : right ? tile::kRoofTopRight : tile::kRoofTopMiddle);
    Ceiling(x + i, y + 1, left ? tile::kRoofLeft : right ? tile::kRoofRight : tile::kRoofMiddle);
    // The door wins over the alternation: a house 5 wide with door 2 reads wall, window, door,
    // window, wall.
    int16_t wall = i == door ? tile::kDoor : (i % 2 ? tile::kWindowWall : tile::kWall);
    Stand(x + i, y + 2, wall);
    Block(x + i, y + 1);
  }
}

void MapPainter::Barrier(int32_t x, int32_t y, int32_t w, int32_t h, int16_t tile) {
  Floor(x, y, w, h, tile);
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) Block(i, j);
}

// The reference points into the NPC vector, so finish with it before adding another NPC, which may
// move the storage.
NPCRecord& MapPainter::Npc(const std::string& name, const std::string& sheet, int32_t tx,
                           int32_t ty, uint8_t move_type, uint8_t facing) {
  NPCRecord n;
  n.Name = name;
  n.ImageFile = sheet;
  n.CrashX = 2;
  n.CrashY = 6;
  n.WidthArea = 4;
  n.HeightArea = 2;
  n.NPCIndex = 1;
  // NPC positions have 4 steps per tile: tile (5, 7) becomes X 20, Y 30.
  n.X = 4 * tx;
  n.Y = 4 * ty + 2;
  n.InitDirection = facing;
  n.Visible = true;
  n.MoveType = move_type;
  n.SkipRate = 2;
  n.Level = 1;
  n.Vital = n.CurrentVital = 10;
  n.Offense = 2;
  n.Defense = 1;
  n.AttackInterval = 20;
  n.Range = 1;
  n.MoveInterval = 2;
  objects_.NPCs.push_back(std::move(n));
  objects_.NPCCount = static_cast<int32_t>(objects_.NPCs.size());
  return objects_.NPCs.back();
}

// Lays a column of locations one half-tile past both ends: top 10 and bottom 13 give rows 9 to 14,
// six locations.
void MapPainter::RoadExit(int32_t hx, int32_t top, int32_t bottom, const std::string& crash_event) {
  for (int32_t hy = top - 1; hy <= bottom + 1; ++hy) Location(hx, hy, crash_event, "");
}

void MapPainter::Location(int32_t hx, int32_t hy, const std::string& crash_event,
                          const std::string& survey_event, const std::string& ignored_facings) {
  // The record holds the ignored facings before the two events, unlike the parameter order.
  objects_.Locations.push_back({hx, hy, ignored_facings, crash_event, survey_event});
  objects_.LocationCount = static_cast<int32_t>(objects_.Locations.size());
}

void MapPainter::AddEvent(const std::string& name, const std::string& description,
                          const std::string& script) {
  objects_.LocalEvents.push_back({name, description, script});
  objects_.LocalEventCount = static_cast<int32_t>(objects_.LocalEvents.size());
}

bool MapPainter::Save(FolderWriter& out, const std::string& name, const std::string& description) {
  // Empty tables still store one empty record behind their count of 0.
  if (objects_.LocalEvents.empty()) objects_.LocalEvents.resize(1);
  // The resize leaves the count alone. An entry added after this would land behind the blank one.
  if (objects_.NPCs.empty()) objects_.NPCs.resize(1);
  if (objects_.Locations.empty()) objects_.Locations.resize(1);
  auto path = MapFilePath(out.Game(), name);
  if (!path) {
    out.Fail(name + ": not a map name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  MapFileOut file;
  // The order matters: the tile part is written first, the object part follows through the same
  // stream, and a failed Close counts as a failed save.
  if (!view_.SaveMap(*path, description, &file) || !WriteMapObjectPart(file.Writer(), objects_) ||
      !file.Close()) {
    out.Fail(path->string() + ": cannot be written " + file.Error());
    return false;
  }
  return true;
}

// Every line gets CR LF, the last one too; an empty list gives an empty script.
std::string Script(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

}  // namespace velna::demo
