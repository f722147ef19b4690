#include "runtime/interpreter/event_runner.h"

#include <algorithm>
#include <array>
#include <memory>

#include "gamedata/script/event_lookup.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/core/termination_end.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/counter_refs.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_lines.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/trigger_functions.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/session_flows.h"

namespace velna::runtime {
namespace {

// IF blocks nest at most this deep; depth 0 is outside every block.
constexpr int32_t kMaxIfDepth = 255;
// Lines run between two looks for a termination signal, counted over every run in progress (a
// nest of runs that each read a line or two counts them all): a loop without a wait never
// reaches the pumps that look, and this many lines take well under a second, saves among them.
constexpr uint32_t kLinesPerTerminationLook = 16;

void ShowRunFault(RuntimeContext& ctx, const ScriptFault& fault) {
  ctx.Calls.ShowFatalErrorBox(ctx, "에러 : RunEvent()\r\n\r\n" + std::to_string(fault.Code()) +
                                       " - " + fault.what());
}

// Counts the runs in progress; too deep a nesting is a fault of the run that asks for it.
class NestingScope {
 public:
  explicit NestingScope(RuntimeContext& ctx) : nesting_(ctx.Interpreter.Nesting) {
    if (nesting_ >= kMaxEventNesting) ThrowFault(kFaultOutOfStack);
    ++nesting_;
  }
  ~NestingScope() { --nesting_; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  int32_t& nesting_;
};

// One run of one script: the line loop, the IF blocks, PUTCNT, and the hand-over of every
// other line to the executor.
class EventRunner {
 public:
  EventRunner(RuntimeContext& ctx, std::shared_ptr<ScriptLines> lines, const EventParams* params,
              std::string_view me, std::string_view him, bool paused_at_start)
      : ctx_(ctx),
        lines_(std::move(lines)),
        length_(lines_->Length()),
        params_(params),
        me_(me),
        him_(him),
        paused_at_start_(paused_at_start) {}

  bool Run() {
    while (position_ != length_ && !ctx_.Run.QuitRequested) {
      if (++ctx_.Interpreter.LinesSinceTerminationLook >= kLinesPerTerminationLook) {
        ctx_.Interpreter.LinesSinceTerminationLook = 0;
        EndIfTerminationRequested(ctx_);
      }
      try {
        if (!Step()) break;
        // A key event or click held while this run's box waited runs as soon as the box is
        // closed, before the next line opens another.
        RunHeldWindowEvent(ctx_);
      } catch (const ScriptFault& fault) {
        // A fault the steps below do not handle themselves ends the event.
        ShowRunFault(ctx_, fault);
        break;
      }
      if (position_ > length_) position_ = length_;
    }
    return EndOfRun();
  }

 private:
  // One line; false when the event ends.
  bool Step() {
    run_.LineStart = position_;
    const ScriptLine* line = &Read();
    // A branch of this block has run: pass over the rest of the block up to its ENDIF.
    if (Taken(run_.Depth) && (line->Kind() == LineKind::Else || line->Kind() == LineKind::ElseIf)) {
      do {
        if (position_ >= length_) return false;
        line = &Read();
      } while (!(line->IsEndIfText() && LineDepth() == run_.Depth));
      if (position_ >= length_) return false;
    }
    switch (line->Kind()) {
      case LineKind::If:
        ++run_.Depth;
        if (Condition(*line, true)) {
          Taken(run_.Depth) = true;
          return true;
        }
        return IfSkip(line);
      case LineKind::PutCnt:
        PutCnt(*line);
        break;
      case LineKind::EndIf:
        --run_.Depth;
        break;
      default:
        break;
    }
    if ((line->Kind() == LineKind::Command || line->Kind() == LineKind::PutCnt) &&
        LineDepth() == run_.Depth) {
      return Dispatch(*line);
    }
    return true;
  }

  // Lines are found by the position they are read from; without a jump that is the line
  // after the last one.
  const ScriptLine& Read() {
    if (ctx_.Interpreter.OnLineRead) ctx_.Interpreter.OnLineRead(ctx_);
    ++run_.LineNo;
    // Without a jump the line after the last one; a jump's target is found by its position.
    if (!current_ || position_ != current_->Next) index_ = lines_->IndexAt(position_, index_ + 1) - 1;
    current_ = &lines_->Line(++index_);
    position_ = current_->Next;
    return *current_;
  }

  // The IF depth of the line last read, by its number.
  int32_t LineDepth() {
    if (run_.LineNo == index_) return current_->Depth;
    return lines_->Line(run_.LineNo).Depth;
  }

  // The block at this depth has run a branch. Depths outside the tables are a fault.
  bool& Taken(int32_t depth) {
    if (depth < 0 || depth > kMaxIfDepth) ThrowFault(kFaultOutOfRange);
    return branch_taken_[static_cast<size_t>(depth)];
  }

