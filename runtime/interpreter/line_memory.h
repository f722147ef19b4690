#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace velna::runtime {

// A block of raw memory whose size is a power of two.
struct LineBlock {
  struct Free {
    size_t align = 0;  // the alignment it was made with; 0: the usual one
    void operator()(std::byte* bytes) const noexcept;
  };
  std::unique_ptr<std::byte[], Free> Bytes;
  size_t Size = 0;
};

// The memory of event line caches that went (a text that changed, a new map's events),
// kept for the caches built next: memory the process already holds costs no fresh pages,
// and the first run of a long event would otherwise spend more time on those than on its
// lines. Spare blocks are kept up to kMaxSpare bytes; beyond that they are freed. Blocks of
// kHugePage bytes and more are asked to be backed by huge pages where the system has them:
// a page fault costs about as much as reading a hundred lines, and a huge page spares
// hundreds of them.
class LineMemory {
 public:
  // A block of at least `bytes` bytes; its contents are unspecified.
  LineBlock Take(size_t bytes);
  void GiveBack(LineBlock block);

  size_t SpareBytes() const { return spare_bytes_; }

  static constexpr size_t kMaxSpare = size_t{32} << 20;
  static constexpr size_t kHugePage = size_t{2} << 20;

 private:
  std::vector<LineBlock> spare_;
  size_t spare_bytes_ = 0;
};

}  // namespace velna::runtime
