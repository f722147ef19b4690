/*
 * Moves the map view for scripts and narrows its clip for docked windows. ScrollViewTo either
 * jumps at once or stores start, target, speed and a direction in the context; StepViewScroll then
 * advances that stored scroll one frame at a time until the direction falls back to 0. Window cuts
 * go through Shrink and Restore, which keep three things in step: the map's clip, the list of cuts
 * and the per-side sums in ctx.Ui. After changing the clip both call ApplyVisibleArea, so the view
 * is refreshed and refocused.
 */
#include "runtime/gameplay/view_scroll.h"

#include <algorithm>

#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/screen/screen_components.h"

namespace velna::runtime {
namespace {

constexpr int32_t kTile = 32;

// Directions of a scroll: 1 south, 2 north, 3 west, 4 east, 5 south-west, 6 north-west,
// 7 north-east, 8 south-east.
int16_t DirectionTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  if (x < cx) return y < cy ? 6 : y == cy ? 3 : 5;
  // Equal points give 1, not 0: a scroll to the spot where the view already stands still gets a
  // state, and its first step south snaps to the target and ends it.
  if (x == cx) return y < cy ? 2 : 1;
  return y < cy ? 7 : y == cy ? 4 : 8;
}

// Keeps a centre inside the map, in this order; on a map smaller than the screen the upper
// limits, applied last, win. Computed in 32 bits, so no map size overflows them.
void KeepInside(const clsLayer5& map, int32_t& x, int32_t& y) {
  if (x <= kLowestCentreX) x = kLowestCentreX;
  if (y <= kLowestCentreY) y = kLowestCentreY;
  // A map 100 tiles wide allows centres up to 3200 - 352 = 2848. One 10 tiles wide gives 320 - 352
  // = -32, which is below the lowest centre, and x ends at -32.
  const int32_t high_x = map.WidthNumber() * kTile - kCentreMarginX;
  const int32_t high_y = map.HeightNumber() * kTile - kCentreMarginY;
  if (x >= high_x) x = high_x;
  if (y >= high_y) y = high_y;
}

void Shrink(RuntimeContext& ctx, int16_t Component, ViewSide side, int16_t amount) {
  auto& cuts = ctx.ViewScroll.Cuts;
  // The test looks at the component alone, not at the side, so a window that has cut the left
  // cannot also cut the top before its first cut is restored.
  if (std::any_of(cuts.begin(), cuts.end(), [&](const ViewCut& c) { return c.Component == Component; })) return;
  clsLayer5* map = ctx.Map.MapLayer.get();
  if (!map) return;
  InterfaceState& ui = ctx.Ui;
  const bool across = side == ViewSide::Left || side == ViewSide::Right;
  // The room is what earlier cuts have left of the clip. With 100 pixels left, a request for 150
  // cuts 100; a negative amount cuts 0, yet is still recorded as this window's cut.
  const int16_t room = std::max<int16_t>(across ? map->ClipWidth() : map->ClipHeight(), 0);
  const auto cut = static_cast<int16_t>(std::clamp<int16_t>(amount, 0, room));
  switch (side) {
    case ViewSide::Left:
      // Left and top cuts move the origin by as much as they shrink the size, so the opposite edge
      // stays put: x 0 and width 640, cut by 200, become x 200 and width 440.
      map->ClipWidth(static_cast<int16_t>(map->ClipWidth() - cut));
      map->ClipX(static_cast<int16_t>(map->ClipX() + cut));
      ui.ViewCutLeft = static_cast<int16_t>(ui.ViewCutLeft + cut);
      break;
    case ViewSide::Right:
      map->ClipWidth(static_cast<int16_t>(map->ClipWidth() - cut));
      ui.ViewCutRight = static_cast<int16_t>(ui.ViewCutRight + cut);
      break;
    case ViewSide::Top:
      map->ClipHeight(static_cast<int16_t>(map->ClipHeight() - cut));
      map->ClipY(static_cast<int16_t>(map->ClipY() + cut));
      ui.ViewCutTop = static_cast<int16_t>(ui.ViewCutTop + cut);
      break;
    case ViewSide::Bottom:
      map->ClipHeight(static_cast<int16_t>(map->ClipHeight() - cut));
      ui.ViewCutBottom = static_cast<int16_t>(ui.ViewCutBottom + cut);
      break;
  }
  cuts.push_back({Component, side, cut});
  ApplyVisibleArea(ctx);
}

void Restore(RuntimeContext& ctx, int16_t Component, ViewSide side) {
  auto& cuts = ctx.ViewScroll.Cuts;
  auto it = std::find_if(cuts.begin(), cuts.end(),
                         [&](const ViewCut& c) { return c.Component == Component && c.Side == side; });
  if (it == cuts.end()) return;
  // The amount is copied out first because erasing the record invalidates the iterator. With the
  // record gone, a second restore returns early and cannot widen the clip twice.
  const int16_t cut = it->Amount;
  cuts.erase(it);
  clsLayer5* map = ctx.Map.MapLayer.get();
  if (!map) return;
  InterfaceState& ui = ctx.Ui;
  const ScreenComponentRecord& field = ctx.Game.GameInfo.Components[kFieldComponent];
  switch (side) {
    case ViewSide::Left:
      map->ClipWidth(static_cast<int16_t>(map->ClipWidth() + cut));
      ui.ViewCutLeft = static_cast<int16_t>(ui.ViewCutLeft - cut);
      // The sum must be lowered before this line, as the edge is rebuilt from it. With cuts of 200
      // and 50, restoring the 200 puts the edge at field.X + 50.
      map->ClipX(static_cast<int16_t>(field.X + ui.ViewCutLeft));
      break;
    case ViewSide::Right:
      map->ClipWidth(static_cast<int16_t>(map->ClipWidth() + cut));
      ui.ViewCutRight = static_cast<int16_t>(ui.ViewCutRight - cut);
      break;
    case ViewSide::Top:
      map->ClipHeight(static_cast<int16_t>(map->ClipHeight() + cut));
      ui.ViewCutTop = static_cast<int16_t>(ui.ViewCutTop - cut);
      map->ClipY(static_cast<int16_t>(field.Y + ui.ViewCutTop));
      break;
    case ViewSide::Bottom:
      map->ClipHeight(static_cast<int16_t>(map->ClipHeight() + cut));
      ui.ViewCutBottom = static_cast<int16_t>(ui.ViewCutBottom - cut);
      break;
  }
  ApplyVisibleArea(ctx);
}

}  // namespace

