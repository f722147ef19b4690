// The preview's pictures on test-painted sheets: faces, item icons and images, the status
// gauges, the sample lists with their warning, and the map behind the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/distribution/frm_game_info.h"
#include "editor/distribution/screen_preview_list.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/helpers/apply_font_style.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/settings/location_label_place.h"
#include "gamedata/database/item_record.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/palette.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// Draws the preview through the real game information window over sheets painted in flat palette
// values, then reads single pixels back to tell which picture, and which cell of it, landed where.
// The fixture writes the sheets, starts the harness, sizes the map canvas, and opens the window
// with a scripted author who works on the screen page and then cancels. Within that script the
// tests change components or game data, have the preview drawn again, and compare the composed
// surface with the source sheets, the skin or a matched colour.
constexpr uint8_t kKeyIndex = 28;  // pure green in the default palette: the colour key
constexpr uint8_t kSkinIndex = 100;
// Four different values, so that a pixel tells the gauge frame, either bar and the rest of the
// status picture apart.
constexpr uint8_t kFrame = 150, kVitalBar = 151, kManaBar = 152, kStatusRest = 153;
// The start of the message for an unreadable picture; the file's name follows it directly.
constexpr const char* kMissing = "다음 그림 파일을 읽지 못했습니다.\r\n\r\n";
constexpr const char* kListWarning =
    "주의 : 리스트의 높이가 20 으로 나누어 떨어지지 않을 경우, 게임중 리스트가 제대로 표시되지 않을 수 있습니다. "
    "리스트의 높이를 수정하십시오.";
constexpr const char* kSmallMap = "화면에 출력된 맵의 크기가 너무 작아 출력할 수 없습니다. 화면 크기를 늘리십시오.";

// An 8-bit picture whose pixel (x, y) is paint(x, y).
void Paint(const testsupport::TempDir& dir, const std::string& name, int32_t w, int32_t h,
           const std::function<uint8_t(int32_t, int32_t)>& paint) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Rows go into the buffer bottom up, as a bitmap stores them: in a picture 8 high, row 0 starts
  // at offset 7 * w. Without the flip every sheet would be upside down and the cell numbers would
  // not match.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px[static_cast<size_t>((h - 1 - y) * w + x)] = paint(x, y);
  dir.Write(name, gfx::WriteBmp8(w, h, px, gfx::DefaultPaletteEntries()));
}

// The value is in the surface's own format, so compare it with another surface pixel or a matched
// colour, not with a palette index such as kSkinIndex.
uint32_t Pixel(const clsDirectDraw& surface, int32_t x, int32_t y) { return surface.Surface()->GetPixel(x, y); }

struct PreviewDrawing : ::testing::Test {
  PreviewDrawing() {
    std::filesystem::create_directory(h.dir.Path() / "datas");
    const struct {
      const char* name;
      int32_t w, h;
    } skins[] = {{"desc", 400, 100},     {"msg", 400, 120},    {"invntry", 240, 480},
                 {"iteminfo", 250, 180}, {"skills", 240, 300}, {"charinfo", 240, 300}};
    for (const auto& s : skins)
      Paint(h.dir, std::string("skins/") + s.name + ".bmp", s.w, s.h, [](int32_t, int32_t) { return kSkinIndex; });
    // The main screen's skin shows the field through its keyed middle.
    Paint(h.dir, "skins/main.bmp", 640, 480,
          [](int32_t x, int32_t y) { return x < 8 || y < 8 ? kSkinIndex : kKeyIndex; });
    // Face k (1 .. 8, four a row) is painted 40 + k; face 3 has a keyed pixel at (10, 10).
    Paint(h.dir, "faces.bmp", 256, 128, [](int32_t x, int32_t y) {
      // Pixel (70, 70) gives 1 * 4 + 1 + 1 = 6, so it belongs to face 6 and is painted 46.
      const int32_t face = y / 64 * 4 + x / 64 + 1;
      return face == 3 && x % 64 == 10 && y % 64 == 10 ? kKeyIndex : static_cast<uint8_t>(40 + face);
    });
    // Icon cell c (four a row) is painted 60 + c; item image cell c is 80 + c.
    Paint(h.dir, "itemicon.bmp", 64, 32, [](int32_t x, int32_t y) { return static_cast<uint8_t>(60 + y / 16 * 4 + x / 16); });
    Paint(h.dir, "itemimgs.bmp", 256, 128, [](int32_t x, int32_t y) { return static_cast<uint8_t>(80 + y / 64 * 4 + x / 64); });
    Paint(h.dir, "status.bmp", 320, 8, [](int32_t x, int32_t y) {
      // The frame is columns 0 to 79. Each bar is 76 wide and 6 high, from row 2 down: columns 80
      // to 155 for the first and 236 to 311 for the second.
      if (x < 80) return kFrame;
      if (y >= 2 && x < 156) return kVitalBar;
      if (y >= 2 && x >= 236 && x < 312) return kManaBar;
      return kStatusRest;
    });
    // The sheets are written before the start, so whatever the program loads from the folder is
    // the painted set.
    h.Start();
    FitCanvas();
  }

