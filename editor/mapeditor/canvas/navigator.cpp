/*
 * Draws a scaled-down map with NPC marks and a frame around the part the main view shows.
 * RebuildNavigator sizes the image and creates the surfaces, then RenderNavigator fills one
 * surface per layer, and the marks go on a surface of their own. DrawNavigatorViewport stacks
 * these into the composite, which PresentNavigator copies to the window. Scrolling goes both ways:
 * SyncNavigatorView moves the frame after the main view, and NavigatorScrollTo moves the main view
 * after the frame. All of it shares the NavigatorState in the editor state, and a single changed
 * cell is redrawn without a rebuild.
 */
#include "editor/mapeditor/canvas/navigator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/color.h"

namespace velna::editor {

namespace {

constexpr int32_t kTile = 32;             // map pixels per tile
constexpr uint32_t kViewFrameGreen = 0x1EFF1E;     // RGB(30, 255, 30)

NavigatorState& Nav(EditorContext& ctx) { return ctx.State.Navigator; }

// The navigator works only on a bound map that has a size: it divides by it.
bool HasMap(const NavigatorState& n) {
  // The stored pixel size and the layer's present size are both tested, since the first is only as
  // fresh as the last rebuild.
  return n.NavSourceLayer && n.NavMapWidth > 0 && n.NavMapHeight > 0 && n.NavSourceLayer->WidthNumber() > 0 &&
         n.NavSourceLayer->HeightNumber() > 0;
}

bool HasSurfaces(const NavigatorState& n) {
  // RebuildNavigator makes the five surfaces together; before that the drawing calls return at
  // once.
  return n.NavComposite && n.NavBackground && n.NavLayer1 && n.NavLayer2 && n.NavLayer3;
}

// One tile of the source layer's sheet, stretched over the cell square at (x, y).
void DrawTile(clsDirectDraw& dest, clsLayer5& src, int16_t index, int32_t x, int32_t y, int32_t cell,
              bool transparent) {
  // Index 0 is an empty cell. A negative sheet position means that the tile cannot be found, so
  // nothing is copied.
  if (index == 0) return;
  const int32_t sx = src.GetTileImageX(index);
  const int32_t sy = src.GetTileImageY(index);
  if (sx < 0 || sy < 0) return;
  dest.BLT(src.GetTileImageSurface(), x, y, kTile, kTile, sx, sy, transparent, cell, cell);
}

// The cell of layer 1, 2 or 3 at tile (x, y), drawn from the source layer.
void DrawCell(EditorContext& ctx, NavigatorState& n, uint8_t layer, int32_t x, int32_t y) {
  clsLayer5& src = *n.NavSourceLayer;
  const int32_t cell = n.NavCellSize;
  const int32_t px = x * cell, py = y * cell;
  const uint32_t key = ctx.State.Engine.ColorKey;
  switch (layer) {
    case 1: {
      const int16_t i = src.GetLayer1(x, y);
      // Layer 1 is the opaque bottom of the composite, so its empty cells are filled with 0 and
      // not with the colour key.
      if (i == 0)
        n.NavLayer1->BltColorFill(px, py, cell, cell, 0);
      else
        DrawTile(*n.NavLayer1, src, i, px, py, cell, false);
      break;
    }
    case 2:
      // The three parts of layer 2 are drawn with transparency, so the cell has to be cleared
      // first or its former tile would show through.
      n.NavLayer2->BltColorFill(px, py, cell, cell, key);
      for (const int16_t i : {src.GetLayer2A(x, y), src.GetLayer2B(x, y), src.GetLayer2C(x, y)})
        DrawTile(*n.NavLayer2, src, i, px, py, cell, true);
      break;
    case 3: {
      const int16_t i = src.GetLayer3(x, y);
      // Opaque: the tile's key-coloured pixels stay key-coloured, so they let the floor show.
      if (i == 0)
        n.NavLayer3->BltColorFill(px, py, cell, cell, key);
      else
        DrawTile(*n.NavLayer3, src, i, px, py, cell, false);
      break;
    }
    // A change reported for any other layer has no picture here and is ignored.
    default:
      break;
  }
}

void DrawMarkers(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  EditorState& s = ctx.State;
  clsDirectDraw& primary = s.PrimarySurface();
  const uint32_t red = primary.GetMatchColor(gfx::kRgbRed);
  const uint32_t green = primary.GetMatchColor(kViewFrameGreen);
  // A mark is 64 map pixels, or two tiles, wide. With a 3200-pixel map in a 400-pixel image that
  // is 400 * 64 / 3200 = 8 pixels, and never less than 1.
  n.NavMarkSize = static_cast<int16_t>(std::max<int32_t>(n.NavUnitX * 64 / n.NavMapWidth, 1));
  // The surface is wiped to the colour key and all marks are drawn anew, so a moved or deleted NPC
  // leaves no trace and the rest stays transparent.
  n.NavBackground->BltColorFill(0, 0, 0, 0, s.Engine.ColorKey);
  const double per_x = static_cast<double>(n.NavMapWidth) / n.NavUnitX;
  const double per_y = static_cast<double>(n.NavMapHeight) / n.NavUnitY;
  // The smaller of the two counts is used, so the loop cannot run past the vector.
  const int32_t count = std::min<int32_t>(s.NPCCount, static_cast<int32_t>(s.NPCs.size()));
  for (int32_t i = 0; i < count; ++i) {
    const NPCRecord& r = s.NPCs[static_cast<size_t>(i)];
    // NPC positions count in steps of 8 map pixels. With X = 50, CrashX = 2 and 8 map pixels per
    // image pixel, the mark's left edge is 48 * 8 / 8 = 48.
    const int32_t left = gfx::RoundToPixel((r.X - r.CrashX) * 8 / per_x);
    const int32_t top = gfx::RoundToPixel((r.Y - r.CrashY) * 8 / per_y);
    n.NavBackground->BltColorFill(left, top, n.NavMarkSize, n.NavMarkSize, r.Hostile ? red : green);
  }
}

void InnerSize(EditorContext& ctx, double& w, double& h, int32_t& status) {
  frmNav& f = ctx.Forms.Get<frmNav>();
  w = f.ScaleWidth();
  h = f.ScaleHeight();
  status = f.StatusBarHeight();
}

}  // namespace

// Fits the image into the window in the map's proportions. With keep, the present NavUnitY is the
// starting point and the available size from the last full fit is reused. For a map of 3200 by
// 1600 and 420 by 300 available, the height 300 would need a width of 600, so the width is cut to
// 420 and the height becomes 1600 * 420 / 3200 = 210.
void FitNavigatorImage(NavigatorState& n, double inner_width, double inner_height, int32_t status_height, bool keep) {
  if (n.NavMapWidth <= 0 || n.NavMapHeight <= 0) return;
  if (!keep) {
    // The status bar's height is a margin on the width too.
    n.NavAvailWidth = gfx::RoundToPixel(std::round(inner_width) - status_height);
    n.NavAvailHeight = gfx::RoundToPixel(std::round(inner_height) - status_height - 20);
  }
  const double mw = n.NavMapWidth, mh = n.NavMapHeight;
  if (keep || (n.NavMapHeight < n.NavMapWidth && n.NavAvailWidth > n.NavAvailHeight)) {
    if (!keep) n.NavUnitY = n.NavAvailHeight;
    n.NavUnitX = gfx::RoundToPixel(n.NavUnitY * mw / mh);
    if (n.NavUnitX >= n.NavAvailWidth) {
      n.NavUnitX = n.NavAvailWidth;
      n.NavUnitY = n.NavMapHeight * n.NavAvailWidth / n.NavMapWidth;
    }
  } else {
    // Tall and square maps start from the width, as does a wide map in a window that is not wider
    // than high.
    if (!keep) n.NavUnitX = n.NavAvailWidth;
    n.NavUnitY = n.NavUnitX * n.NavMapHeight / n.NavMapWidth;
    if (n.NavUnitY >= n.NavAvailHeight) {
      n.NavUnitY = n.NavAvailHeight;
      n.NavUnitX = gfx::RoundToPixel(mw * n.NavAvailHeight / mh);
    }
  }
  // Other methods divide by these sizes, so they must not reach 0 in a very small window.
  n.NavUnitX = std::max(n.NavUnitX, 1);
  n.NavUnitY = std::max(n.NavUnitY, 1);
}

int16_t NavigatorCellSize(int32_t unit_y, int32_t rows) {
  if (rows <= 0) return 1;
  // A height of 210 for 50 rows is 4.2 pixels a row and gives 4. The lower limit of 1 keeps a very
  // tall map drawable.
  return static_cast<int16_t>(std::max(gfx::RoundToPixel(static_cast<double>(unit_y) / rows), 1));
}

void ClampNavigatorOrigin(NavigatorState& n) {
  n.NavViewX = std::max(n.NavViewX, 0);
  n.NavViewY = std::max(n.NavViewY, 0);
  // The far edge is applied after the lower limit and so has the last word: a frame of 120 in an
  // image of 100 ends at origin -20.
  if (n.NavViewX + n.NavViewWidth > n.NavUnitX) n.NavViewX = n.NavUnitX - n.NavViewWidth;
  if (n.NavViewY + n.NavViewHeight > n.NavUnitY) n.NavViewY = n.NavUnitY - n.NavViewHeight;
}

std::shared_ptr<clsDirectDraw> NewNavigatorSurface(EditorContext& ctx, int32_t width, int32_t height) {
  auto s = std::make_shared<clsDirectDraw>();
  InitializeSurfaceArgs a;
  a.What = "the map navigator";
  a.Width = width;
  a.Height = height;
  // Each surface carries the colour key, which is what the transparent copies leave out.
  a.TransparentColor = ctx.State.Engine.ColorKey;
  s->InitializeSurface(ctx.State.Engine.DirectDraw, a);
  return s;
}

void ShowNavigator(EditorContext& ctx, clsLayer5& Layer, Form* OwnerForm, bool Force, bool HideCount) {
  EditorState& s = ctx.State;
  NavigatorState& n = Nav(ctx);
  frmNav& f = ctx.Forms.Get<frmNav>();
  n.NavSourceLayer = &Layer;
  // The source is bound and the image rebuilt even when the navigator is switched off, so that
  // later cell changes have surfaces to draw on.
  RebuildNavigator(ctx, false);
  if (!ctx.Forms.Get<frmMain>().mnuNav->Checked() && !Force) return;
  // With Force the window is neither tagged nor shown here, but its panels and picture are still
  // brought up to date.
  if (!Force) {
    f.Tag = "SHOWING";
    f.Show(OwnerForm);
  }
  f.StatusBar1.Panel(1, std::to_string(Layer.WidthNumber()) + "*" + std::to_string(Layer.HeightNumber()));
  f.StatusBar1.Panel(2, HideCount ? std::string("(알 수 없음)") : std::to_string(s.NPCCount) + "마리");
  PresentNavigator(ctx);
}

void RebuildNavigator(EditorContext& ctx, bool KeepSize) {
  NavigatorState& n = Nav(ctx);
  if (!n.NavSourceLayer) return;
  // The pixel size has to be set before HasMap, which tests it.
  n.NavMapWidth = n.NavSourceLayer->WidthNumber() * kTile;
  n.NavMapHeight = n.NavSourceLayer->HeightNumber() * kTile;
  if (!HasMap(n)) return;
  double w = 0, h = 0;
  int32_t status = 0;
  InnerSize(ctx, w, h, status);
  // KeepSize is used by RenderNavigator after it has trimmed the image; a new fit here would undo
  // the trimming.
  if (!KeepSize) FitNavigatorImage(n, w, h, status, false);
  n.NavComposite = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  n.NavBackground = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  n.NavLayer1 = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  n.NavLayer2 = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  n.NavLayer3 = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  // This may trim the image and rebuild everything once through RebuildNavigator. The steps below
  // then run again on the final size, so they must read the sizes after this call and not before
  // it.
  RenderNavigator(ctx);
  ComputeNavigatorScale(ctx);
  DrawMarkers(ctx);
  ctx.Forms.Get<frmNav>().PlacePicture(n.NavUnitX, n.NavUnitY);
  DrawNavigatorViewport(ctx);
}

void RenderNavigator(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!HasMap(n) || !HasSurfaces(n)) return;
  const uint32_t key = ctx.State.Engine.ColorKey;
  n.NavLayer1->BltColorFill(0, 0, 0, 0, 0);
  n.NavLayer2->BltColorFill(0, 0, 0, 0, key);
  n.NavLayer3->BltColorFill(0, 0, 0, 0, key);
  clsLayer5& src = *n.NavSourceLayer;
  const int32_t rows = src.HeightNumber(), cols = src.WidthNumber();
  n.NavCellSize = NavigatorCellSize(n.NavUnitY, rows);
  // With 50 rows in a height of 210 the cell is 4 and the rows fill only 200. The height becomes
  // 200 and, for a map twice as wide as high, the width 400.
  if (n.NavCellSize * rows < n.NavUnitY) {
    // Whole cells only: the image loses its unused rows and takes its width from them.
    n.NavUnitY -= n.NavUnitY - n.NavCellSize * rows;
    double w = 0, h = 0;
    int32_t status = 0;
    InnerSize(ctx, w, h, status);
    FitNavigatorImage(n, w, h, status, true);
    n.NavCellSize = NavigatorCellSize(n.NavUnitY, rows);
    // The surfaces still have the former size, so they are made anew. In the example 4 * 50 now
    // equals the height, the test above fails on the second pass, and the cells are drawn there.
    RebuildNavigator(ctx, true);
    return;
  }
  // For layer 2 the three indices are joined with a bitwise or, which is 0 only when all three are
  // 0.
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < cols; ++x)
      for (uint8_t layer = 1; layer <= 3; ++layer) {
        // An empty cell is already what the clear left.
        const bool empty = layer == 1   ? src.GetLayer1(x, y) == 0
                           : layer == 3 ? src.GetLayer3(x, y) == 0
                                        : (src.GetLayer2A(x, y) | src.GetLayer2B(x, y) | src.GetLayer2C(x, y)) == 0;
        if (!empty) DrawCell(ctx, n, layer, x, y);
      }
}

