/*
 * Decodes little-endian numbers, CP949 texts and table or array headers from a byte buffer.
 * Numbers are fetched through Take, and the position moves on with each read. Missing bytes at the
 * end mostly read as zero or empty, but a text or table that claims more than is left is a
 * failure. Reads on a damaged reader give zeros or empty results, so a caller can read a whole
 * record and check once.
 */
#include "records/record_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/text/cp949.h"

namespace velna::records {

void RecordReader::Fail(std::string why) {
  // The first reason is kept; later ones do not replace it.
  if (error_.empty()) error_ = std::move(why);
}

void RecordReader::Take(void* out, size_t n) {
  // Cleared first, so bytes beyond the end read as zero: an Int16 with only the byte 5 left gives
  // 5.
  std::memset(out, 0, n);
  if (Damaged()) return;
  size_t avail = std::min(n, Remaining());
  if (avail > 0) std::memcpy(out, data_.data() + pos_, avail);
  // Moves by the full size even past the end, so the position can exceed the data size.
  pos_ += n;
}

uint8_t RecordReader::Byte() {
  uint8_t b[1];
  Take(b, 1);
  return b[0];
}

int16_t RecordReader::Int16() {
  uint8_t b[2];
  Take(b, 2);
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

int32_t RecordReader::Int32() {
  uint8_t b[4];
  Take(b, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) |
                              (static_cast<uint32_t>(b[3]) << 24));
}

std::string RecordReader::BareString(size_t n) {
  if (Damaged() || n == 0) return {};
  // Nothing left at all reads as an empty text; a text cut off part way fails below.
  if (Remaining() == 0) {
    pos_ += n;
    return {};
  }
  if (n > Remaining()) {
    Fail("text runs past the end of the file");
    return {};
  }
  std::string_view raw(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return text::FromCp949(raw);
}

std::string RecordReader::String() {
  if (Damaged() || Remaining() == 0) {
    pos_ += 2;
    return {};
  }
  // The count is unsigned, so lengths up to 65535 work.
  auto n = static_cast<uint16_t>(Int16());
  return BareString(n);
}

std::string RecordReader::Text(size_t n) {
  // A fixed-width field has no count that could be wrong: a file that ends inside it is
  // merely short, and the missing bytes read as nothing.
  if (Damaged() || n == 0) return {};
  const size_t avail = std::min(n, Remaining());
  // The start is clamped because the position may already lie beyond the data.
  std::string_view raw(reinterpret_cast<const char*>(data_.data() + std::min(pos_, data_.size())), avail);
  pos_ += n;
  std::string s = text::FromCp949(raw);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

int32_t RecordReader::Count(size_t min_record_bytes, int32_t max_count) {
  bool at_end = Remaining() == 0;
  int32_t n = Int32();
  if (Damaged()) return 0;
  if (n < 0 || n > max_count) {
    Fail("table count " + std::to_string(n) + " out of range");
    return 0;
  }
  if (at_end || n == 0) return n;
  // Checked before the caller gets the count: 1000 records of at least 14 bytes need 14000 bytes
  // left. The product is 64-bit so that it does not wrap at 32 bits.
  if (static_cast<uint64_t>(n) * min_record_bytes > Remaining()) {
    Fail("table count " + std::to_string(n) + " larger than the file holds");
    return 0;
  }
  return n;
}

std::vector<RecordReader::Dimension> RecordReader::DynArrayHeader(size_t max_dims,
                                                                  size_t min_element_bytes) {
  std::vector<Dimension> dims;
  auto d = static_cast<uint16_t>(Int16());
  if (Damaged() || d == 0) return dims;
  if (d > max_dims) {
    Fail("array with " + std::to_string(d) + " dimensions");
    return {};
  }
  uint64_t elements = 1;
  for (uint16_t i = 0; i < d; ++i) {
    // Braced initialisers run left to right, which fixes the order of the two reads.
    Dimension dim{static_cast<uint32_t>(Int32()), Int32()};
    elements *= dim.count;
    // Capped at each step, so the next product with a 32-bit count stays below 2^64.
    if (elements > (uint64_t{1} << 32)) elements = uint64_t{1} << 32;
    dims.push_back(dim);
  }
  if (Damaged()) return {};
  uint64_t need = elements * (min_element_bytes > 0 ? min_element_bytes : 1);
  // A dimension of count 0 makes the array empty, which needs no bytes.
  if (elements > 0 && need > Remaining()) {
    Fail("array of " + std::to_string(elements) + " elements larger than the file holds");
    return {};
  }
  return dims;
}

}  // namespace velna::records
