// The blocking wait of the script's lasting commands: the world goes on frame by frame while
// the script stands still.
#include "runtime/interpreter/blocking_wait.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/wait_guard.h"
#include "runtime/interpreter/wait_list.h"
#include "runtime/sound/volume.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/world_lookups.h"
#include "runtime/world/map_entry_state.h"

namespace velna::runtime {
namespace {

// GOTHERE's speeds: steps a frame of a scripted walk to a place.
constexpr int16_t kMostStepsPerFrame = 3;

// One frame's movement of a character. Field10 is also an NPC's contact state, so it counts
// as steps a frame only while the character walks to a place (Field16); otherwise one step.
void Move(clsCharacters& c) {
  const int16_t n = c.Field16() ? std::clamp<int16_t>(c.Field10(), 1, kMostStepsPerFrame) : int16_t{1};
  for (int16_t i = 0; i < n; ++i) {
    if (i > 0 && !c.Field16()) break;
    c.ProcessMovement();
    if (c.GoThereDirection() == 0) c.Field16(false);
  }
}

// The listed characters that still exist (an event may have changed the map meanwhile).
template <typename F>
void ForListed(RuntimeContext& ctx, const WaitList& List, F&& f) {
  if (WaitListEmpty(List)) return;
  for (const int16_t i : List) {
    if (clsCharacters* c = CharacterInSlot(ctx, i)) f(*c);
  }
}

bool Listed(const WaitList& List, int32_t slot) {
  return !WaitListEmpty(List) && std::find(List.begin(), List.end(), slot) != List.end();
}

// Only the listed characters keep the view following them.
void DropFocusOfOthers(RuntimeContext& ctx, const WaitList& List) {
  auto& characters = ctx.Engine.Characters;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] && !Listed(List, static_cast<int32_t>(i))) characters[i]->CurrentWithFocus(false);
  }
}

void MoveCharacters(RuntimeContext& ctx, const WaitList& List) {
  if (!ctx.Run.Paused) {
    const std::vector<int16_t>& drawn = ctx.Map.BltedCharacters;
    if (!drawn.empty() && drawn.front() != -1) {
      // Read in place, by index: moving a character never changes the list.
      for (size_t i = 0; i < drawn.size(); ++i) {
        clsCharacters* c = CharacterInSlot(ctx, drawn[i]);
        if (!c) continue;
        // An idle chaser stays where it is while a script blocks.
        if (c->MoveType() == 3 && c->CurrentAnimationIndex() == -1 && c->GoThereDirection() == 0) continue;
        Move(*c);
      }
    }
  } else {
    ForListed(ctx, List, [](clsCharacters& c) { c.BltedInThisLoop(false); });
  }
  // Listed characters go on off screen and through a pause.
  ForListed(ctx, List, [](clsCharacters& c) {
    if (c.BltedInThisLoop()) return;
    c.Field3(true);
    Move(c);
  });
}

// The hits of the skills in flight. A hit of the player's skill damages the NPCs it met; a
// hit of an NPC's skill damages the player when the player was met first. Other players'
// skills (slots 1 to 7) damage nobody here.
void ProcessSkillHits(RuntimeContext& ctx) {
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return;
  std::vector<int16_t> hits{-1}, finished{-1}, targets;
  view->ProcessSkillLoop(hits, finished);
  if (!hits.empty() && hits.front() != -1) {
    for (const int16_t h : hits) {
      if (h < 0 || h > view->GetBindingSkillsNumber()) continue;
      const std::shared_ptr<clsCharacters> s = view->GetBindingSkill(h);
      if (!s || !SkillExists(ctx, s->Index())) continue;
      const int16_t k = s->Index();
      ctx.Systems.PlaySound(ctx, ctx.Game.Skills[static_cast<size_t>(k)].HitSound);
      if (ctx.Entry.DeathEventRunning || s->Died()) continue;
      s->GetCurrentCrashChar(targets);
      if (targets.empty()) targets.assign(1, -1);
      const int16_t caster = s->Field4();
      if (caster == 0) {
        for (const int16_t t : targets) {
          if (t < kPlayerSlots || !NpcRecord(ctx, t - kPlayerSlots)) continue;
          // A death that entered another map: the rest belongs to the map that was left.
          if (ctx.Systems.DamageNPC(ctx, static_cast<int16_t>(t - kPlayerSlots), k, 0, true)) return;
        }
      } else if (targets.front() == 0 && caster >= kPlayerSlots && NpcRecord(ctx, caster - kPlayerSlots)) {
        ctx.Systems.DamagePlayer(ctx, static_cast<int16_t>(caster - kPlayerSlots), k);
      }
    }
  }
  if (!finished.empty() && finished.front() != -1) ctx.Calls.RemoveSkills(ctx, finished);
}

// A drawn, visible skill whose caster was drawn and lives.
bool SkillsInFlight(RuntimeContext& ctx) {
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return false;
  const int16_t last = view->GetBindingSkillsNumber();
  for (int16_t j = 0; j <= last; ++j) {
    const std::shared_ptr<clsCharacters> s = view->GetBindingSkill(j);
    if (!s || s->Index() == -1 || !s->BltedInThisLoop() || !s->Visible()) continue;
    const clsCharacters* caster = CharacterInSlot(ctx, s->Field4());
    if (caster && caster->BltedInThisLoop() && !caster->Died()) return true;
  }
  return false;
}

