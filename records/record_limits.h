#pragma once
#include <cstdint>

namespace velna::records {

// The most a string of the record encoding takes: a 16-bit count and that many bytes.
inline constexpr uint64_t kMaxStringBytes = 2 + 0xFFFF;

// The most a record of `plain` fixed bytes and `strings` strings takes.
constexpr uint64_t MaxRecordBytes(uint64_t plain, uint64_t strings) { return plain + strings * kMaxStringBytes; }

// The most a counted table takes: its 32-bit count, then max(n, 1) records.
constexpr uint64_t MaxCountedTableBytes(uint64_t record, uint64_t max_count = INT32_MAX) {
  return 4 + (max_count > 0 ? max_count : 1) * record;
}

}  // namespace velna::records
