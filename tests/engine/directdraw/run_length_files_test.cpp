// Run-length pictures as files, through the surface loading the editor and the runtime share:
// a stream that reaches past the reader's first 64 KB is read whole, one cut short is refused
// as damaged. Caught before: the end of the first 64 KB was taken for the stream's end, and
// every such picture was refused as damaged.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/bmp.h"
#include "platform/gfx/color.h"
#include "tests/engine/directdraw/surface_fixture.h"
#include "tests/platform/gfx/rle_stream.h"

namespace velna {
namespace {

using testsupport::SurfaceTest;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kSide = 1024;
constexpr size_t kFirstHead = 64 * 1024;
constexpr size_t kSizeField = 34;

Bytes Sheet(int bits, bool size_given) {
  Bytes file = testsupport::RleBmp(testsupport::TileSheetIndexes(kSide, kSide, bits), kSide, kSide, bits,
                                   testsupport::DistinctColors());
  if (!size_given) std::fill_n(file.begin() + kSizeField, 4, 0);
  return file;
}

// Pixels of the surface that are not their index's colour.
int64_t WrongPixels(const clsDirectDraw& s, int bits) {
  const std::vector<uint8_t> indexes = testsupport::TileSheetIndexes(kSide, kSide, bits);
  const gfx::PaletteEntries colors = testsupport::DistinctColors();
  int64_t wrong = 0;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const gfx::PaletteEntry& c = colors[indexes[static_cast<size_t>((kSide - 1 - y) * kSide + x)]];
      wrong += s.Surface()->GetPixel(x, y) != gfx::Pack32(c.red, c.green, c.blue);
    }
  return wrong;
}

TEST_F(SurfaceTest, RunLengthPicturesPastTheFirstHeadAreReadWhole) {
  const struct {
    const char* what;
    int bits;
    bool size_given;
  } rows[] = {
      {"8 bits, the stream's size given", 8, true},
      {"8 bits, no size given", 8, false},
      {"4 bits, the stream's size given", 4, true},
      {"4 bits, no size given", 4, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes file = Sheet(row.bits, row.size_given);
    ASSERT_GT(file.size(), 2 * kFirstHead);
    dir.Write("sheet.bmp", file);
    clsDirectDraw s;
    InitializeSurfaceArgs a;
    a.FilePath = (dir / "sheet.bmp").string();
    ASSERT_TRUE(s.InitializeSurface(&dd, a)) << s.PictureRefusal();
    EXPECT_EQ(s.Width(), kSide);
    EXPECT_EQ(s.Height(), kSide);
    EXPECT_EQ(WrongPixels(s, row.bits), 0);
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SurfaceTest, ARunLengthStreamCutShortIsRefusedAsDamaged) {
  const struct {
    const char* what;
    int bits;
    bool size_given;
    size_t keep;  // bytes of the file kept; 0: all but its last two (the end mark)
  } rows[] = {
      {"8 bits, its end mark cut, the size given", 8, true, 0},
      {"8 bits, its end mark cut, no size given", 8, false, 0},
      {"8 bits, cut past the first head", 8, true, kFirstHead + 5000},
      {"8 bits, cut inside the first head", 8, true, kFirstHead - 5000},
      {"4 bits, its end mark cut, the size given", 4, true, 0},
      {"4 bits, cut past the first head, no size given", 4, false, kFirstHead + 5000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes whole = Sheet(row.bits, row.size_given);
    const size_t keep = row.keep != 0 ? row.keep : whole.size() - 2;
    dir.Write("sheet.bmp", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
    clsDirectDraw s;
    InitializeSurfaceArgs a;
    a.FilePath = (dir / "sheet.bmp").string();
    EXPECT_FALSE(s.InitializeSurface(&dd, a));
    EXPECT_EQ(s.PictureRefusal(), gfx::BmpErrorText(gfx::BmpError::Damaged));
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace velna
