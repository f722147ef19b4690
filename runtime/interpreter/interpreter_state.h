#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velna::runtime {

class RuntimeContext;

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
  // Lines per step of the lazy IF-depth scan; every run sets it to 5.
  int32_t DepthScanStep = 5;
  // RefreshScreenNow's pacing of the message windows, in clock milliseconds.
  int64_t NextWindowTick = 0;
  int64_t LastWindowTick = 0;
  WaitState Wait;
  // The text typed into the last INPUTDIALOG prompt; nothing clears it.
  std::string LastInputText;
  // Runs in progress (a run nests through LINKTO and the events commands start).
  int32_t Nesting = 0;

  // Called before the runner reads each line, skipped ones included; tests, the benchmark
  // and the fuzz harness count or trace lines with it, or end a run by setting
  // QuitRequested (the run stops before its next line).
  std::function<void(RuntimeContext&)> OnLineRead;
};

}  // namespace velna::runtime
