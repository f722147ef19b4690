// Path search on large maps: a 256 x 256-tile serpentine maze (1024 x 1024 fine cells)
// searched corner to corner, an open 64 x 64-tile map, and the repeated pursuit search
// round a wall. Each search must find its target.
#include <benchmark/benchmark.h>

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

struct World {
  explicit World(int16_t tiles, int32_t x = 2, int32_t y = 2) {
    host.DirectDraw = &dd;
    InitializeSurfaceArgs sheet_args;
    sheet_args.Width = 256;
    sheet_args.Height = 128;
    sheet.InitializeSurface(&dd, sheet_args);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", &sheet);
    view.MakeEmptyTiles(tiles, tiles);
    host.Characters.push_back(std::make_unique<clsCharacters>(host));
    host.Characters[0]->Initialize("walker", "", &view, x, y, &sheet, true, 2, 2, 0, 0, 0);
    view.SetBindingCharacters(1, host.Characters);
  }
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  clsDirectDraw sheet;
  clsLayer5 view{host};
};

// Walls every fourth half-tile row, each open at alternate ends.
void Serpentine(clsLayer5& view) {
  const int32_t w = view.WidthNumber() * 2, h = view.HeightNumber() * 2;
  for (int32_t y = 3; y < h - 1; y += 4) {
    const bool gap_right = (y / 4) % 2 == 0;
    for (int32_t x = 0; x < w; ++x) {
      const bool gap = gap_right ? x >= w - 4 : x < 3;
      if (!gap) view.SetLayer5(x, y, 1);
    }
  }
}

// Runs one search per iteration; a search that does not find its target ends the run.
void Search(benchmark::State& state, World& world, int32_t x, int32_t y, int16_t max_loop = 0,
            bool to_dest = false, int32_t back_limit = 10) {
  std::vector<uint8_t> path;
  for (auto _ : state) {
    if (!world.view.GetPathGetThere(0, x, y, path, max_loop, to_dest, back_limit)) {
      state.SkipWithError("the target was not found");
      break;
    }
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["steps"] = static_cast<double>(path.size());
}

void BM_PathSearchMaze256(benchmark::State& state) {
  World world(256);
  Serpentine(world.view);
  Search(state, world, 2, world.view.FineGridWidth() - 6);
}
BENCHMARK(BM_PathSearchMaze256)->Unit(benchmark::kMillisecond);

void BM_PathSearchOpen64(benchmark::State& state) {
  World world(64);
  Search(state, world, 200, 180);
}
BENCHMARK(BM_PathSearchOpen64)->Unit(benchmark::kMillisecond);

// The pursuit's repeated search: at most 160 waves towards the target, here in the next
// corridor of the maze, reached round the end of the wall between them.
void BM_PathSearchPursuit(benchmark::State& state) {
  World world(64, 200, 2);
  Serpentine(world.view);
  Search(state, world, 200, 10, 160, true, 80);
}
BENCHMARK(BM_PathSearchPursuit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velna
