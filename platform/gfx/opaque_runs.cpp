#include "platform/gfx/opaque_runs.h"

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
  worth_using_ = opaque >= static_cast<int64_t>(runs_.size()) * kShortestWorthwhileRun;
  if (!worth_using_) runs_ = {};
}

const OpaqueRuns* OpaqueRunsSlot::For(const Surface& surface, uint32_t key, uint64_t version) const {
  if (runs_ && runs_version_ == version && runs_->Key() == key) return runs_->WorthUsing() ? runs_.get() : nullptr;
  if (!seen_ || seen_version_ != version) {
    seen_ = true;
    seen_version_ = version;
    return nullptr;
  }
  runs_ = std::make_unique<const OpaqueRuns>(surface, key);
  runs_version_ = version;
  return runs_->WorthUsing() ? runs_.get() : nullptr;
}

}  // namespace velna::gfx
