#include "runtime/screen/frame_inputs.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/opaque_runs.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {
namespace {

// FNV-1a over whole values.
class KeyMix {
 public:
  KeyMix& operator<<(uint64_t v) {
    key_ = (key_ ^ v) * 1099511628211ull;
    return *this;
  }
  KeyMix& operator<<(const void* p) { return *this << reinterpret_cast<uintptr_t>(p); }
  KeyMix& operator<<(std::string_view s) {
    *this << s.size();
    for (const unsigned char c : s) key_ = (key_ ^ c) * 1099511628211ull;
    return *this;
  }
  uint64_t Key() const { return key_; }

 private:
  uint64_t key_ = 14695981039346656037ull;
};

void MixLabel(KeyMix& k, const clsTarvexLabel& l) {
  k << l.Visible() << static_cast<uint64_t>(l.X()) << static_cast<uint64_t>(l.Y()) << &l << l.CaptionVersion()
    << l.ForeColor() << l.BackGroundColor();
}

void MixCharacter(KeyMix& k, const clsCharacters& c) {
  k << static_cast<uint64_t>(c.X()) << static_cast<uint64_t>(c.Y()) << c.Visible() << c.Died()
    << static_cast<uint64_t>(c.CurrentAnimationIndex()) << static_cast<uint64_t>(c.ClipX())
    << static_cast<uint64_t>(c.ClipY()) << c.GetCharImage() << c.VisibleCharMark()
    << static_cast<uint64_t>(c.StandAreaColor()) << c.Direction() << c.Radius() << c.Field3()
    << static_cast<uint64_t>(c.Index()) << c.CrashX() << c.CrashY() << c.WidthArea() << c.HeightArea();
}

// Whether what the compositor draws of a character in the composed area (its 64-pixel
// sprite, its stand box) falls wholly outside the part of the layer the screen shows, or
// under the opaque part of the main skin (`skin`, null when no skin is drawn): its steps
// there change no pixel. Its mark is drawn at the mark's own size and a fallen one's box
// elsewhere: those always count as seen.
bool OutOfSight(const clsLayer5& map, const clsCharacters& c, const gfx::SeeThrough* skin) {
  if (c.VisibleCharMark() || c.Died()) return false;
  // Where the compositor would draw it, in the 16 bits it draws at.
  const auto [suggested_x, suggested_y] = c.SuggestedPos();
  const int64_t x = static_cast<int16_t>(suggested_x), y = static_cast<int16_t>(suggested_y);
  // The part of the layer copied to the screen (BltToBindedSurface), and where it goes.
  const int64_t left = map.ShownLeft(), top = map.ShownTop();
  const int64_t right = left + map.GetPrintWidth(), bottom = top + map.GetPrintHeight();
  auto hidden = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    l = std::max(l, left), t = std::max(t, top), r = std::min(r, right), b = std::min(b, bottom);
    if (l >= r || t >= b) return true;
    const int64_t dx = int64_t{map.ClipX()} - left, dy = int64_t{map.ClipY()} - top;
    return skin && skin->Covers({static_cast<int32_t>(l + dx), static_cast<int32_t>(t + dy),
                                 static_cast<int32_t>(r + dx), static_cast<int32_t>(b + dy)});
  };
  // Only the sprite's drawn pixels count; a frame reaching past its sheet draws nothing
  // where the sheet ends.
  if (const clsDirectDraw* image = c.GetCharImage(); image && image->Surface()) {
    const gfx::Rect frame{c.ClipX(), c.ClipY(), c.ClipX() + 64, c.ClipY() + 64};
    const gfx::Rect drawn = gfx::OpaqueBounds(*image->Surface(), frame);
    if (!drawn.Empty() && !hidden(x + drawn.left - frame.left, y + drawn.top - frame.top,
                                  x + drawn.right - frame.left, y + drawn.bottom - frame.top))
      return false;
  }
  if (c.StandAreaColor() == 0) return true;
  // The box's lines include its right and lower edges.
  const int64_t bx = x + int64_t{c.CrashX()} * 8, by = y + int64_t{c.CrashY()} * 8;
  return hidden(bx, by, bx + int64_t{c.WidthArea()} * 8 + 1, by + int64_t{c.HeightArea()} * 8 + 1);
}

