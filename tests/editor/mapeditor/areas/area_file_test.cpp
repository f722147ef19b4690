// The area file: its exact layout, round trips with NPCs and locations, and every kind of
// damaged or foreign file refused; where a loaded area floats.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/templates/area_file.h"
#include "editor/mapeditor/areas/area_files.h"
#include "records/record_writer.h"

namespace velna::editor {
namespace {

// The tests build area records, turn them into bytes and back, and check what the decoder accepts.
// Valid files come from the encoder, starting from an empty area or a furnished one. Broken ones
// are made by changing or cutting those bytes, or are written by hand where the encoder would
// refuse the record. The last test works without files and checks where an area is placed on a
// map. The function here sizes the layers to fit the area, with the road and wall layer doubled in
// both directions.
AreaRecord Area(int32_t w, int32_t h) {
  AreaRecord a;
  a.Width = w;
  a.Height = h;
  for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3}) g->Dim(w, h);
  a.Layer5.Dim(2 * w, 2 * h);
  return a;
}

// Built so that mistakes show in a round trip: the Layer1 values differ in every cell (1 to 3,
// then 11 to 13), Layer3 has negative ones, and the Layer5 value sits in the last of its 6 x 4
// cells. The second NPC starts at -2 and is 4 wide, so it covers -2 to 1 and still reaches into
// the area.
AreaRecord Furnished() {
  AreaRecord a = Area(3, 2);
  a.X = 7;
  a.Y = 4;
  a.NPCNumbers = {3, 1};
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 3; ++i) {
      a.Layer1.Set(i, j, static_cast<int16_t>(10 * j + i + 1));
      a.Layer3.Set(i, j, static_cast<int16_t>(-i));
    }
  a.Layer5.Set(5, 3, 2);
  NPCRecord n;
  n.Name = "상인";
  n.NPCIndex = 1;
  n.X = 2;
  n.Y = 5;
  n.WidthArea = 4;
  n.HeightArea = 3;
  n.MovementPattern = {"↑", "→"};
  n.PatternLineCount = 2;
  a.AreaNPCs = {n, n};
  a.AreaNPCs[1].Name = "경비";
  a.AreaNPCs[1].X = -2;  // its body reaches in from the left
  a.AreaLocations = {{0, 0, "S", "입구", ""}, {5, 3, "", "", "조사"}};
  return a;
}

std::vector<uint8_t> Encode(const AreaRecord& a) {
  auto bytes = EncodeAreaFile(a);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<uint8_t>{});
}

TEST(AreaFile, OneByOneAreaHasTheDocumentedLayout) {
  const auto bytes = Encode(Area(1, 1));
  ASSERT_EQ(bytes.size(), 345u);
  EXPECT_EQ(std::memcmp(bytes.data(), "Velna 2.0 Area Templete", 23), 0);
  // A never-sized NPCNumbers is a dimension count of 0 at offset 61; Width follows.
  EXPECT_EQ(bytes[61], 0);
  // 23 bytes of signature, 2 single bytes and nine 4-byte numbers come first, which makes 61. The
  // dimension count takes two bytes, and the width starts at 63 with its low byte first.
  EXPECT_EQ(bytes[62], 0);
  EXPECT_EQ(bytes[63], 1);
  // X and Y of an empty record are -1.
  EXPECT_EQ(bytes[33], 0xFF);
  const auto back = DecodeAreaFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->HasNPCs());
  EXPECT_FALSE(back->HasLocations());
  // An area without NPCs still stores one placeholder element, with index -1. Whether it has NPCs
  // therefore cannot be judged by the size of the array.
  ASSERT_EQ(back->AreaNPCs.size(), 1u);
  EXPECT_EQ(back->AreaNPCs[0].NPCIndex, -1);
  EXPECT_EQ(back->AreaLocations[0].X, -1);
}

