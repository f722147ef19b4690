/*
 * Saves the timer list as a counted array of records and reads it back. WriteTimers and ReadTimers
 * go through the fields in the same order, so a change to one needs the same change in the other
 * and in kMinTimerBytes.
 */
#include "runtime/world/timer_codec.h"

#include <cstdint>
#include <limits>

namespace velna::runtime {
namespace {

// Kind, four 16-bit values and two empty strings.
constexpr size_t kMinTimerBytes = 1 + 4 * 2 + 2 * 2;
// Slots are numbered 0 to 32767.
constexpr uint32_t kMaxTimerSlots = static_cast<uint32_t>(std::numeric_limits<int16_t>::max()) + 1;

}  // namespace

void WriteTimers(records::RecordWriter& w, const std::vector<TimerRecord>& Timers) {
  w.DynArrayHeader1(static_cast<uint32_t>(Timers.size()));
  for (const TimerRecord& t : Timers) {
    w.Byte(t.Kind);
    w.Int16(t.Count);
    w.Int16(t.Param);
    w.Int16(t.Unused[0]);
    w.Int16(t.Unused[1]);
    w.String(t.EventName);
    w.String(t.MapName);
  }
}

bool ReadTimers(records::RecordReader& r, std::vector<TimerRecord>& Timers, std::string* Why) {
  auto fail = [&](const std::string& why) {
    if (Why) *Why = "timers: " + why;
    return false;
  };
  const auto dims = r.DynArrayHeader(1, kMinTimerBytes);
  if (r.Damaged()) return fail(r.Error());
  const uint32_t count = dims.empty() ? 0 : dims[0].count;
  // 32768 slots pass, 32769 fail. The test stands before the vector below is sized by a count that
  // comes from the file.
  if (count > kMaxTimerSlots) return fail(std::to_string(count) + " slots, more than 16-bit slot numbers reach");
  // Filled apart from Timers, so that a failure after the loop leaves the caller's list alone.
  std::vector<TimerRecord> read(count);
  for (TimerRecord& t : read) {
    t.Kind = r.Byte();
    t.Count = r.Int16();
    t.Param = r.Int16();
    t.Unused[0] = r.Int16();
    t.Unused[1] = r.Int16();
    t.EventName = r.String();
    t.MapName = r.String();
  }
  // The loop does not check its reads one by one; damage in any record is caught here.
  if (r.Damaged()) return fail(r.Error());
  Timers = std::move(read);
  return true;
}

}  // namespace velna::runtime