void MixMap(KeyMix& k, const clsLayer5& map, const gfx::SeeThrough* skin) {
  k << map.Visible() << static_cast<uint64_t>(map.GetPrintX()) << static_cast<uint64_t>(map.GetPrintY())
    << static_cast<uint64_t>(map.GetDrawX()) << static_cast<uint64_t>(map.GetDrawY())
    << static_cast<uint64_t>(map.GetDrawWidth()) << static_cast<uint64_t>(map.GetDrawHeight())
    << static_cast<uint64_t>(map.GetPrintWidth()) << static_cast<uint64_t>(map.GetPrintHeight()) << map.Night()
    << map.LightningStrengh() << map.SkipLayer1() << map.VisibleLayer5() << map.VisibleCharacters()
    << static_cast<uint64_t>(map.ClipX()) << static_cast<uint64_t>(map.ClipY())
    << static_cast<uint64_t>(map.ClipWidth()) << static_cast<uint64_t>(map.ClipHeight());
  const int32_t bound = map.BoundCharacterCount();
  k << static_cast<uint64_t>(bound);
  // A character outside the composed area is not drawn, so how it walks there changes
  // nothing (unless its light reaches in at night); the compositor's own test, in fine cells.
  const bool lights = map.Night() && map.LightningStrengh() < 6;
  const int64_t fx0 = int64_t{map.GetDrawX()} * 4, fy0 = int64_t{map.GetDrawY()} * 4;
  const int64_t fx1 = (int64_t{map.GetDrawX()} + map.GetDrawWidth()) * 4;
  const int64_t fy1 = (int64_t{map.GetDrawY()} + map.GetDrawHeight()) * 4;
  auto outside = [&](const clsCharacters& c) {
    const int64_t x = c.X(), y = c.Y();
    return x + c.WidthArea() < fx0 || x > fx1 || y + c.HeightArea() < fy0 || y - c.CrashY() > fy1;
  };
  for (int32_t i = 0; i < bound; ++i) {
    const auto* c = dynamic_cast<const clsCharacters*>(map.BoundCharacter(i));
    k << c;
    if (!c) continue;
    // Off the composed area the compositor does not list it among the drawn characters;
    // out of sight it does: the key tells the two apart.
    if (!lights && c->Visible() && outside(*c))
      k << uint64_t{1} << c->Field3() << c->Died() << c->MoveType();
    else if (!lights && c->Visible() && OutOfSight(map, *c, skin))
      k << uint64_t{2} << c->Field3() << c->Died() << c->MoveType();
    else
      MixCharacter(k, *c);
  }
}

}  // namespace

