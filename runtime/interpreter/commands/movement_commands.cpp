// GOTHERE, WALKSTEP, VIEWTHERE, WALKSTEPEX, SCROLLTO and WAITSYNC: the commands that move
// characters or the view, and the wait for what the earlier ones started.
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/view_scroll.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/wait_list.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/map_entry_state.h"

namespace velna::runtime {
namespace {

constexpr int32_t kCellPixels = 8;
constexpr int16_t kFastestGoThere = 3;

// A direction argument outside 0 to 8 asks for one relative to the player.
bool NamesDirection(int32_t d) { return d >= 0 && d <= 8; }

uint8_t PlayerFacing(RuntimeContext& ctx) { return ScriptCharacter(ctx, ctx.Session.MyPlayerSlot).Direction(); }

// Cells to pixels; a product beyond 32 bits is an overflow fault.
int32_t CellsToPixels(int32_t cells) {
  const int64_t px = int64_t{cells} * kCellPixels;
  if (px < INT32_MIN || px > INT32_MAX) ThrowFault(kFaultOverflow);
  return static_cast<int32_t>(px);
}

// WALKSTEP holds the keys off for its one redraw, however the redraw ends.
struct KeyInputSuspendedScope {
  bool& flag;
  explicit KeyInputSuspendedScope(bool& f) : flag(f) { flag = true; }
  ~KeyInputSuspendedScope() { flag = false; }
  KeyInputSuspendedScope(const KeyInputSuspendedScope&) = delete;
  KeyInputSuspendedScope& operator=(const KeyInputSuspendedScope&) = delete;
};

// Sends the listed characters to the place. Several characters head straight for it; a
// lone one follows a searched path and stops at once when there is none.
void GoThere(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  bool sent = false;
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    if (ch.Died()) {
      LogCommandError(ctx, "지정한 캐릭터는 이미 죽었습니다. : " + ch.Name());
      continue;
    }
    const int32_t tx = EnginePosition(ToInt32(c.Arg(2)), ch.CrashX());
    const int32_t ty = EnginePosition(ToInt32(c.Arg(3)), ch.CrashY());
    const std::string wall = "이 곳은 벽입니다 이동할 수 없습니다 : " + c.Arg(2) + "," + c.Arg(3);
    if (!ch.CheckThere(tx, ty, false) && ch.CurrentCrashBlock()) {
      LogCommandError(ctx, wall);
      break;
    }
    if (list.size() >= 2) {
      ch.GoThere(tx, ty, true, false, -1);
    } else {
      if (!ch.CheckThere(tx, ty, true)) {
        LogCommandError(ctx, wall);
        sent = false;
        break;
      }
      ch.GoThere(tx, ty, false, true, -1);
    }
    ch.Field16(true);
    const int16_t speed = ToInt16(c.Arg(5));
    ch.Field10(speed < 1 || speed > kFastestGoThere ? kFastestGoThere : speed);
    sent = true;
    AddToWaitList(c.run.Waits, k);
  }
  if (sent && WaitArgBlocks(c.Arg(4))) {
    BlockScript(ctx, c.run, kWaitGoThere, list.front());
    FocusCharacter(ctx);
  }
}

// WALKSTEP steps the listed characters once, VIEWTHERE turns them. Direction 0 (as "0" or
// any other text of the number) is the character's own facing.
void StepOrTurn(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const bool walk = c.Word == "WALKSTEP";
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    ch.LeftPausePhase(0);
    ch.CurrentAnimationIndex(-1);
    const int32_t d = ToInt32(c.Arg(2));
    uint8_t dir = 0;
    if (NamesDirection(d)) {
      dir = d == 0 ? ch.Direction() : static_cast<uint8_t>(d);
    } else if (k >= kPlayerSlots) {
      dir = PlayerFacing(ctx);  // an NPC takes the player's facing
    } else {
      dir = clsLayer5::GetReverseDirection(ch.Direction());  // a player character backs or turns about
    }
    if (walk) {
      const bool quiet = ToBoolean(c.Arg(3));
      ch.WalkStep(dir, false, false, quiet, false, quiet, false);
    } else {
      ch.Direction(dir);
    }
  }
  if (!WaitArgBlocks(c.Arg(3))) return;
  FocusCharacter(ctx);
  ctx.Calls.RenderFrame(ctx, false);
  if (walk && !SkipKeyHeld(ctx)) {
    KeyInputSuspendedScope keys_off(ctx.Run.KeyInputSuspended);
    ctx.Calls.RenderFrame(ctx, false);
    PumpWindowEvents(ctx, 0);
  }
}

// Queues a number of steps in one direction for each listed character; the view follows
// them while they walk.
void WalkStepEx(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  const int32_t d = ToInt32(c.Arg(2));
  const uint8_t dir = NamesDirection(d) ? static_cast<uint8_t>(d) : PlayerFacing(ctx);
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    const int16_t count = ToInt16(c.Arg(3));
    const bool skip_flipping = ToBoolean(c.Arg(5));
    const uint8_t transparency = ToByte(c.Arg(7));
    const int16_t rate = ToInt16(c.Arg(4));
    ch.StartWalkTo(dir == 0 ? ch.Direction() : dir, count, skip_flipping, transparency, rate);
    AddToWaitList(c.run.Waits, k);
    ch.CurrentWithFocus(true);
  }
  if (WaitArgBlocks(c.Arg(6))) BlockScript(ctx, c.run, kWaitSteps, list.front());
}

// Scrolls the view to a place (in cells) or to a character's script position.
void ScrollTo(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& who = c.Arg(3);
  int32_t x = 0, y = 0;
  if (who.empty()) {
    x = CellsToPixels(ToInt32(c.Arg(1)));
    y = CellsToPixels(ToInt32(c.Arg(2)));
  } else {
    const clsCharacters& ch = ScriptCharacter(ctx, ParseCharacterList(ctx, who).front());
    x = CellsToPixels(EnginePosition(ch.X(), -ch.CrashX()));
    y = CellsToPixels(EnginePosition(ch.Y(), -ch.CrashY()));
  }
  const uint8_t speed = ToByte(c.Arg(4));
  ScrollViewTo(ctx, x, y, speed);
  if (speed != 0 && WaitArgBlocks(c.Arg(5))) BlockScript(ctx, c.run, kWaitScroll, -1);
}

void WaitSync(CommandCall& c) { BlockScript(c.ctx, c.run, kWaitEverything, -1); }

constexpr CommandEntry kMovementCommands[] = {
    {"GOTHERE", &GoThere},       {"WALKSTEP", &StepOrTurn}, {"VIEWTHERE", &StepOrTurn},
    {"WALKSTEPEX", &WalkStepEx}, {"SCROLLTO", &ScrollTo},   {"WAITSYNC", &WaitSync},
};

}  // namespace

std::span<const CommandEntry> MovementCommands() { return kMovementCommands; }

}  // namespace velna::runtime
