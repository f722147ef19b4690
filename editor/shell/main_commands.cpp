/*
 * Handles the main window's menu clicks and names the commands behind its toolbar buttons.
 * Handlers of whole menus set their items' state from the editor state, while the others open a
 * picker, a list or a help page. The recent event list ties two of them together: mnuEvent_Click
 * reads it into SETHistory, and mnuSETHistorys_Click takes its entry from there by index.
 * mnuAllReload_Click reloads the picture sheets, checking all their files before it changes a
 * surface.
 */
#include "editor/shell/main_commands.h"

#include <array>
#include <string>
#include <utility>

#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/frm_about.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/pickers/frm_char_image.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/charsheets/char_layer.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/settings/game_picture_names.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "editor/shell/editor_titles.h"

namespace velna::editor {

namespace {

// The script language's name, the event window's prompt.
constexpr const char* kScriptName = "SET";

void MissingFileBox(EditorContext& ctx, const std::string& path) {
  ctx.Boxes().Show("파일이 없습니다 : " + path, ui::MsgIcon::Critical, ui::MsgButtons::Ok, std::string(kEditorTitle));
}

}  // namespace

void mnuChar_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  // The three items below are usable only while mnuDummyChar is checked, so the check mark is read
  // afresh at each call.
  const bool dummy = main.mnuDummyChar->Checked();
  for (MenuItem* item : {main.mnuIgnore, main.mnuDummyIgnoreSliding, main.mnuDummyNPCSliding}) item->Enabled(dummy);
  main.mnuExpAutoDistribute->Enabled(ctx.State.NPCCount != 0);
}

void mnuAttribute_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.mnuMapAttribute->Enabled(ctx.State.MapOpen);
  main.mnuCounters->Enabled(ctx.State.MapOpen);
}

void mnuEvent_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  EditorState& s = ctx.State;
  main.mnuEditLocation->Enabled(main.mnuLocationMode->Checked());
  // The list is read only; a missing file reads as seven empty entries and stays missing.
  ReadRecentList(ctx, s.SETHistory, kEventHistoryFileName, s.SETHistoryFile);
  // Record i goes to menu item i, so mnuSETHistorys needs at least as many items as SETHistory has
  // records.
  for (size_t i = 0; i < s.SETHistory.size(); ++i) {
    const HistoryRecord& h = s.SETHistory[i];
    // The ampersand makes the digit the item's access key: record 0 starts with "   &1".
    const std::string head = "   &" + std::to_string(i + 1);
    MenuItem& item = *main.mnuSETHistorys[i];
    // An empty entry first: with no map open, "" would match the empty map name.
    if (h.MapFileName.empty()) {
      item.Caption(head);
      item.Enabled(false);
    } else if (h.MapFileName == s.CurrentMapName) {
      // For record 1 with the open map "town" and the label "Gate", the caption is "   &2. [town]
      // Gate...".
      item.Caption(head + ". [" + s.CurrentMapName + "] " + h.Label + "...");
      item.Enabled(true);
    } else if (h.MapFileName == "+전역+") {
      // This marker stands in place of a map name, so the entry can be chosen whichever map is
      // open, or with none.
      item.Caption(head + ". [전역] " + h.Label + "...");
      item.Enabled(true);
    } else {
      item.Caption(head + ". [" + h.MapFileName + "] " + h.Label);
      // An event of another map is listed but cannot be chosen; its caption also lacks the closing
      // dots.
      item.Enabled(false);
    }
  }
}

void mnuSET_Click(EditorContext& ctx) {
  // Looking changes nothing: the window's 확인 marks the map changed when its events changed.
  bool cancelled = false, is_public = false;
  // The two results are required by the call and not used here.
  SelectEvent(ctx, kScriptName, false, cancelled, is_public, "");
}

void mnuSETHistorys_Click(EditorContext& ctx, int16_t Index) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (Index < 0 || static_cast<size_t>(Index) >= ctx.State.SETHistory.size()) return;
  // The chosen index is left in the menu's Tag before the selection starts, so code run by
  // SelectEventName can already read it.
  ctx.Forms.Get<frmMain>().mnuEvent.Tag = std::to_string(Index);
  SelectEventName(ctx, kScriptName, ctx.State.SETHistory[static_cast<size_t>(Index)].Label);
}

void mnuAllMaps_Click(EditorContext& ctx) { ChooseRegisteredMap(ctx, "닫기", "등록된 맵들"); }

