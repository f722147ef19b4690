#include "runtime/startup/game_resources.h"

#include <memory>
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/database/data_file_result.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/settings/game_picture_names.h"
#include "gamedata/settings/game_settings_file.h"
#include "runtime/screen/chat.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_entry.h"
#include "runtime/startup/new_game.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/screen_components.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/core/game_files.h"
#include "runtime/core/read_memory.h"
#include "runtime/core/unloaded_picture.h"

namespace velna::runtime {

namespace {

// Every chat line goes with the cleared chat surface, so the lines and the pixels agree.
constexpr int16_t kChatLinesCleared = 20;
constexpr uint8_t kMapTileWidth = 32;
constexpr uint8_t kSheetTileWidth = 64;

std::string GameFile(RuntimeContext& ctx, std::string_view name) { return RequireGameFile(ctx, name).string(); }

// Creates the surface when missing and loads the picture into it.
clsDirectDraw& LoadPicture(RuntimeContext& ctx, std::unique_ptr<clsDirectDraw>& surface, std::string_view name,
                           uint32_t color_key) {
  if (!surface) surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.FilePath = GameFile(ctx, name);
  args.TransparentColor = color_key;
  surface->InitializeSurface(&ctx.DirectDraw, args);
  LogUnloadedPicture(ctx, args.FilePath, *surface);
  return *surface;
}

clsDirectDraw& MakeBlank(RuntimeContext& ctx, std::unique_ptr<clsDirectDraw>& surface, int32_t width,
                         int32_t height, std::string what) {
  if (!surface) surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = std::move(what);
  args.Width = width;
  args.Height = height;
  args.TransparentColor = ctx.Engine.ColorKey;
  surface->InitializeSurface(&ctx.DirectDraw, args);
  return *surface;
}

// A blank surface as large as a skin: the log names the skin when there is no room for it.
void MakeBlankAsLarge(RuntimeContext& ctx, std::unique_ptr<clsDirectDraw>& surface, const clsDirectDraw& skin,
                      std::string_view name) {
  MakeBlank(ctx, surface, skin.Width(), skin.Height(), "the window as large as " + GameFile(ctx, name));
}

// A short stat-set file plays, the sets it lacks reading as zero (unused): it is named, not
// refused.
void LogShortDelegates(RuntimeContext& ctx, const fs::Path& path, size_t held, const DataFileResult& read) {
  if (held == 0)
    ctx.Log(path.string() + ": the file is empty; all " + std::to_string(kDelegateRecordCount) +
            " stat sets read as zero, unused");
  else if (!read.cut_short.empty())
    ctx.Log(path.string() + ": " + read.cut_short);
}

void LoadSkins(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  const uint32_t key = ctx.Engine.ColorKey;
  if (ctx.Screen.BackBuffer) ctx.Screen.BackBuffer->SettingFont(r.WindowFont);
  LoadPicture(ctx, r.SelectionSkin, "skins\\selction.bmp", key);
  LoadPicture(ctx, r.StatusSkin, kStatusPicture, key);
  LoadPicture(ctx, r.MaskSkin, kMaskPicture, key);
  LoadPicture(ctx, r.MessageMaskSkin, kMaskPicture, 0);  // black is transparent here
  MakeBlank(ctx, r.MapCharMarkSurface, 32, 11, "the map's character mark");
  LoadPicture(ctx, r.MenuSkinA, "skins\\menua.bmp", key);
  LoadPicture(ctx, r.MenuSkinB, "skins\\menub.bmp", key);

  clsDirectDraw& chat = MakeBlank(ctx, r.ChatSurface, 640, 480, "the chat's lines");
  chat.SettingFont(r.WindowFont);
  chat.BltColorFill(0, 0, 640, 480, key);

  MakeBlankAsLarge(ctx, r.InfoPanelSurface, LoadPicture(ctx, r.CharInfoSkin, "skins\\charinfo.bmp", key),
                   "skins\\charinfo.bmp");
  LoadPicture(ctx, r.SkillsSkin, "skins\\Skills.bmp", key);
  MakeBlankAsLarge(ctx, r.InventoryWindowSurface, LoadPicture(ctx, r.InventorySkin, "skins\\invntry.bmp", key),
                   "skins\\invntry.bmp");
  LoadPicture(ctx, r.ItemIcons, kItemIconsPicture, key);
  MakeBlankAsLarge(ctx, r.ItemInfoSurface, LoadPicture(ctx, r.ItemInfoSkin, "skins\\iteminfo.bmp", key),
                   "skins\\iteminfo.bmp");
  LoadPicture(ctx, r.ConvMsgSkin, "skins\\msg.bmp", key);
  LoadPicture(ctx, r.DescriptSkin, "skins\\desc.bmp", key);
  LoadPicture(ctx, r.MainSkin, "skins\\main.bmp", key);
  LoadPicture(ctx, r.RadiusSurface, kRadiusPicture, key);
  LoadPicture(ctx, r.CursorSurface, kCursorPicture, key);
}

// A font larger than the screen shows nothing more and takes memory for every glyph: cut to
// the screen's height, and said.
void CutFontSizes(RuntimeContext& ctx, ScreenComponentTable& components) {
  constexpr auto kMost = static_cast<int16_t>(gfx::kMostFontPoints);
  for (size_t i = 0; i < components.size(); ++i) {
    int16_t& size = components[i].FontSize;
    if (size <= kMost) continue;
    ctx.Log("game.inf: screen component " + std::to_string(i) + " asks for a font of " + std::to_string(size) +
            " points; it is cut to " + std::to_string(kMost) + ", as tall as the screen");
    size = kMost;
  }
}

// game.inf: the captions, then the settings; empty captions and unused screen components
// take their defaults. A missing file reads as empty and is not created.
void ReadGameSettingsFile(RuntimeContext& ctx) {
  RequireGameFile(ctx, kGameSettingsFileName);
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  const DataFileResult read = ReadingFile(ctx, std::string(kGameSettingsFileName), [&] {
    return LoadGameSettings(fs::GameFolder(ctx.Run.GamePath), *captions, *info);
  });
  CheckDataFileRead(ctx, "game.inf", read);
  FillEmptySysCaptions(*captions);
  FillDefaultComponents(info->Components);
  CutFontSizes(ctx, info->Components);
  ctx.Game.SystemCaptions = std::move(*captions);
  ctx.Game.GameInfo = std::move(*info);
}

// The eight player slots, each a fresh invisible character of class 0.
void CreatePlayerSlots(RuntimeContext& ctx) {
  const PlayerRecord& cls = ctx.Game.PlayerClasses[0];
  auto& characters = ctx.Engine.Characters;
  // The map view must not count the characters about to be replaced.
  ctx.Map.MapLayer->SetBindingCharacters(0, characters);
  characters.resize(static_cast<size_t>(kPlayerSlots));
  const int16_t sheet = FindCharImage(ctx, cls.ImageFile);
  for (auto& slot : characters) {
    auto c = std::make_unique<clsCharacters>(ctx.Engine);
    c->Initialize(ctx.Game.PlayerRecords[0].Name, "", ctx.Map.MapLayer.get(), c->X(), c->Y(),
                  CharImageSurface(ctx, sheet), true, cls.WidthArea, cls.HeightArea, cls.CrashX, cls.CrashY, 0);
    c->Visible(false);
    c->ImageName(cls.ImageFile);
    c->Radius(cls.Sight);
    slot = std::move(c);
  }
}

clsLayer5& View(RuntimeContext& ctx, std::unique_ptr<clsLayer5>& view) {
  if (!view) view = std::make_unique<clsLayer5>(ctx.Engine, ctx.Resources.ProgramFolder);
  return *view;
}

void SetUpSheetView(RuntimeContext& ctx, std::unique_ptr<clsLayer5>& view, std::string_view file, const char* id) {
  clsLayer5& v = View(ctx, view);
  const std::string path = GameFile(ctx, file);
  v.Initialize(path, nullptr, nullptr, nullptr, nullptr, kSheetTileWidth, id);
  LogUnloadedPicture(ctx, path, v.GetTileImageSurface());
  v.MakeMapchip();
}

void SetUpMapView(RuntimeContext& ctx) {
  clsLayer5& map = *ctx.Map.MapLayer;
  map.VisibleOnCursor(false);
  map.VisibleLayerMark(false);
  const std::string sheet = GameFile(ctx, kDefaultMapChipFile);
  map.Initialize(sheet, nullptr, ctx.Screen.BackBuffer.get(), nullptr, nullptr, kMapTileWidth, "타일", nullptr,
                 ctx.Resources.SkillImageLayer.get(), ctx.Resources.MapCharMarkSurface.get());
  // Every tile would be drawn black: the log says which sheet failed.
  LogUnloadedPicture(ctx, sheet, map.GetTileImageSurface());
  map.VisibleCharLayer(true);
  map.MakeEmptyTiles(10, 10, 0);
  map.GridColor(0);
  map.DragAllow(1);
  map.Visible(false);
  map.VisibleCharacters(true);
  map.SkipMouseCheck(true);
  map.CharMark(0);
  const ScreenComponentRecord& field = Component(ctx, kFieldComponent);
  map.ClipX(field.X);
  map.ClipY(field.Y);
  map.ClipWidth(field.Width);
  map.ClipHeight(field.Height);
}

}  // namespace

void LoadGameResources(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  if (r.ProgramFolder.empty()) r.ProgramFolder = ctx.Run.GamePath;

  // 1 - 4. The pictures of the screen and its windows.
  LoadSkins(ctx);
  // 5.
  ClearChatLines(ctx, 0, kChatLinesCleared);
  // 6.
  ReadInitChar(ctx);
  LoadCharImages(ctx);
  ReadPublicEvents(ctx);
  LoadSoundList(ctx);
  // 7.
  ctx.Game.MapStates.assign(1, MapStateRecord{});
  // 8.
  PlayerRecord& player = ctx.Game.PlayerRecords[0];
  player = ctx.Game.PlayerClasses[0];
  player.Name.clear();
  player.WeaponSkill = player.ReadySkillIndex = player.WeaponSlot = -1;
  // 9, 10.
  ReadGameSettingsFile(ctx);
  const SystemCaptionTable& captions = ctx.Game.SystemCaptions;
  r.InventoryPromptA = captions[1];
  r.InventoryPromptB = captions[0];
  r.StorePrompt = captions[2];
  r.SellPrompt = captions[3];
  // 11.
  InitializeInventoryLabels(ctx);
  // 12.
  ApplyDefaultKeys(ctx);
  // 13. The map view exists before the characters that walk on it.
  if (!ctx.Map.MapLayer) ctx.Map.MapLayer = std::make_unique<clsLayer5>(ctx.Engine, r.ProgramFolder);
  ctx.Engine.MapLayer = ctx.Map.MapLayer.get();
  CreatePlayerSlots(ctx);
  // 14.
  LoadPicture(ctx, r.FaceSkin, kFaceSkinPicture, ctx.Engine.ColorKey);
  for (size_t i = 0; i < r.StatusPanelOffsets.size(); ++i) r.StatusPanelOffsets[i] = static_cast<int16_t>(64 * i);
  // 15.
  ReadItemTable(ctx);
  ReadSkillTable(ctx);
  ctx.Game.SkillListCount = 0;
  FillSkillList(ctx, false);
  FillInventoryList(ctx);
  BindEventHooks(ctx);
  // 16. The stat sets always come from the program's own folder, also for a joined game.
  const fs::Path delegate_path = RequireFileIn(ctx, r.ProgramFolder, kDelegateFileName);
  size_t delegate_bytes = 0;
  const DataFileResult delegates = ReadingFile(ctx, std::string(kDelegateFileName), [&] {
    return LoadDelegates(fs::GameFolder(r.ProgramFolder), r.Delegates, &delegate_bytes);
  });
  CheckDataFileRead(ctx, "delegate.dat", delegates);
  if (delegates.status == DataFileResult::Status::Ok) LogShortDelegates(ctx, delegate_path, delegate_bytes, delegates);
  // 17. Every view draws its marks from the program folder's intrface.bmp: a link out of
  // that folder is named before the first view would take it for a missing file.
  const fs::Path interface_path = RequireFileIn(ctx, r.ProgramFolder, kInterfacePicture);
  SetUpSheetView(ctx, r.SkillImageLayer, kSkillImagesPicture, "스킬 이미지");
  // Each view loads the marks alike: the first says whether they could be read.
  if (const clsDirectDraw* marks = r.SkillImageLayer->InterfaceSheet())
    LogUnloadedPicture(ctx, interface_path.string(), *marks);
  ctx.Engine.SkillImageLayer = r.SkillImageLayer.get();
  // 18. The view holds mapchips.bmp again; its name says so, or a later map of another
  // sheet that was loaded before would find its name and not reload the sheet.
  SetUpMapView(ctx);
  ctx.Map.MapChipFile = std::string(kDefaultMapChipFile);
  // 19.
  BuildItemTables(ctx);
  // 20.
  ctx.Map.MapLayer->SetBindingCharacters(kPlayerSlots, ctx.Engine.Characters);
  // 21.
  SetUpSheetView(ctx, r.FaceLayer, kFacesPicture, "얼굴 이미지");
  SetUpSheetView(ctx, r.ItemImageLayer, kItemImagesPicture, "아이템 이미지");
  // 22.
  DrawCharacterInfoPanel(ctx, false);
  DrawStatusPanel(ctx);
  // 23.
  ctx.Map.MapLayer->SetRadius(r.RadiusSurface.get(), 0);
  ctx.Map.MapLayer->Visible(true);
}

}  // namespace velna::runtime
