// The editor on the bundled demo game: it starts without a box, reads the demo's macros, tips
// and map-chip information, and opens every demo map, switching to a map's own sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "editor/mapeditor/areas/area_files.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/macros_tips.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/editor/demo_game_suite.h"
#include "tests/editor/editor_fixture.h"
#include "tools/demo/demo_game.h"
#include "tools/demo/tile_art.h"

namespace velna::editor {
namespace {

struct DemoGame : DemoGameSuite {
};

TEST_F(DemoGame, EditorStartsOnItAndOpensEveryMap) {
  EditorTestServices doubles;
  std::ostringstream log;
  auto ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
  ctx->LogStream = &log;
  EditorMain(*ctx);
  EditorState& s = ctx->State;
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
  EXPECT_GE(s.Tips.size(), 2u);
  EXPECT_FALSE(s.Tips[0].Title.empty());
  EXPECT_FALSE(GetMacroBody(*ctx, "인사").empty());
  const int32_t tiles = demo::kSheetColumns * demo::kSheetRows;
  EXPECT_EQ(s.MapChipCount, tiles);
  ASSERT_EQ(s.MapChipNames.size(), static_cast<size_t>(tiles) + 1);
  EXPECT_EQ(s.MapChipPrimaryLayer[demo::tile::kGrass], 0);
  EXPECT_EQ(s.MapChipPrimaryLayer[demo::tile::kRoofLeft], 4);
  EXPECT_EQ(s.MapChipEachX[demo::tile::kRoofLeft], demo::tile::kRoofRight);

  std::vector<std::string> maps;
  for (const auto& e : std::filesystem::directory_iterator(dir->Path() / "maps"))
    maps.push_back(e.path().filename().string());
  ASSERT_FALSE(maps.empty());
  std::sort(maps.begin(), maps.end());
  for (const std::string& m : maps) {
    ASSERT_TRUE(OpenMapFile(*ctx, m)) << m << "\n" << log.str();
    EXPECT_EQ(s.CurrentMapName, m);
    EXPECT_EQ(s.Engine.Characters.size(), static_cast<size_t>(s.NPCCount) + 1) << m;
    // No map switches away from mapchips.bmp, the one sheet a game disk always carries (the
    // cave's floors are a row of it); the switched-to sheet stays unnamed.
    EXPECT_EQ(s.LoadedMapChipFile, "") << m;
  }
  EXPECT_TRUE(doubles.Boxes.Shown().empty()) << doubles.Boxes.Shown().front().text;
}

TEST_F(DemoGame, ItsAreaFileFloatsOnAnOpenMap) {
  EditorTestServices doubles;
  std::ostringstream log;
  auto ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
  ctx->LogStream = &log;
  EditorMain(*ctx);
  std::string first;
  for (const auto& e : std::filesystem::directory_iterator(dir->Path() / "maps"))
    if (first.empty() || e.path().filename().string() < first) first = e.path().filename().string();
  ASSERT_TRUE(OpenMapFile(*ctx, first));
  LoadAreaFile(*ctx, (dir->Path() / "datas" / "pond.ara").string());
  EXPECT_TRUE(doubles.Boxes.Shown().empty()) << doubles.Boxes.Shown().front().text;
  const AreaRecord& a = ctx->State.AreaBuffer;
  EXPECT_EQ(a.X, -999);
  EXPECT_EQ(a.Width, 4);
  EXPECT_EQ(a.Layer1.Get(1, 1), demo::tile::kWater);
  ASSERT_TRUE(a.HasNPCs());
  EXPECT_EQ(a.AreaNPCs[0].Name, "낚시꾼");
  EXPECT_TRUE(a.HasLocations());
}

}  // namespace
}  // namespace velna::editor
