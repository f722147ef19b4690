#include "platform/gfx/opaque_runs.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include "platform/gfx/surface.h"

namespace velna::gfx {
namespace {

// What copying a row costs, in tenths of what the select loop takes for one byte: the loop
// runs over every byte; the runs pay for finding the first run and a copy call per run,
// then little per byte. Measured on rows 64 and 640 pixels wide, hot in the cache: one run
// per 64-pixel row already loses to the 32-bit loop, and noise with a quarter of key pixels
// loses at any width.
constexpr int64_t kLoopPerByte = 10;
constexpr int64_t kRunsPerRow = 2200;
constexpr int64_t kRunsPerRun = 1000;
constexpr int64_t kRunsPerByte = 3;

// Rectangles whose bounds a surface keeps: a sheet's frames, several times over.
constexpr size_t kBoundsKept = 1024;

// The narrowest blit of a row `width` pixels wide, with `runs` runs of `opaque` pixels in
// all, where copying the runs costs less than the loop; a blit holds its share of both.
int64_t ShortestBlit(int64_t width, int64_t runs, int64_t opaque, int64_t bpp) {
  const int64_t gain = kLoopPerByte * bpp * width - kRunsPerRun * runs - kRunsPerByte * bpp * opaque;
  if (gain <= 0) return OpaqueRuns::kNever;
  return kRunsPerRow * width / gain + 1;
}

template <class Pixel>
void CollectRuns(const Surface& s, Pixel key, std::vector<OpaqueRuns::Run>& runs, std::vector<uint32_t>& row_first,
                 std::vector<int64_t>& shortest_blit) {
  const int32_t w = s.Width();
  for (int32_t y = 0; y < s.Height(); ++y) {
    row_first.push_back(static_cast<uint32_t>(runs.size()));
    const uint8_t* row = s.Row(y);
    auto at = [&](int32_t x) {
      Pixel v;
      std::memcpy(&v, row + static_cast<size_t>(x) * sizeof(Pixel), sizeof(Pixel));
      return v;
    };
    int64_t opaque = 0;
    const size_t first = runs.size();
    for (int32_t x = 0; x < w;) {
      while (x < w && at(x) == key) ++x;
      if (x == w) break;
      const int32_t begin = x;
      while (x < w && at(x) != key) ++x;
      runs.push_back({begin, x});
      opaque += x - begin;
    }
    shortest_blit.push_back(ShortestBlit(w, static_cast<int64_t>(runs.size() - first), opaque, sizeof(Pixel)));
    // A row whose runs never win keeps none: a keyed checkerboard would hold W/2 runs a row.
    if (shortest_blit.back() == OpaqueRuns::kNever) runs.resize(first);
  }
  row_first.push_back(static_cast<uint32_t>(runs.size()));
  runs.shrink_to_fit();
}

}  // namespace

OpaqueRuns::OpaqueRuns(const Surface& surface, uint32_t key) : key_(key) {
  row_first_.reserve(static_cast<size_t>(surface.Height()) + 1);
  shortest_blit_.reserve(static_cast<size_t>(surface.Height()));
  if (surface.Format() == PixelFormat::Indexed8)
    CollectRuns<uint8_t>(surface, static_cast<uint8_t>(key), runs_, row_first_, shortest_blit_);
  else
    CollectRuns<uint32_t>(surface, key, runs_, row_first_, shortest_blit_);
}

Rect OpaqueRuns::Bounds(const Surface& surface, const Rect& within) const {
  auto order = [](const Rect& a, const Rect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
  };
  auto at = std::partition_point(bounds_.begin(), bounds_.end(), [&](const auto& e) { return order(e.first, within); });
  if (at != bounds_.end() && at->first == within) return at->second;
  // A surface asked about ever new rectangles starts over rather than growing.
  if (bounds_.size() >= kBoundsKept) {
    bounds_.clear();
    at = bounds_.end();
  }
  Rect b{within.right, within.bottom, within.left, within.top};
  for (int32_t y = within.top; y < within.bottom; ++y) {
    if (!Kept(y)) {
      // No runs kept: the row's pixels say.
      for (int32_t x = within.left; x < within.right; ++x) {
        if (surface.GetPixel(x, y) == key_) continue;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x + 1);
        b.top = std::min(b.top, y);
        b.bottom = y + 1;
      }
      continue;
    }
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
  const Rect answer = b.Empty() ? Rect{} : b;
  bounds_.insert(at, {within, answer});
  return answer;
}

Rect OpaqueBounds(const Surface& surface, const Rect& within) {
  const Rect r{std::max(within.left, 0), std::max(within.top, 0), std::min(within.right, surface.Width()),
               std::min(within.bottom, surface.Height())};
  if (r.Empty()) return {};
  const auto key = surface.ColorKey();
  if (!key) return r;
  if (const OpaqueRuns* runs = surface.KeyedRuns(*key)) return runs->Bounds(surface, r);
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
    // Runs of other pixels or another key go, and their share with them.
    Forget();
    seen_ = true;
    seen_version_ = version;
    return nullptr;
  }
  if (refused_) return nullptr;
  runs_.reset();
  runs_charge_ = PictureCharge();
  auto runs = std::make_unique<const OpaqueRuns>(surface, key);
  if (surface.Charge().Bytes() > 0 && !surface.Charge().ChargeBeside(runs->Bytes(), runs_charge_)) {
    refused_ = true;  // the pixel loop, until the pixels change
    return nullptr;
  }
  runs_ = std::move(runs);
  runs_version_ = version;
  return runs_.get();
}

}  // namespace velna::gfx
