// One frame of 200 NPCs on a 64 x 64-tile map: random walkers, chasers and pattern walkers.
// Chasers close in on the player and then stand: every 32 frames (untimed) the crowd goes
// back to its places, so that the frames measured are frames of NPCs on the move. The
// counter "moving" is the share of NPCs that moved in a measured frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/seeded_random.h"
#include "platform/ui/message_box.h"

namespace velna {
namespace {

struct Crowd {
  explicit Crowd(uint8_t move_type) {
    host.DirectDraw = &dd;
    host.Random = &random;
    InitializeSurfaceArgs sheet_args;
    sheet_args.Width = 1024;
    sheet_args.Height = 256;
    sheet.InitializeSurface(&dd, sheet_args);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", &sheet);
    view.MakeEmptyTiles(64, 64);
    for (int32_t y = 8; y < 128; y += 16)  // some walls to slide along
      for (int32_t x = 10; x < 118; ++x) view.SetLayer5(x, y, 1);
    // The player in the middle, then 200 NPCs with the usual 4 x 2 body.
    for (int i = 0; i <= 200; ++i) {
      host.Characters.push_back(std::make_unique<clsCharacters>(host));
      clsCharacters& c = *host.Characters.back();
      const int32_t x = i == 0 ? 128 : 8 + (i % 20) * 12;
      const int32_t y = i == 0 ? 128 : 10 + (i / 20) * 24;
      c.Initialize("npc", "", &view, x, y, &sheet, true, 4, 2, 2, 6, static_cast<int16_t>(i));
      starts.emplace_back(x, y);
      if (i == 0) continue;
      c.MoveType(move_type);
      c.SetMovementPattern({"W 4", "W 4", "W 1", "W 3", "W 3", "W 2", "F", "X"});
    }
    view.SetBindingCharacters(static_cast<int32_t>(host.Characters.size()), host.Characters);
  }
  // One frame; the number of NPCs that moved.
  int Frame() {
    int moved = 0;
    for (size_t i = 1; i < host.Characters.size(); ++i) {
      clsCharacters& c = *host.Characters[i];
      const int32_t x = c.X(), y = c.Y();
      c.BltedInThisLoop(true);
      benchmark::DoNotOptimize(c.ProcessMovement());
      moved += c.X() != x || c.Y() != y;
    }
    return moved;
  }
  // Every NPC back at its place, with no walk under way.
  void Reset() {
    for (size_t i = 1; i < host.Characters.size(); ++i) {
      clsCharacters& c = *host.Characters[i];
      c.ClearMyPos();
      c.StopGoThere();
      c.X(starts[i].first);
      c.Y(starts[i].second);
      c.RemarkMyPos();
      c.ResetMyPos();
      c.SetCurrentPatternLine(0);
    }
  }
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  SeededRandom random{12345};
  Host host;
  clsDirectDraw sheet;
  clsLayer5 view{host};
  std::vector<std::pair<int32_t, int32_t>> starts;
};

void BM_Frame200(benchmark::State& state) {
  Crowd crowd(static_cast<uint8_t>(state.range(0)));
  int64_t frames = 0, moved = 0;
  for (auto _ : state) {
    if (frames % 32 == 31) {
      state.PauseTiming();
      crowd.Reset();
      state.ResumeTiming();
    }
    moved += crowd.Frame();
    ++frames;
  }
  state.counters["moving"] =
      frames ? static_cast<double>(moved) / (200.0 * static_cast<double>(frames)) : 0;
}
// 2 random walk, 3 chase, 5 pattern.
BENCHMARK(BM_Frame200)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velna
