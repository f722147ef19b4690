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
#include "platform/fs/game_folder_writes.h"
#include "platform/fs/game_names.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr const char* kStartSheet = "mapchips.bmp";
// What becomes of a change the end will not write, said before the file it is kept from.
constexpr const char* kChangeForThisRun = "\r\n\r\n바꾼 속성은 벨르나를 닫을 때까지만 쓰이고, ";
// A picture smaller than a chip either way (a thumbnail, a bad crop) is cut into no chips.
constexpr const char* kNoWholeChip = "맵 칩 파일에 온전한 맵 칩이 하나도 없습니다 : ";

bool HoldsWholeChip(int32_t w, int32_t h) { return w >= kMapChipSide && h >= kMapChipSide; }

std::string Size(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// Said after the sheet's name in a box: its size against a chip's.
std::string SheetAgainstChip(int32_t w, int32_t h) {
  return "\r\n\r\n그림 크기는 " + Size(w, h) + ", 맵 칩 하나의 크기는 " + Size(kMapChipSide, kMapChipSide) + "입니다.";
}

}  // namespace

void LoadStartMapChipSheet(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsDirectDraw& picture = s.MapChipSheet();
  // Written from a palette of no chips, the table would lose every chip's entry.
  const std::string table = std::string(kMapChipInfoFileName);
  const std::string kept = "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(" + table + ")은 바꾸지 않습니다.";
  // A sheet the game folder refuses (a link leading out) has no path to name: its link is.
  if (const fs::GameChange entry = fs::GameEntry(ctx.Game(), kStartSheet); !entry) {
    s.MapChipSheetFailed = MapChipSheetFault::NotLoaded;
    ctx.Log("not loaded: " + entry.Why + "; " + table + " is left as it is");
    const auto link = ctx.Game().LinkLeadingOut(kStartSheet);
    ctx.Boxes().Show("다음 파일을 읽지 못했습니다.\r\n\r\n" + std::string(kStartSheet) +
                         (link ? "\r\n\r\n" + fs::LinkOutWords(*link) : std::string()) + kept,
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  InitializeSurfaceArgs sheet;
  sheet.FilePath = ctx.FilePath(kStartSheet).string();
  sheet.TransparentColor = s.Engine.ColorKey;
  const bool loaded = picture.InitializeSurface(&ctx.DirectDraw, sheet);
  if (loaded && HoldsWholeChip(picture.Width(), picture.Height())) return;
  if (loaded) {
    s.MapChipSheetFailed = MapChipSheetFault::NoWholeChip;
    ctx.Log(sheet.FilePath + " holds no whole " + Size(kMapChipSide, kMapChipSide) + " chip (it is " +
            Size(picture.Width(), picture.Height()) + "); " + table + " is left as it is");
    ctx.Boxes().Show(kNoWholeChip + sheet.FilePath + SheetAgainstChip(picture.Width(), picture.Height()) + kept,
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  s.MapChipSheetFailed = MapChipSheetFault::NotLoaded;
  ctx.Log(sheet.FilePath + " not loaded: " + picture.PictureRefusal() + "; " + table + " is left as it is");
  ctx.Boxes().Show("파일이 손상되어 읽을 수 없습니다 : " + sheet.FilePath + kept, ui::MsgIcon::Exclamation,
                   ui::MsgButtons::Ok, kEditorTitle);
}

void LoadMapChipInfo(EditorContext& ctx) {
  EditorState& s = ctx.State;
  MapChipInfo info;
  std::string error;
  const FileHold found = ReadOwnGameFile(
      ctx, kMapChipInfoFileName, [&](const fs::Path& path) { return ReadMapChipInfoFile(path, info, &error); });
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
  if (info.Count != tiles && s.MapChipSheetFailed == MapChipSheetFault::None) FitMapChipInfo(info, tiles);
  s.MapChipPrimaryLayer = std::move(info.PrimaryLayer);
  s.MapChipNames = std::move(info.Names);
  s.MapChipEachX = std::move(info.EachX);
  s.MapChipEachY = std::move(info.EachY);
}

bool EndWritesMapChipInfo(const EditorState& s) {
  return Owned(s.MapChipInfoFile) && s.MapChipSheetFailed == MapChipSheetFault::None;
}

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
  const fs::Path at = ctx.FilePath(kMapChipInfoFileName);
  // A name the folder's rule refuses has no path: the box names it as the game does.
  const std::string table = at.empty() ? std::string(kMapChipInfoFileName) : GameFileName(ctx, at);
  std::string text;
  if (!Owned(s.MapChipInfoFile))
    text = "맵 칩 속성 파일을 읽지 못했습니다 : " + table + kChangeForThisRun + "이 파일에는 저장되지 않습니다.";
  else if (s.MapChipSheetFailed != MapChipSheetFault::None)
    text = (s.MapChipSheetFailed == MapChipSheetFault::NoWholeChip ? "맵 칩 파일에 온전한 맵 칩이 없습니다 : "
                                                                   : "맵 칩 파일을 읽지 못했습니다 : ") +
           GameFileName(ctx, ctx.FilePath(kStartSheet)) + kChangeForThisRun + table + "에는 저장되지 않습니다.";
  else
    return;
  ctx.Boxes().Show(text, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

bool PrepareMapChipBitmap(EditorContext& ctx, std::string_view FileName, bool Force) {
  EditorState& s = ctx.State;
  const std::string name = NormalizeMapChipFile(FileName);
  const std::string loaded = s.LoadedMapChipFile.empty() ? std::string("mapchips.bmp") : s.LoadedMapChipFile;
  if (fs::SameGamePath(name, loaded) && !Force) return true;

  // The sheet in use stays until the new one is known to load with a chip at least.
  constexpr const char* kStays = "\r\n\r\n지금 쓰고 있는 맵 칩을 그대로 씁니다.";
  const auto path = ctx.Game().Find(name);
  gfx::BmpError why = gfx::BmpError::None;
  auto picture = path ? ctx.DirectDraw.CreateSurfaceFromFile(path->string(), &why) : nullptr;
  if (!picture) {
    ctx.Boxes().Show((path ? "맵 칩 파일을 읽을 수 없습니다 : " : "맵 칩 파일이 없습니다 : ") + name + kStays,
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return false;
  }
  if (!HoldsWholeChip(picture->Width(), picture->Height())) {
    ctx.Boxes().Show(kNoWholeChip + name + SheetAgainstChip(picture->Width(), picture->Height()) + kStays,
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return false;
  }
  // The trial goes before the sheet loads for good: the picture is never held twice.
  picture.reset();
  InitializeSurfaceArgs args;
  args.FilePath = path->string();
  args.TransparentColor = s.Engine.ColorKey;
  s.MapChipSheet().InitializeSurface(&ctx.DirectDraw, args);

  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& palette = s.MapChipLayer();
  palette.Initialize("", main.picMapChips, nullptr, nullptr, main.vsMapChips, kMapChipSide, "맵칩", &s.MapChipSheet());
  palette.MakeMapchip();
  // The map view draws from the same sheet; its tile positions follow the new sheet's size.
  clsLayer5& map = s.MapLayer();
  map.Initialize("", main.picTiles, nullptr, main.hsTiles, main.vsTiles, kMapChipSide, "타일", &s.MapChipSheet());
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
