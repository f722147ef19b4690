/*
 * Turns NPC records into character objects and carries edits from the NPC dialogue back to both.
 * Records and characters run in parallel with a shift of one: NPCs[k - 1] belongs to
 * Characters[k], and slot 0 is kept for the test character. SetupMapNPCs rebuilds the whole set
 * and binds it to the map view, while SetupNPCCharacter refreshes one slot, as editing the
 * selected NPCs does for each. Both finish with TakeRecord, which also clears the highlight.
 */
#include "editor/mapeditor/npcs/map_npcs.h"

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/npc_record.h"

namespace velna::editor {

namespace {

clsDirectDraw* SheetOf(EditorContext& ctx, const NPCRecord& r) {
  const int16_t k = GetCharImageIndex(ctx, r.ImageFile);
  auto& sheets = ctx.State.Engine.CharImageSurfaces;
  // A negative index turns into a huge size_t and fails the test too, giving null. The sheet
  // remains owned by CharImageSurfaces.
  return static_cast<size_t>(k) < sheets.size() ? sheets[static_cast<size_t>(k)].get() : nullptr;
}

// Body, facing, movement and pattern of the record; the pattern starts at its first line.
void TakeRecord(clsCharacters& ch, const NPCRecord& r) {
  ch.Direction(r.InitDirection);
  ch.StandAreaColor(0);
  ch.MoveType(r.MoveType);
  ch.SkipRate(r.SkipRate);
  ch.SetMovementPattern(r.MovementPattern);
  ch.SetCurrentPatternLine(0);
}

}  // namespace

void SetupMapNPCs(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  auto& characters = s.Engine.Characters;
  const int32_t count = std::min<int32_t>(s.NPCCount, static_cast<int32_t>(s.NPCs.size()));
  characters.resize(static_cast<size_t>(count) + 1);
  for (int32_t i = 1; i <= count; ++i) {
    const NPCRecord& r = s.NPCs[static_cast<size_t>(i - 1)];
    auto ch = std::make_unique<clsCharacters>(s.Engine);
    ch->Initialize(r.Name, "", &map, r.X, r.Y, SheetOf(ctx, r), false, r.WidthArea, r.HeightArea, r.CrashX, r.CrashY,
                   static_cast<int16_t>(i));
    TakeRecord(*ch, r);
    characters[static_cast<size_t>(i)] = std::move(ch);
  }
  map.SetBindingCharacters(count + 1, characters);
}

void SetupNPCCharacter(EditorContext& ctx, int32_t Index, const NPCRecord& Record, int32_t X, int32_t Y) {
  EditorState& s = ctx.State;
  auto& characters = s.Engine.Characters;
  if (Index < 0) return;
  // Growing can leave null slots below Index, so code that reads Characters has to test the
  // pointer.
  if (static_cast<size_t>(Index) >= characters.size()) characters.resize(static_cast<size_t>(Index) + 1);
  auto& ch = characters[static_cast<size_t>(Index)];
  if (!ch) ch = std::make_unique<clsCharacters>(s.Engine);
  ch->Initialize(Record.Name, "", &s.MapLayer(), X, Y, SheetOf(ctx, Record), true, Record.WidthArea,
                 Record.HeightArea, Record.CrashX, Record.CrashY, static_cast<int16_t>(Index));
  TakeRecord(*ch, Record);
}

void cmdCurrentNPC_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  // Edited as a copy, so that a cancelled dialogue leaves CurrentNPC as it was.
  NPCRecord copy = s.CurrentNPC;
  if (ctx.Calls.EditNPCRecord(ctx, copy, 0, 0) != -1) return;
  s.CurrentNPC = std::move(copy);
  s.EditedNPCRecord = s.CurrentNPC;
  TreeView& tree = ctx.Forms.Get<frmMain>().tvNPC;
  if (tree.Count() >= 3) tree.SelectedIndex(3);
  ctx.Calls.ActivateCurrentNPC(ctx);
}

void mnuEditNPC_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  auto& characters = s.Engine.Characters;
  // A selected NPC is a character of the map: 1 .. NPCCount, with a character object.
  auto placed = [&](int32_t k) {
    return k >= 1 && k <= s.NPCCount && static_cast<size_t>(k - 1) < s.NPCs.size() &&
           static_cast<size_t>(k) < characters.size() && characters[static_cast<size_t>(k)];
  };
  const int32_t first = s.SelectedNPCs.empty() ? -1 : s.SelectedNPCs.front();
  if (placed(first)) {
    NPCRecord rec = s.NPCs[static_cast<size_t>(first - 1)];
    // The last position in the selection: 0 for one NPC, 2 for three.
    const int32_t highest = static_cast<int32_t>(s.SelectedNPCs.size()) - 1;
    if (ctx.Calls.EditNPCRecord(ctx, rec, 0, highest) == -1) {
      for (const int16_t k : s.SelectedNPCs) {
        if (k == -1 || k == kNoNPC || !placed(k)) continue;
        clsCharacters& ch = *characters[static_cast<size_t>(k)];
        // The right and bottom edges of the body stay where they were.
        const int32_t x = ch.X() - (static_cast<int32_t>(rec.WidthArea) - ch.WidthArea());
        // Growing a body from height 2 to 3 at Y 10 gives y = 9; its last row is 11 before and
        // after.
        const int32_t y = ch.Y() - (static_cast<int32_t>(rec.HeightArea) - ch.HeightArea());
        NPCRecord placed_rec = rec;
        placed_rec.X = x;
        placed_rec.Y = y;
        s.NPCs[static_cast<size_t>(k - 1)] = placed_rec;
        // Takes the old body off its cells. This must come before the setup, which replaces the
        // position and size; the call with false then marks the new body.
        ch.ResetMyPos(true);
        SetupNPCCharacter(ctx, k, rec, x, y);
        ch.ResetMyPos(false);
        // The setup cleared the highlight, yet the NPC is still selected.
        ch.StandAreaColor(0x00FF00);
      }
      MarkChanged(ctx);
    }
  } else {
    ctx.Log("mnuEditNPC_Click: no placed NPC is selected");
  }
  ctx.Calls.RefreshNavigator(ctx);
  ctx.Calls.UpdateNPCMenuCaptions(ctx);
  s.MapLayer().Refresh(false);
}

}  // namespace velna::editor