void ScrollViewTo(RuntimeContext& ctx, int32_t X, int32_t Y, uint8_t Speed) {
  clsLayer5* map = ctx.Map.MapLayer.get();
  ViewScrollValues& v = ctx.ViewScroll;
  if (!map) return;
  if (Speed == 0) {
    // A smooth scroll under way goes on from here to its old target.
    v.ScrollCentreX = X;
    v.ScrollCentreY = Y;
    map->SetCenterTo(X, Y, kTile, kTile);
    return;
  }
  int32_t cx = 0, cy = 0;
  // The scroll starts from where the view stands now, not from the centre the last scroll stored.
  map->GetCurrentCenterXY(cx, cy);
  ctx.Entry.ViewScrollState = DirectionTo(cx, cy, X, Y);
  v.ScrollCentreX = cx;
  v.ScrollCentreY = cy;
  v.ScrollTargetX = X;
  v.ScrollTargetY = Y;
  v.ScrollStep = Speed;
  v.Unused3 = v.Unused4 = -1;
  // Only the stored target is limited; the direction above was taken from the point as given. Each
  // step stops on reaching the target, so the scroll ends at the map's limit when the point lies
  // beyond it.
  KeepInside(*map, v.ScrollTargetX, v.ScrollTargetY);
}

void StepViewScroll(RuntimeContext& ctx) {
  clsLayer5* map = ctx.Map.MapLayer.get();
  if (!map) return;
  ViewScrollValues& v = ctx.ViewScroll;
  int16_t& state = ctx.Entry.ViewScrollState;
  // These are references, so the moves below are written straight into the stored scroll and the
  // next frame goes on from there.
  int32_t& cx = v.ScrollCentreX;
  int32_t& cy = v.ScrollCentreY;
  const int32_t tx = v.ScrollTargetX, ty = v.ScrollTargetY, s = v.ScrollStep;
  KeepInside(*map, cx, cy);
  // The four straight moves snap to the target instead of overshooting it, and they alone clear
  // the state.
  auto south = [&] {
    cy += s;
    if (cy >= ty) {
      cy = ty;
      state = 0;
    }
  };
  auto north = [&] {
    cy -= s;
    if (cy <= ty) {
      cy = ty;
      state = 0;
    }
  };
  auto west = [&] {
    cx -= s;
    if (cx <= tx) {
      cx = tx;
      state = 0;
    }
  };
  auto east = [&] {
    cx += s;
    if (cx >= tx) {
      cx = tx;
      state = 0;
    }
  };
  // Both coordinates move; each stops at its target, and a later frame ends the scroll.
  auto both = [&](int32_t dx, int32_t dy) {
    cx += dx * s;
    if (dx < 0 ? cx <= tx : cx >= tx) cx = tx;
    cy += dy * s;
    if (dy < 0 ? cy <= ty : cy >= ty) cy = ty;
  };
  switch (state) {
    case 1: south(); break;
    case 2: north(); break;
    case 3: west(); break;
    case 4: east(); break;
    // A diagonal turns into a straight move once one coordinate has arrived, and that move ends
    // it. In state 8 from (300,300) to (310,330) at speed 8, the centre goes to (308,308),
    // (310,316), (310,324) and (310,330), where the state becomes 0.
    case 5:
      if (cx <= tx) south();
      else if (cy >= ty) west();
      else both(-1, 1);
      break;
    case 6:
      if (cx <= tx) north();
      else if (cy <= ty) west();
      else both(-1, -1);
      break;
    case 7:
      if (cx >= tx) north();
      else if (cy <= ty) east();
      else both(1, -1);
      break;
    case 8:
      if (cx >= tx) south();
      else if (cy >= ty) east();
      else both(1, 1);
      break;
    default: break;
  }
  // This also runs in state 0, so a call without a scroll sets the view back to the stored centre.
  map->SetCenterTo(cx, cy, 2 * kTile, 2 * kTile);
}

