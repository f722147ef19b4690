/*
 * Undoes the last edit and redoes it, one step deep, by swapping between UndoRecord and
 * RedoRecord. mnuUnDo_Click serves both directions: UndoToggled picks the record, and the record's
 * UndoKind picks how it is played back. Tile kinds write stored values through WriteCell,
 * WriteTile or WriteArea, NPC kinds turn an addition into a removal and back, and area kinds float
 * or hide AreaBuffer. Several kinds write the opposite record while playing, so that the next
 * click finds what it needs there.
 */
#include "editor/mapeditor/documents/undo_player.h"

#include <algorithm>
#include <string>

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/map_object_removal.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

constexpr int32_t kMaxNPCs = 32759;       // the most NPCs a map file is read with
constexpr int32_t kMaxLocations = 32767;  // the most locations likewise
constexpr int32_t kPasted = -999;         // AreaBuffer.X of a pasted area not yet put down

bool TileOnMap(const clsLayer5& map, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < map.WidthNumber() && y < map.HeightNumber();
}

// A value into the layer of an edited-layer code: 0 floor, 1-3 objects, 4 ceiling, 5-6 the
// road/wall cell; any other code writes nothing.
void WriteCell(clsLayer5& map, uint8_t code, int32_t x, int32_t y, int32_t value, bool skip_refresh) {
  // Road/wall cells are half a tile wide and high, so their coordinates run twice as far: on a map
  // 100 tiles wide, x may reach 199 for codes 5 and 6 but 99 for the others.
  const bool road = code == 5 || code == 6;
  const int32_t rate = road ? 2 : 1;
  if (x < 0 || y < 0 || x >= map.WidthNumber() * rate || y >= map.HeightNumber() * rate) return;
  const auto v = static_cast<int16_t>(value);
  switch (code) {
    case 0: map.SetLayer1(x, y, v, skip_refresh); break;
    // Codes 1 to 3 become the object layer indexes 0 to 2.
    case 1: case 2: case 3: map.SetLayer2(x, y, v, static_cast<uint8_t>(code - 1), skip_refresh, false); break;
    case 4: map.SetLayer3(x, y, v, skip_refresh); break;
    case 5: case 6: map.SetLayer5(x, y, static_cast<uint8_t>(value)); break;
    default: break;
  }
}

void WriteTile(clsLayer5& map, int32_t x, int32_t y, int32_t l1, int32_t l2a, int32_t l2b, int32_t l2c, int32_t l3) {
  if (!TileOnMap(map, x, y)) return;
  map.SetLayer1(x, y, static_cast<int16_t>(l1));
  map.SetLayer2(x, y, static_cast<int16_t>(l2a), 0);
  map.SetLayer2(x, y, static_cast<int16_t>(l2b), 1);
  map.SetLayer2(x, y, static_cast<int16_t>(l2c), 2);
  map.SetLayer3(x, y, static_cast<int16_t>(l3));
}

// Whether the record's rectangle lies wholly on the map and its arrays cover it.
bool FitsMap(const clsLayer5& map, const AreaRecord& r) {
  if (r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0) return false;
  // The sum is taken in 64 bits so that a large X cannot overflow. On a map 100 wide, X 90 with
  // Width 10 just fits and X 91 does not.
  if (int64_t{r.X} + r.Width > map.WidthNumber() || int64_t{r.Y} + r.Height > map.HeightNumber()) return false;
  for (const AreaGrid<int16_t>* g : {&r.Layer1, &r.Layer2A, &r.Layer2B, &r.Layer2C, &r.Layer3})
    if (g->Width() < r.Width || g->Height() < r.Height) return false;
  return r.Layer5.Width() >= 2 * r.Width && r.Layer5.Height() >= 2 * r.Height;
}

