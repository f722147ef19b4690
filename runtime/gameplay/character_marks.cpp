// The small HP and MP marks that the map drawing shows over the player and hit NPCs.
#include "runtime/gameplay/character_marks.h"

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/world/world_lookups.h"
#include "runtime/world/map_entry_state.h"

namespace velna::runtime {
namespace {

// The longest bar in pixels. Bars start at column 35, so a full one ends at 63, inside the frame's
// columns 34 to 65.
constexpr int32_t kBarFull = 29;

// The mark's frame from the status skin; then the caller's bars.
clsDirectDraw* StartMark(RuntimeContext& ctx, clsCharacters& c, int32_t FrameY) {
  clsDirectDraw& mark = c.CharMarkSurface();
  // The whole mark is cleared to the colour key first; otherwise a bar that got shorter would
  // leave its old end showing.
  mark.BltColorFill(0, 0, 0, 0, ctx.Engine.ColorKey);
  // Callers must stop on null, because DrawBar uses the status skin without a test.
  if (!ctx.Resources.StatusSkin) return nullptr;
  mark.BLTFast(*ctx.Resources.StatusSkin, 34, 0, 32, 7, 359, FrameY, true);
  return &mark;
}

void DrawBar(RuntimeContext& ctx, clsDirectDraw& mark, int32_t SourceY, int32_t DestY, int64_t Max, int64_t Value) {
  const int32_t length = GaugeLength(kBarFull, Max, Value);
  if (Value != 0 && length > 0) mark.BLTFast(*ctx.Resources.StatusSkin, 35, DestY, length, 2, 391, SourceY, true);
}

}  // namespace

void DrawPlayerMark(RuntimeContext& ctx) {
  clsCharacters* c = CharacterInSlot(ctx, 0);
  if (!c) return;
  clsDirectDraw* mark = StartMark(ctx, *c, 0);
  if (!mark) return;
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  // The player's frame starts at row 0 of the skin, so source and target rows agree.
  DrawBar(ctx, *mark, 1, 1, TotalMaxVital(ctx), p.Vital);
  DrawBar(ctx, *mark, 4, 4, TotalMaxMana(ctx), p.Mana);
}

// NPCIndex counts map records; the character slot lies kPlayerSlots higher. An index outside the
// map's list draws nothing.
void DrawNPCMark(RuntimeContext& ctx, int16_t NPCIndex) {
  if (NPCIndex < 0 || static_cast<size_t>(NPCIndex) >= ctx.Map.NPCs.size()) return;
  clsCharacters* c = CharacterInSlot(ctx, NPCIndex + kPlayerSlots);
  if (!c) return;
  clsDirectDraw* mark = StartMark(ctx, *c, 7);
  if (!mark) return;
  const NPCRecord& n = ctx.Map.NPCs[static_cast<size_t>(NPCIndex)];
  // Vital is the maximum here and CurrentVital what is left. This frame starts at row 7 of the
  // skin, so the bar's source row 8 lands on row 1.
  DrawBar(ctx, *mark, 8, 1, n.Vital, n.CurrentVital);
}

}  // namespace velna::runtime