  // A map canvas the main screen fits in, with the map view sized to it as the main window's
  // layout does (which runs again when a map opens).
  void FitCanvas() {
    // The canvas is resized first, because the map view takes its size from it.
    h.Main().picTiles->resize(700, 520);
    h.ctx->State.MapLayer().RefreshPrintXY();
    h.ctx->State.MapLayer().ResizeVisibleSurface();
  }

  // Runs `author` in the open game information window, on its screen page.
  void Open(const std::function<void(ScreenLayoutPage&)>& author) {
    // Queued before the window is shown, because the modal call runs the script while it is open
    // and returns only after Cancel.
    h.doubles.Modal.Expect("frmGameInfo", [author](Form& f) {
      auto& w = static_cast<frmGameInfo&>(f);
      author(w.Screen);
      w.cmdCancel.UserClick();
    });
    ShowGameInfo(*h.ctx);
    // Proves that the script ran. Without this a window that did not open would let a test pass
    // with none of its checks made.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  }

  // A sheet's raw pixel, in the surface format the preview uses.
  uint32_t Sheet(clsLayer5& view, int32_t x, int32_t y) { return Pixel(view.GetTileImageSurface(), x, y); }
  // One pixel is enough, as the docked and centred skins are painted in a single value. Not so for
  // the main screen, where (20, 20) lies in the keyed middle.
  uint32_t Skin(ScreenLayoutPage& s) { return Pixel(s.WindowSkinSurface, 20, 20); }
  // Tests take this count before a redraw and compare it afterwards, which also catches a box
  // nobody expected.
  size_t Boxes() const { return h.doubles.Boxes.Shown().size(); }
  std::string LastBox() const { return h.doubles.Boxes.Shown().empty() ? "" : h.doubles.Boxes.Shown().back().text; }

  testing::EditorHarness h;
};

TEST_F(PreviewDrawing, ConversationFaceAtItsPlace) {
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    const int32_t cells = st.FaceLayer().TilesNumber();
    // The 256 x 128 sheet holds 4 * 2 faces of 64 x 64, which makes index 9 the first one past the
    // end.
    ASSERT_EQ(cells, 8);
    const struct {
      const char* what;
      int16_t visible;
      int16_t index;
      int32_t sheet_cells;
      bool face;
    } cases[] = {
        {"face 6 shown", 1, 6, cells, true},
        {"hidden entry", 0, 6, cells, false},
        {"an empty face sheet draws no face", 1, 1, 0, false},
        {"an index past the sheet", 1, 9, cells, false},
    };
    ScreenComponentRecord& face = s.Components()[4];
    for (const auto& k : cases) {
      face.Visible = k.visible;
      s.PreviewFaceIndex = k.index;
      // Overrides only the cell count; the sheet's pixels stay, so a count of 0 acts as an empty
      // sheet without another file.
      st.FaceLayer().TilesNumber(k.sheet_cells);
      s.tabScr.UserSelect(3);
      // The 400 x 120 skin is centred: origin (120, 180).
      const int32_t x = 120 + face.X, y = 180 + face.Y;
      // Face 6 is the second cell of the second row, so its corner on the sheet is (64, 64).
      const uint32_t expected = k.face ? Sheet(st.FaceLayer(), 64 + 5, 64 + 5) : Skin(s);
      EXPECT_EQ(Pixel(s.PreviewBaseSurface, x + 5, y + 5), expected) << k.what;
      EXPECT_EQ(Pixel(s.PreviewBaseSurface, x + 63, y + 63), expected) << k.what;
    }
    // The count belongs to the editor state, which outlives this window, so the real one is put
    // back.
    st.FaceLayer().TilesNumber(cells);
  });
}