void ComputeNavigatorScale(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!HasMap(n)) return;
  const auto w = static_cast<int16_t>(n.NavSourceLayer->GetPrintWidth());
  const auto h = static_cast<int16_t>(n.NavSourceLayer->GetPrintHeight());
  // Scales the visible part of the map to image pixels: 800 of 3200 map pixels in a 400-pixel
  // image make a frame 100 wide.
  n.NavViewWidth = gfx::RoundToPixel(static_cast<double>(w) * n.NavUnitX / n.NavMapWidth);
  n.NavViewHeight = gfx::RoundToPixel(static_cast<double>(h) * n.NavUnitY / n.NavMapHeight);
}

void ClampNavigatorOrigin(EditorContext& ctx) { ClampNavigatorOrigin(Nav(ctx)); }

void SyncNavigatorView(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!HasMap(n)) return;
  clsLayer5& src = *n.NavSourceLayer;
  // A view without a scroll bar gives its print position instead.
  const int32_t hv = src.HS() ? src.HS()->Value() : src.GetPrintX();
  const int32_t vv = src.VS() ? src.VS()->Value() : src.GetPrintY();
  // Dividing by the map pixels per image pixel turns a scroll value of 1600 into 200 when 3200 map
  // pixels share 400 image pixels.
  n.NavViewX = gfx::RoundToPixel(hv / (static_cast<double>(n.NavMapWidth) / n.NavUnitX));
  n.NavViewY = gfx::RoundToPixel(vv / (static_cast<double>(n.NavMapHeight) / n.NavUnitY));
  ClampNavigatorOrigin(n);
  DrawNavigatorViewport(ctx);
  PresentNavigator(ctx);
}

void NavigatorScrollTo(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!HasMap(n)) return;
  clsLayer5& src = *n.NavSourceLayer;
  // Puts a position into the bar's range and returns what the bar then holds, so the view is set
  // to the same value as the bar. Without a bar only negative positions are corrected.
  auto to_bar = [](ui::ScrollBar* bar, double v) {
    if (!bar) return std::max(gfx::RoundToPixel(v), 0);
    int32_t value = gfx::RoundToPixel(v);
    if (value > bar->Max()) value = bar->Max();
    if (value < 0) value = 0;
    bar->Value(value);
    return bar->Value();
  };
  // The main view's scroll handlers must not move the frame back meanwhile.
  src.SkipScroll(true);
  // The reverse of SyncNavigatorView: a frame at 200 with 8 map pixels per image pixel scrolls to
  // 1600.
  const int32_t hx = to_bar(src.HS(), static_cast<double>(n.NavMapWidth) / n.NavUnitX * n.NavViewX);
  const int32_t vy = to_bar(src.VS(), static_cast<double>(n.NavMapHeight) / n.NavUnitY * n.NavViewY);
  src.SkipScroll(false);
  // The print position is set by hand because the scroll handling was skipped while the bars
  // moved.
  src.SetPrintX(hx);
  src.SetPrintY(vy);
  src.RefreshPrintXY();
  src.Refresh(false);
}