uint64_t FrameInputsKey(const RuntimeContext& ctx) {
  KeyMix k;
  k << ctx.DirectDraw.SurfaceChanges() << ctx.Render.EventsDelivered << ctx.Render.CommandsRun;
  k << ctx.Screen.BackBuffer.get() << (ctx.Screen.BackBuffer ? ctx.Screen.BackBuffer->Surface().get() : nullptr);

  const InterfaceState& ui = ctx.Ui;
  k << ui.VisualSceneShown << ui.InfoPanelOpen << ui.BalloonShown << ui.BalloonHidden << ui.NoticeFlag
    << ui.ConvMsgShown << ui.DescriptShown << ui.MenuPage << ui.SystemMenuOpen << ui.MenuWindowOpen
    << ui.ItemInfoShown << ui.InputBoxShown << ui.MouseControl.On << static_cast<uint64_t>(ui.MouseControl.CursorCell)
    << static_cast<uint64_t>(ui.MouseControl.HotX) << static_cast<uint64_t>(ui.MouseControl.HotY);

  const ScreenLayersState& l = ctx.Layers;
  k << l.MainSkinHidden << l.PanelsHidden << l.LetterboxOn << l.VisualSceneTransparent << l.VisualSceneSurface.get()
    << static_cast<uint64_t>(l.MsgWindowX) << static_cast<uint64_t>(l.MsgWindowY) << l.MsgWindowShown
    << l.MenuWindowSurface.get() << static_cast<uint64_t>(l.MenuWindowPos.X)
    << static_cast<uint64_t>(l.MenuWindowPos.Y) << l.MenuTitleShown << l.MenuItemCount
    << l.MessageWindowSurface.get() << static_cast<uint64_t>(l.MessageWindowPos.X)
    << static_cast<uint64_t>(l.MessageWindowPos.Y);

  const PromptState& p = ctx.Prompt;
  k << static_cast<uint64_t>(p.InputBoxX) << static_cast<uint64_t>(p.InputBoxY) << std::string_view(p.InputBoxPrompt)
    << std::string_view(p.InputBoxText) << std::string_view(p.Composition);
  k << static_cast<uint64_t>(ctx.Chat.ChatAreaWidth) << static_cast<uint64_t>(ctx.Chat.ChatAreaHeight)
    << ctx.Chat.ChatLines.front().empty();
  k << static_cast<uint64_t>(ctx.WindowInput.PointerX) << static_cast<uint64_t>(ctx.WindowInput.PointerY);
  k << ctx.Run.DebugMode << ctx.Run.FullScreen;
  if (ctx.Run.DebugMode && ctx.Run.FullScreen) k << static_cast<uint64_t>(ctx.Frame.FramesPerSecond);

  const LocationLabelState& place = ctx.Entry.LocationLabel;
  k << place.Visible << std::string_view(place.Caption) << static_cast<uint64_t>(place.X)
    << static_cast<uint64_t>(place.Y);
  const WidgetState& w = ctx.Widgets;
  k << static_cast<uint64_t>(w.RevealPosition) << w.RevealText.Version();
  for (const clsTarvexLabel* label : {&w.DescriptLabel, &w.ConvMsgLabels[0], &w.ConvMsgLabels[1],
                                      &w.MenuTitleLabel, &w.BalloonLabel, &w.LocationLabel})
    MixLabel(k, *label);
  for (const clsTarvexLabel& label : w.MenuLabels) MixLabel(k, label);

  const ResourceState& r = ctx.Resources;
  k << r.MainSkin.get() << r.MaskSkin.get() << r.InfoPanelSurface.get() << r.ItemInfoSurface.get()
    << r.ChatSurface.get() << r.CursorSurface.get() << r.SkillsSkin.get() << r.InventoryWindowSurface.get()
    << r.ConvMsgSkin.get() << r.DescriptSkin.get();

  const clsLayer5* map = ctx.Map.MapLayer.get();
  k << map;
  // The skin the frame draws over the map, as DrawMainSkin decides.
  const bool skin_drawn = r.MainSkin && map && !map->SkipLayer1() && !l.MainSkinHidden &&
                          !(ui.VisualSceneShown && !l.VisualSceneTransparent);
  if (map) MixMap(k, *map, skin_drawn ? &ctx.Render.SkinSeeThrough : nullptr);
  return k.Key();
}

bool FrameAnimates(const RuntimeContext& ctx) {
  if (!ctx.Session.NetRole.empty() || ctx.Session.Link) return true;
  if (ctx.Weather.WeatherOn || ctx.Entry.ViewScrollState != 0) return true;
  if (const clsDirectDraw* primary = ctx.Screen.PrimarySurface.get(); primary && primary->InFade()) return true;
  if (const clsLayer5* map = ctx.Map.MapLayer.get()) {
    if (!map->SkillHits().empty() && map->SkillHits().front().HitFrame != -1) return true;
    if (map->SkillsInFlight()) return true;
  }
  return false;
}

}  // namespace velna::runtime