TEST_F(PreviewDrawing, CharacterWindowFaceAndGauges) {
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    // Face 3 is the one with the keyed pixel. It is the third cell of the first row, which puts
    // its corner at (128, 0).
    st.PlayerClasses[0].FaceIndex = 3;
    ScreenComponentTable& c = s.Components();
    const struct {
      const char* what;
      int16_t vital, mana;
    } cases[] = {{"both", 1, 1}, {"Mana alone", 0, 1}, {"Vital alone", 1, 0}};
    for (const auto& k : cases) {
      c[33].Visible = k.vital;
      c[34].Visible = k.mana;
      s.tabScr.UserSelect(8);
      // The window docks right: a 240-pixel skin puts the origin at (400, 0).
      ASSERT_EQ(s.State.PreviewOriginX, 400);
      const uint32_t skin = Skin(s);
      const clsDirectDraw& p = s.PreviewBaseSurface;
      // Face 3 is keyed: its one green pixel shows the skin.
      const int32_t fx = 400 + c[32].X, fy = c[32].Y;
      EXPECT_EQ(Pixel(p, fx + 20, fy + 20), Sheet(st.FaceLayer(), 128 + 20, 20)) << k.what;
      EXPECT_EQ(Pixel(p, fx + 10, fy + 10), skin) << k.what;
      const struct {
        size_t entry;
        bool shown;
        int32_t bar_src_x;
      } gauges[] = {{33, k.vital == 1, 90}, {34, k.mana == 1, 250}};
      for (const auto& g : gauges) {
        // Entry positions are relative to the window, so the origin's 400 is added to X; the
        // origin's Y is 0.
        const int32_t x = 400 + c[g.entry].X, y = c[g.entry].Y;
        // Frame from the status picture's (0, 0), bar two pixels in.
        EXPECT_EQ(Pixel(p, x, y), g.shown ? Pixel(p, x + 1, y + 1) : skin) << k.what << " " << g.entry;
        if (g.shown) {
          EXPECT_NE(Pixel(p, x, y), skin) << k.what << " " << g.entry;
        }
        // The frame is 80 x 8, so (79, 7) is its last pixel.
        EXPECT_EQ(Pixel(p, x + 79, y + 7), g.shown ? Pixel(p, x, y) : skin) << k.what << " frame end " << g.entry;
        const uint32_t bar = Pixel(p, x + 2 + 10, y + 2 + 2);
        // A hidden gauge shows skin at both places, so the pixels are equal; a shown one must have
        // a bar unlike its frame. That is why the equality is compared with the opposite of shown.
        EXPECT_EQ(bar == Pixel(p, x, y), !g.shown) << k.what << " bar " << g.entry;
        if (g.shown) {
          // The bar starts at (2, 2) and measures 76 x 6, so its last pixel is (77, 7).
          EXPECT_EQ(bar, Pixel(p, x + 77, y + 7)) << k.what << " bar end " << g.entry;
        }
      }
    }
    // The two bars come from different places of the status picture.
    c[33].Visible = c[34].Visible = 1;
    s.tabScr.UserSelect(8);
    const clsDirectDraw& p = s.PreviewBaseSurface;
    // Each sample lies three pixels into its bar. Equal values would mean that both gauges were
    // cut from the same part of the picture.
    EXPECT_NE(Pixel(p, 400 + c[33].X + 5, c[33].Y + 4), Pixel(p, 400 + c[34].X + 5, c[34].Y + 4));
  });
}

