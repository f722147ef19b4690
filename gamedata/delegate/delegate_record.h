#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One representative NPC stat set: the fighting numbers an NPC of a strength tier takes at
// a player level. 37 bytes on disk; the reserved tail is kept as read.
struct DelegateRecord {
  uint8_t PassCount = 0;
  int32_t Experience = 0;
  int32_t Money = 0;
  int16_t Vital = 0;  // 0: the set was never edited and is not used
  int16_t Offense = 0;
  int16_t Defense = 0;
  int32_t AttackInterval = 0;
  int16_t Range = 0;
  int16_t MoveInterval = 0;
  std::array<uint8_t, 14> Reserved{};

  static constexpr size_t kBytes = 37;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const DelegateRecord&) const = default;
};

}  // namespace velna
