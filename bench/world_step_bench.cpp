// One step of the world as the main loop takes it each frame: the queued actions, the list
// keys, the contacts of 200 drawn NPCs (patterns, facing the player, hostile ones trying to
// attack), 50 skills in flight with their hits, the position events, 1,000 timer slots and
// the player's keys (walking and a weapon attack). Target: under 1 ms a step (optimised
// build). The game systems the step calls are empty here, so the step's own work is what
// is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/headless_world.h"
#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/key_state.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/timers.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int32_t kNPCs = 200;
constexpr size_t kSkills = 50;
constexpr size_t kTimerSlots = 1000;

struct World : velna::bench::HeadlessWorld {
  World() : HeadlessWorld(100, 60) {
    RuntimeContext& c = *ctx;
    clsLayer5& view = *c.Map.MapLayer;

    // The player in the middle, NPCs in a 20 x 10 grid around it, 12 fine cells apart.
    c.Engine.Characters.resize(static_cast<size_t>(kNPCs) + 8);
    Place(0, 196, 116);
    c.Map.NPCs.resize(kNPCs);
    c.Map.NPCCount = kNPCs;
    c.Map.BltedCharacters.assign(1, 0);
    for (int32_t n = 0; n < kNPCs; ++n) {
      clsCharacters& npc = Place(n + 8, 20 + 18 * (n % 20), 8 + 22 * (n / 20));
      NPCRecord& r = c.Map.NPCs[static_cast<size_t>(n)];
      r.Hostile = n % 2 == 0;
      r.CrashEvent = "닿음";
      npc.HaveCrash(true);
      if (n % 3 == 0) {
        npc.MoveType(6);
      } else {
        npc.MoveType(5);
        npc.SetMovementPattern({"W 4", "W 4", "W 3", "W 3", "W 1", "W 2"});
      }
      c.Map.BltedCharacters.push_back(static_cast<int16_t>(n + 8));
    }
    view.SetBindingCharacters(static_cast<int32_t>(c.Engine.Characters.size()), c.Engine.Characters);
    c.Game.BattleMode = true;

    c.Game.Skills.resize(1);
    c.Game.SkillCount = 1;
    c.Game.Skills[0].EventIndex = -1;
    c.Game.Items.resize(1);
    c.Game.ItemCount = 1;
    c.Game.Items[0].CastSpeed = 3;
    PlayerRecord& p = c.Game.PlayerRecords[0];
    p.Level = 10;
    p.WeaponSkill = 0;
    p.WeaponSlot = 0;
    p.WeaponItem = 0;
    p.ReadySkillIndex = -1;
    c.Game.InventoryCount = 1;

    c.Session.ResetNetPlayers();
    for (size_t i = 0; i < c.Resources.KeyCodes.size(); ++i)
      c.Resources.KeyCodes[i] = DefaultKeyCode(static_cast<uint8_t>(i));
    c.Input.DIKey.Initialze(window.keys);
    for (size_t b : {binding::kEast, binding::kNorth, binding::kWeaponAttack})
      window.keys.SetKey(c.Resources.KeyCodes[b], true);

    // Half the slots wait, half are free; the periodic timer in slot 0.
    c.Game.Timers.clear();
    c.Game.Timers.resize(kTimerSlots);
    c.Game.Timers[0].Kind = kPeriodicTimer;
    c.Game.Timers[0].Count = 95;
    for (size_t i = 2; i < kTimerSlots; i += 2) {
      c.Game.Timers[i].Kind = kEventTimer;
      c.ScriptTexts.Keep(c.Game.Timers[i].EventName, "나중", "a timer's event name");
    }

    // The game systems and the events do nothing.
    GameSystemCalls& s = c.Systems;
    s.DecideNPCAttack = [](RuntimeContext&, int32_t) {};
    s.ShootSkill = [](RuntimeContext&, int16_t, int16_t, uint8_t, int16_t, int16_t, int16_t, int16_t, uint8_t, bool,
                      int16_t) {};
    s.DamageNPC = [](RuntimeContext&, int16_t, int16_t, int16_t, bool) { return false; };
    s.DamagePlayer = [](RuntimeContext&, int16_t, int16_t) {};
    s.ChangeStat = [](RuntimeContext&, int16_t, int32_t) {};
    s.DrawStatusPanel = [](RuntimeContext&) {};
    s.ShowBalloonMessage = [](RuntimeContext&, const std::string&, int16_t, uint8_t, uint8_t, bool) {};
    s.PlaySound = [](RuntimeContext&, const std::string&) {};
    s.GetListTag = [](RuntimeContext&, MenuList, int16_t) -> int16_t { return -1; };
    c.Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
  }

  // Keeps 50 skills in flight and the waiting timers from running down.
  void TopUp() {
    for (size_t n = SkillsInFlight(); n < kSkills; ++n) {
      const auto caster = static_cast<int16_t>(8 + (launched++ % kNPCs));
      ctx->Engine.Characters[static_cast<size_t>(caster)]->Direction(static_cast<uint8_t>(1 + launched % 4));
      Launch(caster);
    }
    for (size_t i = 2; i < kTimerSlots; i += 2) {
      GameTimer& t = ctx->Game.Timers[i];
      t.Kind = kEventTimer;
      if (t.Count < 100) t.Count = 30000;
    }
  }

  size_t launched = 0;
};

// The main loop's order, without the frame wait and the drawing.
void WorldStep(RuntimeContext& c) {
  c.Calls.ApplyRemoteCommands(c);
  c.Calls.ReadListKeys(c);
  const bool completed = c.Calls.CheckCharacterContacts(c);
  c.Calls.ProcessSkills(c, c.Loop.FinishedSkills);
  if (completed) c.Calls.CheckPositionEvents(c);
  if (c.Loop.FinishedSkills.front() != -1) c.Calls.RemoveSkills(c, c.Loop.FinishedSkills);
  c.Calls.ProcessTimers(c);
  c.Calls.ProcessPlayerInput(c);
}

void BM_WorldStep(benchmark::State& state) {
  World w;
  RuntimeContext& c = *w.ctx;
  w.TopUp();
  int64_t shots = 0;
  for (auto _ : state) {
    WorldStep(c);
    shots += c.Session.PlayerActions[0].Action == 2;
    state.PauseTiming();
    w.TopUp();
    state.ResumeTiming();
  }
  if (shots == 0) state.SkipWithError("the player's weapon never fired");
  if (c.Game.Timers.size() != kTimerSlots) state.SkipWithError("the timer list changed size");
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
