#include "platform/gfx/opaque_runs.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/surface.h"

namespace velna::gfx {
namespace {

// Below this many pixels a run, a memcpy per run loses to the select loop.
constexpr int64_t kShortestWorthwhileRun = 8;

template <class Pixel>
void CollectRuns(const Surface& s, Pixel key, std::vector<OpaqueRuns::Run>& runs, std::vector<uint32_t>& row_first,
                 int64_t& opaque) {
  const int32_t w = s.Width();
  for (int32_t y = 0; y < s.Height(); ++y) {
    row_first.push_back(static_cast<uint32_t>(runs.size()));
    const uint8_t* row = s.Row(y);
    auto at = [&](int32_t x) {
      Pixel v;
      std::memcpy(&v, row + static_cast<size_t>(x) * sizeof(Pixel), sizeof(Pixel));
      return v;
    };
    for (int32_t x = 0; x < w;) {
      while (x < w && at(x) == key) ++x;
      if (x == w) break;
      const int32_t begin = x;
      while (x < w && at(x) != key) ++x;
      runs.push_back({begin, x});
      opaque += x - begin;
    }
  }
  row_first.push_back(static_cast<uint32_t>(runs.size()));
}

}  // namespace

OpaqueRuns::OpaqueRuns(const Surface& surface, uint32_t key) : key_(key) {
  row_first_.reserve(static_cast<size_t>(surface.Height()) + 1);
  int64_t opaque = 0;
  if (surface.Format() == PixelFormat::Indexed8)
    CollectRuns<uint8_t>(surface, static_cast<uint8_t>(key), runs_, row_first_, opaque);
  else
    CollectRuns<uint32_t>(surface, key, runs_, row_first_, opaque);
  worth_copying_ = opaque >= static_cast<int64_t>(runs_.size()) * kShortestWorthwhileRun;
}

Rect OpaqueRuns::Bounds(const Rect& within) const {
  Rect b{within.right, within.bottom, within.left, within.top};
  for (int32_t y = within.top; y < within.bottom; ++y) {
    const auto row = Row(y);
    // From the first run that ends past the left edge to the first that begins past the right.
    for (auto it = std::partition_point(row.begin(), row.end(), [&](const Run& r) { return r.end <= within.left; });
         it != row.end() && it->begin < within.right; ++it) {
      const Run& r = *it;
      const int32_t l = std::max(r.begin, within.left), e = std::min(r.end, within.right);
      b.left = std::min(b.left, l);
      b.right = std::max(b.right, e);
      b.top = std::min(b.top, y);
      b.bottom = y + 1;
    }
  }
  return b.Empty() ? Rect{} : b;
}

Rect OpaqueBounds(const Surface& surface, const Rect& within) {
  const Rect r{std::max(within.left, 0), std::max(within.top, 0), std::min(within.right, surface.Width()),
               std::min(within.bottom, surface.Height())};
  if (r.Empty()) return {};
  const auto key = surface.ColorKey();
  if (!key) return r;
  if (const OpaqueRuns* runs = surface.KeyedRuns(*key)) return runs->Bounds(r);
  Rect b{r.right, r.bottom, r.left, r.top};
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      if (surface.GetPixel(x, y) == *key) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x + 1);
      b.top = std::min(b.top, y);
      b.bottom = y + 1;
    }
  return b.Empty() ? Rect{} : b;
}

const OpaqueRuns* OpaqueRunsSlot::For(const Surface& surface, uint32_t key, uint64_t version) const {
  if (runs_ && runs_version_ == version && runs_->Key() == key) return runs_.get();
  if (!seen_ || seen_version_ != version) {
    seen_ = true;
    seen_version_ = version;
    return nullptr;
  }
  runs_ = std::make_unique<const OpaqueRuns>(surface, key);
  runs_version_ = version;
  return runs_.get();
}

}  // namespace velna::gfx
