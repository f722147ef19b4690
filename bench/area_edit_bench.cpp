// Area editing in the editor: a 200-cell stroke (two undo recordings a cell) while the undo
// record holds a whole lifted map of 256 x 256 and of 1023 x 1023 (target: under 2 ms a
// cell), and selecting all of a 256 x 256 map with 500 NPCs and 500 locations, then
// putting the area back down (target: under 1 s).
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
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/gfx/bmp.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;

// Times area editing on maps written to a scratch folder and opened in one headless editor that
// the benchmarks share. The stroke benchmarks open an empty map, select all of it once, then time
// repeated passes of 200 painted cells, each recorded before and after. The crowded benchmark
// reopens its map untimed in each pass and times the select-all together with the put-down. State
// carries over from one benchmark to the next, so each of them must go through Open first.
void WriteMap(const stdfs::path& folder, const std::string& name, int16_t w, int16_t h, int32_t things) {
  MapObjectPart o;
  for (int32_t i = 0; i < things; ++i) {
    NPCRecord n;
    n.Name = "npc" + std::to_string(i);
    n.ImageFile = "hero.bmp";
    n.NPCIndex = 1;
    n.X = 4 * (i % 200) + 1;
    // A row takes 200 things and rows lie 32 apart: thing 450 is column 50 of row 2, so its NPC
    // stands at (201, 65) and its location at (100, 72).
    n.Y = 4 * (i / 200) * 8 + 1;
    n.WidthArea = 2;
    n.HeightArea = 2;
    o.NPCs.push_back(n);
    o.Locations.push_back({2 * (i % 200), 2 * (i / 200) * 8 + 40, "", "", ""});
  }
  o.NPCCount = o.LocationCount = things;
  // The loop adds nothing for an empty map, so each list gets one blank record while the counts
  // stay 0.
  if (things == 0) {
    o.NPCs.assign(1, NPCRecord{});
    o.Locations.assign(1, LocationRecord{});
  }
  bench::WriteEditorMap(folder, name, w, h, o);
}

struct Editor {
  Editor() {
    App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    WriteMap(folder, "huge.map", 1023, 1023, 0);
    WriteMap(folder, "mid.map", 256, 256, 0);
    WriteMap(folder, "crowd.map", 256, 256, 500);
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    // The floating area's picture and its put-down are the paste command's: the put-down is
    // the apply it runs.
    ctx->Calls.PasteAreaBuffer = [](editor::EditorContext&) {};
    ctx->Calls.MoveArea = [](editor::EditorContext& c) {
      // ApplyUndoRecord is handed no separate position, so the record itself must carry the
      // selected tile before the call.
      c.State.AreaBuffer.X = c.State.MapLayer().SelectedX();
      c.State.AreaBuffer.Y = c.State.MapLayer().SelectedY();
      editor::ApplyUndoRecord(c, c.State.AreaBuffer, true, false);
    };
  }
  ~Editor() {
    ctx.reset();
    stdfs::remove_all(folder);
  }
  // The order matters. An area still floating from the last benchmark is put down first, while its
  // own map is open. MapChanged is cleared after that, so it is false when the next map opens,
  // whatever the put-down did to it.
  bool Open(const std::string& name) {
    editor::frmMain& main = ctx->Forms.Get<editor::frmMain>();
    if (main.mnuAreaSelect->Checked()) editor::mnuAreaSelect_Click(*ctx);
    ctx->State.MapChanged = false;
    return editor::OpenMapFile(*ctx, name);
  }

  stdfs::path folder;
  editor::EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<editor::EditorContext> ctx;
};

// Built on the first call and then kept, so the sheets and the three maps are written only once.
Editor& Shared() {
  static Editor* e = new Editor();
  return *e;
}

// The brush's recording protocol: before and after each cell.
void Stroke(editor::EditorContext& ctx, int32_t cells) {
  clsLayer5& map = ctx.State.MapLayer();
  for (int32_t i = 0; i < cells; ++i) {
    // 200 cells fill x 0 to 99 of rows 3 and 4; cell 157 is (57, 4) and gets tile 3.
    const int32_t x = i % 100, y = 3 + i / 100;
    editor::RecordUndo(ctx, 1, x, y, false);
    map.SetLayer1(x, y, static_cast<int16_t>(2 + i % 2));
    ctx.State.UndoToggled = false;
    editor::RecordUndo(ctx, 1, x, y, true);
  }
}

void StrokeAfterSelectAll(benchmark::State& state, const char* map) {
  Editor& e = Shared();
  if (!e.Open(map)) return state.SkipWithError(e.log.str().c_str());
  editor::mnuSelectAll_Click(*e.ctx);
  for (auto _ : state) Stroke(*e.ctx, 200);
  // The inverted rate is the seconds of one pass divided by 0.2, which is milliseconds a cell: a
  // pass of 0.1 s gives 0.5. The 200 must match the cell count given to Stroke.
  state.counters["per_cell_ms"] =
      benchmark::Counter(200.0 / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StrokeAfterSelectAll256(benchmark::State& state) { StrokeAfterSelectAll(state, "mid.map"); }
BENCHMARK(BM_StrokeAfterSelectAll256)->Unit(benchmark::kMillisecond);

void BM_StrokeAfterSelectAll1023(benchmark::State& state) { StrokeAfterSelectAll(state, "huge.map"); }
BENCHMARK(BM_StrokeAfterSelectAll1023)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndPutDownCrowded256(benchmark::State& state) {
  Editor& e = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    if (!e.Open("crowd.map")) return state.SkipWithError(e.log.str().c_str());
    state.ResumeTiming();
    editor::mnuSelectAll_Click(*e.ctx);
    editor::mnuAreaSelect_Click(*e.ctx);  // leaving the mode puts the area down
  }
}
BENCHMARK(BM_SelectAllAndPutDownCrowded256)->Unit(benchmark::kMillisecond);

}  // namespace
