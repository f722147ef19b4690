#pragma once
#include <cstdint>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// A 16-bit truth field. Code sets it to true (-1) or false (0); a value read from a file is
// kept as it was (some editors stored 1), so a record rewrites its file byte for byte.
class Bool16 {
 public:
  constexpr Bool16() = default;
  constexpr Bool16(bool b) : raw_(b ? int16_t{-1} : int16_t{0}) {}  // NOLINT: used like bool
  static constexpr Bool16 FromRaw(int16_t raw) {
    Bool16 b;
    b.raw_ = raw;
    return b;
  }
  constexpr operator bool() const { return raw_ != 0; }  // NOLINT
  constexpr int16_t Raw() const { return raw_; }

  void Write(records::RecordWriter& w) const { w.Int16(raw_); }
  void Read(records::RecordReader& r) { raw_ = r.Int16(); }
  // Records compare field by field, raw values included.
  constexpr bool operator==(const Bool16&) const = default;

 private:
  int16_t raw_ = 0;
};

}  // namespace velna
