// Dropping a floating 200 x 200 area that carries 100 NPCs onto a 1023 x 1023 map (target:
// under 30 ms a drop). Each drop is taken back by undo outside the timing.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/mapeditor/areas/area_paste.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;

// Times putting a large floating area down on a huge map. An Editor fills a scratch folder with
// sheets and an empty map, then starts a headless editor on it. The benchmark builds the area
// once; each pass floats a copy of it, times MoveArea alone, checks the NPC count and undoes the
// drop. The passes share one open map, so each relies on the undo before it having emptied the map
// again.
void WriteEmptyMap(const stdfs::path& folder, const std::string& name, int16_t side) {
  MapObjectPart o;
  o.NPCs.assign(1, NPCRecord{});
  o.Locations.assign(1, LocationRecord{});
  bench::WriteEditorMap(folder, name, side, side, o);
}

// The NPCs stand ten to a row, 8 apart with a body of 2 x 2, so none overlap: number 57 gets X = 8
// * 7 + 1 = 57 and Y = 8 * 5 + 1 = 41.
editor::AreaRecord Area(int32_t side, int32_t npcs) {
  editor::AreaRecord a;
  a.Width = a.Height = side;
  for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3}) g->Dim(side, side);
  a.Layer5.Dim(2 * side, 2 * side);
  for (auto& v : a.Layer1.MutableCells()) v = 3;
  a.AreaNPCs.clear();
  for (int32_t i = 0; i < npcs; ++i) {
    NPCRecord n;
    n.Name = "npc" + std::to_string(i);
    n.ImageFile = "hero.bmp";
    n.NPCIndex = 1;
    n.X = 8 * (i % 10) + 1;
    n.Y = 8 * (i / 10) + 1;
    n.WidthArea = n.HeightArea = 2;
    n.InitDirection = 1;
    a.AreaNPCs.push_back(n);
  }
  return a;
}

struct Editor {
  Editor() {
    bench::App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    WriteEmptyMap(folder, "huge.map", 1023);
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
  }
  // The context goes first, while the folder, the log and the test services it was given still
  // exist.
  ~Editor() {
    ctx.reset();
    stdfs::remove_all(folder);
  }
  // The area floats at tile (400, 400), as pasted.
  void Float(const editor::AreaRecord& a) {
    editor::EditorState& s = ctx->State;
    clsLayer5& map = s.MapLayer();
    s.AreaBuffer = a;
    s.AreaBuffer.X = -999;
    map.VisibleOnCursor(false);
    map.VisibleSelCursor(true);
    map.SelectedX(400);
    map.SelectedY(400);
    map.DragWidth(static_cast<int16_t>(a.Width));
    map.DragHeight(static_cast<int16_t>(a.Height));
  }

  stdfs::path folder;
  editor::EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<editor::EditorContext> ctx;
};

void BM_DropArea200With100NPCsOn1023(benchmark::State& state) {
  Editor e;
  if (!editor::OpenMapFile(*e.ctx, "huge.map")) return state.SkipWithError(e.log.str().c_str());
  editor::frmMain& main = e.ctx->Forms.Get<editor::frmMain>();
  main.mnuAreaSelect->Checked(true);
  const editor::AreaRecord area = Area(200, 100);
  for (auto _ : state) {
    state.PauseTiming();
    e.Float(area);
    state.ResumeTiming();
    editor::MoveArea(*e.ctx);
    state.PauseTiming();
    // NPCs left behind by an earlier pass would push the count past 100, so this also catches an
    // incomplete undo.
    if (e.ctx->State.NPCCount != 100) return state.SkipWithError("the drop did not place the NPCs");
    editor::mnuUnDo_Click(*e.ctx);  // takes the drop back
    e.ctx->State.AreaBuffer.X = -1;
    // The timer must be running when the loop takes its next step.
    state.ResumeTiming();
  }
}
// The count is fixed because the library would otherwise choose it from timed work alone, and the
// untimed copies and undos would pile up.
BENCHMARK(BM_DropArea200With100NPCsOn1023)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
