#include "editor/shell/pickers/map_position_picker.h"

#include <QApplication>

#include <algorithm>
#include <optional>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/pickers/picker_navigator.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/map_object_part.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/game_names.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/message_box.h"
#include "editor/shell/editor_titles.h"

namespace velna::editor {

namespace {


// What the main view had before the picker borrowed it.
struct BorrowedView {
  bool Layer5 = false, CharLayer = false;
  int16_t DragWidth = 0, DragHeight = 0;
  int32_t PrintX = 0, PrintY = 0;
  uint8_t DragAllow = 0;
};

int32_t Clamp(int32_t v, const ui::ScrollBar& bar) { return std::clamp(v, 0, std::max(0, bar.Max())); }

// Loads another map's sheet into the shared tile sheet; false (and a box) when it is missing.
bool LoadOtherSheet(EditorContext& ctx, clsLayer5& view, const std::string& sheet) {
  const auto path = ctx.Game().Find(sheet);
  if (!path) {
    ctx.Boxes().Show("맵 칩 파일이 없습니다 : " + sheet + "\r\n\r\n지금 쓰고 있는 맵 칩을 그대로 씁니다.",
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, std::string(kEditorTitle));
    return false;
  }
  InitializeSurfaceArgs args;
  args.FilePath = path->string();
  args.TransparentColor = ctx.State.Engine.ColorKey;
  ctx.State.MapChipSheet().InitializeSurface(&ctx.DirectDraw, args);
  if (&view.GetTileImageSurface() != &ctx.State.MapChipSheet())
    view.GetTileImageSurface().InitializeSurface(&ctx.DirectDraw, args);
  return true;
}

}  // namespace

std::string ReadMapTail(MapFileIn& file) {
  MapObjectPart objects;
  if (!ReadMapObjectPart(file, objects)) return {};
  return NormalizeMapChipFile(objects.MapChipFile);
}

bool SelectMapPosition(EditorContext& ctx, Form* OwnerForm, std::string& MapName, int32_t& OutX, int32_t& OutY,
                       int32_t Mode, bool SkipMapChoice, int32_t& ViewX, int32_t& ViewY) {
  EditorState& s = ctx.State;
  frmSelectPosition& picker = ctx.Forms.Get<frmSelectPosition>();
  picker.PickerNavigatorReady = false;
  if (!SkipMapChoice && Mode != kPickMapChip) {
    MapName = ChooseRegisteredMap(ctx, "선택", "먼저 맵을 선택해 주십시오");
    if (MapName.empty()) return false;
  }
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const bool current = s.MapOpen && MapName == s.CurrentMapName;
  clsLayer5& view = current ? map : s.SelectPositionLayer();
  bool chips = false, sheet_replaced = false;
  BorrowedView saved;

  if (current) {
    s.SelectPositionLayer().Visible(false);
    map.SetBindingPictureBox(picker.picTiles);
    map.SetBindingHS(picker.hsTiles);
    map.SetBindingVS(picker.vsTiles);
    map.SkipMouseCheck(false);
    saved = {map.VisibleLayer5(), map.VisibleCharLayer(), map.DragWidth(), map.DragHeight(),
             map.GetPrintX(),     map.GetPrintY(),        map.DragAllow()};
    map.DragAllow(255);
    picker.hsTiles->setEnabled(true);
  } else if (Mode != kPickMapChip) {
    // A damaged map must not end the editor: it is tested before the view loads it.
    const auto path = MapFilePath(ctx.Game(), MapName);
    const auto why = path ? TestMapFile(*path) : std::optional<std::string>("not a name in the maps folder");
    if (why) {
      ctx.Log("SelectMapPosition: " + MapName + " refused: " + *why);
      ctx.Boxes().Show("맵 파일을 읽을 수 없습니다 : " + MapName, ui::MsgIcon::Critical, ui::MsgButtons::Ok, std::string(kEditorTitle));
      OutX = OutY = -1;
      return false;
    }
    MapFileIn file;
    view.LoadMap(*path, &file);
    const std::string sheet = ReadMapTail(file);
    if (!sheet.empty() && !fs::SameGamePath(sheet, NormalizeMapChipFile(s.MapChipFile)))
      sheet_replaced = LoadOtherSheet(ctx, view, sheet);
    picker.hsTiles->setEnabled(true);
  } else {
    view.MakeMapchip();
    view.CursorColor(0xFF);
    picker.hsTiles->setEnabled(false);
    chips = true;
  }

  int32_t saved_tab = 0;
  switch (Mode) {
    case kPickTile:
    case kPickMapChip:
      view.VisibleLayer5(false), view.VisibleCharLayer(false), view.DragWidth(1), view.DragHeight(1);
      break;
    case kPickRoadWall:
      view.VisibleLayer5(true), view.VisibleCharLayer(false), view.DragWidth(1), view.DragHeight(1);
      break;
    case kPickCharPos:
    case kPickCharacter:
      view.VisibleLayer5(false), view.VisibleCharLayer(true), view.DragWidth(8), view.DragHeight(8);
      if (Mode == kPickCharacter) {
        // The NPC tab first: its switch sets up the main view for placing, which the
        // picker's set-up must then override while it is open.
        saved_tab = main.TabStrip.SelectedIndex();
        main.TabStrip.SelectedIndex(3);
        if (main.TabStrip.Click) main.TabStrip.Click();
        view.VisibleLayer5(false), view.VisibleCharLayer(true);
        view.DragWidth(0), view.DragHeight(0), view.DragAllow(255);
      }
      break;
    default: break;
  }
  picker.Command1.Tag = Mode == kPickCharPos ? "P" : Mode == kPickCharacter ? "C" : "";

  // The start position, clamped to the bars either way (a given one as the remembered one).
  int32_t x = ViewX, y = ViewY;
  if (!current || ViewX == -1 || ViewY == -1) {
    int16_t rx = 0, ry = 0;
    GetRecentPosition(ctx, MapName, rx, ry);
    x = rx, y = ry;
  }
  x = Clamp(x, *picker.hsTiles);
  y = Clamp(y, *picker.vsTiles);
  picker.hsTiles->Value(x);
  picker.vsTiles->Value(y);
  view.SetPrintX(x);
  view.SetPrintY(y);
  view.RefreshPrintXY();
  view.ResizeVisibleSurface();
  view.Visible(true);

  // The navigator stays out of the way while the picker is open; the space bar may bind it
  // to the picker's map, so an open map's navigator is kept aside and put back.
  frmNav& nav = ctx.Forms.Get<frmNav>();
  const bool nav_shown = nav.Visible();
  std::optional<SavedNavigatorState> saved_nav;
  if (s.MapOpenAtActivate) saved_nav = SaveNavigatorForPicker(ctx);
  nav.Hide();
  picker.Tag = MapName;
  picker.View = &view;
  picker.ChipPicking = chips;
  picker.hsTilesTag.clear();
  picker.vsTilesTag.clear();
  picker.HearAfterView();
  ctx.Modal().ShowModal(picker, OwnerForm);
  if (saved_nav) RestoreNavigatorAfterPicker(ctx, *saved_nav);
  // Under a modal box that stays open (the picker's owner) the navigator comes back when the
  // main window is active again: a tool window would stand over the box.
  if (nav_shown && !QApplication::activeModalWidget()) nav.Show(&main);

  ViewX = picker.hsTiles->Value();
  ViewY = picker.vsTiles->Value();
  SetRecentPosition(ctx, MapName, ViewX, ViewY);
  bool picked = false;
  if (picker.hsTilesTag.empty() && picker.vsTilesTag.empty()) {
    OutX = OutY = -1;
  } else {
    OutX = std::stoi(picker.hsTilesTag);
    OutY = std::stoi(picker.vsTilesTag);
    view.Visible(false);
    picked = true;
  }

  if (current) {
    map.SetBindingPictureBox(main.picTiles);
    map.SetBindingVS(main.vsTiles);
    map.SetBindingHS(main.hsTiles);
    map.SkipMouseCheck(true);
    map.VisibleLayer5(saved.Layer5);
    map.VisibleCharLayer(saved.CharLayer);
    map.DragWidth(saved.DragWidth);
    map.DragHeight(saved.DragHeight);
    map.SetPrintX(saved.PrintX);
    map.SetPrintY(saved.PrintY);
    // The drag mode in force before, not 0: 0 would leave left-drags painting on the brush.
    map.DragAllow(saved.DragAllow);
    map.RefreshPrintXY();
    map.ResizeVisibleSurface();
  }
  if (Mode == kPickCharacter) {
    main.TabStrip.SelectedIndex(saved_tab);
    if (main.TabStrip.Click) main.TabStrip.Click();
  }
  if (sheet_replaced) PrepareMapChipBitmap(ctx, s.MapChipFile, true);
  map.Visible(true);
  picker.View = nullptr;
  return picked;
}

}  // namespace velna::editor
