#include "editor/shell/map_chip_info.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/map_chip_info_file.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr const char* kStartSheet = "mapchips.bmp";
// What becomes of a change the end will not write, said before the file it is kept from.
constexpr const char* kChangeForThisRun = "\r\n\r\n바꾼 속성은 벨르나를 닫을 때까지만 쓰이고, ";

}  // namespace

void LoadStartMapChipSheet(EditorContext& ctx) {
  EditorState& s = ctx.State;
  InitializeSurfaceArgs sheet;
  sheet.FilePath = ctx.FilePath(kStartSheet).string();
  sheet.TransparentColor = s.Engine.ColorKey;
  if (s.MapChipSheet().InitializeSurface(&ctx.DirectDraw, sheet)) return;
  // Written from a palette of no chips, the table would lose every chip's entry.
  s.MapChipSheetFailed = true;
  ctx.Log(sheet.FilePath + " not loaded: " + s.MapChipSheet().PictureRefusal() + "; " +
          std::string(kMapChipInfoFileName) + " is left as it is");
  ctx.Boxes().Show("파일이 손상되어 읽을 수 없습니다 : " + sheet.FilePath + "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(" +
                       std::string(kMapChipInfoFileName) + ")은 바꾸지 않습니다.",
                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

void LoadMapChipInfo(EditorContext& ctx) {
  EditorState& s = ctx.State;
  MapChipInfo info;
  std::string error;
  const FileHold found = ReadMapChipInfoFile(ctx.FilePath(kMapChipInfoFileName), info, &error);
  KeepHold(ctx, s.MapChipInfoFile, found, error + "; no map-chip information");
  if (!Owned(found)) info = MapChipInfo{};
  s.MapChipCount = info.Count;
  s.MapChipPrimaryLayer.clear();
  s.MapChipNames.clear();
  s.MapChipEachX.clear();
  s.MapChipEachY.clear();
  if (info.Count <= 0) return;
  // A sheet that failed has no tiles to fit the tables to: they stay as read.
  const int32_t tiles = s.MapChipLayer().TilesNumber();
  if (info.Count != tiles && !s.MapChipSheetFailed) FitMapChipInfo(info, tiles);
  s.MapChipPrimaryLayer = std::move(info.PrimaryLayer);
  s.MapChipNames = std::move(info.Names);
  s.MapChipEachX = std::move(info.EachX);
  s.MapChipEachY = std::move(info.EachY);
}

bool EndWritesMapChipInfo(const EditorState& s) { return Owned(s.MapChipInfoFile) && !s.MapChipSheetFailed; }

bool SaveMapChipInfo(EditorContext& ctx) {
  EditorState& s = ctx.State;
  // Written, it would hold this run's tables alone: every other chip's entry gone.
  if (!EndWritesMapChipInfo(s)) return true;
  const bool allocated = !s.MapChipPrimaryLayer.empty();
  MapChipInfo info;
  info.Count = allocated ? static_cast<int32_t>(s.MapChipPrimaryLayer.size()) - 1 : 0;
  s.MapChipCount = info.Count;
  if (allocated) {
    info.PrimaryLayer = s.MapChipPrimaryLayer;
    info.Names = s.MapChipNames;
    info.EachX = s.MapChipEachX;
    info.EachY = s.MapChipEachY;
    FitMapChipInfo(info, info.Count);
  }
  std::string why;
  if (WriteMapChipInfoFile(ctx.Game(), kMapChipInfoFileName, info, &why)) return true;
  ctx.Log("not written: " + why);
  return false;
}

void TellChipChangeNotWritten(EditorContext& ctx) {
  const EditorState& s = ctx.State;
  const std::string table = GameFileName(ctx, ctx.FilePath(kMapChipInfoFileName));
  std::string text;
  if (!Owned(s.MapChipInfoFile))
    text = "맵 칩 속성 파일을 읽지 못했습니다 : " + table + kChangeForThisRun + "이 파일에는 저장되지 않습니다.";
  else if (s.MapChipSheetFailed)
    text = "맵 칩 파일을 읽지 못했습니다 : " + GameFileName(ctx, ctx.FilePath(kStartSheet)) + kChangeForThisRun + table +
           "에는 저장되지 않습니다.";
  else
    return;
  ctx.Boxes().Show(text, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

bool PrepareMapChipBitmap(EditorContext& ctx, std::string_view FileName, bool Force) {
  EditorState& s = ctx.State;
  const std::string name = NormalizeMapChipFile(FileName);
  const std::string loaded = s.LoadedMapChipFile.empty() ? std::string("mapchips.bmp") : s.LoadedMapChipFile;
  if (fs::EqualsNoCase(name, loaded) && !Force) return true;

  // The sheet in use stays until the new one is known to load.
  const auto path = ctx.Game().Find(name);
  gfx::BmpError why = gfx::BmpError::None;
  if (!path || !ctx.DirectDraw.CreateSurfaceFromFile(path->string(), &why)) {
    ctx.Boxes().Show((path ? "맵 칩 파일을 읽을 수 없습니다 : " : "맵 칩 파일이 없습니다 : ") + name +
                         "\r\n\r\n지금 쓰고 있는 맵 칩을 그대로 씁니다.",
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return false;
  }
  InitializeSurfaceArgs args;
  args.FilePath = path->string();
  args.TransparentColor = s.Engine.ColorKey;
  s.MapChipSheet().InitializeSurface(&ctx.DirectDraw, args);

  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& palette = s.MapChipLayer();
  palette.Initialize("", main.picMapChips, nullptr, nullptr, main.vsMapChips, 32, "맵칩", &s.MapChipSheet());
  palette.MakeMapchip();
  // The map view draws from the same sheet; its tile positions follow the new sheet's size.
  clsLayer5& map = s.MapLayer();
  map.Initialize("", main.picTiles, nullptr, main.hsTiles, main.vsTiles, 32, "타일", &s.MapChipSheet());
  s.LoadedMapChipFile = name;
  if (!Force) {
    ctx.Calls.ShowNavigator(ctx, map, &main, false, false);
    ctx.Calls.SyncNavigatorView(ctx);
  }
  map.Refresh(false);
  palette.Refresh(false);
  return true;
}

}  // namespace velna::editor
