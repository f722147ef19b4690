// RenderFrame: one whole screen picture composed on the back buffer, layer by layer, and
// shown when it differs from the picture the window shows. Every loop of the runtime draws
// its frames with it; a frame whose inputs did not change since the last one composed is
// not composed again, so a still screen costs next to nothing.
#include "runtime/screen/render_frame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/frame_inputs.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/screenshot.h"
#include "runtime/screen/weather.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/sound/volume.h"
#include "runtime/screen/screen_components.h"

namespace velna::runtime {
namespace {

constexpr uint8_t kLightningNoShade = 6;

void BlitKeyed(clsDirectDraw& back, const clsDirectDraw* surface, int32_t x, int32_t y) {
  if (surface) back.BLTFast(*surface, x, y, 0, 0, 0, 0, true);
}

void DrawInfoPanel(RuntimeContext& ctx, clsDirectDraw& back) {
  const ScreenComponentRecord& c = Component(ctx, 50);
  BlitKeyed(back, ctx.Resources.InfoPanelSurface.get(), c.X, c.Y);
}

void RunAllKilledEvent(RuntimeContext& ctx, const clsLayer5& map) {
  CurrentMapState& m = ctx.Map;
  const std::string& event = m.MapEventHeader.AllKilledEvent;
  if (map.Survivor() || !m.MapHasHostiles || m.AllKilledEventDone || event.empty()) return;
  m.AllKilledEventDone = true;
  ctx.Calls.RunEvent(ctx, std::string(event), RunEventArgs{});
}

// The map composed, with its weather under the night shade, copied to its place, and the
// frame picture over it. With AllKilledCheck the map's all-killed event may run first.
void DrawField(RuntimeContext& ctx, bool AllKilledCheck) {
  if (clsLayer5* map = ctx.Map.MapLayer.get()) {
    map->Refresh(true);
    if (AllKilledCheck) RunAllKilledEvent(ctx, *map);
  }
  // The event may have entered another map; the view is the same object.
  if (clsLayer5* map = ctx.Map.MapLayer.get()) {
    DrawWeather(ctx);
    if (map->LightningStrengh() < kLightningNoShade && map->Night()) map->RefreshNight();
    map->BltToBindedSurface();
  }
  DrawMainSkin(ctx);
}

// The characters the map drew, none with the panels hidden.
void NoteMapCharacters(RuntimeContext& ctx) {
  if (ctx.Layers.PanelsHidden)
    ctx.Map.BltedCharacters.assign(1, -1);
  else if (const clsLayer5* map = ctx.Map.MapLayer.get())
    map->GetBltedCharacters(ctx.Map.BltedCharacters);
}

// Case A: no visual scene.
void DrawMapField(RuntimeContext& ctx, clsDirectDraw& back) {
  if (ctx.Entry.ViewScrollState != 0) ctx.Interface.StepViewScroll(ctx);
  if (clsDirectDraw* primary = ctx.Screen.PrimarySurface.get(); primary && primary->InFade()) primary->DoFadeLoop();
  VolumeFadeTick(ctx);
  DrawField(ctx, true);
  const bool blank = ctx.Layers.PanelsHidden;
  if (ctx.Ui.InfoPanelOpen && !blank) DrawInfoPanel(ctx, back);
  if (blank) back.BltColorFill(0, 0, 640, 480, 0);
  NoteMapCharacters(ctx);
  if (ctx.Layers.LetterboxOn) DrawLetterboxBars(ctx);
}

void DrawVisualScene(RuntimeContext& ctx, clsDirectDraw& back) {
  const clsDirectDraw* scene = ctx.Layers.VisualSceneSurface.get();
  if (ctx.Layers.VisualSceneTransparent) {
    // Case B: brought in over the map; the drawn characters stay as they were.
    DrawField(ctx, false);
    if (ctx.Ui.InfoPanelOpen && !ctx.Layers.PanelsHidden) DrawInfoPanel(ctx, back);
    if (scene) back.BLTFast(*scene, 0, 0, 640, 480, 0, 0, true);
    return;
  }
  // Case C: the scene alone.
  if (scene) back.BLTFast(*scene, 0, 0, 640, 480);
  ctx.Map.BltedCharacters.assign(1, -1);
}

void DrawBalloon(RuntimeContext& ctx, clsDirectDraw& back) {
  const InterfaceState& ui = ctx.Ui;
  if (!ui.BalloonShown || ui.BalloonHidden) return;
  const LabelBox box = ctx.Interface.BalloonLabelBox(ctx);
  if (!box.Visible) return;
  if (!ui.NoticeFlag && ctx.Resources.MaskSkin)
    back.BLTFast(*ctx.Resources.MaskSkin, box.X - 3, box.Y - 3, box.Width + 6, box.Height + 6, 0, 0, true);
  ctx.Interface.RefreshBalloonLabel(ctx);
}

void DrawSideWindow(RuntimeContext& ctx, clsDirectDraw& back) {
  const uint8_t page = ctx.Ui.MenuPage;
  if (page == 0) return;
  const bool skills = page == 1;
  const ScreenComponentRecord& window = Component(ctx, skills ? 29 : 21);
  const ScreenComponentRecord& list = Component(ctx, skills ? 28 : 10);
  BlitKeyed(back, skills ? ctx.Resources.SkillsSkin.get() : ctx.Resources.InventoryWindowSurface.get(), window.X,
            window.Y);
  const MenuList which = skills ? MenuList::Skills : page == 3 ? MenuList::Shop : MenuList::Inventory;
  BlitKeyed(back, ctx.Interface.ListWindowSurface(ctx, which), window.X + list.X, window.Y + list.Y);
}

// The prompt keeps the keyboard while it is shown: typed text reaches it. A prompt closed
// by anything else gives the keys back too.
void SyncTextInput(RuntimeContext& ctx) {
  PromptState& p = ctx.Prompt;
  if (ctx.Ui.InputBoxShown == p.TextInputOn) return;
  ctx.Window().SetTextInput(ctx.Ui.InputBoxShown);
  p.TextInputOn = ctx.Ui.InputBoxShown;
}

void DrawInputLine(RuntimeContext& ctx, clsDirectDraw& back) {
  SyncTextInput(ctx);
  if (!ctx.Ui.InputBoxShown) return;
  const PromptState& p = ctx.Prompt;
  if (!ctx.Ui.MenuWindowOpen && ctx.Resources.MaskSkin)
    back.BLTFast(*ctx.Resources.MaskSkin, p.InputBoxX - 2, p.InputBoxY - 3, ctx.Ui.MenuPage == 0 ? 570 : 410, 17, 0,
                 0, true);
  const std::string line = p.InputBoxPrompt + p.InputBoxText + p.Composition + "|";
  back.SettingFontTransparent(true);
  back.SettingForeColor(0);
  back.DrawText(p.InputBoxX + 1, p.InputBoxY + 1, line);
  back.SettingForeColor(0xFFFFFF);
  back.DrawText(p.InputBoxX, p.InputBoxY, line);
}

void DrawChatArea(RuntimeContext& ctx, clsDirectDraw& back) {
  const ChatState& chat = ctx.Chat;
  const clsDirectDraw* surface = ctx.Resources.ChatSurface.get();
  if (!surface || chat.ChatLines.front().empty() || ctx.Ui.VisualSceneShown) return;
  if (chat.ChatAreaWidth <= 0 || chat.ChatAreaHeight <= 0) return;
  back.BLTFast(*surface, ctx.Ui.MenuPage == 0 ? 10 : 200, 0, chat.ChatAreaWidth, chat.ChatAreaHeight, 0, 0, true);
}

// The game's own pointer stands where the window's pointer is.
void FollowPointer(RuntimeContext& ctx) {
  MouseControlState& mouse = ctx.Ui.MouseControl;
  if (!mouse.On) return;
  mouse.X = ctx.WindowInput.PointerX;
  mouse.Y = ctx.WindowInput.PointerY;
}

void DrawCursor(RuntimeContext& ctx, clsDirectDraw& back) {
  const MouseControlState& mouse = ctx.Ui.MouseControl;
  const clsDirectDraw* cursor = ctx.Resources.CursorSurface.get();
  if (mouse.On && cursor)
    back.BLTFast(*cursor, ctx.WindowInput.PointerX - mouse.HotX, ctx.WindowInput.PointerY - mouse.HotY, 32, 32,
                 mouse.CursorCell * 32, 0, true);
  FollowPointer(ctx);
}

// The frame rate: on the picture full screen, else in the caption (only when it changed).
void ShowFrameRate(RuntimeContext& ctx, clsDirectDraw* back) {
  if (!ctx.Run.DebugMode || ctx.Window().IsMinimized()) return;
  const std::string fps = std::to_string(ctx.Frame.FramesPerSecond);
  if (ctx.Run.FullScreen) {
    if (!back) return;
    if (ctx.Resources.MaskSkin) back->BLTFast(*ctx.Resources.MaskSkin, 550, 460, 80, 18, 0, 0, true);
    back->SettingFontTransparent(true);
    back->SettingForeColor(0xFFFFFF);
    back->DrawText(560, 464, "FPS : " + fps);
    return;
  }
  std::string caption = ctx.Game.GameInfo.Title + "   (FPS : " + fps + ")";
  if (caption != ctx.Render.ShownCaption) {
    ctx.Window().SetCaption(caption);
    ctx.Render.ShownCaption = std::move(caption);
  }
}

// What a frame does besides drawing, for a frame left as it was: the volume fade, the drawn
// characters' list, the keyboard of the prompt, the screenshot key, the pointer and the
// caption.
void KeepFrame(RuntimeContext& ctx) {
  const InterfaceState& ui = ctx.Ui;
  if (!ui.VisualSceneShown) {
    VolumeFadeTick(ctx);
    NoteMapCharacters(ctx);
  } else if (!ctx.Layers.VisualSceneTransparent) {
    ctx.Map.BltedCharacters.assign(1, -1);
  }
  SyncTextInput(ctx);
  CheckScreenshotKey(ctx);
  FollowPointer(ctx);
  if (!ctx.Run.FullScreen) ShowFrameRate(ctx, nullptr);
}

// The back buffer counts its changes with the other pictures (it was made by the DirectDraw
// object), so their count tells whether the frame's pictures changed.
bool BackBufferCounted(const RuntimeContext& ctx) {
  const clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  return back && back->Surface() && back->Surface()->ChangeCount();
}

// Whether the frame's inputs are those of the frame composed last, so composing it again
// would draw the same picture. A screenshot is taken of a frame composed as ever (before
// the cursor is drawn).
bool SameAsComposed(RuntimeContext& ctx) {
  if (ctx.Input.DIKey.KeyStatus(kScreenshotKey) && !ctx.Render.ShotKeyDown) return false;
  return !FrameAnimates(ctx) && FrameAsComposed(ctx);
}

void Compose(RuntimeContext& ctx, clsDirectDraw& back) {
  const InterfaceState& ui = ctx.Ui;
  if (!ui.VisualSceneShown)
    DrawMapField(ctx, back);
  else
    DrawVisualScene(ctx, back);
  DrawBalloon(ctx, back);
  if (ui.ConvMsgShown) DrawConvMsgWindow(ctx, true);
  DrawSideWindow(ctx, back);
  if (ui.DescriptShown) DrawDescriptWindow(ctx, true);
  if (ui.SystemMenuOpen)
    BlitKeyed(back, ctx.Layers.MessageWindowSurface.get(), ctx.Layers.MessageWindowPos.X,
              ctx.Layers.MessageWindowPos.Y);
  DrawMenuWindow(ctx);
  if (ui.ItemInfoShown) {
    const ScreenComponentRecord& c = Component(ctx, 27);
    BlitKeyed(back, ctx.Resources.ItemInfoSurface.get(), c.X, c.Y);
  }
  DrawInputLine(ctx, back);
  DrawChatArea(ctx, back);
  CheckScreenshotKey(ctx);
  DrawCursor(ctx, back);
  ShowFrameRate(ctx, &back);
}

}  // namespace

bool FrameAsComposed(const RuntimeContext& ctx) {
  const RenderState& r = ctx.Render;
  return r.ComposedKeyKnown && BackBufferCounted(ctx) && FrameInputsKey(ctx) == r.ComposedKey;
}

void KeepFrameAsComposed(RuntimeContext& ctx) {
  RenderState& r = ctx.Render;
  r.ComposedKeyKnown = BackBufferCounted(ctx);
  if (r.ComposedKeyKnown) r.ComposedKey = FrameInputsKey(ctx);
}

void RenderFrame(RuntimeContext& ctx, bool SkipPresent) {
  RenderState& r = ctx.Render;
  const bool same = SameAsComposed(ctx);
  if (same && !r.CheckRest) {
    KeepFrame(ctx);
  } else {
    if (clsDirectDraw* back = ctx.Screen.BackBuffer.get()) Compose(ctx, *back);
    ++r.FramesComposed;
    KeepFrameAsComposed(ctx);
    if (r.CheckRest) {
      const clsDirectDraw* back = ctx.Screen.BackBuffer.get();
      if (back && back->Surface()) {
        const auto bytes = std::as_const(*back->Surface()).Bytes();
        if (same && !std::equal(bytes.begin(), bytes.end(), r.ComposedPixels.begin(), r.ComposedPixels.end()))
          ++r.RestBroken;
        r.ComposedPixels.assign(bytes.begin(), bytes.end());
      }
    }
  }
  // A picture the window shows already is not presented again.
  if (!SkipPresent) PresentChangedFrame(ctx);
  ++ctx.Frame.FrameCounter;
}

}  // namespace velna::runtime
