// What the main loop may sleep through: passes that would only count. Each bound below
// follows the step that would act (clsCharacters::ProcessMovement, ProcessTimers,
// ProcessSecondTick, the contact and position checks); where a step is not sure to stay
// quiet, the bound is 0 and the pass runs at its time.
#include "runtime/world/quiet_passes.h"

#include <algorithm>
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/map/npc_record.h"
#include "platform/input/key_state.h"
#include "platform/window/game_window.h"
#include "records/location_record.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/screen/frame_inputs.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/timers.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

bool AnyKeyDown(RuntimeContext& ctx) {
  input::KeyStateBuffer keys{};
  // A table that cannot be read may hold a key: the passes run.
  if (!ctx.Window().KeyState().Poll(keys)) return true;
  return std::any_of(keys.begin(), keys.end(), [](uint8_t k) { return k != 0; });
}

bool ActionQueued(const RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  if (s.MyAction.Action != kNoAction) return true;
  return std::any_of(s.PlayerActions.begin(), s.PlayerActions.end(),
                     [](const PlayerActionRecord& a) { return a.Action != kNoAction; });
}

// Walk-image flips in the frames a character skips: chasers, fleers and host types.
bool FlipsWhileSkipping(const clsCharacters& c) { return c.MoveType() == 3 || c.MoveType() == 4 || c.MoveType() >= 7; }

// Passes, from the next on, in which this drawn character's movement step only counts.
int64_t CharacterQuiet(RuntimeContext& ctx, const clsCharacters& c) {
  if (c.Died() && c.CurrentAnimationIndex() == -1) return kQuietForEver;
  if (c.RadiusAniActive() || c.CurrentAnimationIndex() != -1 || c.Crashed() != 0) return 0;
  const int16_t pause = c.LeftPausePhase();
  const int64_t skip = c.GetLeftSkipCount();
  if (skip > 0 && FlipsWhileSkipping(c)) return 0;
  // A pause counts down and the character acts in the frame after it ran out; a negative
  // one lasts.
  if (pause < 0) return kQuietForEver;
  if (pause > 0) return pause;
  // Not pausing: it skips `skip` frames and acts in the next.
  if (c.CurrentWalkDirection() != 0 || c.GoThereDirection() != 0) return skip;
  switch (c.MoveType()) {
    case 0:
      return kQuietForEver;
    case 6:
      // Facing the player: a turn only when the player stands elsewhere now.
      if (const clsCharacters* player = CharacterInSlot(ctx, 0);
          !player || c.DirectionByThere(player->X(), player->Y(), -1, -1, true) == c.Direction())
        return kQuietForEver;
      return skip;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      return skip;
    default:
      return c.SkipRate() == 0 && skip == 0 ? kQuietForEver : 0;
  }
}

// Whether the position check of the next pass would run an event (CheckPositionEvents).
bool PositionEventDue(RuntimeContext& ctx) {
  if (!ctx.Loop.ContactsCompleted) return false;
  const clsCharacters* p = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot);
  if (!p) return false;
  const int32_t o = p->CrashedChar();
  if (o >= kPlayerSlots) {
    const NPCRecord* r = NpcRecord(ctx, o - kPlayerSlots);
    if (r && !r->CrashEvent.empty()) return true;
  }
  const LocationRecord* l = MapLocation(ctx, p->CrashedTileTag());
  if (!l || l->CrashEvent.empty()) return false;
  static constexpr char kFacingLetters[] = {'S', 'N', 'W', 'E'};
  const uint8_t d = p->Direction();
  return !(d >= 1 && d <= 4 && l->Directions.find(kFacingLetters[d - 1]) != std::string::npos);
}


