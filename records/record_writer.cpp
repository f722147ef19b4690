/*
 * Appends values to one growing byte buffer in the record-file encoding and keeps the first fault
 * met on the way. Encoding carries on after a fault, so a caller can write a whole record without
 * checking each value; SaveTo asks once at the end and refuses the buffer if anything went wrong.
 */
#include "records/record_writer.h"

#include "platform/text/cp949.h"

namespace velna::records {

void RecordWriter::Int16(int16_t v) {
  auto u = static_cast<uint16_t>(v);
  buf_.push_back(static_cast<uint8_t>(u & 0xFF));
  buf_.push_back(static_cast<uint8_t>(u >> 8));
}

void RecordWriter::Int32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void RecordWriter::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
}

void RecordWriter::FailCp949(std::string_view utf8) {
  // Only the first fault counts, so without_cp949_ stays paired with error_: after an overlong
  // string, a later text CP949 cannot hold is not recorded.
  if (!error_.empty()) return;
  Fail("text not representable in code page 949: " + std::string(utf8.substr(0, 40)));
  without_cp949_ = utf8;
}

void RecordWriter::String(std::string_view utf8) {
  auto cp = text::ToCp949(utf8);
  if (!cp) {
    FailCp949(utf8);
    Int16(0);
    return;
  }
  if (cp->size() > 0xFFFF) {
    Fail("text longer than 65,535 bytes");
    Int16(0);
    return;
  }
  // The count goes out as its 16 bits: 40,000 bytes are 0x9C40, written 40 9C, although the
  // int16_t in between is negative.
  Int16(static_cast<int16_t>(static_cast<uint16_t>(cp->size())));
  buf_.insert(buf_.end(), cp->begin(), cp->end());
}

void RecordWriter::Text(std::string_view utf8, size_t n) {
  // Cut before converting: the padding below needs at most n bytes here, because n - cp->size() is
  // unsigned and would wrap. With n = 8, a text of 5 bytes gets 3 blanks.
  auto cp = text::ToCp949(text::CutToCp949Bytes(utf8, n));
  if (!cp) {
    FailCp949(utf8);
    cp.emplace();
  }
  buf_.insert(buf_.end(), cp->begin(), cp->end());
  buf_.insert(buf_.end(), n - cp->size(), static_cast<uint8_t>(' '));
}

void RecordWriter::BareString(std::string_view utf8) {
  auto cp = text::ToCp949(utf8);
  if (!cp) {
    FailCp949(utf8);
    return;
  }
  buf_.insert(buf_.end(), cp->begin(), cp->end());
}

void RecordWriter::DynArrayHeader(std::span<const Dimension> dims) {
  Int16(static_cast<int16_t>(dims.size()));
  for (const auto& d : dims) {
    Int32(static_cast<int32_t>(d.count));
    Int32(d.lower_bound);
  }
}

void RecordWriter::DynArrayHeader1(uint32_t n) {
  if (n == 0) {
    Int16(0);
    return;
  }
  Dimension d{n, 0};
  DynArrayHeader(std::span<const Dimension>(&d, 1));
}

bool RecordWriter::SaveTo(const fs::Path& path) const {
  if (!Ok()) return false;
  return fs::WriteFileAtomic(path, std::span<const uint8_t>(buf_));
}

}  // namespace velna::records
