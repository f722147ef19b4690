// One walk-test pass on a 256 x 256 map with 500 moving NPCs and a 1024 x 768 view: the
// test character's step, every NPC's move and the redraw (target: under 5 ms). The
// character walks from edge to edge, turning where it stops, so nearly every pass moves it
// and the view; the bench fails when too few do.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/mapeditor/canvas/walk_test.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/input/dik_codes.h"
#include "platform/qt/qt_picture_box.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;

void BM_WalkTestPass(benchmark::State& state) {
  bench::App();
  char tmpl[] = "/tmp/velna-bench-XXXXXX";
  const stdfs::path folder = mkdtemp(tmpl);
  bench::WriteEditorSheets(folder);
  bench::WriteEditorMap(folder, "big.map", 256, 256);
  // Kept to the program's end, as the other editor benchmarks keep theirs.
  auto& doubles = *new editor::EditorTestServices();
  for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  auto& log = *new std::ostringstream();
  {
    auto& ctx = *new editor::EditorContext(doubles.Services(), folder);
    ctx.LogStream = &log;
    editor::EditorMain(ctx);
    editor::frmMain& main = ctx.Forms.Get<editor::frmMain>();
    main.picTiles->resize(1024, 768);
    if (!editor::OpenMapFile(ctx, "big.map")) {
      state.SkipWithError(log.str().c_str());
      return;
    }
    editor::EditorState& s = ctx.State;
    s.NPCs.clear();
    for (int32_t i = 0; i < 500; ++i) {
      NPCRecord n;
      n.Name = "N" + std::to_string(i);
      n.NPCIndex = 1;
      n.X = 8 + (i % 25) * 40;
      n.Y = 8 + (i / 25) * 40;
      n.ImageFile = "hero.bmp";
      n.WidthArea = 4;
      n.HeightArea = 3;
      n.InitDirection = 1;
      n.MoveType = 2;
      s.NPCs.push_back(n);
    }
    s.NPCCount = 500;
    editor::SetupMapNPCs(ctx);
    clsCharacters& dummy = *s.Engine.Characters[0];
    dummy.X(400);
    dummy.Y(300);
    dummy.Visible(true);
    main.mnuInstantCasting->Checked(true);
    ctx.Kit.Keys().SetKey(input::dik::Right, true);
    // Each loop: one full pass, then the modes go off during the next pass's wait.
    doubles.Desktop.OnPump = [&] {
      doubles.Clock.Advance(editor::WalkTest::kFrameMs);
      main.mnuInstantCasting->Checked(false);
    };
    editor::WalkTest walk(ctx, [] { return true; });
    input::KeyStateTable& keys = ctx.Kit.Keys();
    bool east = true;
    int64_t passes = 0, moved = 0;
    for (auto _ : state) {
      const int32_t x = dummy.X();
      main.mnuInstantCasting->Checked(true);
      walk.Loop();
      ++passes;
      if (dummy.X() != x) {
        ++moved;
      } else {
        // At an edge: walk back the other way.
        east = !east;
        keys.SetKey(input::dik::Right, east);
        keys.SetKey(input::dik::Left, !east);
      }
    }
    main.mnuInstantCasting->Checked(false);
    state.counters["moving_share"] = passes ? static_cast<double>(moved) / static_cast<double>(passes) : 0.0;
    if (moved * 10 < passes * 9) state.SkipWithError("the test character stood still in more than a tenth of the passes");
  }
}
BENCHMARK(BM_WalkTestPass)->Unit(benchmark::kMillisecond);

}  // namespace
