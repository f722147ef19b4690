// VISUALSCENE, FIELDBACK, WEATHERFX, RADIUSMASKING, LSTRENGH and SCREENCOMPONENT: what the
// screen shows around and over the map. None of them waits. Picture names are one file
// name in the game's vscenes folder; any other name counts as a missing file.
#include "runtime/interpreter/commands/screen_commands.h"

#include <memory>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/named_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/unloaded_picture.h"
#include "runtime/screen/weather.h"
#include "runtime/gameplay/screen_mode.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {
namespace {

constexpr int16_t kMostScrollStep = 100;
constexpr int16_t kMostDarkness = 6;

// The map view, when a map is loaded.
clsLayer5* View(RuntimeContext& ctx) { return ctx.Map.MapLayer.get(); }

void VisualScene(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(1);
  const bool keyed = script::UpperAscii(c.ArgOr(2)) == "TRUE";
  std::unique_ptr<clsDirectDraw> picture;
  const auto file = FindGameFile(ctx, "vscenes", name);
  if (file) {
    picture = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.FilePath = file->string();
    args.TransparentColor = keyed ? ctx.Engine.ColorKey : 0;
    args.DirectMode = ctx.Run.FullScreen;
    if (!picture->InitializeSurface(&ctx.DirectDraw, args)) {
      LogUnloadedPicture(ctx, args.FilePath, *picture);
      picture.reset();
    }
  }
  if (!picture) {
    // A picture there that does not read is damaged, not missing.
    LogCommandError(ctx, (file ? "파일이 손상되어 읽을 수 없습니다 : " : "파일이 없습니다 : ") +
                             ShownPath(ctx.Run.GamePath, "vscenes\\" + name));
    ctx.Calls.RenderFrame(ctx, false);
    return;
  }
  ctx.Layers.VisualSceneSurface = std::move(picture);
  ctx.Layers.VisualSceneTransparent = keyed;
  ctx.ScriptTexts.KeepOrEmpty(ctx.Layers.VisualSceneName, name, "VISUALSCENE's picture name");
  ctx.Ui.VisualSceneShown = true;
  ctx.Calls.RenderFrame(ctx, false);
}

void FieldBack(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(1);
  int16_t h = ToInt16(c.Arg(2));
  int16_t v = ToInt16(c.Arg(3));
  if (h < -kMostScrollStep || h > kMostScrollStep || v < -kMostScrollStep || v > kMostScrollStep) {
    LogCommandError(ctx, "파노라마 간격이 잘못되었습니다 : " + c.Arg(2) + " (또는) " + c.Arg(3) +
                             " ... 둘 다 0으로 처리되었습니다.");
    h = 0;
    v = 0;
  }
  clsLayer5* view = View(ctx);
  KeptText& current = ctx.Game.FieldBackImage;
  if (const auto file = FindGameFile(ctx, "vscenes", name)) {
    // The same picture again only changes the scroll steps.
    if (name != current) {
      if (view) {
        view->MapBackImage(file->string());
        LogUnloadedPicture(ctx, file->string(), *view->BackPicture());
      }
      ctx.ScriptTexts.KeepOrEmpty(current, name, kFieldBackName);
    }
  } else {
    if (view) view->MapBackImage(std::string());
    current.Clear();
  }
  if (view) {
    view->HScroll(h);
    view->VScroll(v);
  }
}

// A single picture (argument 1 is 0) scrolls in the drawing mode given; any other number
// plays the numbered frames of a base name. A missing picture turns the weather off.
void WeatherFx(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(2);
  const float kind = ToSingle(c.Arg(1));
  ctx.ScriptTexts.KeepOrEmpty(ctx.Weather.WeatherName, name, kWeatherName);
  bool on = false;
  if (kind == 0) {
    on = LoadWeatherImage(ctx, name, ToInt16(c.Arg(3)));
  } else {
    on = IsPlainFileName(name) && LoadWeatherFrames(ctx, name);
    ctx.Weather.WeatherFrame = 1;
  }
  if (!on) StopWeather(ctx);
}

void RadiusMasking(CommandCall& c) {
  const int16_t n = ToInt16(c.Arg(1));
  clsLayer5* view = View(c.ctx);
  if (!view) return;
  if (n >= 1) {
    view->RadiusIndex(static_cast<int16_t>(n - 1));
    view->Night(true);
  } else {
    view->Night(false);
  }
}

void LStrengh(CommandCall& c) {
  int16_t n = ToInt16(c.Arg(1));
  if (n < 0 || n > kMostDarkness) {
    LogCommandError(c.ctx, "화면 밝기가 옳지 않은 값입니다 :" + c.Arg(1) + " 0으로 지정하겠습니다.");
    n = 0;
  }
  if (clsLayer5* view = View(c.ctx)) view->LightningStrengh(static_cast<uint8_t>(n));
}

void ScreenComponent(CommandCall& c) { SetScreenMode(c.ctx, ToByte(c.Arg(1)), c.ArgOr(2)); }

constexpr CommandEntry kScreenCommands[] = {
    {"VISUALSCENE", &VisualScene},     {"FIELDBACK", &FieldBack}, {"WEATHERFX", &WeatherFx},
    {"RADIUSMASKING", &RadiusMasking}, {"LSTRENGH", &LStrengh},   {"SCREENCOMPONENT", &ScreenComponent},
};

}  // namespace

// No wait belongs to the visual scene: a message-close key while it is shown ends nothing.
void EndVisualSceneWait(RuntimeContext&) {}

std::span<const CommandEntry> ScreenCommands() { return kScreenCommands; }

}  // namespace velna::runtime
