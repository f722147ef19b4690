#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velna::net {

// Cuts one peer's byte stream into what the session reads: text frames ended by a zero
// byte, or, when told to, exactly N raw bytes. Chunks may split anything anywhere: what
// has not been taken stays in the one buffer until the next chunk completes it, and the
// mode changes at the exact byte where the caller switches it, never at a chunk's end.
class FrameReader {
 public:
  // A text frame longer than this without its terminator is an error of the peer.
  static constexpr size_t kMaxTextFrame = 4096;

  enum class Kind {
    None,      // nothing whole yet: feed more
    Frame,     // Data is a frame's text, without its zero byte
    Raw,       // Data is raw bytes of the announced count (a part of them)
    Overflow,  // a text frame over kMaxTextFrame: the peer must be dropped
  };
  struct Item {
    Kind kind = Kind::None;
    std::span<const uint8_t> Data;  // valid until the next call of Append or Next
  };

  // Adds a received chunk.
  void Append(std::span<const uint8_t> chunk);
  // The next frame or raw part. Raw parts are handed out as they arrive, so a large file
  // never sits whole in memory.
  Item Next();

  // The next `count` bytes are raw; text frames resume after them. 0 changes nothing.
  void ExpectRaw(uint64_t count) { raw_left_ = count; }
  uint64_t RawLeft() const { return raw_left_; }
  bool InRawMode() const { return raw_left_ > 0; }
  // Bytes held that were not handed out yet.
  size_t Buffered() const { return buffer_.size() - read_; }
  // Forgets everything held and leaves raw mode.
  void Reset();

 private:
  void Compact();

  std::vector<uint8_t> buffer_;
  size_t read_ = 0;      // first byte not handed out
  size_t scanned_ = 0;   // bytes after read_ already known to hold no zero
  uint64_t raw_left_ = 0;
  bool overflowed_ = false;
};

}  // namespace velna::net