void DrawNavigatorViewport(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!HasSurfaces(n)) return;
  clsDirectDraw& c = *n.NavComposite;
  // Layer 1 is copied opaquely and covers the whole composite, which also removes the former
  // frame. The other layers must follow it, from the bottom up.
  c.BLTFast(*n.NavLayer1, 0, 0);
  c.BLTFast(*n.NavLayer2, 0, 0, 0, 0, 0, 0, true);
  c.BLTFast(*n.NavLayer3, 0, 0, 0, 0, 0, 0, true);
  // NavBackground holds the NPC marks, so NavShowViewport switches those. The frame below is drawn
  // either way.
  if (n.NavShowViewport) c.BLTFast(*n.NavBackground, 0, 0, 0, 0, 0, 0, true);
  // A white frame with a black shadow one pixel to the lower right.
  c.SettingForeColor(gfx::kRgbWhite);
  // For an origin of 200 and a width of 100 the white box runs from 202 to 297 and the black one
  // from 203 to 298, so both stay inside the frame's area.
  c.DrawBox(n.NavViewX + 2, n.NavViewY + 2, n.NavViewX + n.NavViewWidth - 3, n.NavViewY + n.NavViewHeight - 3);
  c.SettingForeColor(0);
  c.DrawBox(n.NavViewX + 3, n.NavViewY + 3, n.NavViewX + n.NavViewWidth - 2, n.NavViewY + n.NavViewHeight - 2);
}

