// The game information window's screen page: composing each of the eight groups from its
// skin and texts (target: under 100 ms) and one presentation with the selection mark
// (target: under 2 ms; it runs on every drag step).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;
using bench::WritePicture;

struct Editor {
  Editor() {
    App();
    char tmpl[] = "/tmp/velna-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    WritePicture(folder / "mapchips.bmp", 256, 256);
    for (const char* sheet : {"faces.bmp", "itemimgs.bmp", "skillimg.bmp", "intrface.bmp"})
      WritePicture(folder / sheet, 256, 128);
    WritePicture(folder / "itemicon.bmp", 64, 32);
    WritePicture(folder / "chars" / "hero.bmp", 1024, 128);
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
