#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::records {

// Reads the record-file encoding from a byte buffer. Reading at or past the end yields
// zero and the empty text (a short file is no error). A value that cannot be right (a
// negative or oversized count, a string running past the end, a dynamic array with more
// dimensions or elements than fit) marks the reader damaged; from then on every read yields
// zero, and the caller refuses the file after checking Damaged(). Text bytes that are not
// CP949 are kept as they are (see platform/text/cp949.h).
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> bytes, size_t start = 0)
      : data_(bytes), pos_(start) {}

  uint8_t Byte();
  int16_t Int16();
  bool Bool16() { return Int16() != 0; }
  int32_t Int32();
  std::string String();
  // n bytes with the trailing blanks removed.
  std::string Text(size_t n);
  std::string BareString(size_t n);

  // A table count that must fit: non-negative, at most max_count, and the max(n, 1)
  // records of at least min_record_bytes each must lie within the file (unless the file
  // ends right here, which reads as an empty table). Returns 0 when damaged.
  int32_t Count(size_t min_record_bytes, int32_t max_count = INT32_MAX);

  // Dynamic array header. Returns the element count per dimension (empty when never sized);
  // refuses more than max_dims dimensions and element counts whose elements of at least
  // min_element_bytes each cannot be in the file.
  struct Dimension {
    uint32_t count;
    int32_t lower_bound;
  };
  std::vector<Dimension> DynArrayHeader(size_t max_dims, size_t min_element_bytes);

  size_t Pos() const { return pos_; }
  size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  bool Damaged() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(std::string why);

 private:
  void Take(void* out, size_t n);
  std::span<const uint8_t> data_;
  size_t pos_;
  std::string error_;
};

}  // namespace velna::records