void mnuFaces_Click(EditorContext& ctx) {
  // The count is read at each click, so the title follows a reload of the sheet.
  PickFace(ctx, "등록된 얼굴 : 총 " + std::to_string(ctx.State.FaceLayer().TilesNumber()) + "개의 얼굴이 등록되었습니다");
}

void mnuItemImages_Click(EditorContext& ctx) {
  PickItemImage(ctx, "등록된 아이템 이미지들 : 총 " + std::to_string(ctx.State.ItemImageLayer().TilesNumber()) +
                         "개의 아이템 이미지가 등록되었습니다");
}

void mnuItemIcons_Click(EditorContext& ctx) { PickItemIcon(ctx, "아이템 아이콘"); }

void mnuSkillImages_Click(EditorContext& ctx) {
  PickSkillImage(ctx, "등록된 스킬 이미지들 : 총 " + std::to_string(ctx.State.SkillImageLayer().TilesNumber()) +
                          "개의 스킬이미지가 등록되었습니다");
}

void mnuCharImage_Click(EditorContext& ctx) {
  bool cancelled = false;
  ChooseCharImage(ctx, "캐릭터 이미지 등록정보", false, cancelled);
}

void mnuMidis_Click(EditorContext& ctx) { OpenSoundList(ctx, "MIDS", "등록된 미디 음악들"); }
void mnuWaves_Click(EditorContext& ctx) { OpenSoundList(ctx, "WAVS", "등록된 웨이브 사운드들"); }
void mnuMP3_Click(EditorContext& ctx) { OpenSoundList(ctx, "MP3", "등록된 MP3 사운드들"); }

void mnuItem_Click(EditorContext& ctx) { FillItemPickerList(ctx, "아이템 등록정보", false); }

void mnuSkills_Click(EditorContext& ctx) {
  bool cancelled = false;
  FillSkillPickerList(ctx, "스킬 등록정보", false, false, cancelled);
}

void SelectMainTab(EditorContext& ctx, int32_t Tab) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.TabStrip.SelectedIndex(Tab);
  // Called by hand after the index is set, so the handler finds the new tab selected. A strip with
  // no handler yet only changes its index.
  if (main.TabStrip.Click) main.TabStrip.Click();
}

void mnuOpenHelpBrowse_Click(EditorContext& ctx) { ShowHelpBrowser(ctx); }
void mnuRelease_Click(EditorContext& ctx) { ShowHelpBrowser(ctx, 1); }
void mnuUpdate_Click(EditorContext& ctx) { ShowHelpBrowser(ctx, 2); }
void mnuAbout_Click(EditorContext& ctx) { ShowAboutBox(ctx); }

// Gives the page for a web menu item, or an empty view for a name not in the table: "mnuWeb1"
// gives "README.md", "mnuWeb5" gives nothing and its click does nothing. The views point at string
// literals, so the caller may keep them.
std::string_view WebItemPage(std::string_view Name) {
  // The kit's own pages stand for the home page and the manual; the community pages have
  // no address.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPages{{
      {"mnuWeb1", "README.md"},
      {"mnuWeb0", "helps"},
  }};
  for (const auto& [name, page] : kPages)
    if (name == Name) return page;
  return {};
}

void WebItem_Click(EditorContext& ctx, std::string_view Name) {
  const std::string_view page = WebItemPage(Name);
  if (page.empty()) return;
  // The page is looked up in the game folder, so a missing one gets the missing-file box before
  // any URL is built.
  const auto path = ctx.Game().Find(page);
  if (!path) return MissingFileBox(ctx, GameFileName(ctx, ctx.EditorFolder() / std::string(page)));
  const std::string url = "file://" + path->string();
  // Having no URL service counts as a failed opening and shows the same box.
  if (!ctx.Services.Urls || !ctx.Services.Urls->OpenUrl(url))
    ctx.Boxes().Show("페이지를 열 수 없습니다 : " + GameFileName(ctx, *path), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                     std::string(kEditorTitle));
}

void picLogo_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  // Tab index 2 moves the focus to the template tree, any other index to the NPC tree. The widget
  // is found by its object name, so renaming it there without changing this text leaves the focus
  // where it was.
  const char* tree = main.TabStrip.SelectedIndex() == 2 ? "tvTempletes" : "tvNPC";
  if (auto* w = main.findChild<QWidget*>(tree)) w->setFocus();
}

