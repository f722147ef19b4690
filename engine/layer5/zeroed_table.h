#pragma once
#include <cstddef>
#include <utility>

namespace velna {

// A table of n zero bytes. A big one that is mostly left untouched comes straight from
// fresh pages of the system, which read as zero until written: a big map's tags and
// occupants, which few cells ever hold, then cost neither the time to clear them nor
// memory for the cells left alone. A table that is written whole comes from the
// allocator, whose memory a load after a load uses again.
class ZeroedTable {
 public:
  ZeroedTable() = default;
  ZeroedTable(size_t n, bool mostly_untouched);  // throws std::bad_alloc
  ~ZeroedTable() { Release(); }
  ZeroedTable(ZeroedTable&& other) noexcept { *this = std::move(other); }
  ZeroedTable& operator=(ZeroedTable&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
  }

  template <class T>
  T* As() const {
    return static_cast<T*>(data_);
  }
  size_t Size() const { return size_; }

 private:
  void Release();
  void* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace velna