TEST_F(PreviewDrawing, MissingOrBadStatusPictureIsNamedAndTheGaugesSkipped) {
  Open([&](ScreenLayoutPage& s) {
    ScreenComponentTable& c = s.Components();
    c[33].Visible = c[34].Visible = 1;
    const struct {
      const char* what;
      std::function<void()> spoil;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(h.dir.Path() / "status.bmp"); }},
        {"not a bitmap", [&] { h.dir.Write("status.bmp", std::string("BM not a picture")); }},
    };
    // The order matters: the first case removes the file, the second puts back one with unusable
    // contents. Both happen with the window open, so the test relies on the picture being read
    // again at each drawing.
    for (const auto& k : cases) {
      k.spoil();
      // Cleared so that a width above 0 at the end can only come from this drawing.
      c[49].Width = 0;
      const size_t before = Boxes();
      h.doubles.Boxes.Expect(MsgAnswer::Ok);
      s.tabScr.SelectedIndex(8);
      s.ComposeScreenPreview();
      // One box for the tab change and the composing together: a second one, say one per gauge,
      // would fail here.
      ASSERT_EQ(Boxes(), before + 1) << k.what;
      EXPECT_EQ(LastBox(), std::string(kMissing) + "status.bmp") << k.what;
      const uint32_t skin = Skin(s);
      for (size_t e : {33, 34})
        EXPECT_EQ(Pixel(s.PreviewBaseSurface, 400 + c[e].X + 1, c[e].Y + 1), skin) << k.what << " " << e;
      EXPECT_GT(c[49].Width, 0) << k.what << ": the texts after the gauges are still drawn and measured";
    }
  });
}

TEST_F(PreviewDrawing, ExperienceSampleIsTheFirstClassTableEntry) {
  Open([&](ScreenLayoutPage& s) {
    ScreenComponentRecord& exp = s.Components()[37];
    h.ctx->State.PlayerClasses[0].ExpTable[1] = 7;
    s.tabScr.UserSelect(8);
    // Copied before the second drawing, because exp refers to the live record whose Width is
    // measured again.
    const int16_t narrow = exp.Width;
    h.ctx->State.PlayerClasses[0].ExpTable[1] = 123456789;
    s.tabScr.UserSelect(7);
    s.tabScr.UserSelect(8);
    // Nine digits against one: the factor of 5 leaves room for digits of different widths while
    // still telling the two samples apart.
    EXPECT_GT(exp.Width, narrow * 5);
  });
}

TEST_F(PreviewDrawing, InventoryListBarIconsAndEquipment) {
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    // One item is too few for real names in the rows, but enough for the equipment icons, which an
    // empty table leaves out.
    st.ItemCount = 1;
    st.Items.assign(1, ItemRecord{});
    st.Items[0].Name = "검";
    ScreenComponentTable& c = s.Components();
    // The colour keeps red in its low byte, so 0x0000FF is red and not blue.
    c[10].Color5 = 0x0000FF;  // red
    c[12].Visible = 1;
    c[13].Visible = 0;
    s.tabScr.UserSelect(5);
    const clsDirectDraw& p = s.PreviewBaseSurface;
    const auto ox = static_cast<int32_t>(s.State.PreviewOriginX);
    const auto oy = static_cast<int32_t>(s.State.PreviewOriginY);
    const int32_t x = ox + c[10].X, y = oy + c[10].Y;
    // Converted to the surface's format first; the raw colour number could not be compared with a
    // pixel.
    const uint32_t red = st.PrimarySurface().GetMatchColor(0x0000FF);
    // The bar: 19 high from one pixel above row 1, the list's width, clear of the texts.
    EXPECT_EQ(Pixel(p, x + 100, y + 19), red);
    EXPECT_EQ(Pixel(p, x + 100, y + 37), red);
    EXPECT_EQ(Pixel(p, x + c[10].Width - 1, y + 20), red);
    EXPECT_NE(Pixel(p, x + 100, y + 18), red);
    EXPECT_NE(Pixel(p, x + 100, y + 38), red);
    // The bar ends with the list: column Width - 1 is its last, and column Width is already
    // outside.
    EXPECT_NE(Pixel(p, x + c[10].Width, y + 20), red);
    // Row icons: cells (0, 0) and (16, 0) of the icon sheet.
    EXPECT_EQ(Pixel(p, x + 3, y + 3), Sheet(st.ItemIconLayer(), 3, 3));
    // Row 1 starts at 20, so y + 23 is three pixels into its icon; the source column is 16 + 3 =
    // 19.
    EXPECT_EQ(Pixel(p, x + 3, y + 23), Sheet(st.ItemIconLayer(), 19, 3));
    // Equipment icon 12 shows cell (16, 0); the hidden 13 nothing.
    EXPECT_EQ(Pixel(p, ox + c[12].X + 8, oy + c[12].Y + 8), Sheet(st.ItemIconLayer(), 24, 8));
    EXPECT_EQ(Pixel(p, ox + c[13].X + 8, oy + c[13].Y + 8), Skin(s));
  });
}

