#pragma once
// The two-dimensional arrays of the area and template files: a header of two (count, lower
// bound) pairs, the x pair first, then the cells with x running fastest.
#include <cstdint>
#include <string>

#include "gamedata/templates/area_record.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

template <class T>
void WriteGridCell(records::RecordWriter& w, T v) {
  if constexpr (sizeof(T) == 1)
    w.Byte(static_cast<uint8_t>(v));
  else if constexpr (sizeof(T) == 2)
    w.Int16(static_cast<int16_t>(v));
  else
    w.Int32(static_cast<int32_t>(v));
}

template <class T>
T ReadGridCell(records::RecordReader& r) {
  if constexpr (sizeof(T) == 1)
    return static_cast<T>(r.Byte());
  else if constexpr (sizeof(T) == 2)
    return static_cast<T>(r.Int16());
  else
    return static_cast<T>(r.Int32());
}

// False when the grid's bounds disagree with the size the record states (an unsized grid
// is written as an array without dimensions, which only an empty record may hold).
template <class T>
bool WriteGrid(records::RecordWriter& w, const AreaGrid<T>& g, int32_t w_expected, int32_t h_expected) {
  if (!g.Sized()) {
    w.Int16(0);
    return w_expected == 0 && h_expected == 0;
  }
  if (g.Width() != w_expected || g.Height() != h_expected) return false;
  const records::RecordWriter::Dimension dims[2] = {{static_cast<uint32_t>(g.Width()), 0},
                                                    {static_cast<uint32_t>(g.Height()), 0}};
  w.DynArrayHeader(dims);
  for (T v : g.Cells()) WriteGridCell(w, v);
  return true;
}

// Reads a grid that must be exactly w × h from 0; `why` says what was wrong.
template <class T>
bool ReadGrid(records::RecordReader& r, AreaGrid<T>& g, int32_t w, int32_t h, std::string& why) {
  const auto dims = r.DynArrayHeader(2, sizeof(T));
  if (r.Damaged()) return false;
  if (dims.size() != 2 || dims[0].count != static_cast<uint32_t>(w) || dims[1].count != static_cast<uint32_t>(h) ||
      dims[0].lower_bound != 0 || dims[1].lower_bound != 0) {
    why = "a layer is not " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  g.Dim(w, h);
  for (T& v : g.MutableCells()) v = ReadGridCell<T>(r);
  return true;
}

}  // namespace velna::editor
