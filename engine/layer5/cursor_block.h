#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velna {

// Where a copied character is drawn: sprite offset from the block's top-left pixel and the
// frame's position in its character sheet.
struct CharPosRecord {
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  bool operator==(const CharPosRecord&) const = default;
};

// A 2-D array of tile numbers indexed (column, row) from (0, 0).
struct TileBlockLayer {
  int32_t Columns = 0;
  int32_t Rows = 0;
  std::vector<int16_t> Cells;  // column fastest

  TileBlockLayer() = default;
  TileBlockLayer(int32_t columns, int32_t rows, int16_t fill = 0)
      : Columns(columns), Rows(rows),
        Cells(static_cast<size_t>(columns > 0 ? columns : 0) * static_cast<size_t>(rows > 0 ? rows : 0), fill) {}
  bool Contains(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < Columns && r < Rows; }
  int16_t operator()(int32_t c, int32_t r) const {
    return Cells[static_cast<size_t>(r) * static_cast<size_t>(Columns) + static_cast<size_t>(c)];
  }
  int16_t& operator()(int32_t c, int32_t r) {
    return Cells[static_cast<size_t>(r) * static_cast<size_t>(Columns) + static_cast<size_t>(c)];
  }
  bool operator==(const TileBlockLayer&) const = default;
};

// The copied block the editor previews at the selection: its five tile layers and its
// characters. Layer 1's cell (0, 0) holding -1 marks an empty block; CharImageIndex's
// element 0 holding -1 marks a block without characters.
struct CursorBlock {
  TileBlockLayer Layer1{1, 1, -1};
  TileBlockLayer Layer2A;
  TileBlockLayer Layer2B;
  TileBlockLayer Layer2C;
  TileBlockLayer Layer3;
  std::vector<CharPosRecord> CharPos;
  std::vector<int16_t> CharImageIndex{-1};

  bool Empty() const { return !Layer1.Contains(0, 0) || Layer1(0, 0) == -1; }
};

}  // namespace velna