TEST(AreaFile, AreasWithNPCsAndLocationsRoundTrip) {
  const AreaRecord a = Furnished();
  const auto back = DecodeAreaFile(Encode(a));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, a);
  // A trailing tail of an older, longer file is never read.
  auto longer = Encode(a);
  longer.insert(longer.end(), 50, 0xAB);
  EXPECT_EQ(DecodeAreaFile(longer), a);
}

TEST(AreaFile, ForeignAndDamagedFilesAreRefused) {
  auto wrong_case = Encode(Area(1, 1));
  wrong_case[0] = 'v';
  std::string why;
  EXPECT_FALSE(DecodeAreaFile(wrong_case, &why));
  EXPECT_FALSE(why.empty());

  const auto good = Encode(Furnished());
  // Every shorter length is tried, from an empty file to one byte missing, so a cut at any field
  // must be noticed.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(DecodeAreaFile(std::span(good.data(), n))) << "cut at " << n;
}

// A file whose header claims other sizes than its layers hold.
std::vector<uint8_t> WithHeader(int32_t w, int32_t h, const std::function<void(records::RecordWriter&)>& body) {
  records::RecordWriter wr;
  wr.BareString("Velna 2.0 Area Templete");
  for (int i = 0; i < 2; ++i) wr.Byte(0);
  for (int i = 0; i < 9; ++i) wr.Int32(0);
  wr.Int16(0);  // NPCNumbers never sized
  wr.Int32(w);
  wr.Int32(h);
  body(wr);
  return wr.Bytes();
}

// Writes a zero-filled array of two dimensions. The lower bound given applies to the first one;
// elem is the bytes per cell, 2 for the tile layers and 1 for the road and wall layer.
void Grid(records::RecordWriter& wr, uint32_t w, uint32_t h, int32_t lb, size_t elem) {
  const records::RecordWriter::Dimension d[2] = {{w, lb}, {h, 0}};
  wr.DynArrayHeader(d);
  for (size_t i = 0; i < size_t{w} * h * elem; ++i) wr.Byte(0);
}

TEST(AreaFile, BadDimensionsAndHugeCountsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Writes the rest of a file after its header. The layer sizes are passed apart from the
  // header's, so a row can make a single one of them disagree.
  const auto layers = [](uint32_t w, uint32_t h, uint32_t w5, uint32_t h5, int32_t lb) {
    return [=](records::RecordWriter& wr) {
      for (int i = 0; i < 5; ++i) Grid(wr, w, h, lb, 2);
      Grid(wr, w5, h5, 0, 1);
      wr.DynArrayHeader1(1);
      NPCRecord none;
      none.NPCIndex = none.X = none.Y = -1;
      none.Write(wr);
      wr.DynArrayHeader1(1);
      LocationRecord{-1, 0, "", "", ""}.Write(wr);
      wr.Int16(0);
    };
  };
  // The first row is a control: it must decode, which shows that the hand-written layout is right
  // and the other rows fail for their own fault. In the row of width 1024 the layers match the
  // header, so the limit itself has to refuse it.
  const Case cases[] = {
      {"a sound 2 x 1 file", WithHeader(2, 1, layers(2, 1, 4, 2, 0))},
      {"width 0", WithHeader(0, 1, layers(0, 1, 0, 2, 0))},
      {"width 1024", WithHeader(1024, 1, layers(1024, 1, 2048, 2, 0))},
      {"negative height", WithHeader(1, -1, layers(1, 1, 2, 2, 0))},
      {"layer narrower than the width", WithHeader(2, 1, layers(1, 1, 4, 2, 0))},
      {"road/wall layer not doubled", WithHeader(2, 1, layers(2, 1, 2, 1, 0))},
      {"lower bound 1", WithHeader(2, 1, layers(2, 1, 4, 2, 1))},
      {"huge NPC count", WithHeader(1, 1,
                                    [](records::RecordWriter& wr) {
                                      for (int i = 0; i < 5; ++i) Grid(wr, 1, 1, 0, 2);
                                      Grid(wr, 2, 2, 0, 1);
                                      // The file ends after this count, so the decoder has to
                                      // refuse it without finding the elements it promises.
                                      wr.DynArrayHeader1(0x7FFFFFFF);
                                    })},
      {"no NPC element", WithHeader(1, 1,
                                    [](records::RecordWriter& wr) {
                                      for (int i = 0; i < 5; ++i) Grid(wr, 1, 1, 0, 2);
                                      Grid(wr, 2, 2, 0, 1);
                                      // The rest of this file is well formed. A count of 0 is
                                      // refused because even an area without NPCs carries its
                                      // placeholder.
                                      wr.DynArrayHeader1(0);
                                      wr.DynArrayHeader1(1);
                                      LocationRecord{-1, 0, "", "", ""}.Write(wr);
                                      wr.Int16(0);
                                    })},
  };
  EXPECT_TRUE(DecodeAreaFile(cases[0].bytes)) << cases[0].what;
  for (size_t i = 1; i < std::size(cases); ++i) EXPECT_FALSE(DecodeAreaFile(cases[i].bytes)) << cases[i].what;
}

