/*
 * Swaps the map the editor works on, for one read from a file or for an empty one, and guards
 * unsaved edits on the way. CheckCurrect reads the flag that MarkChanged sets, and both menu
 * commands stop when it answers true. OpenMapFile and mnuNewMap_Click then replace the tiles,
 * title, events and NPCs held in ctx.State. Both run ResetEditState in the middle, which blanks
 * the locations and the undo records, so loaded locations may be stored only after it. The view
 * and the navigator follow once the new data is in place.
 */
#include "editor/mapeditor/documents/map_document.h"

#include <algorithm>
#include <cctype>

#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/mapeditor/documents/new_map_proposal.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_files.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/local_time.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

// The view takes the size of the map it now holds, so its scroll range is the map's.
void FitViewToMap(clsLayer5& view) {
  view.RefreshPrintXY();
  view.ResizeVisibleSurface();
}

// Only the value "SHOWING" is removed; any other Tag stays as it is.
void ClearNavigatorShowing(EditorContext& ctx) {
  frmNav& nav = ctx.Forms.Get<frmNav>();
  if (nav.Tag == "SHOWING") nav.Tag.clear();
}

// The reason goes to the log alone. The box promises that the open map is unchanged, which holds
// because OpenMapFile calls this before it touches any state.
void ShowRefusedMap(EditorContext& ctx, std::string_view FileName, const std::string& why) {
  ctx.Log("map " + std::string(FileName) + " refused: " + why);
  ctx.Boxes().Show("맵 파일을 열 수 없습니다 : " + std::string(FileName) +
                       "\r\n\r\n이 파일이 없거나 손상되었습니다. 지금 열려 있는 맵은 그대로입니다.",
                   ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
}

}  // namespace

// OpenMapFile, mnuNewMap_Click and a successful save clear the flag again. An edit that skips this
// call is given up without a question.
void MarkChanged(EditorContext& ctx) { ctx.State.MapChanged = true; }

bool CheckCurrect(EditorContext& ctx) {
  EditorState& s = ctx.State;
  // A closed or unchanged map has nothing to lose, so the caller goes on without a box.
  if (!s.MapOpen || !s.MapChanged) return false;
  const ui::MsgAnswer a =
      ctx.Boxes().Show("[" + ui::QuotedText(s.CurrentMapTitle) + "]\r\n\r\n맵이 변경되었습니다. 저장하시겠습니까?", ui::MsgIcon::Question,
                       ui::MsgButtons::YesNoCancel, kEditorTitle);
  if (a == ui::MsgAnswer::No) return false;
  // Any answer other than Yes or No counts as a cancel.
  if (a != ui::MsgAnswer::Yes) return true;
  if (ctx.Calls.mnuSaveMap_Click(ctx)) return false;
  // What was about to happen would lose the edits the save did not keep.
  ctx.Boxes().Show("[" + ui::QuotedText(s.CurrentMapTitle) + "]\r\n\r\n맵을 저장하지 못했습니다. 하려던 일을 취소합니다.",
                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  return true;
}

// Works in two halves: up to the tests nothing is changed, and after them the old map is given up.
// It does not ask about unsaved edits, so callers run CheckCurrect first.
bool OpenMapFile(EditorContext& ctx, std::string_view FileName) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  const auto path = MapFilePath(ctx.Game(), FileName);
  if (!path) {
    ShowRefusedMap(ctx, FileName, "not a name in the maps folder");
    return false;
  }
  if (const auto why = TestMapFile(*path)) {
    ShowRefusedMap(ctx, FileName, *why);
    return false;
  }
  clsLayer5& map = s.MapLayer();
  // The outgoing map's scroll position is stored under its own name, so this has to come before
  // CurrentMapName and the print position are overwritten below.
  if (s.MapOpen) SetRecentPosition(ctx, s.CurrentMapName, map.GetPrintX(), map.GetPrintY());

  s.MapOpen = true;
  s.MapChanged = false;
  ctx.Hourglass(true);
  main.Caption("여는 중...");
  // The modes are left through their own click handlers. ResetEditState merely unchecks location
  // mode and does not touch area select, so running it first would skip what the handlers do.
  if (main.mnuLocationMode->Checked()) ctx.Calls.mnuLocationMode_Click(ctx);
  if (main.mnuAreaSelect->Checked()) ctx.Calls.mnuAreaSelect_Click(ctx);
  // Must come before the load results are stored: it sets LocationCount to 0 and Locations to one
  // blank record.
  ResetEditState(ctx);

  MapObjectPart objects;
  // The tiles go straight into the layer, the title is the return value, and everything else
  // arrives in objects, whose lists are moved into the state below.
  s.CurrentMapTitle = LoadMapFile(s.Engine, map, *path, objects);
  s.CurrentMapName = std::string(FileName);
  s.MapHeight = map.HeightNumber();
  s.MapWidth = map.WidthNumber();
  main.Caption("이벤트 읽는 중...");
  s.LocalEventCount = objects.LocalEventCount;
  s.LocalEvents = std::move(objects.LocalEvents);
  s.NPCCount = objects.NPCCount;
  s.NPCs = std::move(objects.NPCs);
  s.LocationCount = objects.LocationCount;
  s.Engine.Locations = std::move(objects.Locations);
  s.MapEventHeader = std::move(objects.MapEventHeader);
  s.LocalCounterNames = std::move(objects.LocalCounterNames);
  FillEmptyLocalCounterNames(s.LocalCounterNames);
  s.StartPosition = std::move(objects.StartPosition);
  s.MapOption = objects.MapOption;
  SetupMapNPCs(ctx);
  s.MapChipFile = objects.MapChipFile;
  PrepareMapChipBitmap(ctx, s.MapChipFile, false);

  // The scroll range has to be the new map's before the stored position is clamped against Max().
  FitViewToMap(map);
  int16_t x = 0, y = 0;
  GetRecentPosition(ctx, s.CurrentMapName, x, y);
  // The map may have shrunk since the position was stored: a stored x of 300 with a maximum of 120
  // becomes 120. Scroll bar and layer get the same value so that they agree.
  const int32_t px = std::min<int32_t>(x, main.hsTiles->Max());
  const int32_t py = std::min<int32_t>(y, main.vsTiles->Max());
  main.hsTiles->Value(px);
  map.SetPrintX(px);
  main.vsTiles->Value(py);
  map.SetPrintY(py);
  map.RefreshPrintXY();

  main.Caption("맵 전체 보기 만드는 중...");
  ctx.Calls.ShowNavigator(ctx, map, &main, false, false);
  ctx.Calls.SyncNavigatorView(ctx);
  ClearNavigatorShowing(ctx);
  SetMainCaption(ctx, "맵 디자인", "Map");
  UpdateRecentList(ctx, s.MapHistory, s.CurrentMapName, s.CurrentMapTitle, kMapHistoryFileName, kMapHistoryCount,
                   s.MapHistoryFile);
  ctx.Hourglass(false);
  main.Form_Activate();
  ctx.Calls.TabStrip_Click(ctx);
  return true;
}