void StopAllGoThere(RuntimeContext& ctx, const WaitList& List) {
  ForListed(ctx, List, [](clsCharacters& c) { c.StopGoThere(); });
}

// The completion test after a frame.
bool WaitOver(RuntimeContext& ctx, const WaitState& State, const WaitList& List, bool fade_done,
              bool volume_done) {
  switch (State.Mode) {
    case kWaitFade:
      return fade_done;
    case kWaitGoThere: {
      // The first to arrive (or to find no way) stops the others where they are; a listed
      // character that is gone counts as arrived.
      bool done = false;
      if (!WaitListEmpty(List)) {
        for (const int16_t i : List) {
          const clsCharacters* c = CharacterInSlot(ctx, i);
          if (!c || c->GoThereDirection() == 0) done = true;
        }
      }
      if (done) StopAllGoThere(ctx, List);
      return done;
    }
    case kWaitScroll:
      return ctx.Entry.ViewScrollState == 0;
    case kWaitAnimation: {
      const clsCharacters* c = CharacterInSlot(ctx, State.Character);
      return !c || c->CurrentAnimationIndex() == -1;
    }
    case kWaitVolume:
      return volume_done;
    case kWaitSkills:
      return !SkillsInFlight(ctx);
    case kWaitSteps: {
      // While anyone still walks its steps nobody's walk to a place may run.
      bool walking = false;
      ForListed(ctx, List, [&](clsCharacters& c) { walking = walking || c.CurrentWalkDirection() != 0; });
      if (walking) StopAllGoThere(ctx, List);
      return !walking;
    }
    case kWaitEverything: {
      if (!fade_done || !volume_done) return false;
      bool idle = true;
      ForListed(ctx, List, [&](clsCharacters& c) {
        if (c.GoThereDirection() != 0 && c.Field16()) idle = false;
      });
      ForListed(ctx, List, [&](clsCharacters& c) {
        if (c.CurrentAnimationIndex() != -1 || c.CurrentWalkDirection() != 0) idle = false;
      });
      return idle && !SkillsInFlight(ctx);
    }
    default:
      // No mode this wait knows: nothing to wait for.
      return true;
  }
}

bool OneFrame(RuntimeContext& ctx, const WaitState& State, const WaitList& List) {
  const bool skip = SkipKeyHeld(ctx);
  bool fade_done = true;
  if (ctx.Run.FullScreen) {
    if (clsDirectDraw* primary = ctx.Screen.PrimarySurface.get()) {
      if (skip) primary->FadeRange(100);
      fade_done = primary->DoFadeLoop();
    }
  }
  const bool volume_done = ctx.Sound.FadeStep != 0 ? VolumeFadeTick(ctx) : true;
  // A drawn frame steps the scroll itself, so the view moves one step a frame either way.
  if (ctx.Entry.ViewScrollState != 0) {
    if (skip) ctx.Interface.StepViewScroll(ctx);
  } else {
    FocusCharacter(ctx);
  }
  MoveCharacters(ctx, List);
  ProcessSkillHits(ctx);
  if (!skip) {
    ctx.Calls.RenderFrame(ctx, false);
    WaitForNextFrame(ctx);
    ScheduleNextFrame(ctx);
  } else {
    // Undrawn, unpaced frames still take the window's events, so the key's release is seen.
    PumpWindowEvents(ctx, 0);
  }
  return WaitOver(ctx, State, List, fade_done, volume_done);
}

}  // namespace

void RunBlockingWait(RuntimeContext& ctx, WaitState& State, WaitList& List, WaitList& /*SecondList*/,
                     int16_t /*Flag*/) {
  if (State.Mode == kWaitNone) return;
  ctx.Run.InTriggerLoop = true;
  DropFocusOfOthers(ctx, List);
  bool done = false;
  while (!done) {
    done = OneFrame(ctx, State, List);
    if (ctx.Run.QuitRequested) throw sys::ProgramEnd(0, "quit during a scripted wait");
  }
  const bool listed = !WaitListEmpty(List);
  if ((State.Mode == kWaitEverything || State.Mode == kWaitAnimation) && listed)
    ForListed(ctx, List, [](clsCharacters& c) { c.Field2(false); });
  if ((State.Mode == kWaitEverything || State.Mode == kWaitGoThere) && listed) {
    ForListed(ctx, List, [](clsCharacters& c) { c.Field16(false); });
    ClearWaitList(List);
  }
  ctx.Run.InTriggerLoop = false;
  State.Mode = kWaitNone;
}

void BlockScript(RuntimeContext& ctx, EventRun& run, uint8_t Mode, int16_t Character) {
  {
    BlockingWaitGuard guard(ctx);
    ctx.Interpreter.Wait = {Mode, Character};
    RunBlockingWait(ctx, ctx.Interpreter.Wait, run.Waits, run.SecondWaits, 0);
  }
  ClearWaitList(run.Waits);
}

}  // namespace velna::runtime