TEST(AreaFile, LocationsAndNPCsMustLieInTheArea) {
  AreaRecord a = Furnished();
  a.AreaLocations[1].X = 6;  // half-tile cells 0 .. 5
  // The encoder writes a misplaced record without complaint, as Encode expects success; the
  // position is checked when decoding. Each step starts from a fresh record, so one fault is
  // tested at a time.
  EXPECT_FALSE(DecodeAreaFile(Encode(a)));
  a = Furnished();
  a.AreaNPCs[1].X = -4;  // a body 4 wide from -4 ends at -1
  EXPECT_FALSE(DecodeAreaFile(Encode(a)));
  a = Furnished();
  // Two tiles of height make 8 fine rows, four to a tile.
  a.AreaNPCs[0].Y = 8;  // fine rows 0 .. 7
  EXPECT_FALSE(DecodeAreaFile(Encode(a)));
}

TEST(AreaFile, RecordsWhoseLayersDisagreeWithTheirSizeAreNotWritten) {
  AreaRecord a = Area(2, 2);
  // The layers stay 2 wide, so the claimed width no longer fits them.
  a.Width = 3;
  EXPECT_FALSE(EncodeAreaFile(a));
}

TEST(AreaPlacement, FloatsTwoTilesInAndStaysOnTheMap) {
  struct Case {
    const char* what;
    int32_t draw_x, draw_y, w, h, map_w, map_h, x, y;
  };
  // An area goes two tiles in from the view's corner: 10 becomes 12, 20 becomes 22. If it would
  // pass the edge, it is set back to leave three tiles free: 45 + 2 + 10 exceeds 50, so it lands
  // at 50 - 10 - 3 = 37. For an area nearly as large as the map this turns negative, 50 - 49 - 3 =
  // -2, and is raised to 0.
  const Case cases[] = {
      {"1 x 1 in a view at (10, 20)", 10, 20, 1, 1, 50, 50, 12, 22},
      {"10 wide at column 45 of 50", 45, 0, 10, 1, 50, 50, 37, 2},
      {"map-wide would land at -3", 0, 0, 50, 50, 50, 50, 0, 0},
      {"one tile less than the map", 5, 5, 49, 48, 50, 50, 0, 0},
      {"exactly as large as the map", 3, 3, 50, 50, 50, 50, 0, 0},
  };
  for (const Case& c : cases) {
    const AreaPlacement at = PlaceFloatingArea(c.draw_x, c.draw_y, c.w, c.h, c.map_w, c.map_h);
    EXPECT_EQ(at.X, c.x) << c.what;
    EXPECT_EQ(at.Y, c.y) << c.what;
    EXPECT_GE(at.X, 0) << c.what;
    EXPECT_LE(at.X + c.w, c.map_w) << c.what;
  }
}

}  // namespace
}  // namespace velna::editor
