// Opening and closing the windows beside the map, their docking, and the windows a game
// opens at its start.
#include "runtime/gameplay/side_windows.h"

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/gameplay/view_scroll.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/session_flows.h"
#include "runtime/gameplay/basic_sound.h"

namespace velna::runtime {
namespace {

// Opens and closes the windows beside the map and keeps the visible map in step with them. An
// opener passes its component and skin to DockSideWindow, which settles the size and cuts the view
// on the component's side; the matching closer has UndockSideWindow give that cut back.
// Ui.MenuPage holds the open page (2 inventory, 1 skills, 0 none), while the info panel has a flag
// of its own. Opening and closing the inventory or skills window test the same component setting,
// so a pause set on opening is released on closing.
constexpr int16_t kBottom = 1, kTop = 2, kLeft = 3, kRight = 4;
constexpr int32_t kLetterboxBarWidth = 206;
constexpr int32_t kLetterboxBarHeight = 80;
// The lower bar's first row: the 480 rows of the screen less the bar's 80.
constexpr int32_t kLetterboxLowerBarY = 400;

ScreenComponentRecord& Window(RuntimeContext& ctx, int16_t Component) {
  return ctx.Game.GameInfo.Components[static_cast<size_t>(Component)];
}

bool Pauses(RuntimeContext& ctx, int16_t Component) { return Window(ctx, Component).PauseWhileOpen == 1; }
bool ShownAtStart(RuntimeContext& ctx, int16_t Component) { return Window(ctx, Component).ShowAtStart == 1; }

}  // namespace

void DockSideWindow(RuntimeContext& ctx, int16_t Component, const clsDirectDraw* Skin) {
  ScreenComponentRecord& C = Window(ctx, Component);
  // A missing skin counts as an empty picture.
  const auto skin_w = static_cast<int16_t>(Skin ? Skin->Width() : 0);
  const auto skin_h = static_cast<int16_t>(Skin ? Skin->Height() : 0);
  // Only a negative size is replaced, and the result stays in the record: with no skin a width of
  // -1 becomes 0 and is still 0 at the next docking, whatever skin comes then.
  if (C.Width < 0) C.Width = skin_w;
  if (C.Height < 0) C.Height = skin_h;
  switch (C.Container) {
    case kBottom:
      ShrinkViewBottom(ctx, Component, C.Height);
      // Lined up with the left edge of the visible map, not of the screen; without a map layer the
      // window starts at 0.
      C.X = ctx.Map.MapLayer ? ctx.Map.MapLayer->ClipX() : int16_t{0};
      // The cut above uses the component's height, the position the skin's: a skin 120 rows high
      // starts at 480 - 120 = 360.
      C.Y = static_cast<int16_t>(kScreenHeight - skin_h);
      break;
    case kTop:
      ShrinkViewTop(ctx, Component, C.Height);
      C.X = 0;
      C.Y = 0;
      break;
    case kLeft:
      ShrinkViewLeft(ctx, Component, C.Width);
      C.X = 0;
      C.Y = 0;
      break;
    case kRight:
      ShrinkViewRight(ctx, Component, C.Width);
      C.X = static_cast<int16_t>(kScreenWidth - skin_w);
      C.Y = 0;
      break;
    default:
      break;  // stays where its component says; the map keeps its size
  }
}

// The side is read from the component again, so Container must not change while the window is
// open, or another side's cut would be given back.
void UndockSideWindow(RuntimeContext& ctx, int16_t Component) {
  switch (Window(ctx, Component).Container) {
    case kBottom: RestoreViewBottom(ctx, Component); break;
    case kTop: RestoreViewTop(ctx, Component); break;
    case kLeft: RestoreViewLeft(ctx, Component); break;
    case kRight: RestoreViewRight(ctx, Component); break;
    default: break;
  }
}

void OpenInventoryWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 2;
  DockSideWindow(ctx, kInventoryWindowComponent, ctx.Resources.InventorySkin.get());
  if (Pauses(ctx, kInventoryWindowComponent)) SetPause(ctx, true, "", false);
  PaintInventoryWindow(ctx);
  ctx.Ui.BalloonTimer = 0;
}

void PaintInventoryWindow(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  // The skin is the background and goes down first; painted later it would cover the money and the
  // slots. If the surface or the skin is missing, only this step is skipped.
  if (r.InventoryWindowSurface && r.InventorySkin) r.InventoryWindowSurface->BLTFast(*r.InventorySkin, 0, 0);
  ctx.Interface.DrawMoneyLabel(ctx, 0);
  ctx.Systems.DrawEquipmentSlots(ctx);
  ShowItemWindowMessage(ctx, r.InventoryPromptA);
}

void CloseInventoryWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 0;
  UndockSideWindow(ctx, kInventoryWindowComponent);
  if (Pauses(ctx, kInventoryWindowComponent)) SetPause(ctx, false, "", false);
}

void OpenSkillsWindow(RuntimeContext& ctx) {
  clsLists& list = ctx.Widgets.SkillList;
  // On -1 the window stays shut: the basic sound is played, and page, map view and pause are left
  // alone.
  if (list.GetListsNumber() == -1) {
    PlayBasicSound(ctx);
    return;
  }
  ctx.Ui.MenuPage = 1;
  DockSideWindow(ctx, kSkillsWindowComponent, ctx.Resources.SkillsSkin.get());
  if (Pauses(ctx, kSkillsWindowComponent)) SetPause(ctx, true, "", false);
  list.Refresh();
}

void CloseSkillsWindow(RuntimeContext& ctx) {
  ctx.Run.WaitKeyRelease = true;
  UndockSideWindow(ctx, kSkillsWindowComponent);
  if (Pauses(ctx, kSkillsWindowComponent)) SetPause(ctx, false, "", false);
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  // With the letterbox on, the left 206 columns of rows 0 to 79 and 400 to 479 are blacked, so
  // nothing the window drew there stays on the bars.
  if (ctx.Layers.LetterboxOn && back) {
    back->BltColorFill(0, 0, kLetterboxBarWidth, kLetterboxBarHeight, 0);
    back->BltColorFill(0, kLetterboxLowerBarY, kLetterboxBarWidth, kLetterboxBarHeight, 0);
  }
  ctx.Ui.MenuPage = 0;
}

void OpenInfoPanel(RuntimeContext& ctx) {
  DockSideWindow(ctx, kInfoPanelComponent, ctx.Resources.CharInfoSkin.get());
  // Separate from MenuPage, so the panel can be open together with a page. Pausing is left to the
  // caller, as it depends on the bonus points.
  ctx.Ui.InfoPanelOpen = true;
}

void CloseInfoPanel(RuntimeContext& ctx) {
  UndockSideWindow(ctx, kInfoPanelComponent);
  ctx.Ui.InfoPanelOpen = false;
}

void ReopenStartWindows(RuntimeContext& ctx) {
  // An inventory window left open shows the new game's money and equipment, not the last's.
  if (ctx.Ui.MenuPage == 2) PaintInventoryWindow(ctx);
  if (ShownAtStart(ctx, kInventoryWindowComponent)) OpenInventoryWindow(ctx);
  if (ShownAtStart(ctx, kSkillsWindowComponent)) OpenSkillsWindow(ctx);
  // Goes through the key handler instead of OpenInfoPanel, so that waiting bonus points also pause
  // the game and bring up the balloon.
  if (ShownAtStart(ctx, kInfoPanelComponent))
    CharacterInfoKeyDown(ctx, ctx.Resources.KeyCodes[binding::kCharacterInfo]);
}

}  // namespace velna::runtime
