// Map editing in the editor on a 32-bit display with a 1024 x 768 map view and a navigator
// of 300 x 250: a brush drag after a flood of a 1023 x 1023 map (target: under 2 ms a cell
// and within 1.5 times the same drag on a 40 x 30 map), the bucket on a uniform 1023 x 1023
// floor with its records and the per-tile hook (under 150 ms), the bucket along a 256 x 256
// serpentine (under 30 ms), a 100 x 100 chip-block fill (under 20 ms), undoing a flood of
// 1023 x 1023 (under 150 ms) and rebuilding the navigator of 1023 x 1023 at 1000 x 800
// (under 300 ms).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/mapeditor/areas/area_fill.h"
#include "editor/mapeditor/canvas/brush_tools.h"
#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/gfx/bmp.h"
#include "platform/qt/qt_picture_box.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;

// Walls of floor 2 over a w x h floor, leaving one winding corridor.
void Serpentine(clsLayer5& view, int16_t w, int16_t h) {
  for (int32_t y = 1; y < h; y += 2)
    for (int32_t x = 0; x < w; ++x)
      if (!((y / 2) % 2 == 0 ? x == w - 1 : x == 0)) view.SetLayer1(x, y, 2, true);
}

// An editor over a folder with the maps of the benchmarks, its views sized as measured.
struct Editor {
  Editor() {
    App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    bench::WriteEditorMap(folder, "huge.map", 1023, 1023);
    bench::WriteEditorMap(folder, "small.map", 40, 30);
    bench::WriteEditorMap(folder, "snake.map", 256, 256, {}, [](clsLayer5& view) { Serpentine(view, 256, 256); });
    bench::WriteEditorMap(folder, "fill.map", 120, 120);
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    editor::frmMain& main = ctx->Forms.Get<editor::frmMain>();
    main.picTiles->resize(1024, 768);
    editor::frmNav& nav = ctx->Forms.Get<editor::frmNav>();
    nav.Tag = "D";
    nav.resize(300 + nav.StatusBarHeight(), 250 + nav.StatusBarHeight() + 20);
    nav.Tag.clear();
  }
  ~Editor() {
    ctx.reset();
    stdfs::remove_all(folder);
  }
  bool Open(const std::string& name) {
    if (!editor::OpenMapFile(*ctx, name)) return false;
    clsLayer5& map = ctx->State.MapLayer();
    map.RefreshPrintXY();
    map.ResizeVisibleSurface();
    return true;
  }
  clsLayer5& Map() { return ctx->State.MapLayer(); }
  void Tile(int32_t x, int32_t y) {
    Map().CursorOnX(static_cast<int16_t>(x));
    Map().CursorOnY(static_cast<int16_t>(y));
  }
  void Chip(int16_t n) {
    clsLayer5& chips = ctx->State.MapChipLayer();
    chips.DragWidth(1);
    chips.DragHeight(1);
    chips.SelectedX(static_cast<int16_t>((n - 1) % chips.WidthNumber()));
    chips.SelectedY(static_cast<int16_t>((n - 1) / chips.WidthNumber()));
  }
  void Bucket(int32_t x, int32_t y, int16_t chip) {
    ctx->State.CurrentLayer = 0;
    editor::MapChipToolbar_ButtonClick(*ctx, *ctx->Forms.Get<editor::frmMain>().MapChipToolbar.Button("tbrBucket"));
    Chip(chip);
    Tile(x, y);
    editor::StampMapChip(*ctx, 0);
  }
  // A brush drag of `cells` cells along a row.
  void BrushDrag(int32_t cells) {
    ctx->State.CurrentTool = 0;
    ctx->State.CurrentLayer = 0;
    for (int32_t i = 0; i < cells; ++i) {
      Chip(static_cast<int16_t>(3 + i % 2));
      Tile(i % 30, 5 + i / 30);
      editor::StampMapChip(*ctx, 0);
    }
  }

  stdfs::path folder;
  editor::EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<editor::EditorContext> ctx;
};

Editor& Shared() {
  static Editor* e = new Editor();
  return *e;
}

void BM_BrushDragAfterHugeFlood(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("huge.map")) return state.SkipWithError(e.log.str().c_str());
  e.Bucket(0, 0, 5);
  for (auto _ : state) e.BrushDrag(200);
  state.counters["cells"] = benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BrushDragAfterHugeFlood)->Unit(benchmark::kMillisecond);