// Collects the properties in local variables first and replaces the open map only once they are
// accepted.
void mnuNewMap_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  if (CheckCurrect(ctx)) return;
  const sys::LocalDateTime now = ctx.Services.LocalTime->Now();
  // The open map's size is the proposal for the new one.
  int32_t width = s.MapWidth, height = s.MapHeight;
  std::string name = ProposedMapFileName(now);
  std::string description = ProposedMapDescription(now);
  uint8_t option = 3;
  std::string upper = s.MapChipFile;
  // The unsigned char cast is needed because toupper is undefined for negative values, which bytes
  // of a non-ASCII name can be where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The upper-case copy serves the test alone: "Town.bmp" matches as "TOWN.BMP" but keeps its own
  // spelling. An empty name finds no match and gets the default.
  std::string chips = upper.find(".BMP") != std::string::npos ? s.MapChipFile : std::string("mapchips.bmp");
  EditMapProperties(ctx, "새 맵", name, width, height, description, option, chips);
  // Any Tag but "1" ends the command here, with the open map still untouched.
  if (ctx.Forms.Get<frmMapAttribute>().Tag != "1") return;

  frmMain& main = ctx.Forms.Get<frmMain>();
  // The new map starts outside location mode: leaving it first gives back what it disabled.
  if (main.mnuLocationMode->Checked()) ctx.Calls.mnuLocationMode_Click(ctx);
  ctx.Hourglass(true);
  SetMainCaption(ctx, "맵생성 중...", "Busy");
  // The new map counts as unchanged, so CheckCurrect does not ask about it until MarkChanged is
  // called.
  s.MapChanged = false;
  clsLayer5& map = s.MapLayer();
  map.MakeEmptyTiles(static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
  s.CurrentMapTitle = description;
  s.CurrentMapName = name;
  s.MapHeight = height;
  s.MapWidth = width;
  s.MapOption = option;
  s.MapChipFile = chips;
  s.StartPosition.MapName.clear();
  s.StartPosition.NewGameEvent.clear();
  s.StartPosition.X = 0;
  s.StartPosition.Y = 0;
  // Also empties the locations for the new map; nothing else in this method does.
  ResetEditState(ctx);
  SetMainCaption(ctx, "맵 디자인", "Map");

  // The count tells how many NPCs there are, not the vector's size: one blank record stays while
  // the count is 0. Events are kept the same way.
  s.NPCCount = 0;
  s.NPCs.assign(1, NPCRecord{});
  // The old map's NPC characters go; the dummy character stays.
  s.Engine.Characters.resize(1);
  map.SetBindingCharacters(1, s.Engine.Characters);
  s.LocalEventCount = 0;
  s.LocalEvents.assign(1, EventRecord{});
  s.MapEventHeader.MapLoadingEvent.clear();
  s.MapEventHeader.AllKilledEvent.clear();
  for (auto& u : s.MapEventHeader.Unused) u.clear();
  for (size_t i = 0; i < s.LocalCounterNames.size(); ++i) s.LocalCounterNames[i] = DefaultLocalCounterName(static_cast<int>(i));

  FitViewToMap(map);
  main.Caption("맵 전체 보기 만드는 중...");
  ctx.Calls.ShowNavigator(ctx, map, &main, false, false);
  ctx.Calls.SyncNavigatorView(ctx);
  ClearNavigatorShowing(ctx);
  s.MapOpen = true;
  ctx.Hourglass(false);
  main.picTiles->update();
  main.Form_Activate();
  map.Refresh(false);
  ctx.Calls.TabStrip_Click(ctx);
  main.lblNotice.Caption("새로운 맵 입니다");
}

