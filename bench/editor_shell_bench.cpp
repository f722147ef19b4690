// The editor's main window over a 256 x 256 map with 200 NPCs shown and a 1920 x 1080 map
// canvas: one scroll step (the bar moves; the view composes and presents, the navigator
// follows) and one resize of the main window (target: under 16 ms each).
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
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/npc_record.h"
#include "platform/gfx/bmp.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;

// A 256 x 256 map of varied floor with scattered objects.
void WriteMap(const stdfs::path& folder, const std::string& name) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 view(host);
  view.MakeEmptyTiles(256, 256, 1);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      // Floor tiles take 1 to 8 and the second layer 9 to 16, the latter only where x + y divides
      // by five: (5, 0) gets floor 8 and 14 above it.
      view.SetLayer1(x, y, static_cast<int16_t>(1 + (x * 3 + y) % 8), true);
      if ((x + y) % 5 == 0) view.SetLayer2(x, y, static_cast<int16_t>(9 + x % 8), 0, true);
    }
  // Only the sheet name is set: the file holds no NPCs, and the Editor constructor places them
  // after opening the map.
  MapObjectPart o;
  o.MapChipFile = "mapchips.bmp";
  MapFileOut file;
  stdfs::create_directories(folder / "maps");
  view.SaveMap(folder / "maps" / name, name, &file);
  WriteMapObjectPart(file.Writer(), o);
  file.Close();
}

// An editor with the map open in the NPC tab, 200 NPCs placed, the canvas 1920 x 1080 and
// the navigator up.
struct Editor {
  // Order matters here: the sheets and the map must be on disk and the message box answers queued
  // before EditorMain runs, and the map must be open before NPCs are added. The canvas gets its
  // size last, because Form_Resize lays the window out again.
  Editor() {
    App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    WriteMap(folder, "field.map");
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    editor::frmMain& main = Main();
    main.resize(2300, 1300);
    main.Form_Resize();
    // Leaving early keeps opened false; both benchmarks then skip and report what the log holds.
    if (!editor::OpenMapFile(*ctx, "field.map")) return;
    main.TabStrip.SelectedIndex(3);
    // Click is a callback that may be unset; it is called by hand after the index is chosen.
    if (main.TabStrip.Click) main.TabStrip.Click();
    NPCRecord npc;
    npc.Name = "npc";
    npc.ImageFile = "hero.bmp";
    npc.NPCIndex = 1;
    npc.Visible = true;
    // Twenty NPCs to a row, 9 cells apart both ways: the first stands at (2, 2), the last at (173,
    // 83).
    for (int32_t i = 0; i < 200; ++i) editor::AddNPCToMap(*ctx, (i % 20) * 9 + 2, (i / 20) * 9 + 2, npc);
    main.picTiles->resize(1920, 1080);
    clsLayer5& map = ctx->State.MapLayer();
    map.RefreshPrintXY();
    map.ResizeVisibleSurface();
    editor::mnuNav_Click(*ctx);
    opened = true;
  }
  ~Editor() {
    // Left to the member destructors, the context would go only after the folder was removed; the
    // reset turns that round.
    ctx.reset();
    stdfs::remove_all(folder);
  }
  editor::frmMain& Main() { return ctx->Forms.Get<editor::frmMain>(); }

  stdfs::path folder;
  // doubles and log are handed to the context, so they stand before ctx and are destroyed after
  // it.
  editor::EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<editor::EditorContext> ctx;
  bool opened = false;
};

// Built on the first call and then shared, so set-up stays out of both timed loops, and each
// benchmark finds the editor as the other left it. It is never deleted, so it takes no part in
// static destruction.
Editor& Shared() {
  static Editor* e = new Editor();
  return *e;
}

void BM_ScrollStep(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.opened) return state.SkipWithError(e.log.str().c_str());
  editor::frmMain& main = e.Main();
  // The window's layout may have given the canvas another size since, so it is set again, and the
  // view is fitted to it before the bar's range is read.
  main.picTiles->resize(1920, 1080);
  clsLayer5& map = e.ctx->State.MapLayer();
  map.RefreshPrintXY();
  map.ResizeVisibleSurface();
  // At least 1, so the modulus below is 2 or more and every step moves the bar. With a maximum of
  // 3 the positions go 1, 2, 3, 0.
  const int32_t max = std::max(1, main.hsTiles->Max());
  int32_t at = 0;
  for (auto _ : state) {
    at = (at + 1) % (max + 1);
    main.hsTiles->Value(at);
    benchmark::DoNotOptimize(main.picTiles->PresentedImage().constBits());
  }
  state.counters["canvas_w"] = main.picTiles->width();
  state.counters["canvas_h"] = main.picTiles->height();
  // Compares the last position only; a view that stayed behind the bar fails the run.
  if (map.GetPrintX() != at) state.SkipWithError("the view did not follow the bar");
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

void BM_MainFormResize(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.opened) return state.SkipWithError(e.log.str().c_str());
  editor::frmMain& main = e.Main();
  bool wide = false;
  for (auto _ : state) {
    // Two sizes in turn, so every resize moves the controls and rebuilds the views.
    wide = !wide;
    // The first pass takes 2300 x 1300, the second 2260 x 1270, and Form_Resize is called directly
    // after each.
    main.resize(wide ? 2300 : 2260, wide ? 1300 : 1270);
    main.Form_Resize();
  }
  // Read after the loop, so the counters show the canvas as the last pass left it.
  state.counters["canvas_w"] = main.picTiles->width();
  state.counters["canvas_h"] = main.picTiles->height();
}
BENCHMARK(BM_MainFormResize)->Unit(benchmark::kMillisecond);

}  // namespace
