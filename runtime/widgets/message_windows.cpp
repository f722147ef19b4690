/*
 * Puts up three kinds of small window over the map. The game menu is composed from row pictures
 * onto a surface of its own, using the row count and choice kept in WidgetState, so a change of
 * either shows only after DrawMessageFrame runs again. Message boxes and notices open a one-item
 * menu window and, unless told not to wait, run frames until MenuAnswered is set or the game
 * quits. The balloon is a label placed in the map view; it blocks nothing and leaves its state and
 * timer in InterfaceState.
 */
#include "runtime/widgets/message_windows.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/widgets/text_chars.h"
#include "runtime/world/main_loop.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/gameplay/basic_sound.h"

namespace velna::runtime {
namespace {

constexpr size_t kNoticeComponent = 7;
// Row pictures are stacked in one skin bitmap, so a row is a sixth of its height.
constexpr int32_t kSkinPictures = 6;
constexpr int32_t kBalloonWidth = 400;
constexpr uint8_t kMostRows = 6;
constexpr uint8_t kNoticeCancelItem = 255;

// The row pictures of a game menu of 3 to 6 rows.
const std::vector<int32_t>& RowPictures(uint8_t rows) {
  // Entry r is the picture for window row r. Shorter menus drop pictures 4, 3 and 1 in that order,
  // and picture 5 closes every menu.
  static const std::array<std::vector<int32_t>, 4> kPictures{{
      {0, 2, 5},
      {0, 1, 2, 5},
      {0, 1, 2, 3, 5},
      {0, 1, 2, 3, 4, 5},
  }};
  return kPictures[std::clamp<size_t>(rows, kReducedMenuRows, kMostRows) - kReducedMenuRows];
}

// A one-item menu window over the game; the caller waits.
void OpenOneItemWindow(RuntimeContext& ctx, const std::string& Text, const std::string& Title, uint8_t CancelItem) {
  std::vector<std::string> items{Text};
  ctx.Interface.ShowMenuWindow(ctx, items, Title, CancelItem, false, true, false);
  ctx.Ui.MenuWindowOpen = true;
  // Cleared before the caller waits, or an answer left from an earlier menu would end the wait at
  // once.
  ctx.Ui.MenuAnswered = false;
}

}  // namespace

void ShowMessageWindow(RuntimeContext& ctx, uint8_t HAlign, uint8_t VAlign, bool Reduced) {
  WidgetState& w = ctx.Widgets;
  w.MessageWindowChoice = 1;
  if (Reduced) {
    w.MessageWindowRows = kReducedMenuRows;
  } else {
    // Beyond the two extra entries the editor offers, the menu keeps its six rows.
    w.MessageWindowRows = static_cast<uint8_t>(4 + std::min<uint8_t>(ctx.Game.GameInfo.UserMenuCount, 2));
    // Only the full menu reopens on the row chosen last; 0 means none, so row 1.
    w.MessageWindowChoice = w.LastMessageWindowChoice != 0 ? w.LastMessageWindowChoice : 1;
  }
  const clsDirectDraw* skin = ctx.Resources.MenuSkinA.get();
  const int32_t skin_w = skin ? skin->Width() : 0;
  // Without the skin, width and tile height are 0, the surface below stays uninitialised and
  // nothing is drawn.
  w.MessageTileHeight = skin ? skin->Height() / kSkinPictures : 0;

  auto& surface = ctx.Layers.MessageWindowSurface;
  surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.Width = skin_w;
  args.Height = w.MessageWindowRows * w.MessageTileHeight;
  args.TransparentColor = ctx.Engine.ColorKey;
  args.What = "the game menu's window as wide as skins\\menua.bmp";
  if (!ctx.Run.PaletteFile.empty()) {
    if (auto path = fs::GameFolder(ctx.Run.GamePath).Resolve(ctx.Run.PaletteFile)) args.PalettePath = path->string();
  }
  if (args.Width > 0 && args.Height > 0) surface->InitializeSurface(&ctx.DirectDraw, args);

  const int32_t width = args.Width, height = args.Height;
  // The default is the lower left, 15 pixels from the edges of a 640 by 480 screen. A window of
  // 200 by 160 stands at (15, 305), centred at (220, 160), and at the upper right at (425, 30).
  int32_t x = 15, y = 465 - height;
  if (HAlign == 1) x = RoundHalfEven(320 - width / 2.0);
  if (HAlign == 2) x = 625 - width;
  if (VAlign == 1) y = RoundHalfEven(240 - height / 2.0);
  if (VAlign == 2) y = 30;
  ctx.Layers.MessageWindowPos = {x, y};
  DrawMessageFrame(ctx);
  ctx.Ui.SystemMenuOpen = true;
}

void DrawMessageFrame(RuntimeContext& ctx) {
  WidgetState& w = ctx.Widgets;
  clsDirectDraw* surface = ctx.Layers.MessageWindowSurface.get();
  gfx::FontSpec& font = ctx.Resources.WindowFont;
  font.size = 10;
  font.bold = false;
  if (!surface || !surface->Surface()) return;
  surface->SettingFont(font);
  const clsDirectDraw* a = ctx.Resources.MenuSkinA.get();
  const clsDirectDraw* b = ctx.Resources.MenuSkinB.get();
  const clsDirectDraw* mask = ctx.Resources.MessageMaskSkin.get();
  const int32_t t = w.MessageTileHeight;
  const int32_t width = a ? a->Width() : 0;
  if (!a || t <= 0 || width <= 0) return;
  const uint8_t rows = w.MessageWindowRows;
  const std::vector<int32_t>& pictures = RowPictures(rows);
  // With tiles 40 high, the last row of a three-row menu goes to y 80 and is cut from y 200,
  // picture 5.
  for (int32_t r = 0; r < rows; ++r) surface->BLTFast(*a, 0, r * t, width, t, 0, pictures[static_cast<size_t>(r)] * t);
  const uint8_t c = w.MessageWindowChoice;
  // The choice counts from 1, and one outside the rows shown leaves the menu without a highlight.
  if (b && c >= 1 && c <= rows)
    surface->BLTFast(*b, 0, (c - 1) * t, width, t, 0, pictures[static_cast<size_t>(c - 1)] * t);
  if (!mask) return;
  const auto& allowed = ctx.Game.MenuAllowed;
  auto cover = [&](int32_t row) { surface->BLTFast(*mask, 0, row * t, width, t, 0, row * t, true); };
  // allowed[1] governs picture 2, which is row 1 of the reduced menu but row 2 of the longer ones;
  // picture 1, governed by allowed[0], is absent from the reduced menu. Covering comes last so
  // that it also lies over a highlighted row.
  if (rows == kReducedMenuRows) {
    if (allowed[1] == 0) cover(1);
  } else {
    if (allowed[0] == 0) cover(1);
    if (allowed[1] == 0) cover(2);
  }
}

bool GameMessageBox(RuntimeContext& ctx, const std::string& Title, const std::string& Text, bool NoWait) {
  OpenOneItemWindow(ctx, Text, Title, 1);
  // With NoWait the window is still open on return, and the caller has to run WaitMessageKey or
  // close it.
  if (!NoWait) WaitMessageKey(ctx);
  return true;
}

void WaitMessageKey(RuntimeContext& ctx) {
  InterfaceState& ui = ctx.Ui;
  // Keeps the main loop's pass from reading the list keys while the box is up.
  ui.ModalMenuActive = true;
  while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
    // Ends the wait without an answer: MenuAnswered stays false, yet the window is closed below.
    if (BindingHeld(ctx, binding::kStopWait)) break;
  }
  ui.ModalMenuActive = false;
  ui.MenuWindowOpen = false;
}

