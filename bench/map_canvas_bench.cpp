// The map canvas's gestures as the picture box raises them, on a 640 x 480 view: a 200-cell
// brush drag on a 256 x 256 map after a flood fill of its floor (target: under 2 ms a
// cell), a drag selection over 400 x 400 fine cells with 1,000 placed NPCs (under 20 ms),
// and the registered-maps listing of 200 maps (under 100 ms).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/mapeditor/canvas/brush_tools.h"
#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/documents/registered_maps.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/qt/qt_picture_box.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;

// Builds one editor over a temporary folder of generated maps and times two canvas gestures and
// one listing on it. The gestures load their own map through Open before the timed loop, because
// the map layer, tool and NPC state live in the one shared context. The listing needs only the
// folder and a registry of its own. Checks after the loops turn a run that did too little work
// into an error.
struct Editor {
  Editor() {
    bench::App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    bench::WriteEditorMap(folder, "big.map", 256, 256);
    bench::WriteEditorMap(folder, "crowd.map", 100, 100);
    // The three answers must be queued before EditorMain runs, since no user is there to close a
    // box raised while the editor starts.
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    // At 32 pixels a tile this shows 20 x 15 tiles, the range the brush drag wraps within.
    Main().picTiles->resize(640, 480);
  }
  ~Editor() {
    // The context goes before its folder is removed; left to member destruction, it would still be
    // alive while its files vanish.
    ctx.reset();
    stdfs::remove_all(folder);
  }
  editor::frmMain& Main() { return ctx->Forms.Get<editor::frmMain>(); }
  clsLayer5& Map() { return ctx->State.MapLayer(); }
  bool Open(const std::string& name) {
    if (!editor::OpenMapFile(*ctx, name)) return false;
    Map().RefreshPrintXY();
    Map().ResizeVisibleSurface();
    return true;
  }
  // Twips of the middle of cell c of `size` pixels.
  static float At(int32_t c, int32_t size) { return static_cast<float>((c * size + size / 2) * 15); }

  stdfs::path folder;
  editor::EditorTestServices doubles;
  std::ostringstream log;
  // Declared last because it is given the services of `doubles` and the address of `log`, which
  // must be built before it and outlive it.
  std::unique_ptr<editor::EditorContext> ctx;
};

// The first call pays for the whole start of the editor, so call it ahead of the timed loop.
Editor& Shared() {
  static Editor* e = new Editor();
  return *e;
}

// The library may call this function several times to settle its iteration count; the map is then
// reopened and flooded again, outside the timing.
void BM_CanvasBrushDragAfterFlood(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("big.map")) return state.SkipWithError(e.log.str().c_str());
  editor::EditorState& s = e.ctx->State;
  s.CurrentLayer = 0;
  editor::MapChipToolbar_ButtonClick(*e.ctx, *e.Main().MapChipToolbar.Button("tbrBucket"));
  e.Map().CursorOnX(10);
  e.Map().CursorOnY(10);
  editor::StampMapChip(*e.ctx, 0);  // the flood; the bucket then gives the brush back
  qt::QtPictureBox& box = *e.Main().picTiles;
  for (auto _ : state) {
    // 200 cells along the rows of the 20 x 15 tiles in view.
    box.RaiseMouseDown(1, 0, Editor::At(0, 32), Editor::At(0, 32));
    // The press makes cell 0 and these moves the other 199. For i = 45 the cell is column 5, row
    // 2, so x is (5 * 32 + 16) * 15 = 2640 twips; i = 199 ends at column 19, row 9, where the
    // button is released.
    for (int32_t i = 1; i < 200; ++i) box.RaiseMouseMove(1, 0, Editor::At(i % 20, 32), Editor::At(i / 20 % 15, 32));
    box.RaiseMouseUp(1, 0, Editor::At(19, 32), Editor::At(9, 32));
    box.Click();
  }
  // The library multiplies the 200 by the iterations and divides by the time, which gives cells a
  // second.
  state.counters["cells"] = benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CanvasBrushDragAfterFlood)->Unit(benchmark::kMillisecond);

void BM_NPCDragSelection(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.Open("crowd.map")) return state.SkipWithError(e.log.str().c_str());
  editor::EditorState& s = e.ctx->State;
  s.NPCs.clear();
  for (int32_t i = 0; i < 1000; ++i) {
    NPCRecord n;
    n.Name = "N" + std::to_string(i);
    n.NPCIndex = 1;
    // Forty NPCs a row, 10 apart: i = 999 lands at (390, 240), so all 1,000 start inside the 400 x
    // 400 drag.
    n.X = (i % 40) * 10;
    n.Y = (i / 40) * 10;
    n.ImageFile = "hero.bmp";
    n.WidthArea = 4;
    n.HeightArea = 3;
    n.InitDirection = 1;
    s.NPCs.push_back(n);
  }
  // The count is kept apart from the list and has to match it before SetupMapNPCs runs.
  s.NPCCount = 1000;
  editor::SetupMapNPCs(*e.ctx);
  editor::frmMain& m = e.Main();
  m.tvNPC.Clear();
  m.tvNPC.Add("", "root", "NPC", 38);
  m.TabStrip.SelectedIndex(3);
  e.ctx->Calls.TabStrip_Click(*e.ctx);
  m.tvNPC.SelectedIndex(1);
  clsLayer5& map = e.Map();
  for (auto _ : state) {
    // The drag is set anew in each pass, so every release sees the same rectangle whatever the one
    // before left behind.
    map.DraggingStartX(0);
    map.DraggingStartY(0);
    map.DragWidth(400);
    map.DragHeight(400);
    m.Canvas->picTiles_MouseUp(1, 0, 0, 0);
  }
  int32_t selected = 0;
  // Only entries above 0 count as selected; anything but 1,000 fails the run.
  for (int16_t i : s.SelectedNPCs) selected += i > 0;
  if (selected != 1000) state.SkipWithError(("selected " + std::to_string(selected)).c_str());
}
BENCHMARK(BM_NPCDragSelection)->Unit(benchmark::kMillisecond);

void BM_ListRegisteredMaps(benchmark::State& state) {
  Editor& e = Shared();
  // Copies left by an earlier call are skipped, as copy_file throws when its target exists.
  for (int i = 0; i < 200; ++i)
    if (!stdfs::exists(e.folder / "maps" / ("m" + std::to_string(i) + ".map")))
      stdfs::copy_file(e.folder / "maps" / "crowd.map", e.folder / "maps" / ("m" + std::to_string(i) + ".map"));
  const fs::GameFolder game(e.folder);
  const editor::MapRegistry registry(game);
  size_t n = 0;
  for (auto _ : state) n = registry.List().size();
  // A lower bound, because big.map and crowd.map lie in the folder beside the 200 copies.
  if (n < 200) state.SkipWithError("not every map was listed");
}
BENCHMARK(BM_ListRegisteredMaps)->Unit(benchmark::kMillisecond);

}  // namespace
