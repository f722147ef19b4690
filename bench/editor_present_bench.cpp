// A 1920 x 1080 map canvas: the map view composed into its picture box and the box's image
// made for the screen (target: under 16 ms a frame).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/headless_editor.h"
#include "editor/shell/forms/form_kit.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace {

using namespace velna;
using bench::App;

// One application for the program, kept to its very end (Qt's own statics go after it).
void BM_CanvasComposeAndPresent(benchmark::State& state) {
  App();
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  editor::FormKit kit(dd);
  qt::QtPictureBox box;
  kit.Windows().Register(box);
  box.resize(1920, 1080);
  clsDirectDraw primary;
  InitializeSurfaceArgs p;
  p.PrimarySurface = true;
  p.ClippingHwnd = box.hWnd();
  primary.InitializeSurface(&dd, p);
  Host host;
  host.DirectDraw = &dd;
  host.PrimarySurface = &primary;
  clsDirectDraw sheet;
  InitializeSurfaceArgs s;
  s.Width = 256;
  s.Height = 128;
  sheet.InitializeSurface(&dd, s);
  for (int i = 0; i < 32; ++i) sheet.BltColorFill((i % 8) * 32, (i / 8) * 32, 32, 32, 0x00010101u * static_cast<uint32_t>(i * 7));
  clsLayer5 view(host);
  view.Initialize("", &box, nullptr, nullptr, nullptr, 32, "타일", &sheet);
  view.MakeEmptyTiles(256, 256, 1);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      view.SetLayer1(x, y, static_cast<int16_t>(1 + (x * 3 + y) % 8), true);
      if ((x + y) % 5 == 0) view.SetLayer2(x, y, static_cast<int16_t>(9 + x % 8), 0, true);
      if ((x * y) % 7 == 0) view.SetLayer3(x, y, static_cast<int16_t>(25 + y % 8), true);
    }
  view.VisibleGrid(true);
  view.RefreshPrintXY();
  view.ResizeVisibleSurface();
  int32_t scroll = 0;
  for (auto _ : state) {
    // Every frame from another place, so nothing is drawn from the last one.
    scroll = (scroll + 37) % 4000;
    view.SetPrintX(scroll);
    view.SetPrintY(scroll / 2);
    view.RefreshPrintXY();
    view.Refresh(false);
    benchmark::DoNotOptimize(box.PresentedImage().constBits());
  }
  if (!box.CurrentSurface() || box.CurrentSurface()->Width() != 1920) state.SkipWithError("the canvas was not drawn");
}
BENCHMARK(BM_CanvasComposeAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace
