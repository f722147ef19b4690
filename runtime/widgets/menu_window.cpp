/*
 * Lays out a menu window, draws its frame and highlight, and turns keys into an answer.
 * ShowMenuWindow builds the labels first, because their measured sizes decide the frame that
 * BuildMenuFrame makes and the place of each item. RunModalMenu then draws frames until
 * MenuAnswered is set, as MenuWindowKeyDown does, and the choice is left in ctx.Ui.MenuSelected,
 * counted from 1, while the labels are indexed from 0. The labels read the shared WindowFont
 * whenever they build, so its size and weight must be set before a label gets a caption.
 */
#include "runtime/widgets/menu_window.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_input.h"
#include "runtime/widgets/text_chars.h"
#include "runtime/world/main_loop.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/screen/screen_components.h"
#include "runtime/gameplay/game_captions.h"

namespace velna::runtime {
namespace {

// Key bindings the window answers besides select (19) and cancel (20).
constexpr uint8_t kSkillsPage = 1;

constexpr int32_t kFrame = 20;           // frame around the content
constexpr int32_t kCentreTile = 50;      // the skin's centre tile, at (20, 20)
constexpr int32_t kEdgeFrom = 30;        // edge pieces are taken 30 pixels in
constexpr int32_t kLabelWidth = 500;
constexpr int32_t kTitleGap = 8;
constexpr int32_t kItemGap = 5;
// The items' font size; the title keeps the field's.
constexpr double kItemFontSize = 9;
constexpr std::string_view kEllipsis = "...";

void CopyPiece(clsDirectDraw& dest, const clsDirectDraw& skin, int32_t x, int32_t y, int32_t w, int32_t h,
               int32_t sx, int32_t sy) {
  // A piece of no size would read as the whole skin.
  if (w > 0 && h > 0) dest.BLTFast(skin, x, y, w, h, sx, sy);
}

void InitializeMenuLabel(RuntimeContext& ctx, clsTarvexLabel& label, const std::string& caption, int32_t line_space,
                         uint32_t color, uint32_t shadow) {
  // Position 0, 0 holds only until ShowMenuWindow knows the window's size and places the label.
  label.InitializeLabel(ctx, caption, &ctx.Resources.WindowFont, 0, 0, ctx.Screen.BackBuffer.get(), line_space,
                        ctx.Engine.ColorKey, color, shadow, false, nullptr, 0, kLabelWidth, ctx.Run.PaletteFile, false);
}

}  // namespace

// Returns 0 when the window is laid out, -1 when there is no item to show and 2 when it would be
// larger than 640 x 480. The position, the selection and the cancel rules are set only on 0.
int32_t ShowMenuWindow(RuntimeContext& ctx, std::vector<std::string>& Items, const std::string& Title,
                       uint8_t CancelItem, bool NoCancel, bool NoMark, bool KeepSelection) {
  WidgetState& w = ctx.Widgets;
  ScreenLayersState& layers = ctx.Layers;
  gfx::FontSpec& font = ctx.Resources.WindowFont;
  layers.MenuItemCount = 0;
  ApplyFontStyle(font, Component(ctx, kFieldComponent));

  layers.MenuTitleShown = !Title.empty();
  if (layers.MenuTitleShown) InitializeMenuLabel(ctx, w.MenuTitleLabel, Title, 3, kMenuTitleColor, kMenuTitleShadow);

  font.size = kItemFontSize;
  font.bold = false;
  // The first empty item ends the menu: "A", "", "C" shows one item.
  for (size_t k = 0; k < kMenuLabelCount && k < Items.size() && !Items[k].empty(); ++k) {
    // The mark is written into the caller's own strings, so Items afterwards holds the captions as
    // shown.
    if (!NoMark) Items[k] = ctx.Game.SystemCaptions[kMarkCaption] + Items[k];
    InitializeMenuLabel(ctx, w.MenuLabels[k], Items[k], 2, kMenuItemColor, kMenuItemShadow);
    ++layers.MenuItemCount;
  }
  // The items are built by now, so this size does not touch them; BuildMenuFrame hands this font
  // to the window's surface.
  font.size = 10;
  const uint8_t count = layers.MenuItemCount;
  if (count == 0) return -1;

  int32_t width = layers.MenuTitleShown ? w.MenuTitleLabel.Width() : 0;
  int32_t height = layers.MenuTitleShown ? w.MenuTitleLabel.Height() + kTitleGap : 0;
  for (size_t k = 0; k < count; ++k) {
    width = std::max(width, w.MenuLabels[k].Width());
    // The gap is counted after the last item too. A title 20 high and two items 12 high give 28 +
    // 17 + 17 = 62, so a window 102 high. The placing below must add the same gaps.
    height += w.MenuLabels[k].Height() + kItemGap;
  }
  BuildMenuFrame(ctx, width, height);
  const int32_t window_w = width + 2 * kFrame;
  const int32_t window_h = height + 2 * kFrame;
  if (window_w > 640 || window_h > 480) return 2;

  // Dividing by 2.0 keeps the half of an odd size for the rounding: a width of 101 gives 269.5.
  const int32_t x = RoundHalfEven(320 - window_w / 2.0);
  const int32_t y = RoundHalfEven(240 - window_h / 2.0);
  layers.MenuWindowPos = {x, y};
  int32_t item_y = y + kFrame;
  if (layers.MenuTitleShown) {
    w.MenuTitleLabel.X(x + kFrame);
    w.MenuTitleLabel.Y(y + kFrame);
    item_y += w.MenuTitleLabel.Height() + kTitleGap;
  }
  for (size_t k = 0; k < count; ++k) {
    w.MenuLabels[k].X(x + kFrame);
    w.MenuLabels[k].Y(item_y);
    item_y += w.MenuLabels[k].Height() + kItemGap;
  }

  InterfaceState& ui = ctx.Ui;
  // A kept selection stays on an item of this window.
  ui.MenuSelected = KeepSelection ? std::clamp<int16_t>(ui.MenuSelected, 1, count) : int16_t{1};
  // A CancelItem of 0 means the last item.
  w.MenuCancelItem = CancelItem == 0 ? count : CancelItem;
  w.MenuNoCancel = NoCancel;
  RefreshMenuSelection(ctx);
  return 0;
}

// Width and Height are the content's size; the frame adds 20 pixels on each side. Pieces go down
// in order: centre tiles over the whole window, then the edges, then the corners over the edges'
// ends. Without a skin the surface is still made, but no piece is drawn on it.
void BuildMenuFrame(RuntimeContext& ctx, int32_t Width, int32_t Height) {
  const int32_t w = Width + 2 * kFrame;
  const int32_t h = Height + 2 * kFrame;
  auto& surface = ctx.Layers.MenuWindowSurface;
  surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "the menu's window";
  args.Width = w;
  args.Height = h;
  surface->InitializeSurface(&ctx.DirectDraw, args);
  surface->SettingFont(ctx.Resources.WindowFont);
  const clsDirectDraw* skin = ctx.Resources.SelectionSkin.get();
  if (!skin || !surface->Surface()) return;
  clsDirectDraw& d = *surface;
  const int32_t sw = skin->Width(), sh = skin->Height();
  // The last tile is cut to what is left: a width of 130 takes tiles of 50, 50 and 30.
  for (int32_t y = 0; y < h; y += kCentreTile)
    for (int32_t x = 0; x < w; x += kCentreTile)
      CopyPiece(d, *skin, x, y, std::min(kCentreTile, w - x), std::min(kCentreTile, h - y), kFrame, kFrame);
  for (int32_t x = 0; x < w; x += kFrame) {
    CopyPiece(d, *skin, x, 0, std::min(kFrame, w - x), kFrame, kEdgeFrom, 0);
    CopyPiece(d, *skin, x, h - kFrame, std::min(kFrame, w - x), kFrame, kEdgeFrom, sh - kFrame);
  }
  for (int32_t y = 0; y < h; y += kFrame) {
    CopyPiece(d, *skin, 0, y, kFrame, std::min(kFrame, h - y), 0, kEdgeFrom);
    CopyPiece(d, *skin, w - kFrame, y, kFrame, std::min(kFrame, h - y), sw - kFrame, kEdgeFrom);
  }
  CopyPiece(d, *skin, 0, 0, kFrame, kFrame, 0, 0);
  CopyPiece(d, *skin, w - kFrame, 0, kFrame, kFrame, sw - kFrame, 0);
  CopyPiece(d, *skin, 0, h - kFrame, kFrame, kFrame, 0, sh - kFrame);
  CopyPiece(d, *skin, w - kFrame, h - kFrame, kFrame, kFrame, sw - kFrame, sh - kFrame);
}

// Colours every item again, not just the two that changed, so it needs no record of the previous
// selection. The captions are unchanged, so the text is redrawn in place without a new layout.
void RefreshMenuSelection(RuntimeContext& ctx) {
  WidgetState& w = ctx.Widgets;
  for (int16_t k = 1; k <= ctx.Layers.MenuItemCount && k <= static_cast<int16_t>(kMenuLabelCount); ++k) {
    clsTarvexLabel& label = w.MenuLabels[static_cast<size_t>(k - 1)];
    const bool selected = k == ctx.Ui.MenuSelected;
    label.ForeColor(selected ? kMenuSelectedColor : kMenuItemColor);
    label.BackGroundColor(selected ? kMenuSelectedShadow : kMenuItemShadow);
    label.RefreshLabelText();
  }
}

// Returns false when a quit request ends the wait before an answer. MenuAnswered is cleared first,
// or the answer to an earlier menu would end this one at once.
bool RunModalMenu(RuntimeContext& ctx) {
  InterfaceState& ui = ctx.Ui;
  ui.MenuWindowOpen = true;
  ui.ModalMenuActive = true;
  ui.MenuAnswered = false;
  while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
  }
  ui.ModalMenuActive = false;
  ui.MenuWindowOpen = false;
  return ui.MenuAnswered;
}

