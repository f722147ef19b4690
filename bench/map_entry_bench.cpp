// Entering a 256 x 256 map with 500 NPCs: the layer part, the object part, the NPC
// characters with their sheets and the tags of the locations (target: under 50 ms).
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
#include "platform/input/key_state.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_entry.h"

namespace {

using velna::bench::NoLock;
using velna::bench::NoWindow;

using namespace velna;
namespace stdfs = std::filesystem;
using velna::bench::WriteSolidPicture;
using velna::bench::WriteTileMap;

constexpr int16_t kSide = 256;
constexpr int32_t kNPCs = 500;

void WriteBigMap(const stdfs::path& folder) {
  MapObjectPart objects;
  objects.NPCs.clear();
  for (int32_t n = 0; n < kNPCs; ++n) {
    NPCRecord r;
    r.Name = "NPC " + std::to_string(n);
    r.ImageFile = "npc.bmp";
    r.CrashX = 2;
    r.CrashY = 6;
    r.WidthArea = 4;
    r.HeightArea = 2;
    // A grid of 25 columns and 20 rows, 40 apart: n = 499 stands at (968, 768).
    r.X = 8 + (n % 25) * 40;
    r.Y = 8 + (n / 25) * 40;
    r.Visible = true;
    r.MoveType = static_cast<uint8_t>(n % 7);
    r.MovementPattern = {"W 4", "W 3"};
    // Has to agree with the number of pattern lines above, as NPCCount and LocationCount do with
    // their lists.
    r.PatternLineCount = 2;
    objects.NPCs.push_back(std::move(r));
  }
  objects.NPCCount = kNPCs;
  objects.Locations.clear();
  for (int32_t l = 0; l < 200; ++l) objects.Locations.push_back({l * 2, l, "", "e", ""});
  objects.LocationCount = 200;
  objects.MapChipFile = "mapchips.bmp";
  WriteTileMap(folder, "big.map", "큰 맵", kSide, objects, [](clsLayer5& view) {
    // Every seventh cell, counted row by row: i = 259 is column 3, row 1. As 256 is no multiple of
    // 7, the filled columns shift from row to row.
    for (int32_t i = 0; i < kSide * kSide; i += 7) view.SetLayer2(i % kSide, i / kSide, 12, 1, true);
  });
}

void BM_EnterBigMap(benchmark::State& state) {
  // The process id keeps two runs at the same time out of each other's folder.
  const stdfs::path folder = stdfs::temp_directory_path() / ("velna_map_entry_bench_" + std::to_string(::getpid()));
  WriteSolidPicture(folder / "mapchips.bmp", 256, 128);
  WriteSolidPicture(folder / "intrface.bmp", 88, 16);
  WriteSolidPicture(folder / "chars" / "npc.bmp", 1024, 64);
  WriteBigMap(folder);

  // The services are lent to the context by address, so they are declared ahead of it and must
  // outlive it.
  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  runtime::RuntimeServices services;
  services.Clock = &clock;
  services.Window = &window;
  services.Audio = &audio;
  services.MessageBoxes = &boxes;
  services.InstanceLock = &lock;
  auto ctx = std::make_unique<runtime::RuntimeContext>(services);
  ctx->LogStream = nullptr;
  ctx->Run.GamePath = folder;
  ctx->Resources.ProgramFolder = folder;
  ctx->Engine.ColorKey = 0x00FF00;
  runtime::LoadCharImages(*ctx);
  ctx->Map.MapLayer = std::make_unique<clsLayer5>(ctx->Engine, folder);
  // A plain pointer to the layer that ctx->Map owns; replacing that layer means setting this one
  // again.
  ctx->Engine.MapLayer = ctx->Map.MapLayer.get();
  ctx->Map.MapLayer->Initialize((folder / "mapchips.bmp").string(), nullptr, nullptr, nullptr, nullptr, 32, "타일");
  ctx->Engine.Characters.resize(8);
  for (auto& c : ctx->Engine.Characters) c = std::make_unique<clsCharacters>(ctx->Engine);

  for (auto _ : state) {
    runtime::EnterMap(*ctx, "big.map", true, true, true, false);
    // The 8 characters made above plus 500 NPCs give 508 after every entry; NPCs piling up from
    // pass to pass would fail here.
    if (ctx->Engine.Characters.size() != 8 + kNPCs) state.SkipWithError("the NPCs were not created");
    benchmark::DoNotOptimize(ctx->Engine.Characters.back().get());
  }
  // Ends the context while its services still live and before its folder is removed.
  ctx.reset();
  stdfs::remove_all(folder);
}
BENCHMARK(BM_EnterBigMap)->Unit(benchmark::kMillisecond);

}  // namespace
