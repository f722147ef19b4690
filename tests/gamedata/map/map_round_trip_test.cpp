// A map file written by other code loads and saves back byte for byte: texts holding bytes
// that are not code page 949, pattern arrays sized with no line, truth values stored as 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/save_current_map.h"
#include "platform/text/cp949.h"
#include "tests/engine/layer5/view_fixture.h"
#include "tests/gamedata/odd_data_files.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::TempDir;
using testsupport::ViewFixture;

// A 20 x 15 map whose description is cut inside its last character, then the odd object part
// and `tail`.
std::vector<uint8_t> OddMapFile(const TempDir& dir, const std::vector<uint8_t>& tail = {}) {
  ViewFixture f;
  f.view.MakeEmptyTiles(20, 15);
  f.view.SetLayer1(3, 3, 7);
  const std::string description =
      std::string(kMapDescriptionBytes - 1, 'a') + text::FromCp949("\xB0");
  MapFileOut file;
  EXPECT_TRUE(f.view.SaveMap(dir / "maps/layer.map", description, &file));
  file.Writer().Raw(testsupport::OddMapObjectPart());
  file.Writer().Raw(tail);
  EXPECT_TRUE(file.Close()) << file.Error();
  return dir.Read("maps/layer.map");
}

struct MapRoundTrip : ::testing::Test {
  MapRoundTrip() { std::filesystem::create_directories(dir / "maps"); }
  TempDir dir;
  fs::GameFolder game{dir.Path()};
};

TEST_F(MapRoundTrip, OddMapSavesBackByteForByte) {
  const auto bytes = OddMapFile(dir);
  for (const std::vector<uint8_t>& tail : {std::vector<uint8_t>{}, std::vector<uint8_t>{9, 9, 9}}) {
    auto with_tail = bytes;
    with_tail.insert(with_tail.end(), tail.begin(), tail.end());
    dir.Write("maps/odd.map", with_tail);
    ViewFixture g;
    MapObjectPart objects;
    const std::string description = LoadMapFile(g.host, g.view, dir / "maps/odd.map", objects);
    EXPECT_TRUE(g.boxes.Shown().empty());
    const auto saved = SaveCurrentMap(game, "again.map", g.view, description, objects);
    ASSERT_TRUE(saved) << saved.Error;
    EXPECT_EQ(dir.Read("maps/again.map"), bytes) << tail.size() << " trailing bytes";
  }
}

TEST_F(MapRoundTrip, WhatTheOddMapHolds) {
  dir.Write("maps/odd.map", OddMapFile(dir));
  ViewFixture g;
  MapObjectPart m;
  LoadMapFile(g.host, g.view, dir / "maps/odd.map", m);
  // Undecodable bytes are kept as escapes in the text; the Korean around them reads as usual.
  EXPECT_EQ(text::ToCp949(m.LocalEvents[0].Script), "MSG \xBE\xC8\xB3\xE7\r\nEND\xB0");
  EXPECT_TRUE(m.LocalEvents[0].Script.starts_with("MSG 안녕\r\nEND"));
  EXPECT_EQ(text::ToCp949(m.MapEventHeader.Unused[0]), "\xFF\xFE");
  EXPECT_EQ(m.LocalCounterNames[5].substr(0, 3), "가");
  // Pattern arrays sized with no line keep their lower bounds.
  ASSERT_EQ(m.NPCCount, 4);
  EXPECT_EQ(m.NPCs[0].MovementPattern, (std::vector<std::string>{"S2", "N2"}));
  EXPECT_FALSE(m.NPCs[0].MovementPatternSizedEmpty);
  const int32_t bounds[] = {0, 1, -5};
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(m.NPCs[i].MovementPattern.empty()) << i;
    EXPECT_TRUE(m.NPCs[i].MovementPatternSizedEmpty) << i;
    EXPECT_EQ(m.NPCs[i].MovementPatternLowerBound, bounds[i - 1]) << i;
  }
  EXPECT_EQ(m.NPCs[0].Visible.Raw(), 1);
}

// Text typed by the author that code page 949 cannot hold is still refused; the old file stays.
TEST_F(MapRoundTrip, TypedTextWithoutCp949FormIsRefused) {
  const auto bytes = OddMapFile(dir);
  dir.Write("maps/odd.map", bytes);
  ViewFixture g;
  MapObjectPart m;
  const std::string description = LoadMapFile(g.host, g.view, dir / "maps/odd.map", m);
  m.NPCs[2].Name = "\xF0\x9F\x98\x80";  // an emoji
  const auto saved = SaveCurrentMap(game, "odd.map", g.view, description, m);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.Error, "NPC 3『\xF0\x9F\x98\x80』의 이름에 완성형으로 쓸 수 없는 글자가 있습니다.");
  EXPECT_EQ(dir.Read("maps/odd.map"), bytes);
}

}  // namespace
}  // namespace velna