TEST_F(PreviewDrawing, EmptyItemTableEndsAfterTheBarAndIcons) {
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    st.ItemCount = 0;
    ScreenComponentTable& c = s.Components();
    c[10].Height = 215;  // no warning: the texts are never reached
    c[12].Visible = 1;
    const size_t before = Boxes();
    s.tabScr.UserSelect(5);
    EXPECT_EQ(Boxes(), before);
    const clsDirectDraw& p = s.PreviewBaseSurface;
    const auto ox = static_cast<int32_t>(s.State.PreviewOriginX);
    const auto oy = static_cast<int32_t>(s.State.PreviewOriginY);
    // The second row's icon is there even with no item, so the drawing did go past the bar before
    // it ended.
    EXPECT_EQ(Pixel(p, ox + c[10].X + 3, oy + c[10].Y + 23), Sheet(st.ItemIconLayer(), 19, 3));
    EXPECT_EQ(Pixel(p, ox + c[12].X + 8, oy + c[12].Y + 8), Skin(s)) << "no equipment icons";
  });
}

TEST_F(PreviewDrawing, ListHeightNotAMultipleOf20Warns) {
  Open([&](ScreenLayoutPage& s) {
    h.ctx->State.ItemCount = 1;
    // 215 leaves 15 over 20 and warns; 220 and 380 are 11 and 19 full rows. A height of 0 also
    // divides evenly and stays quiet.
    const struct {
      int32_t tab;
      size_t entry;
      int16_t height;
      bool warns;
    } cases[] = {{5, 10, 215, true}, {5, 10, 220, false}, {7, 28, 215, true}, {7, 28, 380, false}, {7, 28, 0, false}};
    for (const auto& k : cases) {
      s.Components()[k.entry].Height = k.height;
      const size_t before = Boxes();
      // An answer is queued only where a box is due, and the count below checks both outcomes.
      if (k.warns) h.doubles.Boxes.Expect(MsgAnswer::Ok);
      s.tabScr.SelectedIndex(k.tab);
      s.ComposeScreenPreview();
      ASSERT_EQ(Boxes(), before + (k.warns ? 1 : 0)) << k.tab << " " << k.height;
      if (k.warns) {
        EXPECT_EQ(LastBox(), kListWarning);
        EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Exclamation);
      }
    }
  });
}

