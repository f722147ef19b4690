// A map's cost against its file, at 256 x 256 and 1023 x 1023 tiles: loading it into a new
// view, saving it, and the memory its view holds, each beside reading or writing the same
// bytes as a plain file. Load and save should grow with the file, and the view should hold
// no more than a few times the file's bytes.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "platform/fs/files.h"
#include "platform/ui/message_box.h"

namespace velna {
namespace {

constexpr int kObjects = 200;

std::filesystem::path MakeTempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velna-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

// Resident bytes of this process, from /proc/self/statm.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

struct SavedMap {
  explicit SavedMap(int side) : side(side) {
    std::filesystem::create_directories(root / "maps");
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    InitializeSurfaceArgs blank;
    blank.Width = 512;
    blank.Height = 512;
    sheet.InitializeSurface(&dd, blank);
    clsLayer5 view(host);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &sheet);
    view.ClipWidth(640);
    view.ClipHeight(480);
    view.MakeEmptyTiles(static_cast<int16_t>(side), static_cast<int16_t>(side));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        view.SetLayer1(x, y, static_cast<int16_t>((x * 7 + y) % 256 + 1), true);
        if ((x + y) % 5 == 0) view.SetLayer2(x, y, static_cast<int16_t>(x % 64 + 1), 1, true);
      }
    for (int y = 0; y < 2 * side; ++y)
      for (int x = 0; x < 2 * side; ++x) view.SetLayer5(x, y, static_cast<uint8_t>((x ^ y) % 7 == 0));

    bench::PlaceVillagers(objects, kObjects, side);
    objects.MapChipFile = "mapchips.bmp";
    if (!SaveCurrentMap(game, "big.map", view, "큰 지도", objects)) std::abort();
    bytes = *fs::ReadWholeFile(path);
  }
  ~SavedMap() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::unique_ptr<clsLayer5> NewView() {
    auto view = std::make_unique<clsLayer5>(host);
    view->Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &sheet);
    view->ClipWidth(640);
    view->ClipHeight(480);
    return view;
  }

  int side;
  std::filesystem::path root = MakeTempFolder();
  fs::GameFolder game{root};
  std::filesystem::path path = root / "maps" / "big.map";
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  clsDirectDraw sheet;
  MapObjectPart objects;
  std::vector<uint8_t> bytes;
};

SavedMap& Map(int side) {
  static std::map<int, std::unique_ptr<SavedMap>> maps;
  auto& m = maps[side];
  if (!m) m = std::make_unique<SavedMap>(side);
  return *m;
}

void FileCounter(benchmark::State& state, const SavedMap& m) {
  state.counters["file_MB"] = static_cast<double>(m.bytes.size()) / 1e6;
}

// Loading into a new view each time, as entering a map does; making and dropping the view
// are not timed.
void BM_BigMapLoad(benchmark::State& state) {
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  MapObjectPart objects;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = m.NewView();
    state.ResumeTiming();
    LoadMapFile(m.host, *view, m.path, objects);
    benchmark::DoNotOptimize(view->FineGridWidth());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  FileCounter(state, m);
}
BENCHMARK(BM_BigMapLoad)->Arg(256)->Arg(1023)->Unit(benchmark::kMillisecond);

// The bytes of the same file read whole: the floor of a load.
void BM_BigMapReadBytes(benchmark::State& state) {
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto bytes = fs::ReadWholeFile(m.path);
    benchmark::DoNotOptimize(bytes->data());
  }
  FileCounter(state, m);
}
BENCHMARK(BM_BigMapReadBytes)->Arg(256)->Arg(1023)->Unit(benchmark::kMillisecond);

// Saving as the editor's save does, without its backup copy: a temporary file renamed over
// the map.
void BM_BigMapSave(benchmark::State& state) {
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  auto view = m.NewView();
  MapObjectPart objects;
  LoadMapFile(m.host, *view, m.path, objects);
  const auto out = m.root / "maps" / "out.map";
  for (auto _ : state) {
    MapFileOut file;
    if (!view->SaveMap(out, "큰 지도", &file) || !WriteMapObjectPart(file.Writer(), objects) ||
        !file.Close()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  if (fs::ReadWholeFile(out) != m.bytes) state.SkipWithError("saved bytes differ");
  FileCounter(state, m);
}
BENCHMARK(BM_BigMapSave)->Arg(256)->Arg(1023)->Unit(benchmark::kMillisecond);

// The same bytes written the same way (temporary file, flush, rename).
void BM_BigMapWriteBytes(benchmark::State& state) {
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  const auto out = m.root / "maps" / "out.map";
  for (auto _ : state) {
    if (!fs::WriteFileAtomic(out, std::span<const uint8_t>(m.bytes))) {
      state.SkipWithError("write failed");
      break;
    }
  }
  FileCounter(state, m);
}
BENCHMARK(BM_BigMapWriteBytes)->Arg(256)->Arg(1023)->Unit(benchmark::kMillisecond);

// The same bytes written plainly, without the flush and rename.
void BM_BigMapPlainWrite(benchmark::State& state) {
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  const auto out = m.root / "maps" / "plain.map";
  for (auto _ : state) {
    FILE* f = fopen(out.c_str(), "wb");
    if (!f || fwrite(m.bytes.data(), 1, m.bytes.size(), f) != m.bytes.size() || fclose(f) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  FileCounter(state, m);
}
BENCHMARK(BM_BigMapPlainWrite)->Arg(256)->Arg(1023)->Unit(benchmark::kMillisecond);

// What a loaded view holds: the resident bytes it added, against the file's size.
// Big blocks are given fresh pages from here on, so that the resident bytes count what
// the view touched and the time is that of a load into memory never used before (it runs
// last for that reason).
void BM_BigMapMemory(benchmark::State& state) {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  SavedMap& m = Map(static_cast<int>(state.range(0)));
  MapObjectPart objects;
  double held = 0, allocated = 0, searched = 0;
  for (auto _ : state) {
    auto view = m.NewView();
    const size_t before = ResidentBytes();
    LoadMapFile(m.host, *view, m.path, objects);
    held = static_cast<double>(ResidentBytes()) - static_cast<double>(before);
    allocated = static_cast<double>(view->MapBytes());
    // The first path search adds its table: one PathWord a row's 64 fine cells.
    searched = allocated + static_cast<double>(static_cast<size_t>(view->FineGridWidth() / 64 + 1) *
                                               static_cast<size_t>(view->FineGridHeight()) * sizeof(PathWord));
  }
  const auto file = static_cast<double>(m.bytes.size());
  FileCounter(state, m);
  state.counters["resident_MB"] = held / 1e6;
  state.counters["resident_per_file"] = held / file;
  state.counters["allocated_MB"] = allocated / 1e6;
  state.counters["allocated_per_file"] = allocated / file;
  state.counters["searched_per_file"] = searched / file;
}
BENCHMARK(BM_BigMapMemory)->Arg(256)->Arg(1023)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna
