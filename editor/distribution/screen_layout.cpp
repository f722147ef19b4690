/*
 * Selecting, dragging and resetting the components of a screen layout, all held in one table
 * indexed by component number. A press goes through HitTestScreenComponents, which selects a
 * component first and grabs it on a later press; the grab stores the drag offset that
 * DragScreenComponent then subtracts from the pointer. Number 0 means no component, both as a hit
 * and as the selection.
 */
#include "editor/distribution/screen_layout.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/helpers/screen_layout_defaults.h"
#include "platform/gfx/geometry.h"

namespace velna::editor {

namespace {

// First and last component of each tab's group; the ranges follow one another from 1 to 50 without
// gap or overlap.
constexpr std::array<ScreenGroup, kScreenGroupCount> kGroups{{
    {1, 2, "메인 화면"},
    {3, 3, "Descript 창"},
    {4, 6, "ConvMsg 창"},
    {7, 7, "Notice 창"},
    {8, 21, "인벤토리 창"},
    {22, 27, "아이템 정보 창"},
    {28, 29, "스킬 창"},
    {30, 50, "캐릭터 정보 창"},
}};

bool InTable(int32_t i) { return i >= 0 && i < static_cast<int32_t>(kScreenComponentCount); }

// One axis of a drag: kept inside 0 .. area - size (or at area - size when larger).
int16_t Place(int32_t wanted, int32_t size, int32_t area) {
  // With size 100 and area 640, a wanted 600 gives 540.
  if (wanted + size > area) return Clamp16(area - size);
  return Clamp16(wanted < 0 ? 0 : wanted);
}

}  // namespace

int16_t Clamp16(int32_t v) {
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(v);
}

// Tabs count from 1: tab 5 gives components 8 to 21.
std::optional<ScreenGroup> ScreenGroupOfTab(int16_t Tab) {
  if (Tab < 1 || Tab > kScreenGroupCount) return std::nullopt;
  return kGroups[static_cast<size_t>(Tab - 1)];
}

ScreenHit HitTestScreenComponents(const ScreenComponentTable& Components, ScreenLayoutState& State, float X, float Y,
                                  int16_t From, int16_t To) {
  int16_t hit = 0;
  for (int32_t i = From; i <= To; ++i) {
    if (!InTable(i)) continue;
    const ScreenComponentRecord& c = Components[static_cast<size_t>(i)];
    const int32_t w = std::abs(static_cast<int32_t>(c.Width));
    const int32_t h = std::abs(static_cast<int32_t>(c.Height));
    int32_t left = c.X, right = c.X + w, top = c.Y, bottom = c.Y + h;
    // Components that are not windows are stored relative to the preview's origin, so they are
    // shifted before being compared with the pointer.
    if (c.IsWindow == 0) {
      left = gfx::RoundToPixel(c.X + static_cast<double>(State.PreviewOriginX));
      right = gfx::RoundToPixel(c.X + w + static_cast<double>(State.PreviewOriginX));
      top = gfx::RoundToPixel(c.Y + static_cast<double>(State.PreviewOriginY));
      bottom = gfx::RoundToPixel(c.Y + h + static_cast<double>(State.PreviewOriginY));
    }
    // Edges count as inside, and where components overlap the lowest number wins.
    if (left <= X && X <= right && top <= Y && Y <= bottom) {
      hit = static_cast<int16_t>(i);
      break;
    }
  }
  if (hit != 0 && hit == State.SelectedComponent) {
    const ScreenComponentRecord& c = Components[static_cast<size_t>(hit)];
    // Measured from the stored position, without the preview origin. The origin cancels out in the
    // drag: grabbed at 130 with X at 100, the offset is 30, and a pointer at 150 puts X at 120.
    State.DragOffsetX = gfx::RoundToPixel(static_cast<double>(X) - c.X);
    State.DragOffsetY = gfx::RoundToPixel(static_cast<double>(Y) - c.Y);
    return ScreenHit::Grabbed;
  }
  if (hit != 0) {
    State.SelectedComponent = hit;
    return ScreenHit::Selected;
  }
  if (State.SelectedComponent != 0) {
    State.SelectedComponent = 0;
    return ScreenHit::Cleared;
  }
  return ScreenHit::Nothing;
}

bool DragScreenComponent(ScreenComponentTable& Components, ScreenLayoutState& State, int16_t X, int16_t Y,
                         int16_t Index) {
  if (Index == 0 || !InTable(Index)) return false;
  ScreenComponentRecord& c = Components[static_cast<size_t>(Index)];
  int32_t area_w = State.PreviewAreaWidth;
  int32_t area_h = State.PreviewAreaHeight;
  if (c.IsWindow != 0) {
    // A window may roam the whole screen when FreeWindowArea is set; otherwise one with a
    // container stays put, and one without is kept to the preview area.
    if (State.FreeWindowArea) {
      area_w = kScreenWidth;
      area_h = kScreenHeight;
    } else if (c.Container != 0) {
      return false;
    }
  }
  const int32_t nx = X - State.DragOffsetX;
  const int32_t ny = Y - State.DragOffsetY;
  if (!State.HoldX) c.X = Place(nx, std::abs(static_cast<int32_t>(c.Width)), area_w);
  if (!State.HoldY) c.Y = Place(ny, std::abs(static_cast<int32_t>(c.Height)), area_h);
  c.InUse = -1;
  return true;
}

void ResetScreenComponents(ScreenComponentTable& Components, int16_t From, int16_t To) {
  for (int32_t i = From; i <= To; ++i) {
    if (!InTable(i)) continue;
    ScreenComponentRecord& c = Components[static_cast<size_t>(i)];
    InitScreenLayoutDefaults(static_cast<int16_t>(i), c);
    // Set after the defaults are loaded, so the component ends up not in use whatever they hold.
    c.InUse = 0;
  }
}

void ResetAllScreenComponents(ScreenComponentTable& Components) {
  for (size_t i = 0; i < Components.size(); ++i) {
    // Unlike the range reset, this marks as in use each component for which
    // InitScreenLayoutDefaults returns true.
    if (InitScreenLayoutDefaults(static_cast<int16_t>(i), Components[i])) Components[i].InUse = -1;
  }
}

}  // namespace velna::editor