void ShrinkViewLeft(RuntimeContext& ctx, int16_t Component, int16_t Width) {
  Shrink(ctx, Component, ViewSide::Left, Width);
}
void ShrinkViewRight(RuntimeContext& ctx, int16_t Component, int16_t Width) {
  Shrink(ctx, Component, ViewSide::Right, Width);
}
void ShrinkViewTop(RuntimeContext& ctx, int16_t Component, int16_t Height) {
  Shrink(ctx, Component, ViewSide::Top, Height);
}
void ShrinkViewBottom(RuntimeContext& ctx, int16_t Component, int16_t Height) {
  Shrink(ctx, Component, ViewSide::Bottom, Height);
}
void RestoreViewLeft(RuntimeContext& ctx, int16_t Component) { Restore(ctx, Component, ViewSide::Left); }
void RestoreViewRight(RuntimeContext& ctx, int16_t Component) { Restore(ctx, Component, ViewSide::Right); }
void RestoreViewTop(RuntimeContext& ctx, int16_t Component) { Restore(ctx, Component, ViewSide::Top); }
void RestoreViewBottom(RuntimeContext& ctx, int16_t Component) { Restore(ctx, Component, ViewSide::Bottom); }

// List and sums are emptied together so that they still agree. The clip itself is not touched, and
// a later restore finds no record and leaves it alone.
void ClearViewCuts(RuntimeContext& ctx) {
  ctx.ViewScroll.Cuts.clear();
  InterfaceState& ui = ctx.Ui;
  ui.ViewCutLeft = ui.ViewCutRight = ui.ViewCutTop = ui.ViewCutBottom = 0;
}

void ApplyVisibleArea(RuntimeContext& ctx) {
  UpdateRunningMode(ctx);
  if (clsLayer5* map = ctx.Map.MapLayer.get()) {
    map->RefreshPrintXY();
    map->ResizeVisibleSurface();
  }
  // Focusing comes last, when the map has already taken in the new clip; it runs even without a
  // map.
  FocusCharacter(ctx);
}

}  // namespace velna::runtime
