/*
 * Tests how character sheets are found, checked and loaded. The first tests cover the file listing
 * and the size rule alone; the fixture then writes small palette bitmaps whose first frame has a
 * colour of its own, loads them and looks for that colour in the thumbnail sheet. Surfaces and
 * sheets live in the fixture, so a second Load works on the result of the first, which the reload
 * tests rely on.
 */
#include "gamedata/charsheets/character_sheets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/charsheets/char_sheet_list.h"
#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::TempDir;

TEST(CharSheetList, BitmapsSortedWithoutRegardToCase) {
  TempDir dir;
  // Neither notes.txt nor the bare name "bmp" has the extension, so both must be left out.
  for (const char* name : {"b.BMP", "Zed.bmp", "A.bmp", "a2.bmp", "notes.txt", "bmp", "a.bmp"}) {
    dir.Write(std::string("Chars/") + name, "x");
  }
  // A directory is skipped even when its name ends in .bmp.
  std::filesystem::create_directories(dir / "Chars/folder.bmp");
  fs::GameFolder game(dir.Path());
  // A.bmp and a.bmp are equal when case is ignored, yet their order is still fixed. Zed.bmp comes
  // last, although a plain byte comparison would put its capital Z before the small letters.
  EXPECT_EQ(ListCharacterSheets(game),
            (std::vector<std::string>{"A.bmp", "a.bmp", "a2.bmp", "b.BMP", "Zed.bmp"}));

  // Without a Chars folder the list is empty and nothing is thrown.
  TempDir empty;
  EXPECT_TRUE(ListCharacterSheets(fs::GameFolder(empty.Path())).empty());
}

// The cases accept a width of exactly 1024 with a height that is a multiple of 64 and not 0.
TEST(CharSheetList, SizeRule) {
  const std::tuple<int32_t, int32_t, bool> cases[] = {
      {1024, 64, true},  {1024, 128, true}, {1024, 640, true}, {1000, 128, false},
      {1024, 100, false}, {1024, 0, false},  {2048, 64, false}, {512, 64, false}};
  for (auto [w, h, ok] : cases) EXPECT_EQ(CharSheetSizeOk(w, h), ok) << w << "x" << h;
}

// Colour of palette index i in the test sheets.
uint32_t Rgb(int i) { return static_cast<uint32_t>(0x100000 * (i % 16) + 0x0800 * i + 3 * i); }

class CharacterSheetsTest : public ::testing::Test {
 protected:
  CharacterSheetsTest() : dd(boxes, fonts) {}

  // A sheet whose first frame is colour `first` and the rest colour 200.
  void WriteSheet(const std::string& name, int32_t width, int32_t height, int first) {
    gfx::PaletteEntries colors{};
    for (int i = 0; i < 256; ++i) {
      // The colour is split into red, green and blue: index 5 gives 0x50280F, stored as 0x50, 0x28
      // and 0x0F.
      uint32_t c = Rgb(i);
      colors[static_cast<size_t>(i)] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                        static_cast<uint8_t>(c), 0};
    }
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height), 200);
    for (int32_t y = 0; y < std::min(height, 64); ++y) {
      for (int32_t x = 0; x < std::min(width, 64); ++x) {
        // Bitmap rows are stored bottom first, so picture row 0 of a sheet 128 high goes into
        // stored row 127. Without the flip the marked frame would end up at the bottom left.
        rows[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            static_cast<uint8_t>(first);
      }
    }
    dir.Write("chars/" + name, gfx::WriteBmp8(width, height, rows, colors));
  }

  void Load() { LoadCharacterSheets(game, &dd, 0x00FF00, boxes, surfaces, sheets); }

  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd;
  TempDir dir;
  // Built from dir's path, so dir has to be declared before it.
  fs::GameFolder game{dir.Path()};
  std::vector<std::unique_ptr<clsDirectDraw>> surfaces;
  CharacterSheets sheets;
};

TEST_F(CharacterSheetsTest, OneSheetGivesOneThumbnailRow) {
  WriteSheet("hero.bmp", 1024, 128, 5);
  Load();
  EXPECT_EQ(sheets.CharImageCount, 1);
  EXPECT_EQ(sheets.CharImageNames, std::vector<std::string>{"hero.bmp"});
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0]->Width(), 1024);
  EXPECT_EQ(surfaces[0]->Height(), 128);
  ASSERT_TRUE(sheets.ThumbnailSheet);
  // The thumbnail sheet is a full row of eight 64-pixel tiles wide even for a single sheet.
  EXPECT_EQ(sheets.ThumbnailSheet->Width(), 512);
  EXPECT_EQ(sheets.ThumbnailSheet->Height(), 64);
  const gfx::Surface& t = *sheets.ThumbnailSheet->Surface();
  EXPECT_EQ(t.GetPixel(0, 0), Rgb(5));
  EXPECT_EQ(t.GetPixel(63, 63), Rgb(5));
  EXPECT_EQ(t.GetPixel(64, 0), 0u);  // only the first frame is copied
  EXPECT_EQ(t.ColorKey(), std::optional<uint32_t>(0x00FF00));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CharacterSheetsTest, NinthSheetStartsTheSecondRow) {
  for (int i = 0; i < 9; ++i) WriteSheet("c" + std::to_string(i) + ".bmp", 1024, 64, 10 + i);
  Load();
  EXPECT_EQ(sheets.CharImageCount, 9);
  EXPECT_EQ(sheets.ThumbnailSheet->Width(), 512);
  EXPECT_EQ(sheets.ThumbnailSheet->Height(), 128);
  const gfx::Surface& t = *sheets.ThumbnailSheet->Surface();
  for (int i = 0; i < 9; ++i) {
    // Sheet 8 wraps to column 0 of row 1, so its tile is probed at its centre, (32, 96).
    int32_t x = (i % 8) * 64 + 32, y = (i / 8) * 64 + 32;
    EXPECT_EQ(t.GetPixel(x, y), Rgb(10 + i)) << i;
  }
  // The tile after the ninth sheet has no sheet to show and stays 0.
  EXPECT_EQ(t.GetPixel(64 + 32, 64 + 32), 0u);
}