TEST_F(PreviewDrawing, FewerThanTwoEntriesShowThePlaceholderInBothRows) {
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    const ScreenComponentRecord& list = s.Components()[10];
    // Draws the inventory and returns the list's first 40 lines over its full width, which is both
    // sample rows, so that whole pictures can be compared.
    auto rows = [&] {
      s.tabScr.SelectedIndex(5);
      s.ComposeScreenPreview();
      std::vector<uint32_t> px;
      const auto ox = static_cast<int32_t>(s.State.PreviewOriginX);
      const auto oy = static_cast<int32_t>(s.State.PreviewOriginY);
      for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < list.Width; ++x) px.push_back(Pixel(s.PreviewBaseSurface, ox + list.X + x, oy + list.Y + y));
      return px;
    };
    // Two real items that carry the placeholder's own text give the reference picture, so no glyph
    // has to be known here.
    st.Items.assign(2, ItemRecord{});
    st.Items[0].Name = "아이템";
    st.Items[1].Name = "아이템";
    st.ItemCount = 2;
    const auto placeholder = rows();
    st.Items[0].Name = "검";
    st.ItemCount = 1;
    EXPECT_EQ(rows(), placeholder) << "one item: both rows read 아이템";
    // The same names with the count back at 2 must change the picture, which shows that the
    // comparison can see a name at all.
    st.ItemCount = 2;
    EXPECT_NE(rows(), placeholder) << "two items: their names";
  });
}

TEST(SampleListNames, FirstTwoOrThePlaceholder) {
  struct Named {
    std::string Name;
  };
  // Three names, so the case with count 3 also shows that the third is left out.
  const std::vector<Named> two = {{"가"}, {"나"}, {"다"}};
  const std::vector<Named> one = {{"가"}};
  const struct {
    const std::vector<Named>* table;
    int32_t count;
    std::array<std::string, 2> names;
  } cases[] = {{&two, 0, {"스킬", "스킬"}}, {&two, 1, {"스킬", "스킬"}}, {&two, 3, {"가", "나"}}, {&one, 2, {"스킬", "스킬"}}};
  // Both the count and the table must reach two: three names with a count of 1 give the
  // placeholder, and so does one name with a count of 2.
  for (const auto& k : cases) EXPECT_EQ(SampleNames(*k.table, k.count, "스킬"), k.names) << k.count;
}

TEST_F(PreviewDrawing, ItemImageAtTheInfoWindowsPlace) {
  Open([&](ScreenLayoutPage& s) {
    ScreenComponentTable& c = s.Components();
    s.tabScr.UserSelect(6);
    // The image is placed relative to the info window, whose own X and Y serve as the origin in
    // this group, so the two entries are added.
    const int32_t x = c[22].X + c[27].X, y = c[22].Y + c[27].Y;
    EXPECT_EQ(Pixel(s.PreviewBaseSurface, x + 30, y + 30), Sheet(h.ctx->State.ItemImageLayer(), 30, 30));
    // The last pixel of the 64 x 64 cell, to show that the image is drawn to its full size.
    EXPECT_EQ(Pixel(s.PreviewBaseSurface, x + 63, y + 63), Sheet(h.ctx->State.ItemImageLayer(), 63, 63));
  });
}

TEST_F(PreviewDrawing, MapViewBehindTheMainScreen) {
  testing::WriteMap(h.dir, "town.map", "마을", 40, 30);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  FitCanvas();
  Open([&](ScreenLayoutPage& s) {
    EditorState& st = h.ctx->State;
    const bool cursor = st.MapLayer().VisibleOnCursor();
    const size_t before = Boxes();
    s.tabScr.UserSelect(1);
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(st.MapLayer().VisibleOnCursor(), cursor) << "the view's cursor comes back";
    const clsDirectDraw& p = s.PreviewBaseSurface;
    const ScreenComponentRecord& field = s.Components()[2];
    // Floor tile 1 of the map chip sheet shows through the skin's keyed middle.
    const uint32_t tile = Pixel(st.MapLayer().GetVisibleSurface(), 40, 40);
    // The floor must be neither the key nor black, or the share counted below would leave out real
    // map pixels.
    EXPECT_NE(tile, st.Engine.ColorKey);
    EXPECT_NE(tile, 0u);
    // Share of map pixels (neither black nor the key) in a 40 x 40 square.
    auto map_share = [&](int32_t left, int32_t top) {
      int32_t drawn = 0;
      for (int32_t y = top; y < top + 40; ++y)
        for (int32_t x = left; x < left + 40; ++x) drawn += Pixel(p, x, y) != 0 && Pixel(p, x, y) != st.Engine.ColorKey;
      // The square has 40 * 40 = 1600 pixels, so dividing by 16 gives a percentage.
      return drawn / 16;
    };
    // Squares near the top left, the middle and the bottom right; the last spans 600 to 639 and
    // 440 to 479 and so ends in the screen's far corner.
    for (const auto& [x, y] : {std::pair{20, 20}, {300, 220}, {600, 440}})
      EXPECT_GT(map_share(x, y), 80) << "the map fills the field at " << x << ", " << y;
    EXPECT_EQ(field.Width, 640);

    // Narrower than the screen: the box, and the picture stays black.
    h.Main().picTiles->resize(639, 520);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    // Leaving tab 1 and coming back has the main screen drawn again with the smaller canvas.
    s.tabScr.UserSelect(2);
    s.tabScr.UserSelect(1);
    ASSERT_EQ(Boxes(), before + 1);
    EXPECT_EQ(LastBox(), kSmallMap);
    EXPECT_EQ(Pixel(p, 320, 240), 0u);
  });
}


