// Opening a 256 x 256 map with 500 events, 500 NPCs and 500 locations in the editor: the
// file test, the layer part, the object part, the NPC characters, the tags and the recent
// lists (target: under 300 ms).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "platform/gfx/bmp.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;
using bench::App;

constexpr int16_t kSide = 256;
// The same count sizes all three object lists, and the check after the timed loop relies on it
// too.
constexpr int32_t kCount = 500;

// One application for the program, kept to its very end (Qt's own statics go after it).
void WritePicture(const stdfs::path& file, int32_t w, int32_t h) {
  stdfs::create_directories(file.parent_path());
  // One byte a pixel, all with palette index 3, so the picture is a single flat colour.
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 3);
  const auto bytes = gfx::WriteBmp8(w, h, px, gfx::DefaultPaletteEntries());
  FILE* f = fopen(file.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Builds the map with a throwaway engine and writes it in two parts through one stream: SaveMap
// puts the tile layers in, WriteMapObjectPart adds the objects behind them, and Close comes last.
// Swapping the two would change the order in the file.
void WriteMap(const stdfs::path& folder) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 view(host);
  view.MakeEmptyTiles(kSide, kSide, 1);
  // Tile numbers run from 1 to 30 along the diagonals: (0, 0) gets 1, (29, 0) gets 30 and (30, 0)
  // gets 1 again.
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) view.SetLayer1(x, y, static_cast<int16_t>(1 + (x + y) % 30), true);
  MapObjectPart o;
  o.LocalEventCount = kCount;
  // Each event carries 200 characters of text, so the events alone add about 100,000 bytes to the
  // file.
  o.LocalEvents.assign(kCount, EventRecord{"event", "", std::string(200, 'x')});
  o.NPCCount = kCount;
  o.NPCs.resize(kCount);
  o.LocationCount = kCount;
  o.Locations.resize(kCount);
  for (int32_t i = 0; i < kCount; ++i) {
    NPCRecord& n = o.NPCs[static_cast<size_t>(i)];
    n.Name = "npc" + std::to_string(i);
    n.ImageFile = "hero.bmp";
    // Forty NPCs to a row, 20 apart across and 40 down: number 499 lands at (388, 488).
    n.X = (i % 40) * 20 + 8;
    n.Y = (i / 40) * 40 + 8;
    n.WidthArea = 4;
    n.HeightArea = 3;
    n.InitDirection = 1;
    n.MovementPattern = {"1", "2"};
    LocationRecord& l = o.Locations[static_cast<size_t>(i)];
    // Fifty locations to a row, 8 apart, from y = 400 down: number 499 gets (393, 472).
    l.X = (i % 50) * 8 + 1;
    l.Y = (i / 50) * 8 + 400;
  }
  o.MapChipFile = "mapchips.bmp";
  MapFileOut file;
  stdfs::create_directories(folder / "maps");
  view.SaveMap(folder / "maps" / "big.map", "큰 맵", &file);
  WriteMapObjectPart(file.Writer(), o);
  file.Close();
}

void BM_OpenMapFile(benchmark::State& state) {
  App();
  char tmpl[] = "/tmp/velna-bench-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array.
  const stdfs::path folder = mkdtemp(tmpl);
  for (const char* sheet : {"mapchips.bmp", "faces.bmp", "itemimgs.bmp", "skillimg.bmp", "intrface.bmp"})
    WritePicture(folder / sheet, 256, 128);
  WritePicture(folder / "itemicon.bmp", 64, 32);
  WritePicture(folder / "chars" / "hero.bmp", 1024, 128);
  WriteMap(folder);
  {
    // doubles is declared before ctx and so outlives it; the block ends before the folder is
    // removed.
    editor::EditorTestServices doubles;
    for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);  // no tips
    auto ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    std::ostringstream log;
    ctx->LogStream = &log;
    editor::EditorMain(*ctx);
    // The editor starts once, outside the timing; from the second pass on, the map is opened over
    // itself.
    for (auto _ : state) {
      if (!editor::OpenMapFile(*ctx, "big.map")) {
        state.SkipWithError(log.str().c_str());
        break;
      }
      benchmark::DoNotOptimize(ctx->State.NPCCount);
    }
    // The character list is expected to hold one entry more than the NPCs, 501 for 500.
    if (ctx->State.NPCCount != kCount || ctx->State.Engine.Characters.size() != kCount + 1)
      state.SkipWithError("not every NPC came");
  }
  stdfs::remove_all(folder);
}
BENCHMARK(BM_OpenMapFile)->Unit(benchmark::kMillisecond);

}  // namespace
