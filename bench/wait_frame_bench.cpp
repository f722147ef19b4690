// One frame of a script's blocking wait without drawing (the message-skip key held): 50
// drawn NPCs walking their patterns or facing the player, five of them on a scripted walk
// in the wait list, and 20 skills in flight with their hits. Target: well under the 45 ms
// frame, aim under 2 ms (optimised build). The game systems the hits call are empty here.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/headless_world.h"
#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/key_input.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int32_t kNPCs = 50;
constexpr size_t kSkills = 20;
constexpr int32_t kWalkers = 5;

struct World : velna::bench::HeadlessWorld {
  World() : HeadlessWorld(60, 40) {
    RuntimeContext& c = *ctx;
    clsLayer5& view = *c.Map.MapLayer;

    c.Engine.Characters.resize(static_cast<size_t>(kNPCs) + 8);
    Place(0, 116, 76);
    c.Map.NPCs.resize(kNPCs);
    c.Map.NPCCount = kNPCs;
    c.Map.BltedCharacters.assign(1, 0);
    for (int32_t n = 0; n < kNPCs; ++n) {
      clsCharacters& npc = Place(n + 8, 20 + 20 * (n % 10), 8 + 24 * (n / 10));
      if (n % 3 == 0) {
        npc.MoveType(6);
      } else {
        npc.MoveType(5);
        npc.SetMovementPattern({"W 4", "W 4", "W 3", "W 3", "W 1", "W 2"});
      }
      c.Map.BltedCharacters.push_back(static_cast<int16_t>(n + 8));
    }
    view.SetBindingCharacters(static_cast<int32_t>(c.Engine.Characters.size()), c.Engine.Characters);
    c.Game.Skills.resize(1);
    c.Game.SkillCount = 1;
    c.Game.Skills[0].EventIndex = -1;

    for (size_t i = 0; i < c.Resources.KeyCodes.size(); ++i)
      c.Resources.KeyCodes[i] = DefaultKeyCode(static_cast<uint8_t>(i));
    c.Input.DIKey.Initialze(window.keys);
    window.keys.SetKey(c.Resources.KeyCodes[kMessageSkipAction], true);

    GameSystemCalls& s = c.Systems;
    s.DamageNPC = [](RuntimeContext&, int16_t, int16_t, int16_t, bool) { return false; };
    s.DamagePlayer = [](RuntimeContext&, int16_t, int16_t) {};
    s.PlaySound = [](RuntimeContext&, const std::string&) {};
  }

  // Keeps 20 skills in flight and the walkers walking, back and forth.
  void TopUp() {
    for (size_t n = SkillsInFlight(); n < kSkills; ++n) {
      const auto caster = static_cast<int16_t>(launched++ % 2 ? 0 : 8 + launched % kNPCs);
      ctx->Engine.Characters[static_cast<size_t>(caster)]->Direction(static_cast<uint8_t>(1 + launched % 4));
      Launch(caster);
    }
    for (int32_t w = 0; w < kWalkers; ++w) {
      clsCharacters& c = *ctx->Engine.Characters[static_cast<size_t>(8 + w)];
      if (c.CurrentWalkDirection() == 0) c.StartWalkTo(static_cast<uint8_t>(++turns % 2 ? 1 : 2), 6, false, 0, 1);
    }
  }

  size_t launched = 0;
  size_t turns = 0;
};

void BM_WaitFrame(benchmark::State& state) {
  World w;
  RuntimeContext& c = *w.ctx;
  w.TopUp();
  WaitList list, second{-1};
  for (int32_t i = 0; i < kWalkers; ++i) list.push_back(static_cast<int16_t>(8 + i));
  for (auto _ : state) {
    // The scroll wait with no scroll under way ends after exactly one frame.
    WaitState wait{kWaitScroll, -1};
    RunBlockingWait(c, wait, list, second, 0);
    state.PauseTiming();
    w.TopUp();
    state.ResumeTiming();
  }
  if (c.Frame.FrameCounter != 0) state.SkipWithError("a frame was drawn");
  if (c.Map.MapLayer->GetBindingSkillsNumber() + 1 < static_cast<int16_t>(kSkills))
    state.SkipWithError("the skills in flight ran out");
}
BENCHMARK(BM_WaitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
