#include "editor/shell/editor_main.h"

#include <string>

#include "editor/database/unread_files.h"
#include "editor/distribution/staging_folder.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/macros_tips.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/char_images.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_set.h"
#include "editor/shell/windows/frm_splash.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/charsheets/char_layer.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/settings/game_picture_names.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr uint32_t kPureGreen = 0x00FF00;  // an RGB long: green 255

// An empty off-screen surface with the colour key.
void MakeBlank(EditorContext& ctx, clsDirectDraw& surface, int32_t width, int32_t height, std::string what) {
  InitializeSurfaceArgs a;
  a.What = std::move(what);
  a.Width = width;
  a.Height = height;
  a.TransparentColor = ctx.State.Engine.ColorKey;
  surface.InitializeSurface(&ctx.DirectDraw, a);
}

// The picture sheets: a selection frame, no plain cursor, keyboard selection, no dragging.
void SheetView(EditorContext& ctx, clsLayer5& view, std::string_view file, qt::QtPictureBox* box, qt::QtScrollBar* hs,
               qt::QtScrollBar* vs, uint8_t tile, const char* id) {
  view.VisibleSelCursor(true);
  view.SelectColor(0x0000FF);
  view.CursorColor(0);
  const std::string path = ctx.FilePath(file).string();
  view.Initialize(path, box, nullptr, hs, vs, tile, id);
  // A sheet that cannot be read or held (damaged, past the budget) is named with why, as any
  // picture refused; its window shows none.
  const std::string& refused = view.GetTileImageSurface().PictureRefusal();
  if (!refused.empty()) ctx.Log(path + " not loaded: " + refused + "; its window shows no pictures");
  view.MakeMapchip();
  view.GridColor(0xFFFFFF);
  view.VisibleGrid(true);
  view.UseKeyboardSelect(true);
  view.DragAllow(255);
}

void LoadDatabase(EditorContext& ctx) {
  EditorState& s = ctx.State;
  const fs::GameFolder& game = ctx.Game();
  ItemTable items{s.ItemCount, std::move(s.Items)};
  NoteUnreadFile(ctx, kItemsFileName, LoadItems(game, items));
  s.ItemCount = items.ItemCount;
  s.Items = std::move(items.Items);
  SkillTable skills{s.SkillCount, std::move(s.Skills)};
  NoteUnreadFile(ctx, kSkillsFileName, LoadSkills(game, skills));
  s.SkillCount = skills.SkillCount;
  s.Skills = std::move(skills.Skills);
  PublicEventTable events{s.PublicEventCount, std::move(s.PublicEvents)};
  NoteUnreadFile(ctx, kPublicEventsFileName, LoadPublicEvents(game, events));
  s.PublicEventCount = events.PublicEventCount;
  s.PublicEvents = std::move(events.PublicEvents);
  NoteUnreadFile(ctx, kCounterNamesFileName, LoadCounterNames(game, s.GlobalCounterNames));
}

}  // namespace