void mnuOpenMap_Click(EditorContext& ctx) {
  if (CheckCurrect(ctx)) return;
  SetMainCaption(ctx, "파일선택", "Dialogue");
  const std::string name = ChooseRegisteredMap(ctx, "열기", "맵 열기");
  // OpenMapFile has set the caption itself when it succeeds. After an empty choice or a refused
  // map, the line below replaces the file-choosing caption.
  if (!name.empty() && OpenMapFile(ctx, name)) {
    ctx.Forms.Get<frmMain>().lblNotice.Caption("새로운 맵 입니다");
    return;
  }
  SetMainCaption(ctx, "맵 디자인", "Map");
}

void ResetEditState(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();

  map.VisibleLayer5(false);
  main.cmbCurrentLayer.ListIndex(0);

  // Character 0 is the dummy. The list may still be empty, so each use of it is guarded.
  clsCharacters* dummy = s.Engine.Characters.empty() ? nullptr : s.Engine.Characters[0].get();
  if (dummy) {
    dummy->Visible(false);
    dummy->X(10);
    dummy->Y(10);
    dummy->ResetMyPos(true);
  }

  map.VisibleTileTag(false);
  map.VisibleCharLayer(false);
  s.LocationCount = 0;
  s.Engine.Locations.assign(1, LocationRecord{});
  map.CursorColor(255);
  map.SelectedX(0);
  map.SelectedY(0);

  // A mouse button held while the map changes counts as released.
  s.Canvas.LeftDown = false;
  s.Canvas.RightDown = false;
  main.mnuDummyChar->Checked(false);
  main.mnuIgnore->Checked(false);
  main.mnuLocationMode->Checked(false);
  if (dummy) dummy->Transparent(false);

  // Kind 0 matches no case in mnuUnDo_Click, so an undo after this changes nothing on the map. The
  // position of -1 is one that FitsMap refuses.
  for (AreaRecord* r : {&s.UndoRecord, &s.RedoRecord}) {
    r->UndoKind = 0;
    r->X = -1;
    r->Y = -1;
  }
  // The next mnuUnDo_Click takes the undo direction.
  s.UndoToggled = false;
  s.Canvas.CellPainted = false;
  for (const char* key : {"tbrUnDo", "tbrReDo"})
    if (ToolbarButton* b = main.Toolbar.Button(key)) b->Enabled(false);
  main.mnuUnDo->Enabled(false);
  ctx.Calls.mnuEdit_Click(ctx);

  main.TabStrip.Enabled(true);
  main.picMapChips->setEnabled(true);
  main.tvTempletes.Enabled(true);
  main.tvNPC.Enabled(true);
  for (MenuItem* m : {main.mnuMapDesign, main.mnuLayer2Flat, main.mnuLayer2a, main.mnuLayer2b, main.mnuLayer3,
                      main.mnuLayer5})
    m->Enabled(true);

  map.VisibleSelCursor(false);
  // The list is never left empty: -1 stands for no selected NPC.
  s.SelectedNPCs.assign(1, -1);
  s.AreaBuffer.X = -1;

  // A smaller map leaves the canvas beyond its edge: nothing of the last map stays there.
  ClearMapCanvas(ctx);
  ctx.Calls.frmMain_Form_Resize(ctx);
  ShowCursorPosition(ctx, 0);
}

}  // namespace velna::editor