// The rectangle's tile layers and road/wall cells; false when it is not wholly on the map.
bool WriteArea(clsLayer5& map, const AreaRecord& r) {
  // Checked as a whole before the first write, so a record that does not fit leaves no
  // half-written area.
  if (!FitsMap(map, r)) return false;
  for (int32_t y = 0; y < r.Height; ++y)
    for (int32_t x = 0; x < r.Width; ++x) {
      const int32_t mx = r.X + x, my = r.Y + y;
      // The tile setters are told to skip their refresh; the caller redraws once at the end
      // instead of per tile.
      map.SetLayer1(mx, my, r.Layer1.Get(x, y), true);
      map.SetLayer2(mx, my, r.Layer2A.Get(x, y), 0, true, false);
      map.SetLayer2(mx, my, r.Layer2B.Get(x, y), 1, true, false);
      map.SetLayer2(mx, my, r.Layer2C.Get(x, y), 2, true, false);
      map.SetLayer3(mx, my, r.Layer3.Get(x, y), true);
    }
  for (int32_t y = 0; y < 2 * r.Height; ++y)
    for (int32_t x = 0; x < 2 * r.Width; ++x) map.SetLayer5(2 * r.X + x, 2 * r.Y + y, r.Layer5.Get(x, y));
  return true;
}

// Adds the listed NPCs at their own positions (fine cells, plus the offsets): how many.
int32_t AddNPCs(EditorContext& ctx, const std::vector<NPCRecord>& npcs, int32_t dx, int32_t dy) {
  int32_t added = 0;
  for (const NPCRecord& e : npcs) {
    // Tested before each NPC, so a full map takes as many as fit and the return value counts those
    // alone.
    if (ctx.State.NPCCount >= kMaxNPCs) {
      ctx.Forms.Get<frmMain>().lblNotice.Caption("맵에 더 놓을 수 없습니다");
      ctx.Beep();
      break;
    }
    AddNPCToMap(ctx, dx + e.X, dy + e.Y, e);
    ++added;
  }
  return added;
}

// The numbers of the last `added` NPCs, the last one first.
std::vector<int16_t> LastNumbers(const EditorContext& ctx, int32_t added) {
  // Counts back from NPCCount, so it must be called right after the adding: with 10 NPCs on the
  // map and 3 added it gives 10, 9, 8. When none were added, the list holds the single filler -1.
  std::vector<int16_t> numbers;
  for (int32_t j = 0; j < added; ++j) numbers.push_back(static_cast<int16_t>(ctx.State.NPCCount - j));
  if (numbers.empty()) numbers.push_back(-1);
  return numbers;
}

// Floats `area` at (x, y), kept wholly on the map.
void FloatArea(EditorContext& ctx, const AreaRecord& area, int32_t x, int32_t y, int32_t buffer_x) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  // The caller passes buffer_x apart from the position because AreaBuffer.X also carries the mark
  // kPasted, while x and y only place the area on the view.
  s.AreaBuffer = area;
  s.AreaBuffer.X = buffer_x;
  map.VisibleSelCursor(true);
  map.VisibleOnCursor(false);
  // On a map 50 wide, an area 8 wide asked for at x 47 lands at 42. An area wider than the map
  // gives a limit of 0 and sits at the left edge.
  map.SelectedX(static_cast<int16_t>(std::clamp<int32_t>(x, 0, std::max(map.WidthNumber() - area.Width, 0))));
  map.SelectedY(static_cast<int16_t>(std::clamp<int32_t>(y, 0, std::max(map.HeightNumber() - area.Height, 0))));
  map.DragWidth(static_cast<int16_t>(area.Width));
  map.DragHeight(static_cast<int16_t>(area.Height));
  ctx.Calls.PasteAreaBuffer(ctx);
}

}  // namespace