void CreateEditorLayers(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();

  LoadStartMapChipSheet(ctx);

  clsLayer5& chips = s.MapChipLayer();
  chips.VisibleSelCursor(true);
  chips.SelectColor(0x0000FF);
  chips.CursorColor(0);
  chips.Initialize("", main.picMapChips, nullptr, nullptr, main.vsMapChips, kMapChipSide, "맵칩", &s.MapChipSheet());
  chips.MakeMapchip();
  chips.GridColor(0xFFFFFF);
  chips.VisibleGrid(true);
  chips.DragAllow(0);

  clsLayer5& map = s.MapLayer();
  map.VisibleOnCursor(true);
  map.VisibleLayerMark(true);
  map.SelectColor(0x0000FF);
  map.CursorColor(0x0000FF);
  map.Initialize("", main.picTiles, nullptr, main.hsTiles, main.vsTiles, kMapChipSide, "타일", &s.MapChipSheet());
  map.MakeEmptyTiles(20, 15, 0);
  map.GridColor(0);
  map.DragAllow(1);
  map.Visible(false);
  map.VisibleCharacters(true);
  map.SkipMouseCheck(true);

  frmSelectPosition& pick = ctx.Forms.Get<frmSelectPosition>();
  clsLayer5& position = s.SelectPositionLayer();
  position.Visible(false);
  position.VisibleOnCursor(true);
  position.CursorColor(0xFFFFFF);
  position.DragWidth(1);
  position.DragHeight(1);
  position.DragAllow(255);
  position.Initialize("", pick.picTiles, nullptr, pick.hsTiles, pick.vsTiles, 32, "셀렉트 포지션",
                      &map.GetTileImageSurface());
  position.Visible(true);

  frmTempleteInfo& info = ctx.Forms.Get<frmTempleteInfo>();
  clsLayer5& templete = s.TempleteLayer();
  templete.Visible(false);
  templete.DragAllow(255);
  templete.Initialize("", info.picTiles, nullptr, info.hsTiles, info.vsTiles, 32, "템플릿", &map.GetTileImageSurface());
  templete.Visible(true);
  templete.SkipMouseCheck(true);
  templete.VisibleOnCursor(false);
  templete.VisibleSelCursor(false);

  const std::string first_sheet = s.Sheets.CharImageNames.empty() ? std::string() : s.Sheets.CharImageNames.front();
  const DataFileResult classes = LoadPlayerClasses(ctx.Game(), first_sheet, s.PlayerClasses);
  NoteUnreadFile(ctx, kPlayerClassesFileName, classes);
  // Refused, the classes start as a missing file gives them.
  if (!classes)
    for (size_t i = 0; i < kPlayerClassCount; ++i) SetDefaultPlayerClass(s.PlayerClasses[i], i, first_sheet);

  // The dummy character takes its picture and body from player class 0.
  const PlayerRecord& pc = s.PlayerClasses[0];
  auto& characters = s.Engine.Characters;
  if (characters.empty()) characters.resize(1);
  characters[0] = std::make_unique<clsCharacters>(s.Engine);
  const int16_t image = GetCharImageIndex(ctx, pc.ImageFile);
  clsDirectDraw* sheet_surface =
      static_cast<size_t>(image) < s.Engine.CharImageSurfaces.size() ? s.Engine.CharImageSurfaces[image].get() : nullptr;
  characters[0]->Initialize("더미 캐릭터", "", &map, 10, 10, sheet_surface, false, pc.WidthArea, pc.HeightArea,
                            pc.CrashX, pc.CrashY, 0);
  characters[0]->IamNobody(true);
  map.SetBindingCharacters(1, characters);

  frmFaces& faces = ctx.Forms.Get<frmFaces>();
  SheetView(ctx, s.FaceLayer(), kFacesPicture, faces.Picture, faces.HScroll, faces.VScroll, 64, "얼굴");
  frmItemImages& item_images = ctx.Forms.Get<frmItemImages>();
  SheetView(ctx, s.ItemImageLayer(), kItemImagesPicture, item_images.Picture, item_images.HScroll,
            item_images.VScroll, 64, "아이템이미지");
  frmItemIcons& icons = ctx.Forms.Get<frmItemIcons>();
  SheetView(ctx, s.ItemIconLayer(), kItemIconsPicture, icons.Picture, icons.HScroll, icons.VScroll, 16, "아이템아이콘");
  frmSkillImages& skills = ctx.Forms.Get<frmSkillImages>();
  SheetView(ctx, s.SkillImageLayer(), kSkillImagesPicture, skills.Picture, skills.HScroll, skills.VScroll, 64,
            "스킬 이미지");

  frmSkillModify& modify = ctx.Forms.Get<frmSkillModify>();
  const int32_t test_w = static_cast<int32_t>(modify.picTest->Width()) / ui::kTwipsPerPixel;
  const int32_t test_h = static_cast<int32_t>(modify.picTest->Height()) / ui::kTwipsPerPixel;
  MakeBlank(ctx, s.SkillTestSurface(), test_w, test_h, "the skill test's view");
  clsLayer5& test = s.SkillTestLayer();
  test.Initialize("", modify.picTest, nullptr, nullptr, nullptr, 32, "스킬테스트", &s.SkillTestSurface(),
                  &s.SkillImageLayer());
  test.MakeEmptyTiles(30, 30, 0);
  test.VisibleCharacters(true);
  test.DragAllow(1);

  for (size_t i = 0; i < kSkillDraggerCount; ++i) {
    MakeBlank(ctx, s.SkillDraggerSurface(i), 64, 64, "a skill frame's preview");
    clsLayer5& d = s.SkillDraggers(i);
    d.Initialize("", modify.picFloatImage[i], nullptr, nullptr, nullptr, 8, "스킬드래거" + std::to_string(i + 1),
                 &s.SkillDraggerSurface(i));
    d.MakeMapchip();
    d.VisibleSelCursor(true);
    d.NormalCursorWidth(1);
    d.GridColor(0x808080);
    d.VisibleGrid(true);
    d.DragAllow(0);
    d.DragWidth(1);
    d.DragHeight(1);
    d.SelectColor(0x00FF00);
  }
}

