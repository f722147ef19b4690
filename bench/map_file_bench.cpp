// Loading and saving a large map: 256 x 256 tiles, 500 NPCs, 500 locations.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_game_files.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/save_current_map.h"
#include "platform/ui/message_box.h"

namespace velna {
namespace {

// Builds one large map in memory, saves it once to a temporary folder, then times loading it,
// encoding it and saving it in full. The three benchmarks share that map through Map(), which
// builds it on first use. Loading fills a view and object part of its own, so the shared ones stay
// as built for the other two.
constexpr int kSide = 256;
constexpr int kObjects = 500;

std::filesystem::path MakeTempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velna-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

struct BigMap {
  BigMap() {
    std::filesystem::create_directories(root / "maps");
    std::filesystem::create_directories(root / "_MAPBAK");

    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    InitializeSurfaceArgs blank;
    // At 32 pixels a tile, 512 x 512 holds 16 x 16 = 256 chips, as many as layer 1 uses below.
    blank.Width = 512;
    blank.Height = 512;
    sheet.InitializeSurface(&dd, blank);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &sheet);
    view.ClipWidth(640);
    view.ClipHeight(480);
    view.MakeEmptyTiles(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Chip numbers run from 1 to 256: x = 10, y = 3 gives 73 + 1 = 74.
        view.SetLayer1(x, y, static_cast<int16_t>((x * 7 + y) % 256 + 1));
        if ((x + y) % 5 == 0) view.SetLayer2(x, y, static_cast<int16_t>(x % 64 + 1), 1);
      }
    // Layer 5 has two cells a tile each way, hence 512 x 512. A cell is set where x ^ y divides by
    // 7, such as (5, 2) or any with x equal to y.
    for (int y = 0; y < 2 * kSide; ++y)
      for (int x = 0; x < 2 * kSide; ++x) view.SetLayer5(x, y, static_cast<uint8_t>((x ^ y) % 7 == 0));

    objects.LocalEventCount = 50;
    objects.LocalEvents.assign(50, EventRecord{"이벤트", "설명", std::string(400, 'M')});
    bench::PlaceVillagers(objects, kObjects, kSide);
    for (NPCRecord& n : objects.NPCs) {
      n.MovementPattern = {"S3", "W2", "N3", "E2", "XXX"};
      n.CrashEvent = "대화";
    }
    objects.MapChipFile = "mapchips.bmp";
    // BM_LoadMap reads this file, so a failed save ends the process at once.
    if (!SaveCurrentMap(game, "big.map", view, "큰 지도", objects)) std::abort();
  }
  ~BigMap() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Members are built in this order, and later ones use earlier ones: `game` takes `root`, `dd`
  // takes `boxes` and `fonts`, `view` takes `host`.
  std::filesystem::path root = MakeTempFolder();
  fs::GameFolder game{root};
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  clsDirectDraw sheet;
  clsLayer5 view{host};
  MapObjectPart objects;
};

BigMap& Map() {
  static BigMap map;
  return map;
}

void BM_LoadMap(benchmark::State& state) {
  BigMap& m = Map();
  clsLayer5 view(m.host);
  view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &m.sheet);
  view.ClipWidth(640);
  view.ClipHeight(480);
  MapObjectPart objects;
  for (auto _ : state) {
    LoadMapFile(m.host, view, m.root / "maps" / "big.map", objects);
    benchmark::DoNotOptimize(objects.NPCCount);
  }
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

void BM_EncodeMap(benchmark::State& state) {
  BigMap& m = Map();
  for (auto _ : state) {
    // A new buffer each pass, so the encoded bytes do not add up; the object part follows the
    // layers in the same writer.
    MapFileOut out;
    m.view.SaveMap(m.root / "maps" / "x.map", "큰 지도", &out);
    WriteMapObjectPart(out.Writer(), m.objects);
    benchmark::DoNotOptimize(out.Writer().Size());
  }
}
BENCHMARK(BM_EncodeMap)->Unit(benchmark::kMillisecond);

void BM_SaveCurrentMap(benchmark::State& state) {
  BigMap& m = Map();
  for (auto _ : state) {
    // Saves the same content under the same name each pass, so BM_LoadMap finds the same map
    // whichever runs first.
    MapSaveResult r = SaveCurrentMap(m.game, "big.map", m.view, "큰 지도", m.objects);
    benchmark::DoNotOptimize(r.Saved);
  }
}
BENCHMARK(BM_SaveCurrentMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna
