#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/interpreter/line_memory.h"

namespace velna::runtime {

class RuntimeContext;
class ScriptLines;

// The wait a blocking script command is in.
struct WaitState {
  uint8_t Mode = 255;      // the wait mode; 255 when no wait runs
  int16_t Character = -1;  // the first character of the waiting command's list
};

// What the script interpreter keeps between its calls. The run state of one event lives in
// the run itself; only this outlives it.
struct InterpreterState {
  // The name given to the latest RunEvent that found its event; log lines carry it. A
  // nested run overwrites it and it is not restored.
  std::string CurrentEventName;
  // The number of the line last given to the command executor.
  int32_t CurrentEventLine = 0;
  // RefreshScreenNow's pacing of the message windows, in clock milliseconds.
  int64_t NextWindowTick = 0;
  int64_t LastWindowTick = 0;
  WaitState Wait;
  // The text typed into the last INPUTDIALOG prompt; nothing clears it.
  std::string LastInputText;
  // Runs in progress (a run nests through LINKTO and the events commands start).
  int32_t Nesting = 0;
  // Lines read by every run since the last look for a termination signal.
  uint32_t LinesSinceTerminationLook = 0;
  // Memory the line caches below give back, for the caches built after them.
  std::shared_ptr<LineMemory> SpareLineMemory = std::make_shared<LineMemory>();
  // The lines of the events run so far, by table (public events above 2^32) and index,
  // kept while an event's text stays the same, so that a timer or a contact that runs an
  // event again reads lines parsed before.
  std::unordered_map<int64_t, std::shared_ptr<ScriptLines>> EventLines;

  // Called before the runner reads each line, skipped ones included; tests, the benchmark
  // and the fuzz harness count or trace lines with it, or end a run by setting
  // QuitRequested (the run stops before its next line).
  std::function<void(RuntimeContext&)> OnLineRead;
};

}  // namespace velna::runtime