void BM_BrushDragSmallMap(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("small.map")) return state.SkipWithError(e.log.str().c_str());
  for (auto _ : state) e.BrushDrag(200);
}
BENCHMARK(BM_BrushDragSmallMap)->Unit(benchmark::kMillisecond);

void BM_BucketHugeUniformFloor(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("huge.map")) return state.SkipWithError(e.log.str().c_str());
  int16_t chip = 3;
  for (auto _ : state) {
    // Each fill turns the whole floor over to the other chip: the workload stays the same.
    e.Bucket(500, 500, chip);
    chip = chip == 3 ? 4 : 3;
  }
  if (e.Map().GetLayer1(1022, 1022) == 1) state.SkipWithError("the floor was not filled");
}
BENCHMARK(BM_BucketHugeUniformFloor)->Unit(benchmark::kMillisecond);

void BM_BucketSerpentine(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("snake.map")) return state.SkipWithError(e.log.str().c_str());
  int16_t chip = 3;
  for (auto _ : state) {
    e.Bucket(0, 0, chip);
    chip = chip == 3 ? 4 : 3;
  }
  if (e.Map().GetLayer1(0, 254) == 1) state.SkipWithError("the corridor was not filled to its end");
}
BENCHMARK(BM_BucketSerpentine)->Unit(benchmark::kMillisecond);

void BM_BlockFill100(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("fill.map")) return state.SkipWithError(e.log.str().c_str());
  editor::EditorState& s = e.ctx->State;
  s.MapChipCount = 64;
  s.MapChipPrimaryLayer.assign(65, 0);
  for (size_t i = 1; i < 65; i += 3) s.MapChipPrimaryLayer[i] = 1;
  s.CurrentTool = 1;
  clsLayer5& chips = s.MapChipLayer();
  clsLayer5& map = e.Map();
  for (auto _ : state) {
    state.PauseTiming();
    chips.SelectedX(0);
    chips.SelectedY(0);
    chips.DragWidth(3);
    chips.DragHeight(2);
    // The drag of 100 x 100 tiles from (5, 5), as the view leaves it on the release.
    map.DragAllow(0);
    editor::frmMain& main = e.ctx->Forms.Get<editor::frmMain>();
    map.bndMouseMove(0, 0, 5 * 32 * 15 + 30, 5 * 32 * 15 + 30);
    main.picTiles->RaiseMouseDown(1, 0, 5 * 32 * 15 + 30, 5 * 32 * 15 + 30);
    map.bndMouseMove(1, 0, 104 * 32 * 15 + 30, 104 * 32 * 15 + 30);
    main.picTiles->RaiseMouseUp(1, 0, 104 * 32 * 15 + 30, 104 * 32 * 15 + 30);
    state.ResumeTiming();
    editor::FillArea(*e.ctx, 0);
  }
  if (map.DragWidth() != 100 && !map.NextStopDragging()) state.SkipWithError("no 100 x 100 drag");
}
BENCHMARK(BM_BlockFill100)->Unit(benchmark::kMillisecond);

void BM_UndoHugeFlood(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("huge.map")) return state.SkipWithError(e.log.str().c_str());
  e.Bucket(0, 0, 5);
  // Each step is the other direction of the same whole-layer record.
  for (auto _ : state) editor::mnuUnDo_Click(*e.ctx);
}
BENCHMARK(BM_UndoHugeFlood)->Unit(benchmark::kMillisecond);

void BM_NavigatorRebuildHuge(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("huge.map")) return state.SkipWithError(e.log.str().c_str());
  editor::frmNav& nav = e.ctx->Forms.Get<editor::frmNav>();
  nav.Tag = "D";
  nav.resize(1000 + nav.StatusBarHeight(), 800 + nav.StatusBarHeight() + 20);
  nav.Tag.clear();
  for (auto _ : state) editor::RebuildNavigator(*e.ctx, false);
  nav.Tag = "D";
  nav.resize(300 + nav.StatusBarHeight(), 250 + nav.StatusBarHeight() + 20);
  nav.Tag.clear();
}
BENCHMARK(BM_NavigatorRebuildHuge)->Unit(benchmark::kMillisecond);

}  // namespace