// The bindings are tested in order, so a key code bound twice acts only as the first of them. The
// selection stops at both ends without wrapping, yet the move sound plays there too if there are
// several items.
void MenuWindowKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  const auto& keys = ctx.Resources.KeyCodes;
  InterfaceState& ui = ctx.Ui;
  const WidgetState& w = ctx.Widgets;
  const uint8_t count = ctx.Layers.MenuItemCount;
  if (KeyCode == keys[binding::kSkillInfo]) {
    if (ui.MenuPage == kSkillsPage) ui.MenuAnswered = true;
  } else if (KeyCode == keys[binding::kConfirm]) {
    ui.MenuAnswered = true;
    ui.MenuCancelled = false;
    ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuSelectSound);
  } else if (KeyCode == keys[binding::kCancel]) {
    if (w.MenuNoCancel) return;
    // Cancelling also moves the selection, so a caller reading only MenuSelected gets the cancel
    // item.
    ui.MenuSelected = w.MenuCancelItem;
    ui.MenuAnswered = true;
    ui.MenuCancelled = true;
  } else if (KeyCode == keys[binding::kMenuUp]) {
    if (ui.MenuSelected > 1) {
      --ui.MenuSelected;
      RefreshMenuSelection(ctx);
    }
    if (count > 1) ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuMoveSound);
  } else if (KeyCode == keys[binding::kMenuDown]) {
    if (ui.MenuSelected < count) {
      ++ui.MenuSelected;
      RefreshMenuSelection(ctx);
    }
    if (count > 1) ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuMoveSound);
  }
}

