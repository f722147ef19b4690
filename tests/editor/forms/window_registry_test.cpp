// Picture boxes as the windows drawing lands on: a blit onto the primary surface whose
// clipping window names a box draws into the box's own surface, clipped to it, and the box
// shows it; a map view's Refresh so reaches its box.
#include <gtest/gtest.h>

#include "editor/shell/forms/form_kit.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace velna::editor {
namespace {

// The fixture registers a 40 x 30 box with the kit's windows, so that a surface initialized with
// that box's handle as its clipping window can find it. A test makes the primary, blits or fills
// through it, and reads pixels back from the box's surface, the primary's own surface or the
// picture the box presents. The members depend on their order: the message boxes and fonts come
// before the DirectDraw object that is built from them, and that comes before the kit.
struct WindowSurfacesTest : ::testing::Test {
  WindowSurfacesTest() {
    kit.Windows().Register(box);
    box.resize(40, 30);
  }
  void MakePrimary() {
    InitializeSurfaceArgs a;
    a.PrimarySurface = true;
    a.ClippingHwnd = box.hWnd();
    ASSERT_TRUE(primary.InitializeSurface(&dd, a));
  }
  // Refills the one shared 10 x 10 source and returns it, so a reference kept from an earlier call
  // shows the later colour. The zero rectangle fills the whole surface.
  clsDirectDraw& Source(uint32_t fill) {
    InitializeSurfaceArgs a;
    a.Width = 10;
    a.Height = 10;
    EXPECT_TRUE(source.InitializeSurface(&dd, a));
    source.BltColorFill(0, 0, 0, 0, fill);
    return source;
  }
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  FormKit kit{dd};
  qt::QtPictureBox box;
  clsDirectDraw primary;
  clsDirectDraw source;
};

TEST_F(WindowSurfacesTest, BlitOntoThePrimaryLandsInTheBoxClipped) {
  MakePrimary();
  ASSERT_NE(box.hWnd(), 0);
  const uint32_t red = 0x00FF0000;
  primary.BLT(Source(red), 5, 5);
  const gfx::Surface& s = *box.CurrentSurface();
  ASSERT_EQ(s.Width(), 40);
  EXPECT_EQ(s.GetPixel(5, 5), red) << "in the box's own coordinates";
  // A 10 x 10 source placed at 5 covers 5 to 14, so 14 is its last pixel and 15 the first one
  // outside.
  EXPECT_EQ(s.GetPixel(14, 14), red);
  EXPECT_EQ(s.GetPixel(15, 15), 0u);
  EXPECT_EQ(s.GetPixel(4, 4), 0u);
  EXPECT_EQ(primary.Surface()->GetPixel(5, 5), 0u) << "the screen surface itself is not drawn on";
  // Placed here the source would reach (44, 34), while the box ends at (39, 29).
  primary.BLT(Source(0x0000FF00), 35, 25);
  EXPECT_EQ(s.GetPixel(39, 29), 0x0000FF00u) << "clipped to the box";
  primary.BltColorFill(0, 0, 2, 2, 0x00ABCDEF);
  EXPECT_EQ(s.GetPixel(1, 1), 0x00ABCDEFu);
  // The box shows it at its next paint.
  EXPECT_EQ(box.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(6, 6), 0xFFFF0000u);
}

TEST_F(WindowSurfacesTest, EightBitDisplayShowsThroughItsPalette) {
  // The mode is set before the primary is made, because the box's surface is expected in the
  // display's format.
  dd.SetDisplayMode(640, 480, 8);
  MakePrimary();
  primary.BltColorFill(0, 0, 4, 4, 7);
  ASSERT_EQ(box.CurrentSurface()->Format(), gfx::PixelFormat::Indexed8);
  const gfx::PaletteEntry e = dd.DisplayPalette()->Entries()[7];
  // The fill's 7 is a palette index, not a colour. The presented pixel is packed as alpha, red,
  // green, blue, so the entry's red moves up 16 bits and its green 8.
  const uint32_t want = 0xFF000000u | uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue;
  EXPECT_EQ(box.PresentedImage().pixel(2, 2), want);
}

TEST_F(WindowSurfacesTest, AViewsRefreshReachesItsBox) {
  Host host;
  host.DirectDraw = &dd;
  // The host keeps a pointer, so the primary can be initialized after it is handed over.
  host.PrimarySurface = &primary;
  MakePrimary();
  clsDirectDraw sheet;
  InitializeSurfaceArgs a;
  a.Width = 64;
  a.Height = 32;
  ASSERT_TRUE(sheet.InitializeSurface(&dd, a));
  sheet.BltColorFill(32, 0, 32, 32, 0x00102030);  // tile 2
  clsLayer5 view(host);
  view.Initialize("", &box, nullptr, nullptr, nullptr, 32, "시험", &sheet);
  // The map uses the sheet's second tile, the one that was given a colour. At 32 pixels a tile the
  // 4 x 4 map is larger than the box, so the pixel read below lies on the map.
  view.MakeEmptyTiles(4, 4, 2);
  view.RefreshPrintXY();
  view.ResizeVisibleSurface();
  view.Refresh(false);
  EXPECT_EQ(box.CurrentSurface()->GetPixel(20, 20), 0x00102030u);
}

TEST_F(WindowSurfacesTest, AHandleThatNamesNoBoxDrawsOnThePrimaryAsBefore) {
  InitializeSurfaceArgs a;
  a.PrimarySurface = true;
  // No box is registered under this handle, so the blit stays on the primary and the registered
  // box is never given a surface.
  a.ClippingHwnd = 999;
  ASSERT_TRUE(primary.InitializeSurface(&dd, a));
  primary.BLT(Source(0x00FF0000), 5, 5);
  EXPECT_EQ(primary.Surface()->GetPixel(5, 5), 0x00FF0000u);
  EXPECT_EQ(box.CurrentSurface(), nullptr);
}

}  // namespace
}  // namespace velna::editor
