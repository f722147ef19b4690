#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::records {

// Lays values down in the record-file encoding: packed, little-endian, strings as a 16-bit
// byte count plus code-page-949 bytes. Bytes a reader kept because they were not CP949 are
// written back as they were. Text that CP949 cannot hold (or a string over 65,535 bytes) is
// not mangled: the writer remembers the fault and the file must not be saved.
class RecordWriter {
 public:
  void Byte(uint8_t v) { buf_.push_back(v); }
  void Int16(int16_t v);
  void Bool16(bool v) { Int16(v ? -1 : 0); }
  void Int32(int32_t v);
  void String(std::string_view utf8);
  // Exactly n bytes, blank-padded; a longer text is cut at a character boundary.
  void Text(std::string_view utf8, size_t n);
  // A string's bytes alone, without its count.
  void BareString(std::string_view utf8);
  void Raw(std::span<const uint8_t> bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }
  // Room for n more bytes, for a writer that knows roughly how much follows.
  void Reserve(size_t n) { buf_.reserve(buf_.size() + n); }

  // Dynamic array header: dimension count, then element count and lower bound per dimension.
  struct Dimension {
    uint32_t count;
    int32_t lower_bound;
  };
  void DynArrayHeader(std::span<const Dimension> dims);
  // A one-dimensional dynamic array of n elements from index 0 (n = 0: never sized).
  void DynArrayHeader1(uint32_t n);
  // Counted tables store their count and then max(n, 1) records.
  static size_t StoredRecords(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 1; }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // The text CP949 cannot hold when that is the fault, for a box to quote; empty otherwise.
  const std::string& TextWithoutCp949() const { return without_cp949_; }
  const std::vector<uint8_t>& Bytes() const { return buf_; }
  size_t Size() const { return buf_.size(); }

  // Atomic whole-file save (temporary file + rename); refuses a writer with a fault.
  bool SaveTo(const fs::Path& path) const;

 private:
  void Fail(std::string why);
  void FailCp949(std::string_view utf8);
  std::vector<uint8_t> buf_;
  std::string error_;
  std::string without_cp949_;
};

}  // namespace velna::records
