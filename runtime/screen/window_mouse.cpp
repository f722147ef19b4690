// The game window's mouse: the pointer's place for the game's own cursor, the map view's
// cursor, and the click hook. Positions arrive in back-buffer pixels.
#include "runtime/screen/window_mouse.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_input.h"
#include "platform/ui/picture_box.h"

namespace velna::runtime {
namespace {

int16_t Pixel(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void RememberPointer(RuntimeContext& ctx, int X, int Y) {
  ctx.WindowInput.PointerX = Pixel(X);
  ctx.WindowInput.PointerY = Pixel(Y);
}

bool ClickHookOn(const RuntimeContext& ctx) {
  return ctx.Game.HookEventIndexes[hook::kClick] != -1 && ctx.Ui.MouseControl.On;
}

// The name of the character under the map's cursor: none, the player, or the character.
std::string CharacterName(const RuntimeContext& ctx, int16_t index) {
  if (index < 0) return {};
  if (index == 0) return ctx.Game.PlayerRecords[0].Name;
  const auto& characters = ctx.Engine.Characters;
  const auto i = static_cast<size_t>(index);
  return i < characters.size() && characters[i] ? characters[i]->Name() : std::string();
}

}  // namespace

void Form_MouseMove(RuntimeContext& ctx, int Button, int Shift, int X, int Y) {
  RememberPointer(ctx, X, Y);
  clsLayer5* map = ctx.Map.MapLayer.get();
  if (!map || !ClickHookOn(ctx)) return;
  map->bndMouseMove(static_cast<int16_t>(Button), static_cast<int16_t>(Shift), static_cast<float>(X) * ui::kTwipsPerPixel,
                    static_cast<float>(Y) * ui::kTwipsPerPixel);
}

void Form_MouseUp(RuntimeContext& ctx, int Button, int, int X, int Y) {
  RememberPointer(ctx, X, Y);
  if (!ClickHookOn(ctx) || ctx.Run.InTriggerLoop) return;
  const clsLayer5* map = ctx.Map.MapLayer.get();
  const int16_t cell_x = map ? map->CharCursorX() : 0;
  const int16_t cell_y = map ? map->CharCursorY() : 0;
  const int16_t under = map ? map->CharCursorChar() : -1;
  const MouseControlState& mouse = ctx.Ui.MouseControl;
  RunEventArgs args;
  args.Params = {std::to_string(Button),
                 std::to_string(cell_x),
                 std::to_string(cell_y),
                 std::to_string(mouse.X),
                 std::to_string(mouse.Y),
                 CharacterName(ctx, under),
                 std::to_string(under < 0 ? -1 : under),
                 "",
                 "",
                 ""};
  // Over a box that waits for its own key the click's event waits with the key events.
  const int16_t index = ctx.Game.HookEventIndexes[hook::kClick];
  if (!HoldWhileABoxWaits(ctx, index, false, args.Params)) ctx.Calls.RunEvent(ctx, std::to_string(index), args);
}

}  // namespace velna::runtime
