#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// The game's key bindings: entry i is the key of game action i (0 = unset, -1 = no key).
// Entries 45 to 62 have no action and are carried over unchanged.
struct KeyBindingRecord {
  static constexpr size_t kEntries = 63;
  static constexpr size_t kBytes = kEntries * 2;
  std::array<int16_t, kEntries> Codes{};

  void Write(records::RecordWriter& w) const {
    for (int16_t c : Codes) w.Int16(c);
  }
  void Read(records::RecordReader& r) {
    for (int16_t& c : Codes) c = r.Int16();
  }
  bool operator==(const KeyBindingRecord&) const = default;
};

}  // namespace velna