// Tiles are overwritten, but locations and NPCs are added to those already on the map, so a caller
// that wants them replaced clears the rectangle first. With KeepRedoList false,
// RedoRecord.NPCNumbers is set to the NPCs added here.
void ApplyUndoRecord(EditorContext& ctx, const AreaRecord& Record, bool WithLocations, bool KeepRedoList) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  // The record may be one of those this writes into.
  const AreaRecord r = Record;
  if (!WriteArea(map, r)) {
    ctx.Log("ApplyUndoRecord: the area does not lie on the map; nothing written");
    return;
  }
  if (WithLocations && r.HasLocations()) {
    auto& locations = s.Engine.Locations;
    for (const LocationRecord& e : r.AreaLocations) {
      if (s.LocationCount >= kMaxLocations) {
        ctx.Forms.Get<frmMain>().lblNotice.Caption("맵에 더 놓을 수 없습니다");
        ctx.Beep();
        break;
      }
      // Resizing to the count plus one reuses the blank record that stands in the list while the
      // count is 0.
      locations.resize(static_cast<size_t>(s.LocationCount) + 1);
      LocationRecord& l = locations[static_cast<size_t>(s.LocationCount)];
      l = e;
      // Locations are stored relative to the area in half-tile cells: an area at tile 5 with a
      // location at 3 gives 2 * 5 + 3 = 13.
      l.X = 2 * r.X + e.X;
      l.Y = 2 * r.Y + e.Y;
      // Tags are numbered from 1, so the location at index 0 gets tag 1.
      map.SetTileTag(l.X, l.Y, static_cast<int16_t>(s.LocationCount + 1));
      ++s.LocationCount;
    }
  }
  if (r.HasNPCs()) {
    // NPC positions are relative to the area in quarter-tile cells: an area at tile 5 starts at
    // 20.
    const int32_t added = AddNPCs(ctx, r.AreaNPCs, 4 * r.X, 4 * r.Y);
    if (!KeepRedoList) s.RedoRecord.NPCNumbers = LastNumbers(ctx, added);
    RefreshNavigator(ctx);
  } else {
    if (!KeepRedoList) s.RedoRecord.NPCNumbers.assign(1, -1);
    RedrawNavigator(ctx);
  }
  MarkChanged(ctx);
}

