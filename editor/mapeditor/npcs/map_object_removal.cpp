/*
 * Deletes NPCs or a location from the map and renumbers what remains, so that an NPC's number and
 * a location's tag stay equal to its index plus 1. RemoveMapCharacters works in stages: choose,
 * clear cells under the old numbers, compact both lists, then number, bind and mark again. The
 * order matters because the view knows characters by number. An emptied list keeps one blank
 * record, so the counts tell how many exist, not the vector sizes.
 */
#include "editor/mapeditor/npcs/map_object_removal.h"

#include <algorithm>
#include <memory>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

void RemoveMapCharacters(EditorContext& ctx, const std::vector<int16_t>& List) {
  EditorState& s = ctx.State;
  auto& chars = s.Engine.Characters;
  clsLayer5& map = s.MapLayer();
  const int32_t count = std::min<int32_t>(s.NPCCount, static_cast<int32_t>(s.NPCs.size()));
  // Entries that name no placed NPC, or name one again, remove nothing.
  std::vector<bool> removed(static_cast<size_t>(count) + 1, false);
  int32_t removing = 0;
  for (const int16_t k : List) {
    // With 4 NPCs, the list 2, 2, 9 removes just one.
    if (k < 1 || k > count || removed[static_cast<size_t>(k)]) continue;
    removed[static_cast<size_t>(k)] = true;
    ++removing;
  }
  if (removing == 0) return;
  if (chars.empty()) chars.resize(1);

  // Every character whose number goes or changes leaves its cells first, while the view's
  // list still names it by its old number.
  int32_t next = 1;
  for (int32_t k = 1; k <= count; ++k) {
    // Here next is the number k will have afterwards. Removing 2 of 4: 1 stays, 3 becomes 2 and 4
    // becomes 3, so 2, 3 and 4 leave their cells.
    const bool moves = removed[static_cast<size_t>(k)] || next != k;
    if (!removed[static_cast<size_t>(k)]) ++next;
    clsCharacters* ch = static_cast<size_t>(k) < chars.size() ? chars[static_cast<size_t>(k)].get() : nullptr;
    if (!moves || !ch || k >= map.BoundCharacterCount()) continue;
    ch->RemarkMyPos();
    ch->ResetMyPos(true);
  }

  if (count - removing == 0) {
    s.NPCs.assign(1, NPCRecord{});
    s.NPCs.front().NPCIndex = kNoNPC;
    s.NPCCount = 0;
    chars.resize(1);
  } else {
    std::vector<NPCRecord> npcs;
    std::vector<std::unique_ptr<clsCharacters>> kept;
    npcs.reserve(static_cast<size_t>(count - removing));
    kept.reserve(static_cast<size_t>(count - removing) + 1);
    kept.push_back(std::move(chars[0]));
    for (int32_t k = 1; k <= count; ++k) {
      if (removed[static_cast<size_t>(k)]) continue;
      npcs.push_back(std::move(s.NPCs[static_cast<size_t>(k - 1)]));
      // A missing character still takes a null slot, or later ones would no longer line up with
      // their records.
      kept.push_back(static_cast<size_t>(k) < chars.size() ? std::move(chars[static_cast<size_t>(k)]) : nullptr);
    }
    s.NPCs = std::move(npcs);
    s.NPCCount = count - removing;
    // Characters left behind in the old list are destroyed here, so their cells had to be cleared
    // above.
    chars = std::move(kept);
  }
  // Binding marks the visible characters; the hidden ones (map design tab) are marked here,
  // each under its new number.
  for (size_t k = 1; k < chars.size(); ++k)
    if (chars[k]) chars[k]->Index(static_cast<int16_t>(k));
  map.SetBindingCharacters(s.NPCCount + 1, chars);
  for (size_t k = 1; k < chars.size(); ++k)
    if (chars[k] && !chars[k]->Visible()) {
      chars[k]->RemarkMyPos();
      chars[k]->ResetMyPos(false);
    }
  if (!chars[0]) chars[0] = std::make_unique<clsCharacters>(s.Engine);
  chars[0]->ResetMyPos(true);
  MarkChanged(ctx);
}

bool IsNotInOffsetList(const std::vector<int16_t>& List, int16_t Value, int16_t Offset) {
  // With List 0, 3 and Offset 1, Value 4 gives false and 2 gives true; an empty list gives true.
  return std::none_of(List.begin(), List.end(), [&](int16_t e) { return e + Offset == Value; });
}

void RemoveLocation(EditorContext& ctx, int32_t Index) {
  EditorState& s = ctx.State;
  auto& locations = s.Engine.Locations;
  clsLayer5& map = s.MapLayer();
  if (Index < 0 || Index >= s.LocationCount || static_cast<size_t>(Index) >= locations.size()) {
    ctx.Log("RemoveLocation: no location " + std::to_string(Index));
    return;
  }
  // The tag goes first, while the record still gives its position.
  map.SetTileTag(locations[static_cast<size_t>(Index)].X, locations[static_cast<size_t>(Index)].Y, 0);
  if (s.LocationCount == 1) {
    locations.assign(1, LocationRecord{});
    s.LocationCount = 0;
  } else {
    // Removing index 1 of 4 moves the location tagged 3 from index 2 to index 1, so the loop below
    // tags it 2.
    locations.erase(locations.begin() + Index);
    s.LocationCount -= 1;
    locations.resize(static_cast<size_t>(s.LocationCount));
    // Tags stay equal to index + 1.
    for (int32_t j = 0; j < s.LocationCount; ++j)
      map.SetTileTag(locations[static_cast<size_t>(j)].X, locations[static_cast<size_t>(j)].Y,
                     static_cast<int16_t>(j + 1));
  }
  MarkChanged(ctx);
}

}  // namespace velna::editor
