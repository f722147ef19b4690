/*
 * Chooses the drawing tool and handles the palette's bookmarks. MapChipToolbar_ButtonClick tells
 * buttons apart by key; the three tool menu commands set their check mark and then go through it
 * too, so both ways end in ChooseTool. A tool choice also decides which mouse button may drag a
 * rectangle in the palette and in the map. Bookmarks live in s.PaletteBookmarks:
 * mnuBookmarkGo_Click stores a cell, and the toolbar returns to it by way of s.CurrentBookmark.
 */
#include "editor/mapeditor/canvas/drawing_tools.h"

#include <algorithm>
#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

// A key's position is its tool number in s.CurrentTool, so the order must match the cases in
// ChooseTool and StampMapChip.
constexpr const char* kToolKeys[] = {"tbrBrush", "tbrRanger", "tbrBucket"};
constexpr const char* kBookmarkKeys[] = {"tbrBookMarkZ", "tbrBookMarkX", "tbrBookMarkC", "tbrBookMarkV",
                                         "tbrBookMarkB"};
constexpr char kBookmarkLetters[] = "ZXCVB";

// Which button drags a rectangle: 0 left, 1 right, 255 none. A view set to drag nothing
// also gets a 1 x 1 rectangle and is redrawn.
void Drag(clsLayer5& view, uint8_t allow, bool reset) {
  view.DragAllow(allow);
  if (!reset) return;
  view.DragWidth(1);
  view.DragHeight(1);
  view.Refresh(false);
}

void ChooseTool(EditorContext& ctx, uint8_t tool) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  for (const char* key : kToolKeys)
    if (ToolbarButton* b = main.MapChipToolbar.Button(key)) b->Value(0);
  if (ToolbarButton* b = main.MapChipToolbar.Button(kToolKeys[tool])) b->Value(1);
  s.CurrentTool = tool;
  clsLayer5& chips = s.MapChipLayer();
  clsLayer5& map = s.MapLayer();
  // With the road/wall cells shown, the brush drags no rectangle in either view and both shrink to
  // one cell; otherwise reset is false and the present rectangles stay.
  const bool road = map.VisibleLayer5();
  switch (tool) {
    case 0:
      Drag(chips, road ? 255 : 0, road);
      Drag(map, road ? 255 : 1, road);
      break;
    case 1:
      Drag(chips, road ? 255 : 0, road);
      // The area fill needs the left button to draw its rectangle on the map, in road/wall mode
      // too.
      Drag(map, 0, true);
      break;
    default:
      Drag(chips, 255, true);
      Drag(map, 255, true);
      break;
  }
}

void GoToBookmark(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsLayer5& chips = s.MapChipLayer();
  // CurrentBookmark must be 0 to 4 here; the toolbar handler's wrapping and its loop keep it
  // there.
  const BookmarkRecord& b = s.PaletteBookmarks[static_cast<size_t>(s.CurrentBookmark)];
  // A stored cell off the palette (another sheet, a damaged file) goes to its nearest cell.
  const int32_t x = std::clamp<int32_t>(b.X, 0, std::max<int32_t>(0, chips.WidthNumber() - 1));
  // A stored row 12 in a palette of 8 rows becomes 7. The inner max keeps the upper limit from
  // going below 0 when the palette is empty, as std::clamp requires.
  const int32_t y = std::clamp<int32_t>(b.Y, 0, std::max<int32_t>(0, chips.HeightNumber() - 1));
  chips.SelectedX(static_cast<int16_t>(x));
  chips.SelectedY(static_cast<int16_t>(y));
  chips.DragWidth(1);
  chips.DragHeight(1);
  chips.SetCenterTo(x * 32, y * 32, 32, 32);
  ctx.Forms.Get<frmMain>().vsMapChips->Value(chips.GetPrintY());
  chips.Refresh(false);
}

void ChooseFromMenu(EditorContext& ctx, MenuItem* item, const char* key) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  for (MenuItem* m : {main.mnuBrush, main.mnuRanger, main.mnuFloodBucket}) m->Checked(false);
  item->Checked(true);
  if (ToolbarButton* b = main.MapChipToolbar.Button(key)) MapChipToolbar_ButtonClick(ctx, *b);
}

}  // namespace

void MapChipToolbar_ButtonClick(EditorContext& ctx, ToolbarButton& Button) {
  EditorState& s = ctx.State;
  for (uint8_t t = 0; t < 3; ++t)
    if (Button.Key == kToolKeys[t]) return ChooseTool(ctx, t);
  if (Button.Key == "tbrMapChip") return ctx.Calls.mnuMapChipAttribute_Click(ctx);
  if (Button.Key == "tbrPrevBookMark") {
    // Wraps round: back from 0 goes to 4, and below, on from 4 goes to 0.
    s.CurrentBookmark = static_cast<int16_t>(s.CurrentBookmark <= 0 ? 4 : s.CurrentBookmark - 1);
    return GoToBookmark(ctx);
  }
  if (Button.Key == "tbrNextBookMark") {
    s.CurrentBookmark = static_cast<int16_t>(s.CurrentBookmark >= 4 ? 0 : s.CurrentBookmark + 1);
    return GoToBookmark(ctx);
  }
  for (int16_t i = 0; i < 5; ++i) {
    if (Button.Key != kBookmarkKeys[i]) continue;
    s.CurrentBookmark = i;
    return GoToBookmark(ctx);
  }
}

void mnuBrush_Click(EditorContext& ctx) { ChooseFromMenu(ctx, ctx.Forms.Get<frmMain>().mnuBrush, "tbrBrush"); }
void mnuRanger_Click(EditorContext& ctx) { ChooseFromMenu(ctx, ctx.Forms.Get<frmMain>().mnuRanger, "tbrRanger"); }
void mnuFloodBucket_Click(EditorContext& ctx) {
  ChooseFromMenu(ctx, ctx.Forms.Get<frmMain>().mnuFloodBucket, "tbrBucket");
}

void mnuBookMark_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  for (size_t i = 0; i < 5; ++i) {
    const BookmarkRecord& b = ctx.State.PaletteBookmarks[i];
    // Bookmark 0 at column 3, row 5 starts with "&Z" and ends in "3, 5)". The text is built at
    // each opening, so mnuBookmarkGo_Click need not update it.
    main.mnuBookmarkGo[i]->Caption(std::string("&") + kBookmarkLetters[i] + " 책갈피로 설정 (현재 :" +
                                   std::to_string(b.X) + ", " + std::to_string(b.Y) + ")");
  }
}

// Leaves s.CurrentBookmark as it is. An index outside 0 to 4 is dropped before it reaches the
// array.
void mnuBookmarkGo_Click(EditorContext& ctx, int16_t Index) {
  if (Index < 0 || Index > 4) return;
  clsLayer5& chips = ctx.State.MapChipLayer();
  BookmarkRecord& b = ctx.State.PaletteBookmarks[static_cast<size_t>(Index)];
  b.X = chips.SelectedX();
  b.Y = chips.SelectedY();
}

}  // namespace velna::editor
