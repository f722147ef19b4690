// Composing a 640 x 480 map view: a dense 100 x 100 map (floor, flat, standing and ceiling
// objects everywhere), 200 NPCs in and around the view, 50 skills in flight and some
// fourteen hit images, on 8-bit and 32-bit displays; once plain, once as the runtime's night
// frame. The frame budget is 45 ms: "frames_per_budget" is how many such frames fit in it.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/ui/message_box.h"

namespace velna {
namespace {

constexpr int kNpcs = 200;
constexpr int kSkills = 50;

struct DenseMap {
  explicit DenseMap(bool eight) {
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    dd.SetDisplayMode(640, 480, eight ? 8 : 32);
    Blank(dest, 640, 480);
    host.ColorKey = dest.GetMatchColor(0x00FF00);
    Sheet(tiles, 256, 128);
    Sheet(chars, 1024, 256);
    Sheet(skill_sheet, 1024, 256);
    Sheet(shade, 384, 160);

    skill_view = std::make_unique<clsLayer5>(host);
    skill_view->Initialize("", nullptr, nullptr, nullptr, nullptr, 64, "스킬 이미지", &skill_sheet);
    host.SkillImageLayer = skill_view.get();
    view = std::make_unique<clsLayer5>(host);
    view->Initialize("", nullptr, &dest, nullptr, nullptr, 32, "타일", &tiles, skill_view.get());
    view->ClipWidth(640);
    view->ClipHeight(480);
    view->MakeEmptyTiles(100, 100, 1);
    view->SetRadius(&shade, 0);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        view->SetLayer1(x, y, static_cast<int16_t>(1 + (x + y) % 8));
        if ((x + 2 * y) % 3 == 0) view->SetLayer2(x, y, static_cast<int16_t>(9 + x % 8), 0);
        if ((x * y) % 3 == 1) view->SetLayer2(x, y, static_cast<int16_t>(17 + y % 8), static_cast<uint8_t>(1 + x % 2));
        if ((x + y) % 5 == 0) view->SetLayer3(x, y, static_cast<int16_t>(25 + x % 8));
      }
    view->SetPrintX(40 * 32 + 17);
    view->SetPrintY(40 * 32 + 9);
    view->RefreshPrintXY();

    // NPCs in a 26 x 19 tile area around the view, a few off it.
    for (int i = 0; i < kNpcs; ++i) {
      host.Characters.push_back(std::make_unique<clsCharacters>(host));
      clsCharacters& c = *host.Characters.back();
      const int32_t x = 4 * 38 + (i * 37) % (4 * 26), y = 4 * 38 + (i * 53) % (4 * 19);
      c.Initialize("npc", "", view.get(), x, y, &chars, true, 4, 2, 2, 6, static_cast<int16_t>(i));
      c.Direction(static_cast<uint8_t>(1 + i % 4));
      c.StandAreaColor(0);
      c.Radius(static_cast<uint8_t>(i % 7 == 0 ? 2 : 0));
    }
    view->SetBindingCharacters(kNpcs, host.Characters);

    const std::array<uint8_t, 4> box{2, 2, 2, 2}, crash_x{1, 1, 1, 1}, crash_y{2, 2, 2, 2};
    const std::array<int16_t, 4> hit{3, 4, 5, 6};
    for (int i = 0; i < kSkills; ++i) {
      view->AddSkill(static_cast<int16_t>(i * 3), static_cast<int16_t>(i), true, 1, 0, false, true, crash_x, crash_y,
                     box, box, 1, 1, true, true, hit, false, true, false, 30000, false, 0, 0, 0,
                     static_cast<uint8_t>(i % 5 == 0 ? 1 : 0));
      view->ActivateSkill(static_cast<int16_t>(i));
      if (i % 5 == 0) view->AddSkillHit(100 + i * 8, 80 + i * 6, hit, true);
    }
  }

  void Blank(clsDirectDraw& s, int32_t w, int32_t h) {
    InitializeSurfaceArgs a;
    a.Width = w;
    a.Height = h;
    a.TransparentColor = host.ColorKey;
    s.InitializeSurface(&dd, a);
  }
  // A quarter of the pixels are the colour key.
  void Sheet(clsDirectDraw& s, int32_t w, int32_t h) {
    Blank(s, w, h);
    uint32_t seed = 7;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        s.Surface()->SetPixel(x, y, (seed >> 16) % 4 == 0 ? host.ColorKey : (seed >> 8) & 0xFE);
      }
  }

  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  clsDirectDraw dest, tiles, chars, skill_sheet, shade;
  std::unique_ptr<clsLayer5> skill_view;
  std::unique_ptr<clsLayer5> view;
};

// Hit images show for seven frames and retire: two new ones every frame keep about fourteen
// on screen in every iteration, the last as the first.
void AddHits(clsLayer5& view, int64_t frame) {
  const std::array<int16_t, 4> hit{3, 4, 5, 6};
  for (int64_t i = 0; i < 2; ++i) {
    const auto n = static_cast<int32_t>((frame * 2 + i) % 40);
    view.AddSkillHit(40 + n * 13, 40 + n * 9, hit, true);
  }
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_budget"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.045, benchmark::Counter::kIsRate);
}

void Compose(benchmark::State& state, bool eight) {
  DenseMap m(eight);
  int64_t frame = 0;
  for (auto _ : state) {
    AddHits(*m.view, frame++);
    m.view->Refresh(false);
    benchmark::DoNotOptimize(m.dest.Surface()->Bytes().data());
  }
  Report(state);
}

void NightFrame(benchmark::State& state, bool eight) {
  DenseMap m(eight);
  m.view->Night(true);
  m.view->LightningStrengh(1);
  int64_t frame = 0;
  for (auto _ : state) {
    AddHits(*m.view, frame++);
    m.view->Refresh(true);
    m.view->RefreshNight();
    m.view->BltToBindedSurface();
    benchmark::DoNotOptimize(m.dest.Surface()->Bytes().data());
  }
  Report(state);
}

void BM_Compose8(benchmark::State& state) { Compose(state, true); }
void BM_Compose32(benchmark::State& state) { Compose(state, false); }
void BM_NightFrame8(benchmark::State& state) { NightFrame(state, true); }
void BM_NightFrame32(benchmark::State& state) { NightFrame(state, false); }

BENCHMARK(BM_Compose8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NightFrame8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NightFrame32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velna
