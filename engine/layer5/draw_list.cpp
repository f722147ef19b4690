#include <algorithm>

#include "engine/layer5/cls_layer5.h"

namespace velna {

DrawnObject& clsLayer5::NewDrawnObject() {
  // The list keeps its storage from frame to frame; only the count starts again.
  if (static_cast<size_t>(DrawnObjectCount_) == DrawnObjects_.size()) DrawnObjects_.emplace_back();
  DrawnObject& d = DrawnObjects_[static_cast<size_t>(DrawnObjectCount_++)];
  d = DrawnObject{};
  return d;
}

void clsLayer5::AddDrawnObject(int16_t Index, int16_t Column, int16_t Row, int16_t /*X*/, int16_t /*Y*/,
                               uint8_t Offset) {
  DrawnObject& d = NewDrawnObject();
  d.ObjectIndex = Index;
  d.ScreenX = static_cast<int16_t>(TileWidth_ * Column);
  d.SortY = static_cast<int16_t>(TileWidth_ * Row + TileWidth_);
  d.CharY = 0;
  d.ObjectKind = 1;
  if (Offset != 0) {
    d.SortY = static_cast<int16_t>(d.SortY + Offset);
    d.ObjectIndex = static_cast<int16_t>(-Index);
  }
}

void clsLayer5::NumericSorting(int32_t MaxNumber, std::span<int32_t> Table, std::span<int32_t> Index,
                               bool Ascending) {
  const size_t n = std::min({static_cast<size_t>(std::max(MaxNumber, 0)), Table.size(), Index.size()});
  if (n < 2) return;
  // The order of a stable sort: the key in the high half (its sign bit flipped so that
  // unsigned order is signed order; all bits flipped for largest first) and the position
  // in the low half, so equal keys keep their order and no two entries compare equal.
  SortScratch_.resize(2 * n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t k = static_cast<uint32_t>(Table[i]) ^ 0x80000000u;
    if (Ascending) k = ~k;
    SortScratch_[i] = (static_cast<uint64_t>(k) << 32) | i;
    SortScratch_[n + i] = static_cast<uint32_t>(Index[i]);
  }
  std::sort(SortScratch_.begin(), SortScratch_.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < n; ++i) {
    uint32_t k = static_cast<uint32_t>(SortScratch_[i] >> 32);
    if (Ascending) k = ~k;
    Table[i] = static_cast<int32_t>(k ^ 0x80000000u);
    Index[i] = static_cast<int32_t>(static_cast<uint32_t>(SortScratch_[n + (SortScratch_[i] & 0xFFFFFFFFu)]));
  }
}

bool clsLayer5::CheckList(const std::vector<int16_t>& vIndexs, int16_t vValue) {
  return std::find(vIndexs.begin(), vIndexs.end(), vValue) != vIndexs.end();
}

void clsLayer5::AppendInteger(std::vector<int16_t>& List, int16_t Value) {
  if (!List.empty() && List.front() == -1) {
    List.front() = Value;
  } else {
    List.push_back(Value);
  }
}

}  // namespace velna