// Only the texts change: the frame and the item positions stay as ShowMenuWindow set them, and no
// mark is added here.
void SetMenuItemCaptions(RuntimeContext& ctx, const std::vector<std::string>& Items) {
  // The items keep the font they were laid out in.
  gfx::FontSpec& font = ctx.Resources.WindowFont;
  const gfx::FontSpec before = font;
  font.size = kItemFontSize;
  font.bold = false;
  for (size_t k = 0; k < ctx.Layers.MenuItemCount && k < kMenuLabelCount && k < Items.size(); ++k)
    ctx.Widgets.MenuLabels[k].Caption(Items[k]);
  font = before;
}

void SetFittedFirstItem(RuntimeContext& ctx, std::string_view Head, std::string_view Tail) {
  gfx::FontSpec& font = ctx.Resources.WindowFont;
  const gfx::FontSpec before = font;
  font.size = kItemFontSize;
  font.bold = false;
  std::string line = std::string(Head) + std::string(Tail);
  if (const clsDirectDraw* box = ctx.Layers.MenuWindowSurface.get()) {
    // A label's width is the sum of its characters' advances.
    auto width = [&](std::string_view text) { return ctx.DirectDraw.Fonts().MeasureText(font, text).cx; };
    // Taking the frame off gives back the content width ShowMenuWindow measured: a box of 540
    // leaves 500.
    const int32_t room = box->Width() - 2 * kFrame;
    if (width(line) > room) {
      const std::string end = std::string(kEllipsis) + std::string(Tail);
      const int32_t head_room = room - width(end);
      const std::vector<size_t> starts = CharStarts(Head);
      size_t kept = 0;
      for (int32_t run = 0; kept + 1 < starts.size(); ++kept) {
        run += width(Head.substr(starts[kept], starts[kept + 1] - starts[kept]));
        // Stops with kept at the first character that does not fit. With 70 pixels of room and
        // characters 8 wide, eight make 64 and the ninth 72, so eight stay.
        if (run > head_room) break;
      }
      // The tail is what the line is for: it stays whole even where nothing of the head fits.
      line = head_room < 0 ? std::string(Tail) : std::string(Head.substr(0, starts[kept])) + end;
    }
  }
  ctx.Widgets.MenuLabels[0].Caption(line);
  font = before;
}

void RefreshMenuTitleLabel(RuntimeContext& ctx) { ctx.Widgets.MenuTitleLabel.Refresh(); }

// Index counts from 0, unlike MenuSelected; one out of range is ignored.
void RefreshMenuLabel(RuntimeContext& ctx, int16_t Index) {
  if (Index >= 0 && static_cast<size_t>(Index) < kMenuLabelCount)
    ctx.Widgets.MenuLabels[static_cast<size_t>(Index)].Refresh();
}

}  // namespace velna::runtime
