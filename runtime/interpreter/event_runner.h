#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime_calls.h"
#include "runtime/interpreter/substitution.h"

namespace velna::runtime {

// An event found by name or number: its table and its index there.
struct EventLocation {
  bool Public = false;
  int32_t Index = 0;
};

// Runs an event (its name, or its index as decimal text) to its end. A name that converts
// to a 16-bit integer is the number of a public event; any other name is looked up in the
// map's events and then the public events. Args.Params empty means the event gets no
// parameter list.
bool RunEvent(RuntimeContext& ctx, const std::string& Event, const RunEventArgs& Args);

// Runs the event at a known place. Name is what log lines call it. The result is false when
// the script ran CANCEL.
bool RunEventAt(RuntimeContext& ctx, EventLocation Where, std::string_view Name,
                const EventParams* Param, std::string_view MeName, std::string_view HimName);

// Runs a hook event with up to ten parameters (missing ones empty). EventRef is a number
// (public event; -1: no hook) or a name. Nothing runs, and the answer is true, for -1, for
// a name no event bears and when Skip is set; otherwise the answer is RunEvent's.
bool RunEventWithParams(RuntimeContext& ctx, std::string_view EventRef,
                        const std::vector<std::string>& Params, std::string_view MeName,
                        std::string_view HimName, bool Skip);

// Nested runs deeper than this are a fault (a script that links to itself without end).
inline constexpr int32_t kMaxEventNesting = 200;

}  // namespace velna::runtime
