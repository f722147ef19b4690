// EXITEVENT, CANCEL, END, ";", GOTO, LINKTO, PAUSE and SLEEP: the commands that steer the
// running event or the game's run.
#include <algorithm>
#include <optional>

#include "gamedata/script/event_lookup.h"
#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/refresh_screen.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/wait_guard.h"
#include "runtime/session/session_flows.h"
#include "runtime/world/main_loop.h"

namespace velna::runtime {
namespace {

void ExitEvent(CommandCall& c) { c.run.ExitEvent = true; }

void Cancel(CommandCall& c) { c.run.Cancelled = true; }

void End(CommandCall& c) { c.ctx.Run.QuitRequested = true; }

constexpr std::string_view kLabelName = "a label";

// A label keeps the place where it was first registered in this run. One no GOTO can name
// (longer than any line of a script), or one the script-text account has no room for, is
// not registered; the log says so once.
void Label(CommandCall& c) {
  const std::string& name = c.Arg(1);
  LabelTable& labels = c.run.Labels;
  if (labels.Find(name)) return;
  ScriptTextAccount& texts = c.ctx.ScriptTexts;
  if (PastLongestScriptName(name)) {
    texts.SayRefused(kLabelName, name.size(), "no label written in a script is that long, so it is not registered");
    return;
  }
  LabelEntry entry{{}, c.run.LineStart, c.run.LineNo, c.run.Depth};
  if (!texts.Keep(entry.Name, name, kLabelName)) return;
  labels.Add(std::move(entry));
}

// Jumps back to a label whose line has run; the runner reads the label line again next.
void Goto(CommandCall& c) {
  const std::string& name = c.Arg(1);
  const LabelEntry* target = c.run.Labels.Find(name);
  if (!target) {
    LogCommandError(c.ctx, "지정한 레이블이 없습니다 : " + name);
    return;
  }
  c.run.LineStart = target->Position;
  c.run.Jump = true;
  c.run.LineNo = target->LineNo;
  c.run.Depth = target->Depth;
}

// Runs another event to its end with arguments 2 to 11 as its %1 to %10.
void LinkTo(CommandCall& c) {
  const std::string& name = c.Arg(1);
  bool is_public = false;
  const int32_t index = script::GetIndexFromBackup(
      name, c.ctx.Map.BackupLocalEvents, c.ctx.Map.BackupLocalEventCount,
      c.ctx.Game.BackupPublicEvents, c.ctx.Game.BackupPublicEventCount, &is_public);
  if (index < 0) {
    LogCommandError(c.ctx, "지정한 이벤트가 없습니다 : " + name);
    return;
  }
  // The arguments move into the list: the line holds them (charged with it) until the nested
  // run ends, and no second copy is made.
  EventParams params;
  for (size_t n = 2; n <= 11; ++n) params.push_back(n <= c.Params.size() ? std::move(c.Params[n - 1]) : std::string());
  // The event found by name runs from its own table, also when its name is a number.
  RunEventAt(c.ctx, {is_public, index}, name, &params, "", "");
}

void Pause(CommandCall& c) { SetPause(c.ctx, c.Arg(1) != "TRUE", "", false); }

// Lets time pass while the game keeps drawing; the message-skip key ends it at once.
void Sleep(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const int64_t start = ctx.Clock().NowMs();
  const int64_t end = start + ToInt32(c.Arg(1));
  {
    BlockingWaitGuard guard(ctx);
    ctx.Run.Sleeping = true;
    std::optional<bool> check_contacts;
    int64_t now = start;
    while (now < end) {
      if (ActionKeyDown(ctx, kMessageSkipAction)) break;
      now = ctx.Clock().NowMs();
      if (!check_contacts) check_contacts = ToBoolean(c.Arg(2));
      RefreshScreenNow(ctx, *check_contacts);
      // Sleep in the pump until something is due, never longer than the pump allows.
      const int64_t due = std::min(end, NextRefreshDue(ctx));
      PumpWindowEvents(ctx, static_cast<int>(std::clamp<int64_t>(due - now, 0, FrameWaitSliceMs(ctx))));
    }
  }
  c.run.KeyWaitHappened = true;
}

constexpr CommandEntry kFlowCommands[] = {
    {"PAUSE", &Pause},   {"SLEEP", &Sleep},   {"EXITEVENT", &ExitEvent}, {"LINKTO", &LinkTo},
    {"CANCEL", &Cancel}, {";", &Label},       {"GOTO", &Goto},           {"END", &End},
};

}  // namespace

std::span<const CommandEntry> FlowCommands() { return kFlowCommands; }

}  // namespace velna::runtime