  // The condition was false: pass over lines of this block to its ELSE, a true ELSEIF or
  // its ENDIF. Nested blocks pass whole, since only lines of this depth can stop the skip.
  bool IfSkip(const ScriptLine* line) {
    while (true) {
      while (!(LineDepth() == run_.Depth &&
               (line->IsElseText() || line->StartsElseIf() || line->IsEndIfText()))) {
        if (position_ >= length_) return false;
        line = &Read();
      }
      if (position_ >= length_) return false;
      if (line->Kind() == LineKind::EndIf) {
        --run_.Depth;
        return true;
      }
      if (line->Kind() != LineKind::ElseIf) return true;  // the ELSE branch runs
      if (Condition(*line, false)) {
        Taken(run_.Depth) = true;
        return true;
      }
      line = &Read();
    }
  }

  LineParts Parts(const ScriptLine& line) { return lines_->Parts(line, scratch_); }

  // The arguments of a line as a command or function gets them: substituted when the line
  // has any.
  const std::vector<std::string>& Arguments(const LineParts& parts) {
    if (line_texts_.Bytes() != 0) line_texts_.Release();
    args_refused_ = false;
    parts.CopyArgs(args_);
    if (parts.ArgCount() >= 1 && parts.NeedsSubstitution()) Substitute(args_);
    return args_;
  }

  // What the marks put in is charged to the script-text account while the line holds it (a
  // nested run's line holds it until that run ends). Past the account's room an argument keeps
  // an empty text, and a command line is not carried out.
  void Substitute(std::vector<std::string>& args) {
    ScriptTextAccount& texts = ctx_.ScriptTexts;
    MarkGrowth growth;
    growth.Room = texts.Room();
    SubstituteArguments(ctx_, args, params_, me_, him_, &growth);
    if (growth.Grown != 0) texts.Charge(line_texts_, line_texts_.Bytes() + growth.Grown);
    if (growth.LeftEmpty != 0) args_refused_ = true;
    // A line that put in half a megabyte or more took as long as many lines: the signal is
    // looked for at once.
    if (growth.Grown >= kMaxArgumentBytes / 2) EndIfTerminationRequested(ctx_);
  }

  // An IF's comparison value is substituted, an ELSEIF's is not. A fault while the
  // condition is worked out counts as true.
  bool Condition(const ScriptLine& line, bool substitute_value) {
    const LineParts parts = Parts(line);
    const std::vector<std::string>& args = Arguments(parts);
    value_.resize(1);
    value_.front().assign(parts.Value());
    if (substitute_value) Substitute(value_);
    try {
      return EvaluateIfCondition(ctx_, parts.FunctionName(), args, parts.Operator(),
                                 value_.front(), run_.LineNo);
    } catch (const ScriptFault& fault) {
      ShowRunFault(ctx_, fault);
      return true;
    }
  }

  // The function's value goes into the counter the line names; that reference is not
  // substituted. A fault in the function stores nothing and the run goes on.
  void PutCnt(const ScriptLine& line) {
    const LineParts parts = Parts(line);
    const std::vector<std::string>& args = Arguments(parts);
    int32_t kind = kTextResult;
    const std::string zero = "0";
    std::string result;
    try {
      result = EvaluateTriggerFunction(ctx_, parts.FunctionName(), args, kind, zero,
                                       run_.LineNo);
    } catch (const ScriptFault& fault) {
      ShowRunFault(ctx_, fault);
      return;
    }
    int32_t index = 0;
    const int32_t counter = ParseCounterRef(ctx_, parts.Value(), index);
    if (counter == kLocalCounter || counter == kGlobalCounter) StoreCounter(ctx_, counter, index, result);
  }

  // Hands a command line to the executor; false when the event ends (EXITEVENT, or a fault
  // inside the command).
  bool Dispatch(const ScriptLine& line) {
    if (line.Kind() == LineKind::PutCnt) {
      // Not a command word: the executor only takes note of the line.
      args_.clear();
      ExecuteTriggerCommand(ctx_, run_, nullptr, args_);
      return true;
    }
    Arguments(Parts(line));
    if (args_refused_) return true;
    try {
      if (ExecuteTriggerCommand(ctx_, run_, line.Command(), args_)) return false;
    } catch (const ScriptFault& fault) {
      ShowRunFault(ctx_, fault);
      return false;
    }
    if (run_.Jump) {
      // The label line is read again next, under its own number.
      run_.Jump = false;
      position_ = run_.LineStart;
      --run_.LineNo;
    }
    return true;
  }

  bool EndOfRun() {
    if (run_.KeyWaitHappened) {
      ctx_.Run.WaitKeyRelease = true;
      ctx_.Run.LastKeyDown = 999;
    }
    if (!paused_at_start_) SetPause(ctx_, false, "", true);
    return !run_.Cancelled;
  }

