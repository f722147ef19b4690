/*
 * Keeps a list's items beside a rendered picture of each row, and composes the visible rows with
 * the highlighted one into a window surface. InitializeList has to come first, since the context,
 * geometry, colours and row pages used for drawing are set there. AddItem, RemoveItem and
 * SetListTip change the item and its row at the same index, so picture and data stay paired.
 * Refresh then copies rows from top_ on and paints the selection over them. Which indexes exist is
 * decided by count_, not by the size of items_.
 */
#include "runtime/widgets/cls_lists.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/runtime_context.h"
#include "runtime/widgets/text_chars.h"

namespace velna::runtime {
namespace {

constexpr int16_t kRowFontSize = 10;
constexpr int16_t kTipFontSize = 9;
constexpr int32_t kSelectionBarHeight = 18;
constexpr int32_t kIconSide = 16;
constexpr int32_t kIconTextX = 18;
constexpr int16_t kEmptyTag = -9;

}  // namespace

// Defined here, not in the header, because destroying the unique_ptr window_ needs the complete
// clsDirectDraw type.
clsLists::clsLists() = default;
clsLists::~clsLists() = default;

std::string clsLists::SelectedTag() const { return Valid(selected_) ? std::to_string(items_[selected_].tag) : ""; }

uint32_t clsLists::ColorKey() const { return ctx_ ? ctx_->Engine.ColorKey : 0; }

// Bold, italic and underline go; the list's texts never take them from another window's use
// of the font.
void clsLists::FontSet(clsDirectDraw& DestSurface, int16_t FontSize) {
  if (!ctx_) return;
  gfx::FontSpec& font = ctx_->Resources.WindowFont;
  font.bold = false;
  font.italic = false;
  font.underline = false;
  font.size = FontSize;
  if (!font_name_.empty()) font.name = font_name_;
  DestSurface.SettingFont(font);
}

// Measures with the shared window font as it stands, so FontSet must have set the wanted size
// first.
int32_t clsLists::TextWidth(const std::string& text) const {
  if (!ctx_) return 0;
  return ctx_->DirectDraw.Fonts().MeasureText(ctx_->Resources.WindowFont, text).cx;
}

void clsLists::InitializeList(RuntimeContext& ctx, const std::vector<std::string>&, const std::vector<std::string>&,
                              const clsDirectDraw* SourceSkin, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                              const std::string& Mark, bool EmptyList, const clsDirectDraw* vIconSurface,
                              uint32_t Color1, uint32_t Color2, uint32_t Color3, uint32_t Color4, uint32_t Color5,
                              const std::string& FontName) {
  ctx_ = &ctx;
  selected_ = 0;
  top_ = 0;
  std::string palette;
  if (!ctx.Run.PaletteFile.empty()) {
    if (auto path = fs::GameFolder(ctx.Run.GamePath).Resolve(ctx.Run.PaletteFile)) palette = path->string();
  }
  window_ = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.Width = EmptyList || !SourceSkin ? Width : SourceSkin->Width();
  args.Height = EmptyList || !SourceSkin ? Height : SourceSkin->Height();
  args.TransparentColor = ctx.Engine.ColorKey;
  args.PalettePath = palette;
  args.What = "a list's window";
  window_->InitializeSurface(&ctx.DirectDraw, args);
  // Without a surface the pointer is dropped, so Refresh does nothing while items can still be
  // added and read.
  if (!window_->Surface()) window_.reset();

  x_ = X;
  y_ = Y;
  width_ = Width;
  height_ = Height;
  mark_ = Mark;
  visible_rows_ = RoundHalfEven(Height / static_cast<double>(kRowHeight));
  icon_sheet_ = vIconSurface;
  // Colours in order: row text, selected text, row tip, selected tip, selection bar.
  colors_[0] = Color1;
  colors_[1] = Color2;
  colors_[2] = Color3;
  colors_[3] = Color4;
  colors_[4] = Color5;
  font_name_ = FontName;
  // Items of an earlier set-up may still be in items_; this count hides them until the first
  // AddItem replaces them.
  count_ = -1;
  palette_ = palette;
  rows_.Reset(&ctx.DirectDraw, Width, ctx.Engine.ColorKey, palette_);
}

void clsLists::DrawRow(int32_t index, bool TipReplaced) {
  int32_t y = 0;
  // RowSurface also sets y, the row's top within the returned surface, so every offset below is
  // added to it.
  clsDirectDraw* rows = rows_.RowSurface(index, y);
  if (!rows) return;
  const Item& item = items_[static_cast<size_t>(index)];
  FontSet(*rows, kRowFontSize);
  rows->SettingFontTransparent(true);
  rows->SettingForeColor(colors_[0]);
  if (item.HasIcon()) {
    if (icon_sheet_) rows->BLTFast(*icon_sheet_, 0, y + 1, kIconSide, kIconSide, item.icon_x, item.icon_y, true);
    rows->DrawText(kIconTextX, y + (TipReplaced ? 3 : 2), item.text);
  } else {
    rows->DrawText(0, y + (TipReplaced ? 2 : 0), mark_ + item.text);
  }
  if (!item.tip.empty()) {
    FontSet(*rows, kTipFontSize);
    rows->SettingForeColor(colors_[2]);
    // Right-aligned: in a list 200 wide, a tip 30 wide starts at x 170. The tip's font size is set
    // above because the width depends on it.
    rows->DrawText(width_ - TextWidth(item.tip), y + 3, item.tip);
  }
}

void clsLists::AddItem(const std::string& ItemName, const std::string& Tip, int32_t InsertIndex, int16_t TagIndex,
                       int16_t IconX, int16_t IconY) {
  if (!ctx_) return;
  const Item item{ItemName, Tip, TagIndex, IconX, IconY};
  // With three items this gives 2, so the new one lands at 3. With the empty count of -1 it gives
  // -2, which starts the list over with this item alone; a caller passing -2 gets the same.
  if (InsertIndex == -1) InsertIndex = count_ - 1;
  if (InsertIndex == -2 || count_ == 0) {
    rows_.Reset(&ctx_->DirectDraw, width_, ColorKey(), palette_);
    rows_.Insert(0);
    items_.assign(1, item);
    count_ = 1;
    DrawRow(0, false);
    return;
  }
  // An item goes after an existing one.
  if (!Valid(InsertIndex)) return;
  const int32_t at = InsertIndex + 1;
  // The row must exist before DrawRow can render into it, and later rows shift just as their items
  // do.
  rows_.Insert(at);
  items_.insert(items_.begin() + at, item);
  ++count_;
  DrawRow(at, false);
}

void clsLists::RemoveItem(int32_t DestIndex) {
  if (!Valid(DestIndex)) return;
  if (count_ == 1) {
    items_.assign(1, Item{"", "", 0, 0, 0});
    rows_.Erase(0);
    count_ = -1;
    return;
  }
  rows_.Erase(DestIndex);
  items_.erase(items_.begin() + DestIndex);
  --count_;
  // Only removing the last row while it is selected leaves the selection past the end; otherwise
  // the index stays and may now denote the next item.
  if (selected_ == count_) selected_ = static_cast<int16_t>(std::max(selected_ - 1, 0));
  // Scrolls back when the window would end one row past the items: with 5 visible rows and top_ 5,
  // going from 10 items to 9 makes 5 + 5 - 1 equal 9, so top_ becomes 4.
  if (top_ + visible_rows_ - 1 == count_ && top_ != 0) --top_;
  Refresh();
}

void clsLists::SetListTip(int32_t Index, const std::string& NewTip) {
  if (!Valid(Index)) return;
  items_[static_cast<size_t>(Index)].tip = NewTip;
  // Text is drawn transparently, so the old tip would show through the new one without this.
  rows_.ClearRow(Index);
  DrawRow(Index, true);
  Refresh();
}

void clsLists::Refresh() {
  if (!window_ || !ctx_) return;
  clsDirectDraw& w = *window_;
  // The bar and selected text go only into the window; the stored rows keep their plain look, so
  // moving the selection renders no row again.
  rows_.CopyTo(w, x_, y_, top_, height_);
  // A list without items shows no bar and no row.
  if (count_ < 1 || !Valid(selected_)) return;
  const int32_t s = kRowHeight * (selected_ - top_);
  FontSet(w, kRowFontSize);
  w.SettingFontTransparent(true);
  w.SettingForeColor(colors_[1]);
  w.BltColorFill(x_, y_ + s, width_, kSelectionBarHeight, w.GetMatchColor(colors_[4]));
  const Item& item = items_[static_cast<size_t>(selected_)];
  if (item.HasIcon()) {
    if (icon_sheet_) w.BLTFast(*icon_sheet_, x_, y_ + s + 1, kIconSide, kIconSide, item.icon_x, item.icon_y, true);
    w.DrawText(x_ + kIconTextX, y_ + s + 3, item.text);
  } else {
    w.DrawText(x_, y_ + s + 2, mark_ + item.text);
  }
  if (!item.tip.empty()) {
    FontSet(w, kTipFontSize);
    w.SettingForeColor(colors_[3]);
    w.DrawText(x_ + width_ - TextWidth(item.tip), y_ + s + 3, item.tip);
  }
}

void clsLists::ListKeyStroke(int32_t KeyCode) {
  if (!enabled_) return;
  switch (KeyCode) {
    case 0:
      if (count_ < 1 || selected_ == 0) return;
      if (selected_ == top_) --top_;
      --selected_;
      Refresh();
      return;
    case 1:
      if (count_ < 1 || selected_ == count_ - 1) return;
      // Scrolls only from the bottom visible row: with top_ 0 and 5 visible rows, going down from
      // 4 gives top_ 1 and selected_ 5, still at the bottom.
      if (selected_ == top_ + visible_rows_ - 1) ++top_;
      ++selected_;
      Refresh();
      return;
    case 2:
      if (ctx_) ctx_->Ui.MenuPage = 0;
      return;
    default:
      return;
  }
}

std::string clsLists::GetListTip(int32_t Index) const { return Valid(Index) ? items_[Index].tip : std::string(); }
int16_t clsLists::GetListTag(int32_t Index) const { return Valid(Index) ? items_[Index].tag : int16_t{0}; }
std::string clsLists::GetList(int32_t Index) const { return Valid(Index) ? items_[Index].text : std::string(); }

void clsLists::SetWholeTag(const std::vector<int16_t>& vNewTag) {
  for (int32_t i = 0; i < count_; ++i)
    items_[static_cast<size_t>(i)].tag = static_cast<size_t>(i) < vNewTag.size() ? vNewTag[static_cast<size_t>(i)] : 0;
}

// Tags are not drawn, so no row needs rendering again.
void clsLists::SetListTag(int32_t Index, int16_t NewTag) {
  if (Valid(Index)) items_[static_cast<size_t>(Index)].tag = NewTag;
}

// Compares the bare text, without the mark drawn before it; among duplicates the first index wins.
int16_t clsLists::CheckList(const std::string& vList) const {
  for (int32_t i = 0; i < count_; ++i)
    if (items_[static_cast<size_t>(i)].text == vList) return static_cast<int16_t>(i);
  return -1;
}

void clsLists::GetWholeTips(std::vector<std::string>& vArray) const {
  vArray.clear();
  if (count_ < 1) {
    vArray.emplace_back();
    return;
  }
  for (int32_t i = 0; i < count_; ++i) vArray.push_back(items_[static_cast<size_t>(i)].tip);
}

void clsLists::GetWholeLists(std::vector<std::string>& vArray) const {
  vArray.clear();
  if (count_ < 1) {
    vArray.emplace_back();
    return;
  }
  for (int32_t i = 0; i < count_; ++i) vArray.push_back(items_[static_cast<size_t>(i)].text);
}

void clsLists::GetWholeTags(std::vector<int16_t>& vArray) const {
  vArray.clear();
  if (count_ < 1) {
    vArray.push_back(kEmptyTag);
    return;
  }
  for (int32_t i = 0; i < count_; ++i) vArray.push_back(items_[static_cast<size_t>(i)].tag);
}

}  // namespace velna::runtime
