/*
 * Builds a changed copy of a template and leaves the given one untouched. A mirror moves the cells
 * of the five chip layers and sends their chips through the partner table of its direction, then
 * moves the finer road/wall layer. A pattern change shifts the chip numbers where they lie.
 */
#include "editor/mapeditor/templates/templete_info.h"

namespace velna::editor {

namespace {

// With 100 chips on the sheet, a table entry of 40 for chip 12 gives 40; an entry of 0 or 130
// gives 12 back.
int32_t Partner(int32_t v, std::span<const int16_t> each, const TempleteChipTables& t) {
  int32_t p = v;
  if (v >= 1 && v <= t.ChipCount && static_cast<size_t>(v) < each.size() && each[static_cast<size_t>(v)] != 0)
    p = each[static_cast<size_t>(v)];
  return p >= 1 && p <= t.TilesNumber ? p : v;
}

}  // namespace

TempleteRecord ChangedTemplete(const TempleteRecord& current, TempleteChange how, bool Minus, int32_t k,
                               const TempleteChipTables& tables) {
  TempleteRecord out = current;
  const int32_t W = current.Width, H = current.Height;
  AreaGrid<int32_t> TempleteRecord::* const layers[] = {&TempleteRecord::Layer1, &TempleteRecord::Layer2A,
                                                         &TempleteRecord::Layer2B, &TempleteRecord::Layer2C,
                                                         &TempleteRecord::Layer3};
  if (how != TempleteChange::Pattern) {
    const bool lr = how == TempleteChange::MirrorLeftRight;
    const auto each = lr ? tables.EachX : tables.EachY;
    for (auto l : layers) {
      const AreaGrid<int32_t>& from = current.*l;
      // A layer that is not W by H keeps its copied cells, as the loops below run over W and H.
      if (from.Width() != W || from.Height() != H) continue;
      AreaGrid<int32_t>& to = out.*l;
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
          const int32_t v = from.Get(x, y);
          to.Set(lr ? W - 1 - x : x, lr ? y : H - 1 - y, v == 0 ? 0 : Partner(v, each, tables));
        }
    }
    const AreaGrid<uint8_t>& from5 = current.Layer5;
    // Two cells to a chip each way: with W = 4, column 0 goes to column 7.
    if (from5.Width() == 2 * W && from5.Height() == 2 * H)
      for (int32_t y = 0; y < 2 * H; ++y)
        for (int32_t x = 0; x < 2 * W; ++x)
          out.Layer5.Set(lr ? 2 * W - 1 - x : x, lr ? y : 2 * H - 1 - y, from5.Get(x, y));
    return out;
  }
  const int32_t d = Minus ? -k : k;
  if (d == 0) return out;
  for (auto l : layers) {
    AreaGrid<int32_t>& g = out.*l;
    for (int32_t& v : g.MutableCells()) {
      if (v == 0) continue;
      // With k = 7 and Minus, chip 5 would become -2 and stays 5, while chip 20 becomes 13.
      const int32_t r = v + d;
      if (r >= 1 && r <= tables.TilesNumber) v = r;
    }
  }
  return out;
}

}  // namespace velna::editor
