/*
 * Switches the main window in and out of a mode where only locations are edited, and creates or
 * changes the location of the selected cell. Entering saves view settings, undo command states and
 * the caption in EditModes.Location; leaving reads them back, so the two branches must stay
 * paired. A cell's tile tag links it to its location: 0 is none, otherwise the tag is the index in
 * Engine.Locations plus 1. LocationBuffer carries the record to and from the dialogue.
 */
#include "editor/mapeditor/locations/map_locations.h"

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_location.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

void EnableOutsideLocations(frmMain& m, bool enabled) {
  m.picMapChips->setEnabled(enabled);
  m.tvTempletes.Enabled(enabled);
  m.tvNPC.Enabled(enabled);
  m.TabStrip.Enabled(enabled);
  for (MenuItem* item : {m.mnuMapDesign, m.mnuTemplete, m.mnuNPCArrange, m.mnuLayer1, m.mnuLayer2Flat, m.mnuLayer2a,
                         m.mnuLayer2b, m.mnuLayer3, m.mnuLayer5, m.mnuLayer5_2})
    item->Enabled(enabled);
  m.cmdCurrentNPC.Enabled(enabled);
  m.cmbCurrentLayer.Enabled(enabled);
  m.MapChipToolbar.Enabled(enabled);
  m.TempleteToolbar.Enabled(enabled);
  m.NPCToolBar.Enabled(enabled);
}

bool ButtonEnabled(frmMain& m, const char* key) {
  const ToolbarButton* b = m.Toolbar.Button(key);
  return b && b->Enabled();
}

}  // namespace

void mnuLocationMode_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  auto& kept = s.EditModes.Location;
  // Area selection is switched off before anything is saved, so the kept values are those of the
  // view after that click.
  if (m.mnuAreaSelect->Checked()) ctx.Calls.mnuAreaSelect_Click(ctx);
  ToolbarButton* button = m.Toolbar2.Button("tbrLocation");

  if (!m.mnuLocationMode->Checked()) {
    if (button) button->Value(1);
    m.mnuLocationMode->Checked(true);
    kept.VisibleLayer5 = map.VisibleLayer5();
    kept.DragWidth = map.DragWidth();
    kept.DragHeight = map.DragHeight();
    kept.UndoMenu = m.mnuUnDo->Enabled();
    kept.UndoButton = ButtonEnabled(m, "tbrUnDo");
    kept.RedoButton = ButtonEnabled(m, "tbrReDo");
    // The states are read before this greys them; the other way round, leaving the mode would
    // restore grey commands.
    EnableUndoCommands(m, false, false, false);
    map.VisibleCharLayer(false);
    map.VisibleLayer5(true);
    map.VisibleTileTag(true);
    map.VisibleSelCursor(true);
    map.DragAllow(255);
    map.DragWidth(1);
    map.DragHeight(1);
    map.SelectColor(0x00FFFF);
    map.CursorColor(0xFF00FF);
    kept.Caption = m.Caption();
    SetMainCaption(ctx, "로케이션 배치", "Event");
    EnableOutsideLocations(m, false);
  } else {
    if (button) button->Value(0);
    m.mnuLocationMode->Checked(false);
    map.VisibleTileTag(false);
    map.VisibleSelCursor(false);
    map.VisibleLayer5(kept.VisibleLayer5);
    map.DragWidth(kept.DragWidth);
    map.DragHeight(kept.DragHeight);
    // Kind 0 means there is nothing to undo, for example after a location edit cleared the
    // history, so the commands stay grey instead of returning to their saved states.
    if (s.UndoRecord.UndoKind != 0) EnableUndoCommands(m, kept.UndoMenu, kept.UndoButton, kept.RedoButton);
    ctx.Calls.TabStrip_Click(ctx);
    map.CursorColor(0x0000FF);
    m.Caption(kept.Caption);
    EnableOutsideLocations(m, true);
  }
  UpdateEditCommands(ctx);
  map.Refresh();
}

void mnuEditLocation_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (!m.mnuLocationMode->Checked()) {
    m.mnuEditLocation->Enabled(false);
    return;
  }
  const LocationRecord kept = s.LocationBuffer;
  const int32_t X = map.L5SelectedX(), Y = map.L5SelectedY();
  if (X < 0 || Y < 0 || X >= 2 * map.WidthNumber() || Y >= 2 * map.HeightNumber()) return;
  const int16_t t = map.GetTileTag(X, Y, 2);
  bool changed = false;
  if (t >= 1 && t <= s.LocationCount && static_cast<size_t>(t) <= s.Engine.Locations.size()) {
    s.LocationBuffer = s.Engine.Locations[static_cast<size_t>(t - 1)];
    // A result of -1 means the dialogue was accepted; other results leave the list untouched.
    if (EditMapLocation(ctx) == -1) {
      s.Engine.Locations[static_cast<size_t>(t - 1)] = s.LocationBuffer;
      changed = true;
    }
  } else if (t == 0) {
    s.LocationBuffer = LocationRecord{};
    s.LocationBuffer.X = X;
    s.LocationBuffer.Y = Y;
    if (EditMapLocation(ctx) == -1) {
      // LocationCount rules, not the vector's size: RemoveLocation leaves one blank entry at count
      // 0, and this resize reuses that slot. With 4 locations the new one gets index 4 and, the
      // count being raised first, tag 5.
      s.Engine.Locations.resize(static_cast<size_t>(s.LocationCount) + 1);
      s.Engine.Locations[static_cast<size_t>(s.LocationCount)] = s.LocationBuffer;
      ++s.LocationCount;
      map.SetTileTag(X, Y, static_cast<int16_t>(s.LocationCount));
      UpdateEditCommands(ctx);
      changed = true;
    }
  }
  // The buffer is borrowed only for the dialogue, so its former content returns whether or not the
  // edit was accepted.
  s.LocationBuffer = kept;
  if (changed) {
    ClearUndoHistory(ctx, true);
    MarkChanged(ctx);
  }
  map.Refresh();
}

}  // namespace velna::editor