TEST_F(CharacterSheetsTest, AWrongSizeEndsTheProgramNamingTheFile) {
  // The first pair breaks the width rule, the second the height rule, as 100 is no multiple of 64.
  for (auto [w, h] : {std::pair{1000, 128}, {1024, 100}}) {
    // a.bmp is valid and sorts first, so the load fails with one good sheet already ahead of the
    // bad one.
    WriteSheet("a.bmp", 1024, 64, 1);
    WriteSheet("b.bmp", w, h, 2);
    surfaces.clear();
    // One surface is put in beforehand so that the checks below can see whether the failed load
    // touched the list.
    surfaces.push_back(std::make_unique<clsDirectDraw>());
    boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(Load(), sys::ProgramEnd);
    ASSERT_FALSE(boxes.Shown().empty());
    const auto& box = boxes.Shown().back();
    std::string path = (dir.Path() / "chars" / "b.bmp").string();
    EXPECT_EQ(box.text, "캐릭터 이미지 크기가 잘못되었습니다 : " + path +
                            "\r\n\r\n이 파일의 크기를 조정하시거나, 혹은 삭제하신 후 다시 "
                            "실행시켜 주십시오.\r\n\r\n\r\n캐릭터 이미지는 가로/세로 64*64 픽셀, "
                            "한 줄에 방위당 4 프레임, 남-북-서-동 방향으로 4프레임씩 필요합니다");
    EXPECT_EQ(box.icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(box.title, "Kestrovane Games Velna");
    // Nothing was replaced half-way.
    EXPECT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(sheets.CharImageCount, 0);
    EXPECT_FALSE(sheets.ThumbnailSheet);
  }
}

TEST_F(CharacterSheetsTest, NoSheetEndsTheProgram) {
  // The first round has no chars folder at all, the second has one without a bitmap; both must end
  // the same way.
  for (bool with_folder : {false, true}) {
    if (with_folder) dir.Write("chars/readme.txt", "no pictures");
    boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(Load(), sys::ProgramEnd);
    ASSERT_FALSE(boxes.Shown().empty());
    const auto& box = boxes.Shown().back();
    EXPECT_EQ(box.text, "캐릭터 이미지가 하나도 없습니다.");
    EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
    EXPECT_EQ(box.title, "Kestrovane Games Velna");
  }
}

TEST_F(CharacterSheetsTest, LoadingAgainReloadsEverySheet) {
  WriteSheet("a.bmp", 1024, 64, 1);
  Load();
  WriteSheet("B.bmp", 1024, 64, 2);
  // Overwriting a.bmp with colour 3 shows whether the second load reads the file again or keeps
  // the old picture.
  WriteSheet("a.bmp", 1024, 64, 3);
  Load();
  // Ignoring case puts a.bmp before B.bmp; byte order would swap them and their thumbnails.
  EXPECT_EQ(sheets.CharImageNames, (std::vector<std::string>{"a.bmp", "B.bmp"}));
  EXPECT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(sheets.ThumbnailSheet->Surface()->GetPixel(1, 1), Rgb(3));
  EXPECT_EQ(sheets.ThumbnailSheet->Surface()->GetPixel(65, 1), Rgb(2));
}

// Characters hold the sheet surfaces they draw from, so loading again reloads each surface
// in place and never frees one that a character may still point at.
TEST_F(CharacterSheetsTest, LoadingAgainKeepsTheSurfaceObjects) {
  WriteSheet("a.bmp", 1024, 64, 1);
  WriteSheet("b.bmp", 1024, 64, 2);
  Load();
  // Plain pointers stand in for characters that hold a surface: they allow comparing identity
  // after the reload and reading the second surface once its list entry is gone.
  clsDirectDraw* first = surfaces[0].get();
  clsDirectDraw* second = surfaces[1].get();

  WriteSheet("a.bmp", 1024, 128, 3);
  std::filesystem::remove(dir / "chars" / "b.bmp");
  Load();
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0].get(), first);
  EXPECT_EQ(first->Height(), 128);
  EXPECT_EQ(first->Surface()->GetPixel(1, 1), Rgb(3));
  EXPECT_EQ(second->Width(), 1024);  // still alive for whoever points at it
  EXPECT_EQ(second->Surface()->GetPixel(1, 1), Rgb(2));

  WriteSheet("b.bmp", 1024, 64, 4);
  Load();
  // Only the first surface is required to be the same object here; the entry for the returned
  // b.bmp just has to show the new picture.
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(surfaces[0].get(), first);
  EXPECT_EQ(surfaces[1]->Surface()->GetPixel(1, 1), Rgb(4));
}

}  // namespace
}  // namespace velna
