#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velna {
class clsDirectDraw;
class DirectDrawObject;
}  // namespace velna

namespace velna::runtime {

// The rendered rows of a list, each kListRowHeight pixels high, kept in pages of at most
// kPageRows rows. A page's surface grows by doubling and copies what it holds, and adding or
// removing a row moves only the rows of its own page, so no surface ever nears the largest
// side a surface may have and a long list costs no more per row than a short one.
class ListRowPages {
 public:
  static constexpr int32_t kListRowHeight = 20;
  static constexpr int32_t kPageRows = 32;

  ListRowPages();
  ~ListRowPages();
  ListRowPages(const ListRowPages&) = delete;
  ListRowPages& operator=(const ListRowPages&) = delete;

  // Drops every row; new pages are `width` wide, filled with `color_key` (a raw pixel
  // value), keyed with it, and take the palette of `palette_path` ("" none).
  void Reset(DirectDrawObject* direct_draw, int32_t width, uint32_t color_key, std::string palette_path);

  int32_t Count() const { return count_; }

  // Makes a blank row at `index` (0 .. Count()); the rows from there move one down.
  void Insert(int32_t index);
  // Removes row `index` (0 .. Count() - 1); the rows below move one up.
  void Erase(int32_t index);

  // The surface holding row `index` and the y of the row's top in it; null when the row
  // does not exist or its page could not be made.
  clsDirectDraw* RowSurface(int32_t index, int32_t& y);
  // Fills row `index` with the colour key.
  void ClearRow(int32_t index);

  // Copies the rows from `first` on, as many as fit in `height` pixels (the last one cut),
  // opaque, onto `dest` at (x, y); what no row covers is filled with the colour key.
  void CopyTo(clsDirectDraw& dest, int32_t x, int32_t y, int32_t first, int32_t height) const;

 private:
  struct Page {
    std::unique_ptr<clsDirectDraw> surface;
    int32_t rows = 0;
    int32_t capacity = 0;
  };
  std::unique_ptr<clsDirectDraw> MakeSurface(int32_t rows) const;
  // The page holding row `index` and the row's place in it; index == Count() gives the end.
  size_t Locate(int32_t index, int32_t& local) const;
  void Grow(Page& page);

  DirectDrawObject* direct_draw_ = nullptr;
  int32_t width_ = 0;
  uint32_t color_key_ = 0;
  std::string palette_path_;
  std::vector<Page> pages_;
  int32_t count_ = 0;
};

}  // namespace velna::runtime