void EditorMain(EditorContext& ctx) {
  EditorState& s = ctx.State;

  // 1. One editor per folder (the runtime's lock is its own).
  sys::InstanceLock& lock = *ctx.Services.Lock;
  if (!lock.TryAcquire(std::string(kEditorProgramName), ctx.EditorFolder())) {
    const std::string why = lock.FailureReason();
    if (why.empty()) {
      ctx.Boxes().Show("이미 벨르나가 실행중입니다!", ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
      throw sys::ProgramEnd(1, "another editor runs in this folder");
    }
    ctx.Log("no single-instance check: " + why);
  }
  // What a game-disk build that was killed left in the game's Temp folder goes.
  RemoveStaleStaging(ctx.FilePath("Temp"));
  // A settings file that cannot be read is named before anything takes its defaults.
  ShowSettingsRefused(ctx);

  // 2. The splash, owned by the main window, which this first use loads.
  frmMain& main = ctx.Forms.Get<frmMain>();
  frmSplash& splash = ctx.Forms.Get<frmSplash>();
  splash.Show(&main);
  ctx.Hourglass(true);
  splash.PaintNow();
  ctx.DoEvents();

  // 3 - 6. The characters, the primary surface clipped to the palette and the colour key.
  s.Engine.Characters.clear();
  s.Engine.Characters.resize(2);
  s.Engine.Characters[1] = std::make_unique<clsCharacters>(s.Engine);
  InitializeSurfaceArgs primary;
  primary.PrimarySurface = true;
  primary.ClippingHwnd = main.picMapChips->hWnd();
  s.PrimarySurface().InitializeSurface(&ctx.DirectDraw, primary);
  s.Engine.ColorKey = s.PrimarySurface().GetMatchColor(kPureGreen);

  // 7 - 11. The character sheets, the views, the editor's files and the database.
  frmCharImage& chars = ctx.Forms.Get<frmCharImage>();
  LoadCharacterImages(s.Engine, ctx.Game(), s.Sheets, chars.picChars, chars.vsChars);
  CreateEditorLayers(ctx);
  LoadMapChipInfo(ctx);
  LoadDatabase(ctx);
  LoadMacros(ctx);

  // 12 - 13. The empty slots and the NPC preview.
  s.MapWidth = 20;
  s.MapHeight = 15;
  for (NPCRecord* r : {&s.NewNPCRecord, &s.EditedNPCRecord, &s.NPCClipboard, &s.CurrentNPC}) r->NPCIndex = kNoNPC;
  s.SelectedNPCs.assign(1, -1);
  for (AreaRecord* a : {&s.AreaClipboard, &s.AreaBuffer}) {
    a->AreaNPCs.assign(1, NPCRecord{});
    a->AreaLocations.assign(1, LocationRecord{});
    a->X = -1;
  }
  MakeBlank(ctx, s.NPCPreviewSurface(), 64, 64, "the NPC preview");

  // 14 - 17. The companion windows, the places, the tips, the start count.
  ctx.Forms.Get<frmSET>();
  ctx.Forms.Get<frmNav>();
  RestoreWindowPositions(ctx);
  LoadTips(ctx);
  CountStartAndPickTip(ctx);

  // 18 - 21. The main window; the splash goes.
  main.Show();
  ShowCursorPosition(ctx, 0);
  s.PrimarySurface().SettingFont(gfx::FontSpec{});
  splash.PaintNow();
  splash.Unload();
  ctx.Hourglass(false);
  ShowUnreadFiles(ctx);

  // 22 - 25. The skill test, the recent view positions, the navigator's frame.
  clsLayer5& test = s.SkillTestLayer();
  test.RefreshPrintXY();
  test.ResizeVisibleSurface();
  clsDirectDraw* first_sheet = s.Engine.CharImageSurfaces.empty() ? nullptr : s.Engine.CharImageSurfaces[0].get();
  for (int16_t i = 1; i <= static_cast<int16_t>(kSkillTesterCount); ++i) {
    auto tester = std::make_unique<clsCharacters>(s.Engine);
    tester->Initialize("테스터" + std::to_string(i), "", &test, 0, 0, first_sheet, true, 4, 3, 2, 5, i);
    tester->Direction(static_cast<uint8_t>(i));
    s.SkillTesters[static_cast<size_t>(i)] = std::move(tester);
  }
  ReadRecentPositions(ctx);
  s.Navigator.NavShowViewport = true;

  // The loads are over: the end steps now write what they loaded, and a signal that stops a
  // read from now on ends the editor with them, as it does between handlers. A signal that
  // came during the loads, whether taken up already or not yet, ends it as one before them:
  // it was sent to an editor that had not started.
  s.StartDone = !sys::TerminationSignals::Arrived() && !ctx.Kit.EndPending();
  ctx.Kit.EndSignalledReadsThrough([&ctx] { EndOnTermination(ctx); });

  // The main window's first activation, as its first showing brings it (the toolkit's own
  // notice of it comes later and finds the window active already): the start-up tip shows
  // there, over an editor that has started.
  ctx.Kit.FormActivated(main);
}

}  // namespace velna::editor
