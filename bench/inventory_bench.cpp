// Filling the inventory with 1,000 items one AddItemToInventory at a time (as a loaded game
// or a script does): the item looked up by name, the record and the list kept in step,
// potions stacking on their row. Target: under 100 ms (optimised build). Every iteration
// starts from an empty inventory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/headless_runtime.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"

namespace {

using namespace velna;
using namespace velna::runtime;
using velna::bench::NoLock;
using velna::bench::NoWindow;

constexpr int kItems = 1000;
constexpr int kKinds = 400;  // items of the table; every fourth a potion

struct Game {
  Game() {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<RuntimeContext>(services);
    ctx->LogStream = nullptr;
    RuntimeContext& c = *ctx;
    c.Engine.ColorKey = 0;
    c.Resources.WindowFont = gfx::FontSpec{"굴림", 10};
    c.Game.Items.clear();
    for (int i = 0; i < kKinds; ++i) {
      ItemRecord item;
      item.Name = "물건 " + std::to_string(i);
      item.Kind = static_cast<uint8_t>(i % 4 == 0 ? 0 : 1 + i % 5);
      item.IconIndex = static_cast<int16_t>(1 + i % 30);
      c.Game.Items.push_back(item);
    }
    c.Game.ItemCount = kKinds;
  }
  RuntimeContext& c() { return *ctx; }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
};

void BM_FillInventory(benchmark::State& state) {
  Game g;
  RuntimeContext& c = g.c();
  for (auto _ : state) {
    c.Game.InventoryCount = 0;
    FillInventoryList(c);
    for (int i = 0; i < kItems; ++i) {
      if (!AddItemToInventory(c, "물건 " + std::to_string(i * 7 % kKinds), "", nullptr, false, true)) {
        state.SkipWithError("an item was refused");
        break;
      }
    }
    benchmark::DoNotOptimize(c.Widgets.InventoryList.GetListsNumber());
    if (c.Game.InventoryCount != kItems) state.SkipWithError("the record misses items");
  }
}
BENCHMARK(BM_FillInventory)->Unit(benchmark::kMillisecond);

}  // namespace
