// SETWALL, SETTILE and FADETO: the map's wall grid and the screen palette.
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/named_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/argument_checks.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {
namespace {

// The wall value the movement test blocks on. A true flag writes it (not the truth value's
// 255, which the test lets through), so a wall set by a script stops walkers.
constexpr uint8_t kWall = 1;

// Marks or clears a half-tile wall cell inside the map's outer ring, until the map is
// loaded again; the next frame shows it.
void SetWall(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  if (!CheckLayer5Position(ctx, c.Arg(1), c.Arg(2))) return;
  const bool wall = ToBoolean(c.Arg(3));
  if (clsLayer5* view = ctx.Map.MapLayer.get()) view->SetLayer5(ToInt32(c.Arg(1)), ToInt32(c.Arg(2)), wall ? kWall : 0);
}

// The tile checks never pass, so the command changes nothing and logs nothing; what
// follows them is the chip placement they guard.
void SetTile(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  if (!CheckTilePosition(ctx, c.Arg(1), c.Arg(2), false) || !CheckTileValue(ctx, c.Arg(4))) return;
  if (!CheckLayerNumber(ctx, c.Arg(3))) return;
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return;
  const int32_t x = ToInt32(c.Arg(1));
  const int32_t y = ToInt32(c.Arg(2));
  const auto chip = static_cast<int16_t>(ToInt32(c.Arg(4)));
  const int layer = ToInt32(c.Arg(3));
  if (layer == 1)
    view->SetLayer1(x, y, chip, false);
  else if (layer >= 2 && layer <= 4)
    view->SetLayer2(x, y, chip, static_cast<uint8_t>(layer - 2), false, false);
  else if (layer == 5)
    view->SetLayer3(x, y, chip, false);
}

// Fades towards the palette of a picture in pals; a name that is none there fades to the
// visual scene's picture while one is shown alone, else to the map's tile sheet. Only the
// full screen has a palette to fade, so only there does the script wait.
void FadeTo(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  std::string target;
  int16_t step = 0;
  if (const auto file = FindGameFile(ctx, "pals", c.Arg(1))) {
    target = file->string();
    step = ToInt16(c.Arg(2));
  } else if (ctx.Ui.VisualSceneShown && !ctx.Layers.VisualSceneTransparent) {
    const auto scene = FindGameFile(ctx, "vscenes", ctx.Layers.VisualSceneName.Text());
    target = scene ? scene->string() : RequireGameFile(ctx, "vscenes\\" + ctx.Layers.VisualSceneName.Text()).string();
    step = ToByte(c.Arg(2));
  } else {
    target = RequireGameFile(ctx, ctx.Map.MapChipFile).string();
    step = ToInt16(c.Arg(2));
  }
  const bool full = ctx.Run.FullScreen;
  if (clsDirectDraw* primary = ctx.Screen.PrimarySurface.get())
    primary->MakeFadeInfo(target, step, ctx.Screen.Palette, full, full);
  if (WaitArgBlocks(c.Arg(3)) && full) BlockScript(ctx, c.run, kWaitFade, 0);
}

constexpr CommandEntry kTileCommands[] = {
    {"SETWALL", &SetWall},
    {"SETTILE", &SetTile},
    {"FADETO", &FadeTo},
};

}  // namespace

std::span<const CommandEntry> TileCommands() { return kTileCommands; }

}  // namespace velna::runtime