void ShowNotice(RuntimeContext& ctx, const std::string& Text, const std::string& Title) {
  OpenOneItemWindow(ctx, Text, Title, kNoticeCancelItem);
  InterfaceState& ui = ctx.Ui;
  ui.ModalMenuActive = true;
  // Unlike WaitMessageKey, this loop ignores the stop key, so only an answer or quitting ends it.
  while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
  }
  ui.ModalMenuActive = false;
  ui.MenuWindowOpen = false;
}

void ShowBalloonMessage(RuntimeContext& ctx, const std::string& Text, int16_t Seconds, uint8_t HorizontalMode,
                        uint8_t VerticalMode, bool Silent) {
  // Returns before touching any state, so a balloon already up stays as it is.
  if (Text.empty()) return;
  InterfaceState& ui = ctx.Ui;
  ui.BalloonHidden = false;
  const ScreenComponentRecord& notice = ctx.Game.GameInfo.Components[kNoticeComponent];
  // Restyles the shared window font, and must come before InitializeLabel, which is handed a
  // pointer to it.
  ApplyFontStyle(ctx.Resources.WindowFont, notice);
  clsTarvexLabel& label = ctx.Widgets.BalloonLabel;
  label.InitializeLabel(ctx, Text, &ctx.Resources.WindowFont, 0, 0, ctx.Screen.BackBuffer.get(), 3,
                        ctx.Engine.ColorKey, static_cast<uint32_t>(notice.BackColor),
                        static_cast<uint32_t>(notice.ForeColor), false, nullptr, 0, kBalloonWidth, ctx.Run.PaletteFile,
                        false);
  // The whole screen stands in when no map layer is loaded. A label of 300 by 60 then goes to (15,
  // 405) by default, and to x 325 at the right.
  int32_t cx = 0, cy = 0, cw = 640, ch = 480;
  if (const clsLayer5* map = ctx.Map.MapLayer.get()) {
    cx = map->ClipX();
    cy = map->ClipY();
    cw = map->ClipWidth();
    ch = map->ClipHeight();
  }
  const int32_t w = label.Width(), h = label.Height();
  int32_t x = cx + 15, y = cy + ch - h - 15;
  if (HorizontalMode == 1) x = RoundHalfEven((cx + cw) / 2.0 - w / 2.0);
  if (HorizontalMode == 2) x = cx + cw - 15 - w;
  if (VerticalMode == 1) y = RoundHalfEven((cy + ch) / 2.0 - h / 2.0);
  if (VerticalMode == 2) y = cy + 30;
  label.X(x);
  label.Y(y);
  label.Visible(true);
  ui.BalloonShown = true;
  ui.BalloonTimer = Seconds >= 1 ? Seconds : int16_t{0};
  if (!Silent) PlayBasicSound(ctx);
}

LabelBox BalloonLabelBox(RuntimeContext& ctx) {
  const clsTarvexLabel& label = ctx.Widgets.BalloonLabel;
  return {label.Visible(), label.X(), label.Y(), label.Width(), label.Height()};
}

void RefreshBalloonLabel(RuntimeContext& ctx) { ctx.Widgets.BalloonLabel.Refresh(); }

// Changes the label alone; BalloonShown and BalloonTimer keep their values.
void SetBalloonLabelVisible(RuntimeContext& ctx, bool Visible) { ctx.Widgets.BalloonLabel.Visible(Visible); }

}  // namespace velna::runtime
