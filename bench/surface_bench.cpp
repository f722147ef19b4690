// Surface work of a frame: full-screen keyed blits in both formats, the 8-bit present, a
// line of text.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gfx/blit.h"
#include "platform/gfx/font.h"
#include "platform/gfx/present.h"
#include "bench/bench_pictures.h"
#include "platform/gfx/surface.h"

namespace {

using velna::bench::Pictures;

using velna::gfx::PixelFormat;

// A 640 x 480 sprite sheet-like source: a quarter of the pixels are the key.
std::shared_ptr<velna::gfx::Surface> Source(PixelFormat f, uint32_t key) {
  auto s = velna::gfx::MakeSurface(640, 480, f, Pictures());
  // The fixed seed gives the same pixels on every run, so timings of two builds compare the same
  // work.
  uint32_t seed = 12345;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Bits 16 and 17 of the seed choose the key when both are 0, about one pixel in four. In the
      // 8-bit format the mask 0xFE leaves only even indices, so no other pixel can equal the odd
      // key 0xFF.
      s->SetPixel(x, y, (seed >> 16) % 4 == 0 ? key : (seed >> 8) & (f == PixelFormat::Indexed8 ? 0xFE : 0xFFFFFE));
    }
  s->SetColorKey(key);
  return s;
}

// Both surfaces are built before the loop, so only the blit is timed.
void KeyedBlit(benchmark::State& state, PixelFormat f) {
  auto src = Source(f, f == PixelFormat::Indexed8 ? 0xFF : 0x00FF00);
  auto dst = velna::gfx::MakeSurface(640, 480, f, Pictures());
  for (auto _ : state) {
    velna::gfx::BltFast(*dst, 0, 0, *src, {}, true);
    benchmark::DoNotOptimize(dst->Bytes().data());
  }
  // Items are pixels, 307,200 an iteration, which makes the rates of the blits and the present
  // comparable.
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_KeyedBlit8(benchmark::State& state) { KeyedBlit(state, PixelFormat::Indexed8); }
void BM_KeyedBlit32(benchmark::State& state) { KeyedBlit(state, PixelFormat::Rgb32); }

// Takes the same source as the 8-bit keyed blit but passes false for the last argument, so the gap
// between the two rows is the price of the key.
void BM_OpaqueBlit8(benchmark::State& state) {
  auto src = Source(PixelFormat::Indexed8, 0xFF);
  auto dst = velna::gfx::MakeSurface(640, 480, PixelFormat::Indexed8, Pictures());
  for (auto _ : state) {
    velna::gfx::BltFast(*dst, 0, 0, *src, {}, false);
    benchmark::DoNotOptimize(dst->Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_Present8To32(benchmark::State& state) {
  auto src = Source(PixelFormat::Indexed8, 0xFF);
  velna::gfx::PaletteEntries pal{};
  // Entry 200, for example, becomes {200, 100, 7, 0}; the first component alone keeps all 256
  // entries distinct.
  for (size_t i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 7, 0};
  std::vector<uint32_t> out(640 * 480);
  for (auto _ : state) {
    velna::gfx::PresentTo32(*src, pal, out.data(), 640);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

// One chat-line of Korean text (glyphs cached after the first frame).
void BM_DrawTextKorean(benchmark::State& state) {
  auto dst = velna::gfx::MakeSurface(640, 480, PixelFormat::Indexed8, Pictures());
  // Must outlive the loop: made anew in each iteration, it would lose the cached glyphs.
  velna::gfx::FontSystem fonts;
  const velna::gfx::FontSpec font{"굴림", 9};
  for (auto _ : state) {
    fonts.DrawText(*dst, 10, 10, "용사여, 마을 북쪽의 동굴로 가서 보물을 찾아오게.", font, 15, 0, true);
    benchmark::DoNotOptimize(dst->Bytes().data());
  }
}

BENCHMARK(BM_KeyedBlit8);
BENCHMARK(BM_KeyedBlit32);
BENCHMARK(BM_OpaqueBlit8);
BENCHMARK(BM_Present8To32);
BENCHMARK(BM_DrawTextKorean);

}  // namespace
