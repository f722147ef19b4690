// CHARANI, LINEANI, FREEZE, CHARIMAGE, VISIBLE, POSITION, MOVETYPE, SKIPRATE, FOCUS and
// TRACECHAR: the commands that animate, dress, show, place and steer characters and choose
// the one the view follows. Changes to NPCs go into their map records too, so the map's
// memory and saved games keep them.
#include <optional>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/interpreter/argument_checks.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/wait_list.h"
#include "runtime/startup/data_loading.h"

namespace velna::runtime {
namespace {

constexpr int32_t kCommandPlayerSlots = 8;

// A whole number read through 32 bits that must fit a byte.
uint8_t ByteThrough32(std::string_view text) {
  const int32_t v = ToInt32(text);
  if (v < 0 || v > 255) ThrowFault(kFaultOverflow);
  return static_cast<uint8_t>(v);
}

// Animates the frames start to end of each listed character's sheet.
void CharAni(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    ch.CharImageAni(ToInt16(c.Arg(2)), ToInt16(c.Arg(3)), ToByte(c.Arg(4)));
    ch.LeftPausePhase(ToInt16(c.Arg(6)));
    AddToWaitList(c.run.Waits, k);
  }
  if (WaitArgBlocks(c.Arg(5))) BlockScript(ctx, c.run, kWaitAnimation, list.front());
}

// Plays one line of each listed character's sheet; scripts count the lines from 1.
void LineAni(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    const int32_t line = ToInt32(c.Arg(2)) - 1;
    if (line < 0 || line > 255) ThrowFault(kFaultOverflow);
    const uint8_t delay = ToByte(c.Arg(3));
    const int16_t end_pause = ToInt16(c.Arg(5));
    ch.SpecificImageByLine(static_cast<uint8_t>(line), delay, end_pause, 0, false, 255, 255);
    AddToWaitList(c.run.Waits, k);
  }
  if (WaitArgBlocks(c.Arg(4))) BlockScript(ctx, c.run, kWaitAnimation, list.front());
}

void Freeze(CommandCall& c) {
  for (const int16_t k : ParseCharacterList(c.ctx, c.Arg(1))) {
    clsCharacters& ch = ScriptCharacter(c.ctx, k);
    ch.LeftPausePhase(ToInt16(c.Arg(2)));
    ch.CurrentAnimationIndex(-1);
  }
}

// The first entry decides for the whole list: the player's record, or the NPCs' records.
void CharImage(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  const std::string& image = c.Arg(2);
  std::optional<int16_t> sheet;
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    if (!CheckCharImageExists(ctx, image)) continue;
    if (!sheet) sheet = FindCharImage(ctx, image);
    ch.SetCharImage(CharImageSurface(ctx, *sheet));
    if (list.front() == 0)
      ctx.Game.PlayerRecords[0].ImageFile = image;
    else
      ScriptNpcRecord(ctx, k - kCommandPlayerSlots).ImageFile = image;
  }
}

// Shows or hides. Only the exact word FALSE takes the character's cells off the grid; any
// other false text hides it but leaves it blocking.
void Visible(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  const std::string& flag = c.Arg(2);
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    const bool shown = ToBoolean(flag);
    ch.Visible(shown);
    ch.RemarkMyPos();
    ch.ResetMyPos(script::UpperAscii(flag) == "FALSE", false);
    if (list.front() != 0) ScriptNpcRecord(ctx, k - kCommandPlayerSlots).Visible = shown;
  }
}

// Places the first listed character and draws the frame at once.
void Position(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  clsCharacters& ch = ScriptCharacter(ctx, ParseCharacterList(ctx, c.Arg(1)).front());
  ch.X(EnginePosition(ToInt32(c.Arg(2)), ch.CrashX()));
  ch.Y(EnginePosition(ToInt32(c.Arg(3)), ch.CrashY()));
  ch.ResetMyPos(false, false);
  FocusCharacter(ctx);
  ctx.Calls.RenderFrame(ctx, false);
}

// A list that begins with the player changes nothing.
void MoveType(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  if (list.front() == 0) return;
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    const uint8_t type = ByteThrough32(c.Arg(2));
    ch.MoveType(type);
    ScriptNpcRecord(ctx, k - kCommandPlayerSlots).MoveType = type;
    // A new way of moving ends a walk along a path.
    if (k >= kCommandPlayerSlots && ch.GoThereDirection() != 0) ch.GoThereDirection(0);
  }
}

void SkipRate(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  if (list.front() == 0) return;
  for (const int16_t k : list) {
    clsCharacters& ch = ScriptCharacter(ctx, k);
    const uint8_t rate = ByteThrough32(c.Arg(2));
    ch.SkipRate(rate);
    ScriptNpcRecord(ctx, k - kCommandPlayerSlots).SkipRate = rate;
  }
}

// The view follows the first listed character (a scroll under way is given up), or with
// "_" nobody and stays where it is.
void Focus(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  if (c.Arg(1) == "_") {
    ctx.Map.FocusedCharacter = -1;
    return;
  }
  ctx.Entry.ViewScrollState = 0;
  ctx.Map.FocusedCharacter = ParseCharacterList(ctx, c.Arg(1)).front();
  FocusCharacter(ctx);
  ctx.Calls.RenderFrame(ctx, false);
}

// As FOCUS, but a scroll goes on, "_" is a name like any other and nothing is drawn.
void TraceChar(CommandCall& c) {
  c.ctx.Map.FocusedCharacter = ParseCharacterList(c.ctx, c.Arg(1)).front();
  FocusCharacter(c.ctx);
}

constexpr CommandEntry kCharacterCommands[] = {
    {"CHARANI", &CharAni},   {"LINEANI", &LineAni},     {"FREEZE", &Freeze},
    {"CHARIMAGE", &CharImage}, {"VISIBLE", &Visible},   {"POSITION", &Position},
    {"MOVETYPE", &MoveType}, {"SKIPRATE", &SkipRate},   {"FOCUS", &Focus},
    {"TRACECHAR", &TraceChar},
};

}  // namespace

std::span<const CommandEntry> CharacterCommands() { return kCharacterCommands; }

}  // namespace velna::runtime