// The world step's characters (CheckCharacterContacts): those drawn in the last frame.
int64_t CharactersQuiet(RuntimeContext& ctx) {
  const InterfaceState& ui = ctx.Ui;
  const RunState& run = ctx.Run;
  if (ctx.Window().IsMinimized() || !ctx.Loop.HasFocus || run.ModalSuspend || run.Paused || ui.SystemMenuOpen)
    return kQuietForEver;
  if (!NoneListed(ctx.Loop.FinishedSkills)) return 0;
  if (NoneListed(ctx.Map.BltedCharacters) || ui.VisualSceneShown) return kQuietForEver;
  if (PositionEventDue(ctx)) return 0;
  int64_t quiet = kQuietForEver;
  for (const int16_t slot : ctx.Map.BltedCharacters) {
    const clsCharacters* c = CharacterInSlot(ctx, slot);
    if (!c || !c->Visible()) continue;
    // A hostile NPC in battle mode readies or makes an attack every other frame.
    if (slot >= kPlayerSlots && ctx.Game.BattleMode) {
      const NPCRecord* r = NpcRecord(ctx, slot - kPlayerSlots);
      if (r && r->Hostile) return 0;
    }
    quiet = std::min(quiet, CharacterQuiet(ctx, *c));
    if (quiet == 0) return 0;
  }
  return quiet;
}

// ProcessTimers: a slot fires in the pass that counts it down to 0. Under a game menu (the
// death menu too) no slot counts, so none comes due.
int64_t TimersQuiet(const RuntimeContext& ctx) {
  const auto& timers = ctx.Game.Timers;
  if (!ctx.Loop.HasFocus || timers.empty() || timers[0].Kind == kFreeTimer) return kQuietForEver;
  if (ctx.Ui.SystemMenuOpen) return kQuietForEver;
  int64_t quiet = kQuietForEver;
  // Slots of other kinds do nothing when they run down.
  for (const GameTimer& t : timers)
    if (t.Kind == kHitMarkTimer || t.Kind == kPeriodicTimer || t.Kind == kEventTimer)
      quiet = std::min<int64_t>(quiet, std::max(t.Count - 1, 0));
  return quiet;
}

// ProcessSecondTick: the balloon's time and the chat's scrolling, and the frame rate shown
// in debug mode, change with the first pass more than a second after the last such step.
int64_t SecondTickQuiet(const RuntimeContext& ctx) {
  const InterfaceState& ui = ctx.Ui;
  const bool counts = (ui.BalloonShown && ui.BalloonTimer > 0) || !ctx.Chat.ChatLines.front().empty();
  if (!counts && !ctx.Run.DebugMode) return kQuietForEver;
  const FrameTiming& f = ctx.Frame;
  return std::max<int64_t>(0, (f.LastFpsTick + 1000 - f.NextFrameTick) / kFrameMs);
}

}  // namespace

bool NoneListed(const std::vector<int16_t>& list) { return list.empty() || list.front() == -1; }

bool ScreenStill(RuntimeContext& ctx) {
  if (FrameAnimates(ctx) || ctx.Sound.FadeStep != 0) return false;
  if ((ctx.Ui.ConvMsgShown || ctx.Ui.DescriptShown) && !MessageTextTypedOut(ctx)) return false;
  return !AnyKeyDown(ctx);
}

bool PictureShown(const RuntimeContext& ctx) {
  const RenderState& r = ctx.Render;
  return r.ChangesShownKnown && r.ChangesShown == ctx.DirectDraw.SurfaceChanges();
}

bool PictureStandsStill(RuntimeContext& ctx) { return PictureShown(ctx) && ScreenStill(ctx); }

int64_t QuietPassesAhead(RuntimeContext& ctx) {
  // An event held until its box closed runs in the next pass.
  if (!ScreenStill(ctx) || ActionQueued(ctx) || ctx.WindowInput.Held.size() > ctx.WindowInput.HeldOutside) return 0;
  return std::min({CharactersQuiet(ctx), TimersQuiet(ctx), SecondTickQuiet(ctx)});
}

}  // namespace velna::runtime