// Works in three steps: check that the five sheet files exist, load them and the character images,
// then refresh the map and palette layers.
void mnuAllReload_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  const std::pair<clsLayer5*, std::string_view> sheets[] = {{&s.FaceLayer(), kFacesPicture},
                                                             {&s.ItemImageLayer(), kItemImagesPicture},
                                                             {&s.SkillImageLayer(), kSkillImagesPicture},
                                                             {&s.ItemIconLayer(), kItemIconsPicture}};
  // Every file first: one missing keeps all the surfaces as they are.
  const std::string map_sheet = NormalizeMapChipFile(s.MapOpen ? s.MapChipFile : std::string("mapchips.bmp"));
  for (const std::string& name : {map_sheet, std::string(sheets[0].second), std::string(sheets[1].second),
                                  std::string(sheets[2].second), std::string(sheets[3].second)}) {
    if (!ctx.Game().Find(name)) return MissingFileBox(ctx, GameFileName(ctx, ctx.EditorFolder() / name));
  }
  // Switched on after the last early return, so no return leaves the hourglass showing.
  ctx.Hourglass(true);
  // The open map's own sheet, not always mapchips.bmp: the palette must show the map's tiles.
  PrepareMapChipBitmap(ctx, map_sheet, true);
  for (const auto& [layer, file] : sheets) {
    // Made anew for each sheet, so nothing set for one carries over to the next. The path is taken
    // without a test because the loop above has already found each of these names.
    InitializeSurfaceArgs args;
    args.FilePath = ctx.Game().Find(file)->string();
    args.TransparentColor = s.Engine.ColorKey;
    layer->GetTileImageSurface().InitializeSurface(&ctx.DirectDraw, args);
  }
  frmCharImage& chars = ctx.Forms.Get<frmCharImage>();
  LoadCharacterImages(s.Engine, ctx.Game(), s.Sheets, chars.picChars, chars.vsChars);
  ctx.Hourglass(false);
  // Refreshed last, once the new surfaces are in place; earlier, the layers would be drawn from
  // the old pictures.
  s.MapLayer().Refresh(false);
  s.MapChipLayer().Refresh(false);
}

// Gives the menu item whose command a main toolbar button runs, or an empty view for an unknown
// key, which the caller must test for. The second toolbar has its own function because "tbrSkills"
// is a key on both: here it means mnuSkills, there mnuSkillImages.
std::string_view ToolbarCommand(std::string_view Key) {
  // The row count is part of the type: a row added without raising 18 does not compile.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTable{{
      {"tbrNewMap", "mnuNewMap"},
      {"tbrOpenMap", "mnuOpenMap"},
      {"tbrSave", "mnuSaveMap"},
      {"tbrUnDo", "mnuUnDo"},
      {"tbrReDo", "mnuUnDo"},  // one command; the buttons only show its direction
      {"tbrSelectMode", "mnuAreaSelect"},
      {"tbrCut", "mnuCut"},
      {"tbrCopy", "mnuCopy"},
      {"tbrPaste", "mnuPaste"},
      {"tbrDelete", "mnuDelete"},
      {"tbrDummyChar", "mnuDummyChar"},
      {"tbrSET", "mnuSET"},
      {"tbrRun", "mnuRunNow"},
      {"tbrSingleRun", "mnuSingleRun"},
      {"tbrMapProp", "mnuMapAttribute"},
      {"tbrRegMaps", "mnuAllMaps"},
      {"tbrPlayerCharacter", "mnuPlayerCharacter"},
      {"tbrItem", "mnuItem"},
  }};
  if (Key == "tbrSkills") return "mnuSkills";
  for (const auto& [key, item] : kTable)
    if (key == Key) return item;
  return {};
}

// Looks up the second toolbar's keys in the same way, with an empty view for a key it does not
// hold. A key of the main toolbar such as "tbrSave" gives nothing here, so the caller must pick
// the function by the bar that was clicked.
std::string_view Toolbar2Command(std::string_view Key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTable{{
      {"tbrInstantCasting", "mnuInstantCasting"},
      {"tbrLocation", "mnuLocationMode"},
      {"tbrFaces", "mnuFaces"},
      {"tbrItems", "mnuItemImages"},
      {"tbrSkills", "mnuSkillImages"},
      {"tbrCharimages", "mnuCharImage"},
      {"tbrReleaseHelp", "mnuRelease"},
      {"tbrUpdateHelp", "mnuUpdate"},
      {"tbrTriggerHelp", "mnuTriggers"},
  }};
  for (const auto& [key, item] : kTable)
    if (key == Key) return item;
  return {};
}

}  // namespace velna::editor
