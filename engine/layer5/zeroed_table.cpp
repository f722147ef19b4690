#include "engine/layer5/zeroed_table.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace velna {

namespace {
// Below this a table is cleared by the allocator: small maps are made and dropped often.
constexpr size_t kMappedFrom = size_t{1} << 20;
}  // namespace

ZeroedTable::ZeroedTable(size_t n, bool mostly_untouched) : size_(n) {
  if (n == 0) return;
  if (mostly_untouched && n >= kMappedFrom) {
    void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = p;
    mapped_ = true;
  } else {
    data_ = std::calloc(n, 1);
    if (!data_) throw std::bad_alloc();
  }
}

void ZeroedTable::Release() {
  if (!data_) return;
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

}  // namespace velna