void mnuUnDo_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  ctx.Hourglass(true);
  ClearNPCSelection(ctx);
  const bool redo = s.UndoToggled;
  // A copy, because the cases below overwrite fields of both records while they still read r.
  const AreaRecord r = redo ? s.RedoRecord : s.UndoRecord;
  s.UndoToggled = !redo;
  ToolbarButton* undo_button = main.Toolbar.Button("tbrUnDo");
  ToolbarButton* redo_button = main.Toolbar.Button("tbrReDo");
  if (undo_button && redo_button) {
    // The two buttons trade states: undo enabled and redo disabled become the reverse, so only the
    // opposite step is offered next.
    const bool undo_was = undo_button->Enabled();
    undo_button->Enabled(!undo_was);
    redo_button->Enabled(undo_was);
  }
  auto notice = [&](const char* undo_text, const char* redo_text) {
    main.lblNotice.Caption(redo ? redo_text : undo_text);
  };
  // Cases that touch only the floating area set this to false, so they do not raise the save
  // question.
  bool changed = true;
  switch (r.UndoKind) {
    case 1: case 2:
      // The same call serves both directions, since r is already the record for the wanted one.
      WriteCell(map, r.EditLayer, r.X, r.Y, r.CellValue, false);
      notice("찍기를 취소했습니다", "다시 찍기를 했습니다");
      break;
    case 3:
      // The redo empties the tile whatever the record holds.
      if (redo)
        WriteTile(map, r.X, r.Y, 0, 0, 0, 0, 0);
      else
        WriteTile(map, r.X, r.Y, r.Cell1, r.Cell2A, r.Cell2B, r.Cell2C, r.Cell3);
      break;
    case 4:
      // Tiles and road/wall cells only: the fill left the NPCs it captured on the map.
      if (WriteArea(map, r)) RedrawNavigator(ctx);
      notice("영역 채우기를 취소했습니다", "다시 영역을 채웠습니다");
      break;
    case 5:
      // Layer1 holds one value per tile for whichever layer EditLayer names, so the half-tile
      // codes 5 and 6 are left out. The loops stop at the grid's own size, and WriteCell drops
      // tiles beyond the map's edge.
      for (int32_t y = 0; y < std::min(r.Height, r.Layer1.Height()); ++y)
        for (int32_t x = 0; x < std::min(r.Width, r.Layer1.Width()); ++x)
          if (r.EditLayer <= 4) WriteCell(map, r.EditLayer, r.X + x, r.Y + y, r.Layer1.Get(x, y), true);
      notice("홍수 채우기를 취소했습니다", "다시 홍수 채우기를 했습니다");
      RedrawNavigator(ctx);
      break;
    // Takes NPCs off the map and leaves their records in the opposite record as kind 11. The next
    // click then adds them again and writes kind 10 back, so the two cases alternate.
    case 10: case 13: {
      std::vector<NPCRecord> list;
      for (const int16_t n : r.NPCNumbers)
        if (n >= 1 && n <= s.NPCCount && static_cast<size_t>(n - 1) < s.NPCs.size())
          list.push_back(s.NPCs[static_cast<size_t>(n - 1)]);
      if (list.empty()) list.push_back(AreaRecord::NoAreaNPC());
      AreaRecord& other = redo ? s.UndoRecord : s.RedoRecord;
      other.AreaNPCs = std::move(list);
      other.UndoKind = 11;
      notice("NPC 찍기를 취소했습니다", "다시 NPC를 삭제했습니다");
      RemoveMapCharacters(ctx, r.NPCNumbers);
      RefreshNavigator(ctx);
      break;
    }
    case 11: case 12: {
      // The offsets are 0 because these records hold positions on the map, unlike those of a
      // captured area.
      const int32_t added = r.HasNPCs() ? AddNPCs(ctx, r.AreaNPCs, 0, 0) : 0;
      AreaRecord& other = redo ? s.UndoRecord : s.RedoRecord;
      // The NPCs may come back under other numbers than before, so the list for the next removal
      // is made anew.
      other.NPCNumbers = LastNumbers(ctx, added);
      other.UndoKind = 10;
      notice("NPC 삭제를 취소했습니다", "다시 NPC를 찍었습니다");
      RefreshNavigator(ctx);
      break;
    }
    case 22:
      // Only the floating area's place on the view changes.
      changed = false;
      if (!redo) {
        // The present place is kept for the redo before the area moves back; UndoRecord keeps the
        // older place for another undo.
        s.RedoRecord.X = map.SelectedX();
        s.RedoRecord.Y = map.SelectedY();
        s.RedoRecord.UndoKind = 22;
      }
      map.SelectedX(static_cast<int16_t>(
          std::clamp<int32_t>(r.X, 0, std::max(map.WidthNumber() - s.AreaBuffer.Width, 0))));
      map.SelectedY(static_cast<int16_t>(
          std::clamp<int32_t>(r.Y, 0, std::max(map.HeightNumber() - s.AreaBuffer.Height, 0))));
      notice("영역 이동을 취소했습니다", "다시 영역을 이동했습니다");
      break;
    case 23:
      if (!redo) {
        // A copy, because ApplyUndoRecord writes NPC numbers into RedoRecord. The rectangle is
        // cleared first since that call adds NPCs and locations without removing the ones there.
        const AreaRecord under = s.RedoRecord;
        ClearMapArea(ctx, under.X, under.Y, under.Width, under.Height);
        ApplyUndoRecord(ctx, under, true, false);
        // Once the map below is restored, the area that had been put down floats again at its old
        // place.
        FloatArea(ctx, s.UndoRecord, s.UndoRecord.X, s.UndoRecord.Y, s.UndoRecord.X);
        s.RedoRecord.UndoKind = 23;
      } else {
        // KeepRedoList is true so that the NPC list in RedoRecord stays as it is.
        ApplyUndoRecord(ctx, s.AreaBuffer, true, true);
        HideFloatingArea(s, map);
      }
      notice("영역 정보를 복구했습니다", "다시 영역을 적용시켰습니다");
      break;
    case 24:
      changed = false;
      if (!redo) {
        FloatArea(ctx, s.UndoRecord, s.UndoRecord.X, s.UndoRecord.Y, s.UndoRecord.X);
        // The redo reads its kind from RedoRecord, so without this it would not come back to this
        // case.
        s.RedoRecord.UndoKind = 24;
      } else {
        HideFloatingArea(s, map);
      }
      notice("영역 삭제를 취소했습니다", "다시 영역을 삭제했습니다");
      break;
    case 25:
      changed = false;
      if (!redo) {
        // The pasted area no longer floats (a later drop must not write it); the redo floats
        // it again where it stood, as pasted.
        s.RedoRecord.UndoKind = 25;
        s.RedoRecord.X = map.SelectedX();
        s.RedoRecord.Y = map.SelectedY();
        HideFloatingArea(s, map);
      } else {
        // The position comes from r, saved by the undo, and kPasted marks the area again as not
        // yet put down.
        FloatArea(ctx, s.AreaBuffer, r.X, r.Y, kPasted);
      }
      notice("영역 붙여넣기를 취소했습니다", "다시 붙여넣었습니다");
      break;
    default:
      changed = false;
      break;
  }
  if (changed) MarkChanged(ctx);
  map.Refresh(false);
  UpdateEditCommands(ctx);
  ctx.Hourglass(false);
}

}  // namespace velna::editor
