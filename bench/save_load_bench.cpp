// Loading a saved game whose inventory holds 1,000 items: the whole file read and checked,
// the map entered, the skill and inventory lists rebuilt item by item (target: under
// 100 ms). Saving the same game is measured beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/bench_game_files.h"
#include "bench/headless_runtime.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/audio/silent_audio.h"
#include "platform/fs/files.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_entry.h"

namespace {

using velna::bench::NoLock;
using velna::bench::NoWindow;
using namespace velna;
namespace stdfs = std::filesystem;
using velna::bench::WriteSolidPicture;
using velna::bench::WriteTileMap;

// Times loading and saving one game slot with Google Benchmark, without a real window or sound.
// MakeFolder writes the pictures and a map to a temporary folder, and Game then builds a runtime
// on that folder, enters the map and fills the inventory. Both benchmarks take the slot path from
// that runtime and keep all this setup outside the timed loop. The folder must exist before Game
// is built and must outlive it.
constexpr int kItems = 1000;
constexpr int kKinds = 400;  // every fourth a potion, which stacks on its row

void WriteMap(const stdfs::path& folder) {
  MapObjectPart objects;
  objects.MapChipFile = "mapchips.bmp";
  WriteTileMap(folder, "shop.map", "가게", 16, objects);
}

struct Game {
  explicit Game(const stdfs::path& folder) {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<runtime::RuntimeContext>(services);
    runtime::RuntimeContext& c = *ctx;
    c.LogStream = nullptr;
    c.Run.GamePath = folder;
    c.Resources.ProgramFolder = folder;
    c.Engine.ColorKey = 0x00FF00;
    c.Resources.WindowFont = gfx::FontSpec{"굴림", 10};
    runtime::LoadCharImages(c);
    c.Map.MapLayer = std::make_unique<clsLayer5>(c.Engine, folder);
    c.Engine.MapLayer = c.Map.MapLayer.get();
    // The picture is the one MakeFolder wrote, so the folder has to be filled first.
    c.Map.MapLayer->Initialize((folder / "mapchips.bmp").string(), nullptr, nullptr, nullptr, nullptr, 32, "타일");
    c.Engine.Characters.resize(8);
    for (auto& ch : c.Engine.Characters) ch = std::make_unique<clsCharacters>(c.Engine);
    c.Game.Items.clear();
    for (int i = 0; i < kKinds; ++i) {
      ItemRecord item;
      item.Name = "물건 " + std::to_string(i);
      // Multiples of 4 get kind 0; the rest get 1 to 5, never 0: item 4 gives 0, item 5 gives 1,
      // item 9 gives 5.
      item.Kind = static_cast<uint8_t>(i % 4 == 0 ? 0 : 1 + i % 5);
      item.IconIndex = static_cast<int16_t>(1 + i % 30);
      c.Game.Items.push_back(item);
    }
    c.Game.ItemCount = kKinds;
    runtime::EnterMap(c, "shop.map", true, false, false, false);
    runtime::FillInventoryList(c);
    // Names wrap at kKinds, so i = 400 asks for item 0 again: items 0 to 199 are added three
    // times, 200 to 399 twice.
    for (int i = 0; i < kItems; ++i)
      runtime::AddItemToInventory(c, "물건 " + std::to_string(i % kKinds), "", nullptr, false, true);
  }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  runtime::RuntimeServices services;
  // Declared last so that it is destroyed first: services holds pointers to the members above,
  // which must still be alive while the runtime shuts down.
  std::unique_ptr<runtime::RuntimeContext> ctx;
};

stdfs::path MakeFolder(const char* name) {
  // The process id keeps two runs at the same time out of each other's folder.
  const stdfs::path folder = stdfs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  WriteSolidPicture(folder / "mapchips.bmp", 256, 128);
  WriteSolidPicture(folder / "intrface.bmp", 88, 16);
  WriteSolidPicture(folder / "chars" / "dumchar.bmp", 1024, 64);
  WriteMap(folder);
  return folder;
}

void BM_LoadGameOf1000Items(benchmark::State& state) {
  const stdfs::path folder = MakeFolder("velna_load_bench_");
  {
    Game game(folder);
    runtime::RuntimeContext& c = *game.ctx;
    const fs::Path slot = runtime::SaveSlotPath(c, 0);
    // Saved once before the loop, so that only loading is timed.
    if (!runtime::SaveGame(c, slot)) state.SkipWithError("the game was not saved");
    for (auto _ : state) {
      if (!runtime::LoadGame(c, slot)) state.SkipWithError("the game was not loaded");
      // Each pass loads into the same runtime, which still holds the previous inventory; a load
      // that appended instead of replacing would show up here as a wrong count.
      if (c.Game.InventoryCount != kItems) state.SkipWithError("the inventory did not come back");
    }
  }
  stdfs::remove_all(folder);
}
BENCHMARK(BM_LoadGameOf1000Items)->Unit(benchmark::kMillisecond);

void BM_SaveGameOf1000Items(benchmark::State& state) {
  const stdfs::path folder = MakeFolder("velna_save_bench_");
  {
    Game game(folder);
    runtime::RuntimeContext& c = *game.ctx;
    const fs::Path slot = runtime::SaveSlotPath(c, 0);
    for (auto _ : state) {
      if (!runtime::SaveGame(c, slot)) state.SkipWithError("the game was not saved");
    }
  }
  // The inner block has already destroyed the Game, so no runtime is using the folder when it
  // goes.
  stdfs::remove_all(folder);
}
BENCHMARK(BM_SaveGameOf1000Items)->Unit(benchmark::kMillisecond);

}  // namespace
