/*
 * Captures the state around a map edit in one of two records, the undo side or the redo side, and
 * keeps the Edit menu and toolbar in step with them. RecordUndo stores a record, the Edit menu
 * handler names the command after it, and ClearUndoHistory marks both as empty. UndoToggled is the
 * shared switch: when set, the redo record is the one in play, and recording an undo step clears
 * it. UndoKind picks both the data captured and the caption, so a new kind has to be considered in
 * both switches.
 */
#include "editor/mapeditor/documents/undo_recording.h"

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

// The words after the prefix, by kind; redo-side words of NPC placing and deleting are
// swapped, since redoing one is the other.
std::string KindWords(uint8_t Kind, bool RedoSide) {
  switch (Kind) {
    case 1: return "찍기";
    case 2: return "삭제";
    case 3: return "모두 삭제";
    case 4: return "영역 클리어";
    case 5: return "레이어 전부 삭제";
    case 6: return "맵 클리어";
    case 7: return "맵 전부 삭제";
    case 8: return "템플릿 찍기";
    case 10: return RedoSide ? "NPC 삭제" : "NPC 찍기";
    case 11: return RedoSide ? "NPC 찍기" : "NPC 삭제";
    case 12: return RedoSide ? "" : "NPC 삭제";
    case 21: return "영역 선택";
    case 22: return "영역 이동";
    case 23: return "영역 적용";
    case 24: return "영역 삭제";
    case 25: return "영역 붙여넣기";
    default: return "";
  }
}

// Layers 0 to 4 take whole-tile coordinates; other values read the road/wall layer with half-tile
// ones. No bounds are tested here, so callers ask InsideMap first.
int32_t EditedLayerValue(const clsLayer5& map, uint8_t layer, int32_t X, int32_t Y) {
  switch (layer) {
    case 0: return map.GetLayer1(X, Y);
    case 1: return map.GetLayer2A(X, Y);
    case 2: return map.GetLayer2B(X, Y);
    case 3: return map.GetLayer2C(X, Y);
    case 4: return map.GetLayer3(X, Y);
    default: return map.GetLayer5(X, Y);
  }
}

// Layer 5 has two cells per tile each way: a map of 100 by 80 tiles accepts X up to 199 and Y up
// to 159 there, but 99 and 79 on layers 0 to 4.
bool InsideMap(const clsLayer5& map, uint8_t layer, int32_t X, int32_t Y) {
  const int32_t rate = layer >= 5 ? 2 : 1;
  return X >= 0 && Y >= 0 && X < map.WidthNumber() * rate && Y < map.HeightNumber() * rate;
}

}  // namespace

std::string UndoCaption(uint8_t Kind, bool RedoSide) {
  const std::string words = KindWords(Kind, RedoSide);
  if (words.empty()) return {};
  if (!RedoSide) return "실행 취소 (&U) : " + words;
  return (Kind <= 7 ? "재실행 (&R) : " : "재실행 (&U) : ") + words;
}

void EnableUndoCommands(frmMain& main, bool menu, bool undo_button, bool redo_button) {
  main.mnuUnDo->Enabled(menu);
  if (ToolbarButton* b = main.Toolbar.Button("tbrUnDo")) b->Enabled(undo_button);
  if (ToolbarButton* b = main.Toolbar.Button("tbrReDo")) b->Enabled(redo_button);
}

