#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/record_writer.h"

namespace velna::editor::testing {

// A mapchips.inf of 100 chips, each entry told apart: layer i % 5, name "칩i", mirror tiles
// 1000 + i and 2000 + i.
inline std::vector<uint8_t> HundredChips() {
  records::RecordWriter w;
  w.Int32(100);
  for (int i = 1; i <= 100; ++i) w.Byte(static_cast<uint8_t>(i % 5));
  for (int i = 1; i <= 100; ++i) w.String("칩" + std::to_string(i));
  for (int i = 1; i <= 100; ++i) w.Int16(static_cast<int16_t>(i + 1000));
  for (int i = 1; i <= 100; ++i) w.Int16(static_cast<int16_t>(i + 2000));
  return w.Bytes();
}

}  // namespace velna::editor::testing
