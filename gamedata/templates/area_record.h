#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gamedata/map/npc_record.h"
#include "platform/sys/checked.h"
#include "records/location_record.h"

namespace velna::editor {

// A two-dimensional array (first index the column, running fastest) that carries its own
// bounds, from 0. Copies share the cells until one of them writes, so the undo records can
// be copied per brush cell even when they hold a whole map.
template <class T>
class AreaGrid {
 public:
  AreaGrid() = default;
  // (0 To w - 1, 0 To h - 1), every cell 0.
  void Dim(int32_t w, int32_t h) {
    VELNA_EXPECTS(w >= 0 && h >= 0);
    w_ = w > 0 ? w : 0;
    h_ = h > 0 ? h : 0;
    sized_ = true;
    cells_ = std::make_shared<std::vector<T>>(static_cast<size_t>(w_) * static_cast<size_t>(h_), T{});
  }
  // Never sized: no dimension at all.
  void Erase() {
    w_ = h_ = 0;
    sized_ = false;
    cells_.reset();
  }
  bool Sized() const { return sized_; }
  int32_t Width() const { return w_; }    // element count of the first dimension
  int32_t Height() const { return h_; }   // of the second
  bool Inside(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < w_ && j < h_; }

  // A cell outside the bounds reads 0 and is not written.
  T Get(int32_t i, int32_t j) const {
    VELNA_EXPECTS(Inside(i, j));
    return Inside(i, j) ? (*cells_)[Index(i, j)] : T{};
  }
  void Set(int32_t i, int32_t j, T v) {
    VELNA_EXPECTS(Inside(i, j));
    if (!Inside(i, j)) return;
    Own();
    (*cells_)[Index(i, j)] = v;
  }

  // Every cell, first index fastest.
  std::span<const T> Cells() const {
    return cells_ ? std::span<const T>(*cells_) : std::span<const T>();
  }
  std::span<T> MutableCells() {
    if (!cells_) return {};
    Own();
    return std::span<T>(*cells_);
  }

  bool operator==(const AreaGrid& o) const {
    if (sized_ != o.sized_ || w_ != o.w_ || h_ != o.h_) return false;
    if (cells_ == o.cells_) return true;
    const auto a = Cells(), b = o.Cells();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  size_t Index(int32_t i, int32_t j) const {
    return static_cast<size_t>(j) * static_cast<size_t>(w_) + static_cast<size_t>(i);
  }
  void Own() {
    if (cells_ && cells_.use_count() > 1) cells_ = std::make_shared<std::vector<T>>(*cells_);
  }

  int32_t w_ = 0;
  int32_t h_ = 0;
  bool sized_ = false;
  std::shared_ptr<std::vector<T>> cells_;
};

// A rectangle of the map as data: the floating area, the clipboard, the two undo records
// and the body of an area file. Fields in the order the file holds them.
struct AreaRecord {
  uint8_t UndoKind = 0;
  uint8_t EditLayer = 0;  // CurrentLayer when an undo record was taken
  int32_t CellValue = 0;
  int32_t PaletteIndex = 0;
  // Column and row: the cell of a single-cell record, else the top-left tile. In the floating
  // area: where it was lifted from; -999 from the clipboard or a file; -1 none.
  int32_t X = -1;
  int32_t Y = -1;
  int32_t Cell1 = 0;
  int32_t Cell2A = 0;
  int32_t Cell2B = 0;
  int32_t Cell2C = 0;
  int32_t Cell3 = 0;
  std::vector<int16_t> NPCNumbers;  // empty: never sized
  int32_t Width = 0;
  int32_t Height = 0;
  AreaGrid<int16_t> Layer1;
  AreaGrid<int16_t> Layer2A;
  AreaGrid<int16_t> Layer2B;
  AreaGrid<int16_t> Layer2C;
  AreaGrid<int16_t> Layer3;
  AreaGrid<uint8_t> Layer5;  // half-tile cells: 2·Width by 2·Height
  // Relative to the top-left corner, in fine cells; none: one element with NPCIndex, X, Y -1.
  std::vector<NPCRecord> AreaNPCs = std::vector<NPCRecord>(1, NoAreaNPC());
  // Relative, in half-tile cells; none: one element with X -1.
  std::vector<LocationRecord> AreaLocations = std::vector<LocationRecord>(1, NoAreaLocation());
  uint16_t Reserved = 0;

  static NPCRecord NoAreaNPC() {
    NPCRecord r;
    r.NPCIndex = r.X = r.Y = -1;
    return r;
  }
  static LocationRecord NoAreaLocation() {
    LocationRecord l;
    l.X = -1;
    return l;
  }
  bool HasNPCs() const { return !AreaNPCs.empty() && AreaNPCs.front().NPCIndex != -1; }
  bool HasLocations() const { return !AreaLocations.empty() && AreaLocations.front().X != -1; }

  bool operator==(const AreaRecord&) const = default;
};

}  // namespace velna::editor
