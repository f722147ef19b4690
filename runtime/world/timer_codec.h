#pragma once
#include <string>
#include <vector>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "runtime/core/game_state.h"

namespace velna::runtime {

// The timers as a saved game stores them: a one-dimensional dynamic array of records, each
// the byte Kind, the 16-bit Count, Param and the two unused values, then the strings
// EventName and MapName. An empty list is an array never sized.
void WriteTimers(records::RecordWriter& w, const std::vector<TimerRecord>& Timers);

// Reads the array into Timers (replacing it). False, with Timers left as it was and the
// reason in *Why, when the array cannot be right: more than one dimension, more slots than
// 16-bit slot numbers reach, or records running past the end.
bool ReadTimers(records::RecordReader& r, std::vector<TimerRecord>& Timers, std::string* Why = nullptr);

}  // namespace velna::runtime
