/*
 * Finds the entry for a command word and runs its body. The first lookup builds a table from the
 * family lists, and later lookups share it. The overload that takes a word upper-cases it and
 * hands the entry, or null, to the other, which records the line, clears the exit flag, runs the
 * body and returns the flag as the body left it.
 */
#include "runtime/interpreter/command_executor.h"

#include <unordered_map>

#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/trigger_running.h"

namespace velna::runtime {
namespace {

const std::unordered_map<std::string_view, const CommandEntry*>& CommandTable() {
  static const auto table = [] {
    std::unordered_map<std::string_view, const CommandEntry*> t;
    // A repeated word keeps its first entry, so the family order in AllCommands decides. The keys
    // view the entries' own text.
    for (const CommandEntry* e : AllCommands()) t.emplace(e->Word, e);
    return t;
  }();
  return table;
}

}  // namespace

std::vector<const CommandEntry*> AllCommands() {
  std::vector<const CommandEntry*> all;
  for (auto family : {FlowCommands(), CounterCommands(), MessageCommands(), ChoiceCommands(), MovementCommands(),
                      CharacterCommands(), CombatCommands(), ItemCommands(), RecordCommands(),
                      ScreenCommands(), InterfaceCommands(), SoundCommands(), TileCommands(), MapCommands()}) {
    // These point into the families' arrays, which must outlive the static lookup table.
    for (const CommandEntry& e : family) all.push_back(&e);
  }
  return all;
}

std::string& CommandCall::Arg(size_t n) const {
  // Without the zero test, n - 1 would wrap to a huge index.
  if (n == 0 || n > Params.size()) ThrowFault(kFaultOutOfRange);
  return Params[n - 1];
}

std::string CommandCall::ArgOr(size_t n) const {
  return n >= 1 && n <= Params.size() ? Params[n - 1] : std::string();
}

const CommandEntry* FindCommand(std::string_view upper_word) {
  const auto& table = CommandTable();
  auto it = table.find(upper_word);
  return it == table.end() ? nullptr : it->second;
}

bool ExecuteTriggerCommand(RuntimeContext& ctx, EventRun& run, std::string_view Command,
                           std::vector<std::string>& Params) {
  return ExecuteTriggerCommand(ctx, run, FindCommand(script::UpperAscii(Command)), Params);
}

bool ExecuteTriggerCommand(RuntimeContext& ctx, EventRun& run, const CommandEntry* entry,
                           std::vector<std::string>& Params) {
  TriggerRunningScope running(ctx);
  ctx.Interpreter.CurrentEventLine = run.LineNo;
  // Cleared before the null check, so an unknown word leaves no exit request behind.
  run.ExitEvent = false;
  if (!entry) return false;
  // Whatever a command changes, the next frame is composed anew, and so is the first frame
  // after a command that drew frames of its own.
  struct Counted {
    uint64_t& count;
    const uint64_t step;
    Counted(uint64_t& c, uint64_t s) : count(c), step(s) { count += step; }
    // Runs even when the body throws; an ordinary command adds 2 in total, one with LeavesPicture
    // 0.
    ~Counted() { count += step; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
  } counted(ctx.Render.CommandsRun, entry->LeavesPicture ? 0 : 1);
  CommandCall call{ctx, run, Params, entry->Word};
  entry->Body(call);
  return run.ExitEvent;
}

}  // namespace velna::runtime
