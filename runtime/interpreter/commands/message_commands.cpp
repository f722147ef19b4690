// DESCRIPT, CONVMSG and WAITKEY: the commands that stop the event until the player has read
// a text (typed out in a box) or pressed a key.
#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/refresh_screen.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/widgets/text_chars.h"
#include "runtime/world/main_loop.h"
#include "runtime/widgets/picture_sides.h"
#include "runtime/screen/screen_components.h"

namespace velna::runtime {
namespace {

constexpr size_t kDescriptText = 3;
constexpr size_t kConvMsgFace = 4;
constexpr size_t kConvMsgText = 5;
constexpr size_t kConvMsgName = 6;
constexpr int32_t kBoxMargin = 45;
constexpr int32_t kLabelLineSpace = 5;
constexpr std::string_view kSpeakerMark = "] //";

// Puts the box of `skin`'s size on the screen. The arguments are compared as text.
void PlaceBox(RuntimeContext& ctx, const clsDirectDraw* skin, const std::string& horizontal,
              const std::string& vertical, bool conversation) {
  const int32_t w = skin ? skin->Width() : 0, h = skin ? skin->Height() : 0;
  const int32_t centre_x = RoundHalfEven(640 / 2.0 - w / 2.0);
  const int32_t centre_y = RoundHalfEven(480 / 2.0 - h / 2.0);
  const int32_t top = kBoxMargin, bottom = 480 - h - kBoxMargin;
  ScreenLayersState& layers = ctx.Layers;
  layers.MsgWindowX = horizontal == "0" ? kBoxMargin : horizontal == "2" ? 640 - w - kBoxMargin : centre_x;
  if (conversation)
    layers.MsgWindowY = vertical == "1" ? centre_y : vertical == "2" ? top : bottom;
  else
    layers.MsgWindowY = vertical == "0" ? bottom : vertical == "1" ? centre_y : top;
}

// The label of the box, with the whole text ("0") or empty for the typewriter to fill, in
// the window's font as it is now (kept in `font`).
void SetUpTyping(RuntimeContext& ctx, clsTarvexLabel& label, gfx::FontSpec& font, const std::string& delay,
                 const ScreenComponentRecord& component, int32_t x, int32_t y) {
  WidgetState& w = ctx.Widgets;
  std::string caption;
  if (delay == "0") {
    caption = w.RevealText.Text();
    w.RevealPosition = static_cast<int32_t>(w.RevealText.Chars());
  } else {
    // A delay below 1 ("00" too) types a character at every redraw.
    const int16_t steps = std::max<int16_t>(ToInt16(delay), 1);
    w.RevealCountdown = w.RevealDelay = steps;
    w.RevealPosition = 1;
  }
  font = ctx.Resources.WindowFont;
  label.InitializeLabel(ctx, caption, &font, x, y, ctx.Screen.BackBuffer.get(), kLabelLineSpace,
                        ctx.Engine.ColorKey, static_cast<uint32_t>(component.BackColor),
                        static_cast<uint32_t>(component.ForeColor), false, nullptr, 0, component.Width,
                        ctx.Run.PaletteFile, false);
  if (delay != "0") label.BeginTyping(w.RevealText.Text());
}

// The typing sound: the argument or the game's dialogue sound, when the sounds folder of the
// program's own folder has it; a name that leaves that folder, or names a folder inside it,
// counts as missing.
void SetUpTypingSound(RuntimeContext& ctx, const std::string& sound) {
  std::string name = sound.empty() ? ctx.Game.GameInfo.DialogueSound : sound;
  const fs::Path& program = ctx.Resources.ProgramFolder.empty() ? ctx.Run.GamePath : ctx.Resources.ProgramFolder;
  const bool plain = name.find_first_of("\\/") == std::string::npos;
  std::error_code ec;
  auto found = plain && !name.empty() ? fs::GameFolder(program / "sounds").Find(name) : std::nullopt;
  if (!found || !std::filesystem::is_regular_file(*found, ec)) name.clear();
  ctx.ScriptTexts.KeepOrEmpty(ctx.Widgets.TypingSound, name, "the typing sound's name");
}

// Redraws the open box until the close key sets `done`, the skip key is held or the game
// ends. Between redraws it waits in the window's pump until the next one is due.
void WaitForBox(RuntimeContext& ctx, const bool& done) {
  WidgetState& w = ctx.Widgets;
  while (!done && !ctx.Run.QuitRequested) {
    if (SkipKeyHeld(ctx)) {
      const auto length = static_cast<int32_t>(w.RevealText.Chars());
      w.RevealPosition = std::max(length - 1, 1);
      ctx.Calls.RenderFrame(ctx, false);
      break;
    }
    RefreshScreenNow(ctx, false);
    PumpWindowEvents(ctx, RefreshWaitMs(ctx));
  }
}

// Clears a box's shown flag however its wait ends.
struct ShownScope {
  bool& shown;
  explicit ShownScope(bool& flag) : shown(flag) { shown = true; }
  ~ShownScope() { shown = false; }
  ShownScope(const ShownScope&) = delete;
  ShownScope& operator=(const ShownScope&) = delete;
};

void Descript(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  WidgetState& w = ctx.Widgets;
  const ScreenComponentRecord& text = Component(ctx, kDescriptText);
  ApplyFontStyle(ctx.Resources.WindowFont, text);
  PlaceBox(ctx, ctx.Resources.DescriptSkin.get(), c.Arg(3), c.Arg(4), false);
  w.RevealText.Set(ctx.ScriptTexts, c.Arg(1));
  SetUpTyping(ctx, w.DescriptLabel, w.DescriptFont, c.Arg(2), text, ctx.Layers.MsgWindowX + text.X,
              ctx.Layers.MsgWindowY + text.Y);
  ctx.Layers.MsgWindowShown = !ToBoolean(c.Arg(5));
  SetUpTypingSound(ctx, c.Arg(6));
  {
    ShownScope shown(ctx.Ui.DescriptShown);
    WaitForBox(ctx, w.DescriptDone);
  }
  c.run.KeyWaitHappened = true;
  w.DescriptDone = false;
}

// The face, 64 x 64 from the face sheet, painted into the box's skin (it stays there until
// another conversation paints over it).
void PaintFace(CommandCall& c, const ScreenComponentRecord& face) {
  RuntimeContext& ctx = c.ctx;
  clsLayer5* faces = ctx.Resources.FaceLayer.get();
  const int32_t tiles = faces ? faces->TilesNumber() : 0;
  int32_t index = ToInt32(c.Arg(1));
  if (index > tiles || index < 0) {
    LogCommandError(ctx, "지정한 얼굴 그림 인덱스가 없습니다 : " + c.Arg(1) + " 임시적으로 0번 얼굴 인덱스를 사용합니다.");
    c.Arg(1) = "0";
    index = 0;
  }
  clsDirectDraw* skin = ctx.Resources.ConvMsgSkin.get();
  if (!faces || !skin) return;
  const auto tile = static_cast<int16_t>(index);
  skin->BLTFast(faces->GetTileImageSurface(), face.X, face.Y, kFaceSide, kFaceSide, faces->GetTileImageX(tile),
                faces->GetTileImageY(tile));
}

void ConvMsg(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  WidgetState& w = ctx.Widgets;
  ScreenLayersState& layers = ctx.Layers;
  gfx::FontSpec& font = ctx.Resources.WindowFont;
  const ScreenComponentRecord& face = Component(ctx, kConvMsgFace);
  const ScreenComponentRecord& text = Component(ctx, kConvMsgText);
  const ScreenComponentRecord& speaker = Component(ctx, kConvMsgName);
  if (face.Visible == 1) PaintFace(c, face);
  font.size = 10;
  font.bold = false;
  PlaceBox(ctx, ctx.Resources.ConvMsgSkin.get(), c.Arg(4), c.Arg(5), true);
  w.ConvMsgLabels[1].Visible(false);

  // "[" name "] // " words: the name goes to the name label, the words (less the one
  // character after "//") to the box.
  const std::string& whole = c.Arg(2);
  const size_t p = CharFind(whole, kSpeakerMark);
  if (speaker.Visible != 0 && p != 0) {
    const auto length = static_cast<int64_t>(text::CharCount(whole));
    const int64_t kept = std::max<int64_t>(length - static_cast<int64_t>(p) - 4, 0);
    w.RevealText.Set(ctx.ScriptTexts, CharRange(whole, static_cast<size_t>(length - kept), static_cast<size_t>(kept)));
    ApplyFontStyle(font, speaker);
    const std::string name(CharRange(whole, 1, p >= 2 ? p - 2 : 0));
    w.ConvMsgLabels[1].InitializeLabel(ctx, name, &font, layers.MsgWindowX + speaker.X,
                                       layers.MsgWindowY + speaker.Y, ctx.Screen.BackBuffer.get(), kLabelLineSpace,
                                       ctx.Engine.ColorKey, static_cast<uint32_t>(speaker.BackColor),
                                       static_cast<uint32_t>(speaker.ForeColor), false, nullptr, 0, 0,
                                       ctx.Run.PaletteFile, false);
    w.ConvMsgLabels[1].Visible(true);
  } else {
    w.RevealText.Set(ctx.ScriptTexts, whole);
  }
  ApplyFontStyle(font, text);
  SetUpTyping(ctx, w.ConvMsgLabels[0], w.ConvMsgFont, c.Arg(3), text, layers.MsgWindowX + text.X,
              layers.MsgWindowY + text.Y);
  layers.MsgWindowShown = !ToBoolean(c.Arg(6));
  SetUpTypingSound(ctx, c.Arg(7));
  {
    ShownScope shown(ctx.Ui.ConvMsgShown);
    w.ConvMsgDone = false;
    WaitForBox(ctx, w.ConvMsgDone);
  }
  c.run.KeyWaitHappened = true;
}

// Waits for a message-close key, drawing frames; the skip key ends it at once, and so does
// the end of the game.
void WaitKey(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  InterfaceState& ui = ctx.Ui;
  ui.KeyWaitActive = true;
  while (ui.KeyWaitActive && !ctx.Run.QuitRequested) {
    if (SkipKeyHeld(ctx)) {
      ctx.Calls.RenderFrame(ctx, false);
      RefreshScreenNow(ctx, false);
      break;
    }
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
  }
  c.run.KeyWaitHappened = true;
  ui.KeyWaitActive = false;
}

constexpr CommandEntry kMessageCommands[] = {
    {"DESCRIPT", &Descript},
    {"CONVMSG", &ConvMsg},
    {"WAITKEY", &WaitKey},
};

}  // namespace

std::span<const CommandEntry> MessageCommands() { return kMessageCommands; }

}  // namespace velna::runtime