// The map title stands where the game shows it, by the one rule both use (also for an Align
// the game does not know), cut as the game cuts it when it is wider than the label.
TEST_F(PreviewDrawing, TheMapTitleStandsWhereTheGameShowsIt) {
  Open([&](ScreenLayoutPage& s) {
    ScreenComponentRecord& label = s.Components()[1];
    // The title is drawn in the label's BackColor, so that is the colour to search for.
    const uint32_t ink = h.ctx->State.PrimarySurface().GetMatchColor(static_cast<uint32_t>(label.BackColor));
    const clsDirectDraw& p = s.PreviewBaseSurface;
    // The leftmost column of the title's own colour on its rows; -1 for none.
    auto leftmost = [&] {
      // Columns are the outer loop, so the first hit is the leftmost one. The search covers the
      // full 640 columns to find a title that starts outside its label too.
      for (int32_t x = 0; x < 640; ++x)
        for (int32_t y = label.Y; y < label.Y + 16; ++y)
          if (Pixel(p, x, y) == ink) return x;
      return -1;
    };
    gfx::FontSpec font;
    // Measures in the label's own font style; with any other font the expected cut and position
    // would not match the drawing.
    ApplyFontStyle(font, label);
    const auto measure = [&](std::string_view t) { return h.ctx->DirectDraw.Fonts().MeasureText(font, t).cx; };
    struct Case {
      int16_t align, width;
    } cases[] = {{0, 230}, {1, 230}, {2, 230}, {7, 230}, {0, 40}, {1, 40}, {2, 40}};
    for (const Case& c : cases) {
      label.Align = c.align;
      label.Width = c.width;
      s.tabScr.UserSelect(2);
      s.tabScr.UserSelect(1);
      const std::string shown = FitLocationTitle(label, "(맵이 없음)", measure);
      // The uncut text must come back at width 230 and a changed one at width 40, so each case is
      // known to test what it is meant to.
      EXPECT_EQ(shown == "(맵이 없음)", c.width == 230) << "cut only where it is wider than the label";
      const int32_t tw = measure(shown);
      const int32_t x = leftmost(), want = LocationLabelX(label, tw);
      EXPECT_GE(x, want) << "align " << c.align << " width " << c.width;
      // Two pixels of slack, because a glyph may begin with blank columns to the right of where
      // its text starts.
      EXPECT_LE(x, want + 2) << "align " << c.align << " width " << c.width;
      // Align 7 is checked only against the shared position rule, not for staying within the
      // label.
      if (c.align != 7) {
        // Nothing of the title's colour beyond the label's ends on its rows.
        EXPECT_GE(x, label.X) << "align " << c.align << " width " << c.width;
        // Starts two pixels past the label's end, the same slack as above, and stops at column
        // 640, where the screen ends.
        for (int32_t px = label.X + label.Width + 2; px < std::min(640, label.X + label.Width + 60); ++px)
          for (int32_t y = label.Y; y < label.Y + 16; ++y)
            ASSERT_NE(Pixel(p, px, y), ink) << "align " << c.align << " width " << c.width << " at " << px;
      }
    }
  });
}

}  // namespace
}  // namespace velna::editor
