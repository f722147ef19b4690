/*
 * Append adds bytes at the buffer's end and Next takes them from read_, moving only that index, so
 * the bytes it hands out stay in place until Append compacts. An overflow sticks until Reset.
 */
#include "platform/net/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace velna::net {

void FrameReader::Append(std::span<const uint8_t> chunk) {
  if (overflowed_ || chunk.empty()) return;
  Compact();
  buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
}

void FrameReader::Compact() {
  if (read_ == 0) return;
  // Handed-out bytes are dropped once they are the larger part, so the copy stays cheap.
  if (read_ == buffer_.size()) {
    buffer_.clear();
    read_ = 0;
  } else if (read_ >= buffer_.size() / 2) {
    // With 600 of 1000 bytes taken, 400 move down; scanned_ counts from read_, so it stays right.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
}

FrameReader::Item FrameReader::Next() {
  if (overflowed_) return {Kind::Overflow, {}};
  const size_t held = buffer_.size() - read_;
  if (held == 0) return {};
  const uint8_t* start = buffer_.data() + read_;
  if (raw_left_ > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(raw_left_, held));
    raw_left_ -= n;
    read_ += n;
    scanned_ = 0;
    return {Kind::Raw, {start, n}};
  }
  const void* zero = std::memchr(start + scanned_, 0, held - scanned_);
  if (!zero) {
    scanned_ = held;
    // 4096 bytes without a zero may still be a full frame whose zero comes next; 4097 cannot.
    if (held > kMaxTextFrame) {
      overflowed_ = true;
      return {Kind::Overflow, {}};
    }
    return {};
  }
  const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - start);
  scanned_ = 0;
  if (length > kMaxTextFrame) {
    overflowed_ = true;
    return {Kind::Overflow, {}};
  }
  // The extra one skips the zero; a lone zero gives an empty Frame, not None.
  read_ += length + 1;
  return {Kind::Frame, {start, length}};
}

void FrameReader::Reset() {
  buffer_.clear();
  read_ = 0;
  scanned_ = 0;
  raw_left_ = 0;
  overflowed_ = false;
}

}  // namespace velna::net
