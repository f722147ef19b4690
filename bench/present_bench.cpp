// Presenting a frame: the 8-bit 640 x 480 back buffer converted through the palette into the
// game window's texture and drawn, in a window and scaled on the whole desktop. Runs under
// SDL's dummy video driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/gfx/palette.h"
#include "bench/bench_pictures.h"
#include "platform/gfx/surface.h"
#include "platform/sdl/sdl_game_window.h"

namespace {

using velna::bench::Pictures;

void Present(benchmark::State& state, bool full_screen) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  velna::sdl::SdlGameWindow win;
  if (!win.Create("present bench", full_screen)) {
    state.SkipWithError(win.LastError().c_str());
    return;
  }
  win.Show();
  auto frame = velna::gfx::MakeSurface(640, 480, velna::gfx::PixelFormat::Indexed8, Pictures());
  uint32_t seed = 12345;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      frame->SetPixel(x, y, (seed >> 16) & 0xFF);
    }
  velna::gfx::PaletteEntries pal{};
  for (size_t i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
  for (auto _ : state) {
    win.Present(*frame, pal);
    // A fade changes the palette every frame, so each present converts anew.
    pal[0].red = static_cast<uint8_t>(pal[0].red + 1);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
  const velna::window::OutputSize drawn = win.DrawSize();
  state.counters["draw_width"] = drawn.width;
  state.counters["draw_height"] = drawn.height;
}

void BM_PresentWindowed(benchmark::State& state) { Present(state, false); }
void BM_PresentFullScreen(benchmark::State& state) { Present(state, true); }

}  // namespace

BENCHMARK(BM_PresentWindowed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);
