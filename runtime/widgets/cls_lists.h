#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/widgets/list_row_pages.h"

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

// The strokes ListKeyStroke takes.
inline constexpr int16_t kListUpStroke = 0;
inline constexpr int16_t kListDownStroke = 1;

class RuntimeContext;

// The runtime's scrolling list box and the store of what it lists (the inventory, the
// skills, the shop's goods): rows of 20 pixels with a text, an optional 16 x 16 icon, an
// optional right-aligned tip and a tag each; one selected row shown with a bar. Rows are
// rendered once, when added or changed; showing the list copies the visible rows into its
// window surface and draws the selected row on top.
//
// The count is -1 for a list set up without items (and after its last item went). Index
// members check their index: outside the items they give "", 0 or do nothing. The game
// window's font serves as the list's font and measuring context.
class clsLists {
 public:
  static constexpr int32_t kRowHeight = ListRowPages::kListRowHeight;

  clsLists();
  ~clsLists();
  clsLists(const clsLists&) = delete;
  clsLists& operator=(const clsLists&) = delete;

  bool Enabled() const { return enabled_; }
  void Enabled(bool v) { enabled_ = v; }
  // Setting it neither redraws nor scrolls.
  int16_t SelectedIndex() const { return selected_; }
  void SelectedIndex(int16_t v) { selected_ = v; }
  std::string SelectedTip() const { return GetListTip(selected_); }
  // The selected item's tag as decimal text ("" without a selected item).
  std::string SelectedTag() const;
  std::string SelectedList() const { return GetList(selected_); }
  // The surface the list is shown in; null before InitializeList.
  const clsDirectDraw* ListWindowSurface() const { return window_.get(); }

  // The list's font at FontSize points on the game window, given to DestSurface.
  void FontSet(clsDirectDraw& DestSurface, int16_t FontSize);
  // Sets the list up, empty. Data and Tip are not copied; the window surface is Width x
  // Height when EmptyList, else the size of SourceSkin.
  void InitializeList(RuntimeContext& ctx, const std::vector<std::string>& Data, const std::vector<std::string>& Tip,
                      const clsDirectDraw* SourceSkin, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      const std::string& Mark, bool EmptyList = false, const clsDirectDraw* vIconSurface = nullptr,
                      uint32_t Color1 = 0, uint32_t Color2 = 0, uint32_t Color3 = 0, uint32_t Color4 = 0,
                      uint32_t Color5 = 0, const std::string& FontName = "");
  // Shows the list in its window surface.
  void Refresh();
  void RemoveItem(int32_t DestIndex);
  // Adds an item after InsertIndex (-1: after the last). Nothing is shown: call Refresh.
  void AddItem(const std::string& ItemName, const std::string& Tip, int32_t InsertIndex = -1, int16_t TagIndex = 0,
               int16_t IconX = -1, int16_t IconY = -1);
  // 0 up, 1 down, 2 cancel (the open menu page closes).
  void ListKeyStroke(int32_t KeyCode);
  std::string GetListTip(int32_t Index) const;
  int16_t GetListTag(int32_t Index) const;
  std::string GetList(int32_t Index) const;
  void SetListTip(int32_t Index, const std::string& NewTip);
  // Copies the tags, cut or padded with 0 to the number of items.
  void SetWholeTag(const std::vector<int16_t>& vNewTag);
  void SetListTag(int32_t Index, int16_t NewTag);
  int16_t GetListsNumber() const { return static_cast<int16_t>(count_); }
  int16_t CheckList(const std::string& vList) const;
  // Copies of the texts, tips and tags; one "" (or -9) for a list without items.
  void GetWholeTips(std::vector<std::string>& vArray) const;
  void GetWholeLists(std::vector<std::string>& vArray) const;
  void GetWholeTags(std::vector<int16_t>& vArray) const;

  // For the owner and tests.
  int16_t TopIndex() const { return top_; }
  int32_t VisibleRows() const { return visible_rows_; }
  int32_t ListWidth() const { return width_; }
  int32_t ListHeight() const { return height_; }

 private:
  struct Item {
    std::string text;
    std::string tip;
    int16_t tag = 0;
    int16_t icon_x = -1;
    int16_t icon_y = -1;
    bool HasIcon() const { return !(icon_x == -1 && icon_y == -1); }
  };
  bool Valid(int32_t index) const { return index >= 0 && index < count_; }
  int32_t TextWidth(const std::string& text) const;
  // Draws item `index` into its row; TipReplaced places the text as a changed tip does.
  void DrawRow(int32_t index, bool TipReplaced);
  uint32_t ColorKey() const;

  RuntimeContext* ctx_ = nullptr;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t count_ = 0;
  std::string mark_;
  int32_t visible_rows_ = 0;
  ListRowPages rows_;
  std::unique_ptr<clsDirectDraw> window_;
  const clsDirectDraw* icon_sheet_ = nullptr;
  int16_t selected_ = 0;
  int16_t top_ = 0;
  std::vector<Item> items_ = std::vector<Item>(1);
  bool enabled_ = true;
  uint32_t colors_[5] = {};
  std::string font_name_;
  std::string palette_;  // the screen palette's file, resolved
};

}  // namespace velna::runtime