  RuntimeContext& ctx_;
  // Held for the whole run: commands may replace the map's events and the cache's entry.
  const std::shared_ptr<ScriptLines> lines_;
  const int32_t length_;
  const EventParams* params_;
  const std::string me_;
  const std::string him_;
  const bool paused_at_start_;

  EventRun run_;
  int32_t position_ = 0;
  int32_t index_ = -1;  // the number of the line last read
  const ScriptLine* current_ = nullptr;
  std::array<bool, kMaxIfDepth + 1> branch_taken_{};
  ScriptLines::Scratch scratch_;
  std::vector<std::string> args_;
  std::vector<std::string> value_;
  // What the current line's marks put into args_ and value_, and whether they could not all be.
  TextCharge line_texts_;
  bool args_refused_ = false;
};

const EventRecord* FindRecord(RuntimeContext& ctx, EventLocation where) {
  const auto& events = where.Public ? ctx.Game.BackupPublicEvents : ctx.Map.BackupLocalEvents;
  if (where.Index < 0 || static_cast<size_t>(where.Index) >= events.size()) return nullptr;
  return &events[static_cast<size_t>(where.Index)];
}

// The lines of the event's script as earlier runs left them, while its text is the same.
std::shared_ptr<ScriptLines> LinesOf(RuntimeContext& ctx, EventLocation where,
                                     const EventRecord& record) {
  const int64_t key = (int64_t{where.Public} << 32) | static_cast<uint32_t>(where.Index);
  std::shared_ptr<ScriptLines>& lines = ctx.Interpreter.EventLines[key];
  if (!lines || lines->Text() != record.Script) {
    lines.reset();  // its memory goes back before the new cache takes some
    lines = std::make_shared<ScriptLines>(record.Script, ctx.Interpreter.SpareLineMemory);
  }
  return lines;
}

}  // namespace

bool RunEventAt(RuntimeContext& ctx, EventLocation Where, std::string_view Name,
                const EventParams* Param, std::string_view MeName, std::string_view HimName) {
  const bool paused_at_start = ctx.Run.Paused;
  const EventRecord* record = FindRecord(ctx, Where);
  // An index outside its table is a fault; after it the script is empty and the run ends
  // at once.
  if (!record) ShowRunFault(ctx, MakeFault(kFaultOutOfRange));
  NestingScope nesting(ctx);
  ctx.Interpreter.CurrentEventName = std::string(Name);
  EventRunner runner(ctx,
                     record ? LinesOf(ctx, Where, *record) : std::make_shared<ScriptLines>(""),
                     Param, MeName, HimName, paused_at_start);
  return runner.Run();
}

bool RunEvent(RuntimeContext& ctx, const std::string& Event, const RunEventArgs& Args) {
  if (script::TrimBlanks(Event).empty()) return false;
  EventLocation where;
  if (auto number = TryInt16(Event)) {
    where = {true, *number};
  } else {
    bool is_public = false;
    const int32_t index = script::GetIndexFromBackup(
        Event, ctx.Map.BackupLocalEvents, ctx.Map.BackupLocalEventCount,
        ctx.Game.BackupPublicEvents, ctx.Game.BackupPublicEventCount, &is_public);
    if (index < 0) {
      ShowRuntimeMessage(ctx, "런타임 오류 :\r\n\r\n이벤트가 없습니다 - " + Event);
      return false;
    }
    where = {is_public, index};
  }
  return RunEventAt(ctx, where, Event, Args.Params.empty() ? nullptr : &Args.Params, Args.Me,
                    Args.Him);
}

bool RunEventWithParams(RuntimeContext& ctx, std::string_view EventRef,
                        const std::vector<std::string>& Params, std::string_view MeName,
                        std::string_view HimName, bool Skip) {
  if (Skip) return true;
  EventParams list(Params.begin(), Params.begin() + std::min<size_t>(Params.size(), 10));
  list.resize(10);
  RunEventArgs args{list, std::string(MeName), std::string(HimName)};
  if (auto number = TryInt32(EventRef)) {
    if (*number == -1) return true;
    return ctx.Calls.RunEvent(ctx, std::to_string(*number), args);
  }
  // A name keeps the table it was found in, so that a map event named like a number is
  // never taken for the public event of that number.
  bool is_public = false;
  int32_t index = script::GetIndexFromBackup(EventRef, ctx.Map.BackupLocalEvents,
                                             ctx.Map.BackupLocalEventCount,
                                             ctx.Game.BackupPublicEvents,
                                             ctx.Game.BackupPublicEventCount, &is_public);
  if (index < 0) return true;
  return RunEventAt(ctx, {is_public, index}, EventRef, &list, MeName, HimName);
}

}  // namespace velna::runtime