void RecordUndo(EditorContext& ctx, uint8_t Kind, int32_t X, int32_t Y, bool ToRedo) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // A copy of a record holding a whole map shares its layers until one side writes.
  AreaRecord r = s.UndoToggled ? s.RedoRecord : s.UndoRecord;
  if (ToolbarButton* b = main.Toolbar.Button("tbrUnDo")) b->Enabled(true);
  if (ToolbarButton* b = main.Toolbar.Button("tbrReDo")) b->Enabled(false);

  const uint8_t layer = s.CurrentLayer;
  r.CellValue = InsideMap(map, layer, X, Y) ? EditedLayerValue(map, layer, X, Y) : 0;
  r.EditLayer = layer;
  r.UndoKind = Kind;
  r.PaletteIndex = s.MapChipLayer().SelectedIndex(false, -1, -1);
  r.X = X;
  r.Y = Y;
  // Only the data of the given kind is refilled; the rest keeps what the copied record held, so a
  // reader must go by UndoKind.
  switch (Kind) {
    case 3:
      if (InsideMap(map, 0, X, Y)) {
        r.Cell1 = map.GetLayer1(X, Y);
        r.Cell2A = map.GetLayer2A(X, Y);
        r.Cell2B = map.GetLayer2B(X, Y);
        r.Cell2C = map.GetLayer2C(X, Y);
        r.Cell3 = map.GetLayer3(X, Y);
      }
      break;
    case 4:
      CopyAreaToBuffer(ctx, r, X, Y, map.OriginalDragWidth(), map.OriginalDragHeight());
      break;
    case 5: {
      r.Width = map.WidthNumber();
      r.Height = map.HeightNumber();
      r.Layer1.Dim(r.Width, r.Height);
      if (layer <= 4) {
        auto cells = r.Layer1.MutableCells();
        // Row by row: with Width 100, cell (3, 2) goes to k = 203. The values sit in Layer1
        // whichever tile layer was edited, and EditLayer tells which one it was.
        size_t k = 0;
        for (int32_t j = 0; j < r.Height; ++j)
          for (int32_t i = 0; i < r.Width; ++i) {
            const bool inside = InsideMap(map, 0, X + i, Y + j);
            cells[k++] = static_cast<int16_t>(inside ? EditedLayerValue(map, layer, X + i, Y + j) : 0);
          }
      }
      break;
    }
    case 10:
      // With 4 NPCs on the map this gives 5, the number of one appended next.
      r.NPCNumbers.assign(1, static_cast<int16_t>(s.NPCCount + 1));
      break;
    case 12: {
      r.AreaNPCs.clear();
      for (int16_t n : s.SelectedNPCs)
        if (n >= 1 && n <= s.NPCCount && static_cast<size_t>(n) <= s.NPCs.size())
          r.AreaNPCs.push_back(s.NPCs[static_cast<size_t>(n - 1)]);
      if (r.AreaNPCs.empty()) r.AreaNPCs.assign(1, AreaRecord::NoAreaNPC());
      break;
    }
    default:
      break;
  }
  // Only the undo side resets UndoToggled; after a redo capture the switch is left to the caller.
  if (ToRedo) {
    s.RedoRecord = std::move(r);
  } else {
    s.UndoRecord = std::move(r);
    s.UndoToggled = false;
  }
  main.mnuUnDo->Enabled(true);
}

void ClearUndoHistory(EditorContext& ctx, bool disable) {
  EditorState& s = ctx.State;
  // Kind 0 marks a record as empty; captured layers and NPC lists stay in memory. Leaving location
  // mode tests that kind before it re-enables the commands.
  for (AreaRecord* r : {&s.UndoRecord, &s.RedoRecord}) {
    r->UndoKind = 0;
    r->X = -1;
    r->Y = -1;
  }
  s.UndoToggled = false;
  if (disable) EnableUndoCommands(ctx.Forms.Get<frmMain>(), false, false, false);
}

void mnuEdit_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  for (MenuItem* m : {main.mnuBrush, main.mnuRanger, main.mnuFloodBucket}) m->Checked(false);
  const bool palette_tab = main.TabStrip.SelectedIndex() == 1;
  for (MenuItem* m : {main.mnuBrush, main.mnuRanger, main.mnuFloodBucket, main.mnuBookMark}) m->Enabled(palette_tab);
  switch (s.CurrentTool) {
    case 0: main.mnuBrush->Checked(true); break;
    case 1: main.mnuRanger->Checked(true); break;
    case 2: main.mnuFloodBucket->Checked(true); break;
    default: break;
  }
  const bool redo_side = s.UndoToggled;
  if (main.mnuUnDo->Enabled()) {
    const AreaRecord& r = redo_side ? s.RedoRecord : s.UndoRecord;
    const std::string caption = UndoCaption(r.UndoKind, redo_side);
    // A kind without words, such as 12 on the redo side, leaves the item's previous text.
    if (!caption.empty()) main.mnuUnDo->Caption(caption);
  } else {
    main.mnuUnDo->Caption(redo_side ? "재실행 : ×" : "실행 취소 : ×");
    EnableUndoCommands(main, false, false, false);
  }
}

}  // namespace velna::editor
