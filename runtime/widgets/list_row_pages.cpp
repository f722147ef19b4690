/*
 * Maps a flat row index to a page and a place in it, and edits the rendered rows there with blits
 * and fills. Insert, Erase, RowSurface and CopyTo find their page through Locate, which walks the
 * pages' row counts, so those counts must add up to count_ and no page may stay empty. Reset comes
 * first, as it sets what MakeSurface needs. A page whose surface could not be made still counts
 * its rows, which keeps the indexes right.
 */
#include "runtime/widgets/list_row_pages.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"

namespace velna::runtime {

namespace {
constexpr int32_t kRow = ListRowPages::kListRowHeight;
}  // namespace

ListRowPages::ListRowPages() = default;
ListRowPages::~ListRowPages() = default;

void ListRowPages::Reset(DirectDrawObject* direct_draw, int32_t width, uint32_t color_key, std::string palette_path) {
  direct_draw_ = direct_draw;
  width_ = width;
  color_key_ = color_key;
  palette_path_ = std::move(palette_path);
  pages_.clear();
  count_ = 0;
}

std::unique_ptr<clsDirectDraw> ListRowPages::MakeSurface(int32_t rows) const {
  if (!direct_draw_ || width_ < 1) return nullptr;
  auto surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "a list's page of rows";
  args.Width = width_;
  args.Height = rows * kRow;
  args.TransparentColor = color_key_;
  args.PalettePath = palette_path_;
  surface->InitializeSurface(direct_draw_, args);
  if (!surface->Surface()) return nullptr;
  surface->BltColorFill(0, 0, width_, rows * kRow, color_key_);
  return surface;
}

// An index on a boundary goes to the head of the next page: with pages of 32 and 10 rows, 32 gives
// page 1, local 0, while 42 is the end and gives page 1, local 10.
size_t ListRowPages::Locate(int32_t index, int32_t& local) const {
  for (size_t p = 0; p < pages_.size(); ++p) {
    if (index < pages_[p].rows) {
      local = index;
      return p;
    }
    index -= pages_[p].rows;
  }
  // The end: after the last row of the last page.
  local = pages_.empty() ? 0 : pages_.back().rows;
  return pages_.empty() ? 0 : pages_.size() - 1;
}

void ListRowPages::Grow(Page& page) {
  // Capacity runs 1, 2, 4 and so on up to 32; Insert splits a full page, so more is not asked for.
  const int32_t capacity = std::min(std::max(page.capacity * 2, 1), kPageRows);
  auto bigger = MakeSurface(capacity);
  if (bigger && page.surface && page.rows > 0)
    bigger->BLTFast(*page.surface, 0, 0, width_, page.rows * kRow, 0, 0);
  page.surface = std::move(bigger);
  page.capacity = capacity;
}

void ListRowPages::Insert(int32_t index) {
  if (index < 0 || index > count_) return;
  int32_t local = 0;
  size_t p = 0;
  if (pages_.empty()) {
    pages_.emplace_back();
  } else {
    p = Locate(index, local);
    if (pages_[p].rows == kPageRows && local == kPageRows) {
      // After the last row of a full page: a page of its own.
      pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(p + 1), Page{});
      ++p;
      local = 0;
    } else if (pages_[p].rows == kPageRows) {
      // A full page splits: its lower half moves to a page of its own.
      Page& full = pages_[p];
      // A row put at local 20 lands at local 4 of the new page; local 16 stays here, after the 16
      // kept rows.
      const int32_t keep = kPageRows / 2;
      Page lower;
      lower.capacity = kPageRows;
      lower.surface = MakeSurface(kPageRows);
      lower.rows = kPageRows - keep;
      if (lower.surface && full.surface)
        lower.surface->BLTFast(*full.surface, 0, 0, width_, lower.rows * kRow, 0, keep * kRow);
      full.rows = keep;
      // This can move the pages in memory, so the reference full is not used after it.
      pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(p + 1), std::move(lower));
      if (local > keep) {
        ++p;
        local -= keep;
      }
    }
  }
  Page& page = pages_[p];
  if (page.rows == page.capacity) Grow(page);
  if (page.surface) {
    const int32_t below = page.rows - local;
    // The rows below move first, since the fill would wipe the row still at local.
    if (below > 0) page.surface->BLTFast(*page.surface, 0, (local + 1) * kRow, width_, below * kRow, 0, local * kRow);
    page.surface->BltColorFill(0, local * kRow, width_, kRow, color_key_);
  }
  ++page.rows;
  ++count_;
}

void ListRowPages::Erase(int32_t index) {
  if (index < 0 || index >= count_) return;
  int32_t local = 0;
  const size_t p = Locate(index, local);
  Page& page = pages_[p];
  const int32_t below = page.rows - local - 1;
  // The slot freed at the end keeps its old pixels: CopyTo stops at page.rows, and Insert
  // overwrites a slot before counting it.
  if (page.surface && below > 0)
    page.surface->BLTFast(*page.surface, 0, local * kRow, width_, below * kRow, 0, (local + 1) * kRow);
  --page.rows;
  --count_;
  if (page.rows == 0) pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(p));
}

// The pointer holds only until the next Insert, Erase or Reset, which may replace or drop the
// page's surface.
clsDirectDraw* ListRowPages::RowSurface(int32_t index, int32_t& y) {
  if (index < 0 || index >= count_) return nullptr;
  int32_t local = 0;
  Page& page = pages_[Locate(index, local)];
  y = local * kRow;
  return page.surface.get();
}

void ListRowPages::ClearRow(int32_t index) {
  int32_t y = 0;
  if (clsDirectDraw* s = RowSurface(index, y)) s->BltColorFill(0, y, width_, kRow, color_key_);
}

void ListRowPages::CopyTo(clsDirectDraw& dest, int32_t x, int32_t y, int32_t first, int32_t height) const {
  if (height <= 0 || width_ < 1) return;
  int32_t done = 0;  // pixels of the area drawn so far
  int32_t local = 0;
  size_t p = first >= 0 && first < count_ ? Locate(first, local) : pages_.size();
  for (; p < pages_.size() && done < height; ++p, local = 0) {
    const Page& page = pages_[p];
    // With 2 rows left in the first page and a height of 50, this gives 40, then 10 from the next
    // page.
    const int32_t h = std::min((page.rows - local) * kRow, height - done);
    if (page.surface && h > 0) dest.BLTFast(*page.surface, x, y + done, width_, h, 0, local * kRow);
    done += std::max(h, 0);
  }
  if (done < height) dest.BltColorFill(x, y + done, width_, height - done, color_key_);
}

}  // namespace velna::runtime
