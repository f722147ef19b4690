// The game information window's screen page: composing each of the eight groups from its
// skin, pictures and texts, the map view included (target: under 100 ms), and one
// presentation with the selection mark (target: under 2 ms; it runs on every drag step).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "platform/qt/qt_picture_box.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;
using bench::WritePicture;

// A 64 x 64 map of varied floor tiles, for the map view behind the main screen.
void WriteMap(const stdfs::path& folder) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 view(host);
  constexpr int16_t kSide = 64;
  view.MakeEmptyTiles(kSide, kSide, 1);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) view.SetLayer1(x, y, static_cast<int16_t>(1 + (x + y) % 30), true);
  MapFileOut file;
  stdfs::create_directories(folder / "maps");
  view.SaveMap(folder / "maps" / "town.map", "마을", &file);
  WriteMapObjectPart(file.Writer(), MapObjectPart{});
  file.Close();
}

struct Editor {
  Editor() {
    App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    bench::WriteEditorSheets(folder);
    WritePicture(folder / "status.bmp", 320, 8);
    WritePicture(folder / "skins" / "main.bmp", 640, 480);
    WritePicture(folder / "skins" / "desc.bmp", 400, 100);
    WritePicture(folder / "skins" / "msg.bmp", 400, 120);
    for (const char* skin : {"invntry.bmp", "skills.bmp", "charinfo.bmp"}) WritePicture(folder / "skins" / skin, 240, 300);
    WritePicture(folder / "skins" / "iteminfo.bmp", 250, 180);
    stdfs::create_directories(folder / "datas");
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    // The main screen shows the open map on a canvas the screen fits in (set after the
    // opening, which lays the main window out); two items fill the inventory's sample rows.
    WriteMap(folder);
    if (!editor::OpenMapFile(*ctx, "town.map")) return;
    ctx->Forms.Get<editor::frmMain>().picTiles->resize(800, 600);
    ctx->State.Items.assign(2, ItemRecord{});
    ctx->State.Items[0].Name = "검";
    ctx->State.Items[1].Name = "방패";
    ctx->State.ItemCount = 2;
    window = &ctx->Forms.Get<editor::frmGameInfo>();
    opened = window->LoadSettings();
  }
  ~Editor() {
    ctx.reset();
    stdfs::remove_all(folder);
  }

  stdfs::path folder;
  editor::EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<editor::EditorContext> ctx;
  editor::frmGameInfo* window = nullptr;
  bool opened = false;
};

Editor& Shared() {
  static Editor* e = new Editor();
  return *e;
}

void BM_ComposeGroup(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.opened) return state.SkipWithError(e.log.str().c_str());
  editor::ScreenLayoutPage& page = e.window->Screen;
  page.tabScr.SelectedIndex(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) page.ComposeScreenPreview();
}
BENCHMARK(BM_ComposeGroup)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void BM_PresentWithMark(benchmark::State& state) {
  Editor& e = Shared();
  if (!e.opened) return state.SkipWithError(e.log.str().c_str());
  editor::ScreenLayoutPage& page = e.window->Screen;
  page.tabScr.SelectedIndex(5);
  page.ComposeScreenPreview();
  page.State.SelectedComponent = 10;
  for (auto _ : state) page.PresentScreenPreview();
}
BENCHMARK(BM_PresentWithMark)->Unit(benchmark::kMicrosecond);

}  // namespace
