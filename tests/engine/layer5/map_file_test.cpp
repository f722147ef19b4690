/*
 * Saves maps to a temporary folder and checks them in three ways: byte by byte, by loading them
 * into a second view, and by damaging a good file. The layer part is a header of 342 bytes, then
 * 17 bytes per tile, then one byte per half-tile. A caller can pass an open file object to write
 * or read more data after that part. Failed loads end the program through an exception, whereas
 * failed saves return false and leave the old file in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/layer5/map_file_format.h"
#include "platform/sys/program_end.h"
#include "tests/engine/layer5/view_fixture.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::StandIn;
using testsupport::TempDir;
using testsupport::ViewFixture;

// Joins two little-endian bytes, low one first. The cast to 16 bits brings back the sign, so 0xFF
// 0xFF reads as -1. The caller must make sure that at + 1 is inside the buffer.
int16_t Int16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

// A 20 x 15 map whose cells all differ, reserved bytes included.
void Paint(clsLayer5& v) {
  v.MakeEmptyTiles(20, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      // The layers use different formulas, so a reader or writer that swaps two of them is
      // noticed. Tile (3, 2) gets 6 in layer 1 and 3, 2 and 6 in the sublayers.
      v.SetLayer1(x, y, static_cast<int16_t>((x + y) % 32 + 1), true);
      v.SetLayer2(x, y, static_cast<int16_t>(x % 5), 0, true);
      v.SetLayer2(x, y, static_cast<int16_t>(y % 7), 1, true);
      v.SetLayer2(x, y, static_cast<int16_t>((x * y) % 9), 2, true);
      v.SetLayer3(x, y, static_cast<int16_t>(x == y ? 4 : 0), true);
    }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) v.SetLayer5(x, y, static_cast<uint8_t>((x * 3 + y) % 4));
}

// The path is built from the folder, so dir has to be declared before it; members are initialized
// in the order of declaration.
struct MapFileTest : ::testing::Test {
  TempDir dir;
  ViewFixture f;
  fs::Path path = dir / "town.map";
};

TEST_F(MapFileTest, LayerPartLayout) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "마을"));
  auto bytes = dir.Read("town.map");
  // 342 header bytes, 17 * 300 for the tiles and 40 * 30 for the half-tiles add up to 6642.
  ASSERT_EQ(bytes.size(), 6642u);
  EXPECT_EQ(bytes.size(), LayerPartBytes(20, 15));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 81), MapFileSignature);
  EXPECT_EQ(bytes[81], 0xB8);  // "마" in code page 949
  // The two Korean letters take four bytes, 81 to 84. Spaces fill the rest of the 255-byte
  // description, which ends at byte 335, just before the format word.
  EXPECT_EQ(bytes[85], ' ');
  EXPECT_EQ(bytes[335], ' ');
  // The two bytes hold 2000, low byte first.
  EXPECT_EQ(bytes[336], 0xD0);
  EXPECT_EQ(bytes[337], 0x07);
  EXPECT_EQ(Int16At(bytes, 338), 20);
  EXPECT_EQ(Int16At(bytes, 340), 15);
  // Tile (3, 2) at 342 + 17 * (2 * 20 + 3); layer-5 byte of half-tile (5, 1) after all tiles.
  const size_t tile = 342 + 17 * 43;
  EXPECT_EQ(Int16At(bytes, tile), f.view.GetLayer1(3, 2));
  // Within a tile record the layers are 16-bit words, and sublayer C is the fourth, at offset 6.
  EXPECT_EQ(Int16At(bytes, tile + 6), f.view.GetLayer2C(3, 2));
  EXPECT_EQ(bytes[342 + 17 * 300 + 1 * 40 + 5], f.view.GetLayer5(5, 1));
}

TEST_F(MapFileTest, SaveAndLoadKeepEveryCell) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "  숲 속의 길"));
  // Reserved bytes travel with the tiles: set them in the file and read them back.
  auto bytes = dir.Read("town.map");
  for (size_t i = 0; i < 300; ++i) {
    // The five layer words end at offset 10, so 10 to 16 are the reserved bytes. The cast wraps
    // sums above 255, and the check after loading wraps them in the same way.
    for (size_t k = 10; k < 17; ++k) bytes[342 + 17 * i + k] = static_cast<uint8_t>(i + k);
  }
  dir.Write("town.map", bytes);

  ViewFixture g;
  // The description comes back without the padding and also without the leading spaces it was
  // saved with.
  EXPECT_EQ(g.view.LoadMap(path), "숲 속의 길");
  EXPECT_EQ(g.view.WidthNumber(), 20);
  EXPECT_EQ(g.view.HeightNumber(), 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(g.view.GetLayer1(x, y), f.view.GetLayer1(x, y));
      ASSERT_EQ(g.view.GetLayer2A(x, y), f.view.GetLayer2A(x, y));
      ASSERT_EQ(g.view.GetLayer2B(x, y), f.view.GetLayer2B(x, y));
      ASSERT_EQ(g.view.GetLayer2C(x, y), f.view.GetLayer2C(x, y));
      ASSERT_EQ(g.view.GetLayer3(x, y), f.view.GetLayer3(x, y));
      ASSERT_EQ(g.view.Tile(x, y).Reserved[0], static_cast<uint8_t>(y * 20 + x + 10));
    }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(g.view.GetLayer5(x, y), f.view.GetLayer5(x, y));

  // The original text with its leading spaces is passed again, since the loaded one was trimmed.
  // Equal bytes then show that the reserved data was written back as well.
  ASSERT_TRUE(g.view.SaveMap(dir / "again.map", "  숲 속의 길"));
  EXPECT_EQ(dir.Read("again.map"), bytes);
}

TEST_F(MapFileTest, LoadLeavesTagsAndOccupancyEmptyAndResetsTheView) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "x"));
  f.view.SetTileTag(2, 2, 7);
  StandIn c(0, 0, 2, 2);
  std::vector<GridOccupant*> chars{&c};
  f.view.SetBindingCharacters(1, chars);
  f.view.CursorOnX(5);
  f.view.SelectedY(4);
  f.view.CharCursorChar(3);
  f.view.SetCenterTo(300, 200, 0, 0);

  // The state set above must not leak into the loaded map. Neither tags nor occupancy are in the
  // file, so the still bound character has no cell marked afterwards.
  f.view.LoadMap(path);
  EXPECT_EQ(f.view.GetTileTag(2, 2, 2), 0);
  EXPECT_EQ(f.view.GetChar(0, 0), -1);
  EXPECT_EQ(f.view.CursorOnX(), 0);
  EXPECT_EQ(f.view.SelectedY(), 0);
  // Loading sets this to -1, unlike a new view, which starts with 0.
  EXPECT_EQ(f.view.CharCursorChar(), -1);
  EXPECT_EQ(f.view.GetPrintX(), 0);
  int32_t cx = 1, cy = 1;
  f.view.GetCurrentCenterXY(cx, cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(f.view.BltedCharacters(), std::vector<int16_t>{-1});
}

TEST_F(MapFileTest, FileLeftOpenBetweenTheTwoParts) {
  Paint(f.view);
  MapFileOut out;
  // Passing the file object keeps the writer open behind the layer part, so the caller can append
  // its own data and must close it.
  ASSERT_TRUE(f.view.SaveMap(path, "x", &out));
  EXPECT_EQ(out.Writer().Size(), 6642u);
  EXPECT_FALSE(std::filesystem::exists(path));  // nothing on disk until the file is closed
  out.Writer().Int32(77);
  ASSERT_TRUE(out.Close());

  MapFileIn in;
  f.view.LoadMap(path, &in);
  ASSERT_TRUE(in.IsOpen());
  // The reader stands right behind the half-tile bytes, where the 77 was appended.
  EXPECT_EQ(in.Reader().Pos(), 6642u);
  EXPECT_EQ(in.MapWidth, 20);
  EXPECT_EQ(in.MapHeight, 15);
  EXPECT_EQ(in.Reader().Int32(), 77);
}

TEST_F(MapFileTest, AnyFormatWordIsAccepted) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "x"));
  auto bytes = dir.Read("town.map");
  // Puts 0x1234 where 2000 was saved; the load must not depend on that word.
  bytes[336] = 0x34;
  bytes[337] = 0x12;
  dir.Write("town.map", bytes);
  ViewFixture g;
  EXPECT_EQ(g.view.LoadMap(path), "x");
}

TEST_F(MapFileTest, UnloadableFilesShowTheBoxAndEndTheProgram) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "x"));
  const auto good = dir.Read("town.map");
  // Copies the good file and changes one spot, so a case fails for that reason alone.
  auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
    auto b = good;
    change(b);
    return b;
  };
  // Writes a signed word low byte first, the reverse of Int16At.
  auto set16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"shorter than the signature", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 81)},
      {"another signature", with([](auto& b) { b[80] = '2'; })},
      {"width 0", with([&](auto& b) { set16(b, 338, 0); })},
      {"negative height", with([&](auto& b) { set16(b, 340, -15); })},
      {"width 1024", with([&](auto& b) { set16(b, 338, 1024); })},
      {"huge height", with([&](auto& b) { set16(b, 340, 32767); })},
      {"wider than the file", with([&](auto& b) { set16(b, 338, 21); })},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 342)},
  };
  // Width 1024 is one above the largest that loads. Width 21 is a legal size, but it would need
  // 342 + 21 * 15 * 21 = 6957 bytes and the file has 6642.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("bad.map", c.bytes);
    ViewFixture g;
    // A small old map and a moved cursor are set up first, to tell apart what a failed load resets
    // and what it keeps.
    g.view.MakeEmptyTiles(3, 2, 5);
    g.view.CursorOnX(2);
    // The answer has to be queued before the load, which shows the box and then throws.
    g.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(g.view.LoadMap(dir / "bad.map"), sys::ProgramEnd);
    ASSERT_EQ(g.boxes.Shown().size(), 1u);
    const ui::ShownBox& box = g.boxes.Shown()[0];
    EXPECT_EQ(box.title, "Kestrovane Games Layer 5 Game Engine");
    EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
    EXPECT_EQ(box.text, "잘못된 파일입니다. 확인해 보십시오 : \r\n\r\n" + (dir / "bad.map").string() +
                            "\r\n\r\n이 파일이 없거나 올바른 Layer 5 맵 파일이 아닙니다.");
    // Only the reset happened; the map is the old one.
    EXPECT_EQ(g.view.WidthNumber(), 3);
    EXPECT_EQ(g.view.GetLayer1(2, 1), 5);
    EXPECT_EQ(g.view.CursorOnX(), 0);
  }
}

TEST_F(MapFileTest, LoadingAMissingFileCreatesNothing) {
  f.boxes.Expect(ui::MsgAnswer::Ok);
  // The existence check that follows guards against opening the file in a way that creates it.
  EXPECT_THROW(f.view.LoadMap(dir / "nothing.map"), sys::ProgramEnd);
  EXPECT_FALSE(std::filesystem::exists(dir / "nothing.map"));
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(MapFileTest, LargestMapLoads) {
  // 1023 is the widest map that loads. The mark sits in the last tile, so an error in the row
  // offset would miss it.
  f.view.MakeEmptyTiles(1023, 3);
  f.view.SetLayer1(1022, 2, 9);
  ASSERT_TRUE(f.view.SaveMap(path, ""));
  ViewFixture g;
  EXPECT_EQ(g.view.LoadMap(path), "");
  EXPECT_EQ(g.view.GetLayer1(1022, 2), 9);
}

TEST_F(MapFileTest, FailedSavesKeepTheOldFile) {
  Paint(f.view);
  ASSERT_TRUE(f.view.SaveMap(path, "old"));
  const auto old = dir.Read("town.map");

  // A description that code page 949 cannot hold is refused, not mangled.
  EXPECT_FALSE(f.view.SaveMap(path, "smile \xF0\x9F\x98\x80"));
  // A view without a map writes no file that could not be loaded again.
  ViewFixture empty;
  EXPECT_FALSE(empty.view.SaveMap(path, "x"));
  // A folder that does not exist.
  EXPECT_FALSE(f.view.SaveMap(dir / "no" / "such.map", "x"));

  // The unchanged bytes and the folder listing together show that no failed save touched the old
  // file or left a partial one beside it.
  EXPECT_EQ(dir.Read("town.map"), old);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"town.map"});
}

}  // namespace
}  // namespace velna