void PresentNavigator(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  if (!n.NavComposite) return;
  frmNav& f = ctx.Forms.Get<frmNav>();
  clsDirectDraw& primary = ctx.State.PrimarySurface();
  // The primary surface is shared with the other canvases, so the clip must be set to picNav
  // before each copy.
  primary.ClippingHwnd(f.picNav->hWnd());
  primary.BLT(*n.NavComposite, 0, 0);
}

void RefreshNavigator(EditorContext& ctx) {
  NavigatorState& n = Nav(ctx);
  // The count is shown even when there is no map to draw.
  ctx.Forms.Get<frmNav>().StatusBar1.Panel(2, std::to_string(ctx.State.NPCCount));
  if (!HasMap(n) || !HasSurfaces(n)) return;
  // Only the marks are redrawn; the layer surfaces are reused, which makes this much cheaper than
  // a rebuild.
  DrawMarkers(ctx);
  DrawNavigatorViewport(ctx);
  PresentNavigator(ctx);
}

void RedrawNavigator(EditorContext& ctx) {
  DrawNavigatorViewport(ctx);
  PresentNavigator(ctx);
}

void mnuNav_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  frmNav& f = ctx.Forms.Get<frmNav>();
  // The mark is switched first and the window then follows it. ShowNavigator reads the same mark
  // to decide whether to show the window.
  main.mnuNav->Checked(!main.mnuNav->Checked());
  if (!main.mnuNav->Checked()) {
    f.Hide();
    return;
  }
  f.Show(&main);
  // Showing the navigator can take the focus, so it is handed back to the main window.
  main.activateWindow();
  main.setFocus();
}

void OnLayerCellChanged(EditorContext& ctx, uint8_t Layer, int16_t X, int16_t Y, bool SkipRefresh, int32_t /*Spare*/) {
  NavigatorState& n = Nav(ctx);
  if (!HasMap(n) || !HasSurfaces(n)) return;
  // The hook runs for any view's cell; only cells of the navigator's own map are drawn.
  if (X < 0 || Y < 0 || X >= n.NavSourceLayer->WidthNumber() || Y >= n.NavSourceLayer->HeightNumber()) return;
  // The layer surface is updated even with SkipRefresh. A caller changing many cells can skip the
  // drawing for each and finish with one RedrawNavigator.
  DrawCell(ctx, n, Layer, X, Y);
  if (!SkipRefresh) {
    DrawNavigatorViewport(ctx);
    PresentNavigator(ctx);
  }
}

}  // namespace velna::editor
