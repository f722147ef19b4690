// One frame of fighting: 50 drawn hostile NPCs decide their attacks (half melee, half
// ranged; some touch the player or have it in their line of fire and launch shots) and 20
// skills hit the player, each through the damage, its hook and the HP check. Target: under
// 1 ms a frame (optimised build). Events, sounds and the status panel do nothing here.
// The first frame of a new fight touches its memory for the first time and is reported on
// its own (cold); the steady figure is timed after a few frames have run.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/headless_world.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/combat/damage.h"
#include "runtime/gameplay/combat/npc_attack.h"
#include "runtime/gameplay/panels.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int32_t kNPCs = 50;
constexpr size_t kHits = 20;
constexpr int16_t kMelee = 0;
constexpr int16_t kRanged = 1;
// The player's body at the middle of a 100 x 60 tile map, in fine cells.
constexpr int32_t kPlayerX = 200;
constexpr int32_t kPlayerY = 120;

struct Fight : velna::bench::HeadlessWorld {
  Fight() : HeadlessWorld(100, 60) {
    RuntimeContext& c = *ctx;
    clsLayer5& view = *c.Map.MapLayer;

    c.Game.Skills.resize(2);
    c.Game.SkillCount = 2;
    for (SkillRecord& s : c.Game.Skills) {
      s.EventIndex = -1;
      s.FloatImage = true;
      s.FrameWidth = s.FrameHeight = {2, 2, 2, 2};
    }
    c.Game.Skills[kRanged].Range = 8;
    c.Game.Skills[kRanged].FrameWidth = c.Game.Skills[kRanged].FrameHeight = {4, 4, 4, 4};

    c.Engine.Characters.resize(static_cast<size_t>(kNPCs) + 8);
    Place(0, kPlayerX, kPlayerY);
    c.Map.NPCs.resize(kNPCs);
    c.Map.NPCCount = kNPCs;
    // Melee: four touch the player from each side, the rest stand in the open facing away.
    const std::array<std::array<int32_t, 3>, 4> touching{
        {{kPlayerX, kPlayerY - 2, 1}, {kPlayerX, kPlayerY + 2, 2}, {kPlayerX - 2, kPlayerY, 4}, {kPlayerX + 2, kPlayerY, 3}}};
    for (int32_t n = 0; n < kNPCs / 2; ++n) {
      const auto& t = touching[static_cast<size_t>(n % 4)];
      const bool touches = n < 4;
      clsCharacters& npc = Place(n + 8, touches ? t[0] : 20 + 6 * n, touches ? t[1] : 20);
      npc.Direction(static_cast<uint8_t>(touches ? t[2] : 1));
      Record(n, kMelee);
    }
    // Ranged: in the player's column and row at growing distances, half of them within reach.
    for (int32_t n = kNPCs / 2; n < kNPCs; ++n) {
      const int32_t k = n - kNPCs / 2;
      const int32_t d = 8 + 12 * (k / 4);
      const std::array<std::array<int32_t, 2>, 4> at{
          {{kPlayerX, kPlayerY - d}, {kPlayerX, kPlayerY + d}, {kPlayerX - d, kPlayerY}, {kPlayerX + d, kPlayerY}}};
      clsCharacters& npc = Place(n + 8, at[static_cast<size_t>(k % 4)][0], at[static_cast<size_t>(k % 4)][1]);
      npc.Direction(1);
      Record(n, kRanged).Range = 40;
    }
    view.SetBindingCharacters(static_cast<int32_t>(c.Engine.Characters.size()), c.Engine.Characters);

    PlayerRecord& p = c.Game.PlayerRecords[0];
    p.MaxVital = 30000;
    p.Vital = 30000;
    p.Defense = 1;
    c.Game.HookEventIndexes.fill(-1);

    GameSystemCalls& s = c.Systems;
    s.DrawStatusPanel = [](RuntimeContext&) {};
    s.PlaySound = [](RuntimeContext&, const std::string&) {};
    c.Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
  }
  NPCRecord& Record(int32_t n, int16_t skill) {
    NPCRecord& r = ctx->Map.NPCs[static_cast<size_t>(n)];
    r.Hostile = true;
    r.ImageLine = 2;
    r.SkillIndex = skill;
    r.Level = 3;
    r.AttackInterval = 4;
    r.MoveInterval = 1;
    r.Offense = 5;
    return r;
  }

  // Clears the shots of the last frame and heals the player.
  void Reset() {
    clsLayer5& view = *ctx->Map.MapLayer;
    std::vector<int16_t> all(static_cast<size_t>(view.GetBindingSkillsNumber()) + 1);
    std::iota(all.begin(), all.end(), int16_t{0});
    view.RemoveSkills(all);
    for (int32_t slot = 8; slot < kNPCs + 8; ++slot) ctx->Engine.Characters[static_cast<size_t>(slot)]->CurrentAnimationIndex(-1);
    ctx->Game.PlayerRecords[0].Vital = 30000;
  }
};

// One frame: the attack decisions and the hits.
void Frame(RuntimeContext& c) {
  for (int32_t n = 0; n < kNPCs; ++n) DecideNPCAttack(c, n);
  for (size_t h = 0; h < kHits; ++h) DamagePlayer(c, static_cast<int16_t>(h % kNPCs), kMelee);
}

struct Totals {
  int64_t shots = 0, damage = 0;
  void Count(Fight& f) {
    shots += static_cast<int64_t>(f.SkillsInFlight());
    damage += 30000 - f.ctx->Game.PlayerRecords[0].Vital;
  }
  void Report(benchmark::State& state) const {
    state.counters["shots/frame"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
    if (shots == 0) state.SkipWithError("no NPC fired");
    if (damage == 0) state.SkipWithError("no hit hurt the player");
  }
};

void BM_NpcAttackFrame(benchmark::State& state) {
  Fight f;
  RuntimeContext& c = *f.ctx;
  constexpr int kWarmUpFrames = 5;
  for (int i = 0; i < kWarmUpFrames; ++i) {
    Frame(c);
    f.Reset();
  }
  Totals totals;
  for (auto _ : state) {
    Frame(c);
    state.PauseTiming();
    totals.Count(f);
    f.Reset();
    state.ResumeTiming();
  }
  totals.Report(state);
}
BENCHMARK(BM_NpcAttackFrame)->Unit(benchmark::kMicrosecond);

// The first frame of a fight just set up.
void BM_NpcAttackFirstFrame(benchmark::State& state) {
  Totals totals;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fight>();
    state.ResumeTiming();
    Frame(*f->ctx);
    state.PauseTiming();
    totals.Count(*f);
    f.reset();
    state.ResumeTiming();
  }
  totals.Report(state);
}
BENCHMARK(BM_NpcAttackFirstFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
