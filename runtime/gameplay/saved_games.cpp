// Saving and loading a game: the live state gathered into a SaveFile and written whole, and
// a read file checked in full before the game is rebuilt from it.
#include "runtime/gameplay/saved_games.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/save/save_file_reading.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/map_states.h"
#include "runtime/world/timers.h"
#include "runtime/world/player_name.h"
#include "runtime/sound/music.h"
#include "runtime/core/named_files.h"
#include "runtime/startup/new_game.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/unloaded_picture.h"
#include "runtime/screen/screen_components.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/small_services.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"
#include "runtime/screen/weather.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/screen_mode.h"
#include "runtime/gameplay/view_scroll.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {
namespace {

constexpr std::string_view kEquippedDefault = "장착 중";
constexpr int16_t kNoTags = -9;  // the tags of a list without items

// The fixed characters of a title around the map text: 『 』 - blank, and "mm월 dd일".
constexpr size_t kTitleFrameChars = 4 + 7;

// The texts of a saved game kept as scripts' texts are (one the account has no room for is left
// empty), and written back.
template <size_t N>
void KeepSaved(RuntimeContext& ctx, std::array<KeptText, N>& into, const std::array<std::string, N>& from,
               std::string_view what) {
  for (size_t i = 0; i < N; ++i) ctx.ScriptTexts.KeepOrEmpty(into[i], from[i], what);
}

template <size_t N>
void CopyOut(std::array<std::string, N>& into, const std::array<KeptText, N>& from) {
  for (size_t i = 0; i < N; ++i) into[i] = from[i].Text();
}

// Names the saved game stores that name files of the game folder.
bool PlainOrEmpty(const std::string& name) { return name.empty() || IsPlainFileName(name); }

// Empty result means the names are fine. The map name must be present, while the music, MP3,
// background and weather names may be empty, which stands for none. Saving and loading share this
// check, so a save is not written with a name that the load would refuse.
std::string CheckNames(const SessionRecord& s) {
  if (!IsPlainFileName(s.MapName)) return "map name \"" + s.MapName + "\" is not one file name";
  for (const std::string* n : {&s.Bgm, &s.Mp3, &s.FieldBack, &s.WeatherName}) {
    if (!PlainOrEmpty(*n)) return "\"" + *n + "\" is not one file name";
  }
  return {};
}

// Every index the rebuild uses must lie inside what was read.
std::string CheckStaging(RuntimeContext& ctx, const SaveFile& f) {
  // The names come first, so the map lookup below is given a plain file name and never a path out
  // of the file.
  std::string why = CheckNames(f.Session);
  if (!why.empty()) return why;
  if (!FindGameFile(ctx, "maps", f.Session.MapName)) return "map " + f.Session.MapName + " is missing";
  const SessionRecord& s = f.Session;
  // RestoreInventory reads the tip at each text's index: 5 texts need at least 5 tips, and spare
  // tips do no harm.
  if (s.InventoryTips.size() < s.InventoryTexts.size()) return "fewer inventory tips than items";
  // Tags may be short only when the first one is the no-items mark, because RestoreInventory then
  // leaves them unapplied.
  if (!(s.InventoryTags.size() >= s.InventoryTexts.size() || (!s.InventoryTags.empty() && s.InventoryTags[0] == kNoTags)))
    return "fewer inventory tags than items";
  // Counts the names up to the first empty one, the same stop RestoreSkills uses, so its tip index
  // stays inside the list.
  size_t learnt = 0;
  while (learnt < f.Player.Skills.size() && !f.Player.Skills[learnt].empty()) ++learnt;
  if (s.SkillTips.size() < learnt) return "fewer skill tips than skills";
  return {};
}

// The list is refilled and the count zeroed before the skills are learnt again in saved order.
// Names are taken from the file's copy and not from the live record, so the loop does not depend
// on what learning does to that record. Tip i goes to row i.
void RestoreSkills(RuntimeContext& ctx, const SaveFile& f) {
  FillSkillList(ctx, true);
  ctx.Game.SkillListCount = 0;
  const auto& names = f.Player.Skills;
  for (size_t i = 0; i < names.size() && !names[i].empty(); ++i) {
    LearnSkill(ctx, names[i], true);
    ctx.Widgets.SkillList.SetListTip(static_cast<int32_t>(i), f.Session.SkillTips[i]);
  }
}

// Rebuilds the list widget from the saved row texts while the player's record keeps its own item
// names. The names are set aside and blanked so that FillInventoryList starts from none, then put
// back before the rows are added. Apply must already have copied the record in.
void RestoreInventory(RuntimeContext& ctx, const SaveFile& f) {
  GameState& g = ctx.Game;
  auto& names = g.PlayerRecords[0].Inventory;
  const auto kept = names;
  for (std::string& n : names) n.clear();
  g.InventoryCount = 0;
  FillInventoryList(ctx);
  names = kept;
  const SessionRecord& s = f.Session;
  for (size_t i = 0; i < s.InventoryTexts.size(); ++i) {
    if (s.InventoryTexts[i].empty()) continue;  // the one blank row of an empty list
    AddItemToInventory(ctx, s.InventoryTexts[i], s.InventoryTips[i], nullptr, true, true);
  }
  // The count comes from the record and not from the rows added above: names "A", "B", "" give 2.
  // It ends at the first gap, so names must be packed from the front.
  int16_t count = 0;
  while (static_cast<size_t>(count) < names.size() && !names[static_cast<size_t>(count)].empty()) ++count;
  g.InventoryCount = count;
  // The tags are set as a whole, so this has to wait until the rows exist.
  if (!s.InventoryTags.empty() && s.InventoryTags[0] != kNoTags) ctx.Widgets.InventoryList.SetWholeTag(s.InventoryTags);
}

// Needs the player record already replaced and the map already entered: the character is
// initialized from the record's picture and sizes and is tied to the current map layer. Only
// position and direction come from the session part of the file.
void RestoreLocalPlayer(RuntimeContext& ctx, const SaveFile& f) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  clsCharacters& c = LocalPlayer(ctx);
  const int16_t sheet = FindCharImage(ctx, p.ImageFile);
  c.Initialize(p.Name, "", ctx.Map.MapLayer.get(), f.Session.X, f.Session.Y, CharImageSurface(ctx, sheet), true,
               p.WidthArea, p.HeightArea, p.CrashX, p.CrashY, static_cast<int16_t>(ctx.Session.MyPlayerSlot));
  c.ImageName(p.ImageFile);
  c.RemarkMyPos();
  c.ResetMyPos(false, false);
  c.Direction(f.Session.Direction);
  ctx.Map.FocusedCharacter = 0;
  c.Radius(static_cast<uint8_t>(p.Sight + p.SightBonus));
}

void RestoreWeather(RuntimeContext& ctx, const SessionRecord& s) {
  if (s.WeatherOn) {
    // Kind 0 is a single image drawn with a mode; any other kind is loaded as frames and has no
    // use for the saved mode. BuildSaveFile takes the kind from WeatherFrame.
    if (s.WeatherKind == 0)
      LoadWeatherImage(ctx, s.WeatherName, s.WeatherMode);
    else
      LoadWeatherFrames(ctx, s.WeatherName);
  } else {
    StopWeather(ctx);
  }
}

// The eight values have no names in the file, so their order here must match the list in
// BuildSaveFile. The last one belongs to ctx.Entry and not to ViewScroll.
void RestoreViewScroll(RuntimeContext& ctx, const SessionRecord& s) {
  ViewScrollValues& v = ctx.ViewScroll;
  v.ScrollCentreX = s.ViewScroll[0];
  v.ScrollCentreY = s.ViewScroll[1];
  v.Unused3 = s.ViewScroll[2];
  v.Unused4 = s.ViewScroll[3];
  v.ScrollTargetX = s.ViewScroll[4];
  v.ScrollTargetY = s.ViewScroll[5];
  v.ScrollStep = s.ViewScroll[6];
  ctx.Entry.ViewScrollState = static_cast<int16_t>(s.ViewScroll[7]);
}

// Steps 1 to 21 of a load, from a file that passed every check.
void Apply(RuntimeContext& ctx, const SaveFile& f) {
  // There is no way back from here, which is why everything that can be refused is tested
  // beforehand. The order matters: records, counters and map states first, then the map, then the
  // player on it, then sound, lists, view and weather, and the panels last, when the values they
  // show are in place.
  GameState& g = ctx.Game;
  const SessionRecord& s = f.Session;
  ResetSoundSlots(ctx);
  for (size_t i = 0; i < ctx.Screen.Palette.size(); ++i) {
    // The file holds the palette as flat bytes, four to an entry in the order red, green, blue,
    // flags: entry 2 is bytes 8 to 11.
    ctx.Screen.Palette[i] = {f.Palette[4 * i], f.Palette[4 * i + 1], f.Palette[4 * i + 2], f.Palette[4 * i + 3]};
  }
  g.PlayerRecords[0] = f.Player;
  // Must follow the record copy, which would otherwise overwrite the name set here.
  PutPlayerName(ctx, f.Player.Name, "saved game");
  KeepSaved(ctx, g.GlobalCounters, f.GlobalCounters, "a saved game's global counter");
  KeepSaved(ctx, ctx.Map.LocalCounters, f.LocalCounters, "a saved game's local counter");
  ctx.Layers.ScreenMode = f.ScreenMode;
  g.MapStates = f.MapStates;
  std::copy(f.StatSlots.begin(), f.StatSlots.end(), g.StatSlots.begin());
  // A kept record's name becomes the player's at LOADSTAT.
  for (PlayerRecord& kept : g.StatSlots) kept.Name = BoundedPlayerName(ctx, kept.Name, "saved game's stat slot");
  const std::string caption35 = s.Caption35.empty() ? std::string(kEquippedDefault) : s.Caption35;
  if (caption35 != g.SystemCaptions[kEquippedCaption]) g.SystemCaptions[kEquippedCaption] = caption35;

  if (ctx.Map.MapLayer) ctx.Map.MapLayer->Night(false);
  // Everything below that touches the map layer relies on this call; from here on the layer is
  // used without a null test.
  EnterMap(ctx, s.MapName, true, false, true, true);
  RestoreLocalPlayer(ctx, f);
  clsLayer5& map = *ctx.Map.MapLayer;
  map.Night(s.Night != 0);
  map.RadiusIndex(s.RadiusIndex);
  map.Refresh();
  SetMixerVolume(ctx, s.Volume);
  SetBattleMode(ctx, s.BattleMode);
  // Each saved name that names a sound loops it again and lists its file once.
  if (!f.LoopingSounds.empty() && !f.LoopingSounds[0].empty()) {
    for (const std::string& name : f.LoopingSounds) PlaySound(ctx, name, true);
  }
  PlayBgm(ctx, s.Bgm);
  if (s.Mp3.empty()) {
    StopMp3(ctx);
    ctx.Sound.CurrentMp3.Clear();
  } else {
    PlayMp3(ctx, s.Mp3);
    ctx.ScriptTexts.KeepOrEmpty(ctx.Sound.CurrentMp3, s.Mp3, "the MP3's name");
  }
  RestoreSkills(ctx, f);
  RestoreInventory(ctx, f);
  if (s.LocationCaption.empty())
    ctx.Entry.LocationLabel.Visible = false;
  else
    ShowMapTitle(ctx, s.LocationCaption);
  g.Money = s.Money;
  if (clsCharacters* c = CharacterInSlot(ctx, 0)) c->Visible(true);
  // A background picture that is gone does not stop the load: the layer gets an empty path, while
  // FieldBackImage still keeps the saved name, so the next save writes it again.
  const auto back = s.FieldBack.empty() ? std::nullopt : FindGameFile(ctx, "vscenes", s.FieldBack);
  map.MapBackImage(back ? back->string() : std::string());
  if (back) LogUnloadedPicture(ctx, back->string(), *map.BackPicture());
  ctx.ScriptTexts.KeepOrEmpty(g.FieldBackImage, s.FieldBack, kFieldBackName);
  map.HScroll(s.HScroll);
  map.VScroll(s.VScroll);
  RestoreTimers(ctx, s.Timers);
  RestoreWeather(ctx, s);
  RestoreViewScroll(ctx, s);
  map.LightningStrengh(s.Lightning);
  ClearViewCuts(ctx);
  // The applied mode is saved apart from ScreenMode, which was copied earlier, so the two may
  // differ and both come back.
  SetScreenMode(ctx, s.AppliedScreenMode, "TRUE");
  if (ctx.Screen.PrimarySurface) ctx.Screen.PrimarySurface->InFade(false);
  g.MenuAllowed = s.MenuAllowed;
  MouseControlState& mouse = ctx.Ui.MouseControl;
  mouse.On = s.MouseOn != 0;
  mouse.CursorCell = s.MouseCursor;
  mouse.HotX = s.MouseHotX;
  mouse.HotY = s.MouseHotY;
  BindEventHooks(ctx);
  const ScreenComponentRecord& field = Component(ctx, kFieldComponent);
  // Read after the screen mode is applied, so the clip follows the field component's rectangle as
  // it stands then.
  map.ClipX(field.X);
  map.ClipY(field.Y);
  map.ClipWidth(field.Width);
  map.ClipHeight(field.Height);
  ClearViewCuts(ctx);
  // This flag is not in the file; one left set by the game that was running would carry over into
  // the loaded one.
  ctx.Entry.DeathEventRunning = false;
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  ReopenStartWindows(ctx);
  LocalPlayer(ctx).ClearCrashInfos();
  FocusCharacter(ctx);
}

}  // namespace

std::string SavesFolderRefused(RuntimeContext& ctx) {
  return "the saves folder " + ShownPath(ctx.Run.GamePath, "saves") + " is not inside the game folder";
}

fs::Path SaveSlotPath(RuntimeContext& ctx, uint8_t Slot) {
  // The slot number is appended as it is, without a range check: 0 gives game00.sav and 7 gives
  // game07.sav. SaveGame and LoadGame both test for the empty path and refuse it.
  return ResolveGameFile(ctx, "saves\\game0" + std::to_string(Slot) + ".sav").value_or(fs::Path());
}

std::string SaveTitle(RuntimeContext& ctx) {
  const sys::LocalDateTime now = ctx.LocalTime().Now();
  char date[32];
  std::snprintf(date, sizeof date, "%02d월 %02d일", static_cast<int>(now.Month), static_cast<int>(now.Day));
  std::string text = ctx.Map.CurrentMapTitle;
  // The limit of 255 less the 11 fixed characters leaves 244 for the map text; a text of 300 keeps
  // its first 244. These are characters and not bytes, so the frame count must change along with
  // the format below.
  const size_t room = kSaveTitleMaxChars - kTitleFrameChars;
  if (text::CharCount(text) > room) {
    // Cut at a character boundary: keep `room` characters.
    size_t pos = 0;
    // Steps by the length each lead byte announces, since a Hangul syllable takes three bytes in
    // UTF-8: 244 of them end at byte 732, and a cut by bytes could split one.
    for (size_t n = 0; n < room && pos < text.size(); ++n) pos += text::Utf8SeqLength(static_cast<unsigned char>(text[pos]));
    text.resize(pos);
  }
  return "『" + text + "』- " + date;
}

// The counterpart of Apply: a value added to one needs its place in the other. Only reads the
// game, so it can be called without saving. The structure is filled on the heap and moved out.
SaveFile BuildSaveFile(RuntimeContext& ctx) {
  const GameState& g = ctx.Game;
  auto f = std::make_unique<SaveFile>();
  f->Title = SaveTitle(ctx);
  for (size_t i = 0; i < ctx.Screen.Palette.size(); ++i) {
    const auto& e = ctx.Screen.Palette[i];
    f->Palette[4 * i] = e.red;
    f->Palette[4 * i + 1] = e.green;
    f->Palette[4 * i + 2] = e.blue;
    f->Palette[4 * i + 3] = e.flags;
  }
  const auto& sounds = ctx.Sound.PlayingSounds;
  // With nothing looping the list still holds one empty name beside a count of 0, and Apply takes
  // an empty first name to mean no sounds. Three sounds give a count of 3 and three names.
  if (sounds.empty() || sounds[0].empty()) {
    f->LoopingSoundCount = 0;
    f->LoopingSounds.assign(1, std::string());
  } else {
    f->LoopingSoundCount = static_cast<int16_t>(sounds.size());
    f->LoopingSounds.clear();
    for (const KeptText& name : sounds) f->LoopingSounds.push_back(name.Text());
  }
  f->NPCCount = std::max(ctx.Map.NPCCount, 0);
  f->NPCs = ctx.Map.NPCs;
  // The array is brought to the length the record writer stores for this count, so a live array
  // that is longer or shorter does not disagree with NPCCount. Apply does not read these NPCs
  // back.
  f->NPCs.resize(records::RecordWriter::StoredRecords(f->NPCCount));
  f->Player = g.PlayerRecords[0];
  CopyOut(f->GlobalCounters, g.GlobalCounters);
  CopyOut(f->LocalCounters, ctx.Map.LocalCounters);
  f->ScreenMode = ctx.Layers.ScreenMode;
  f->MapStates = g.MapStates;
  // The file gets at least one map state, a default one when the game has none.
  if (f->MapStates.empty()) f->MapStates.emplace_back();
  for (size_t i = 0; i < f->StatSlots.size() && i < g.StatSlots.size(); ++i) f->StatSlots[i] = g.StatSlots[i];

  SessionRecord& s = f->Session;
  s.MapName = ctx.Map.CurrentMapName;
  // Without a character in slot 0 the position and direction keep the record's defaults.
  if (const clsCharacters* c = CharacterInSlot(ctx, 0)) {
    s.X = c->X();
    s.Y = c->Y();
    s.Direction = c->Direction();
  }
  const clsLists& inventory = ctx.Widgets.InventoryList;
  inventory.GetWholeLists(s.InventoryTexts);
  inventory.GetWholeTips(s.InventoryTips);
  inventory.GetWholeTags(s.InventoryTags);
  ctx.Widgets.SkillList.GetWholeTips(s.SkillTips);
  s.Bgm = ctx.Sound.CurrentBgm;
  // During a fade the volume being headed for is saved and not the passing one: fading from 80 to
  // 20 with the mixer at 50 stores 20, so the loaded game does not stay at a half-faded level.
  s.Volume = ctx.Sound.FadeStep != 0 ? ctx.Sound.VolumeTarget : ctx.Sound.MixerVolume;
  s.BattleMode = g.BattleMode;
  // A hidden label is stored as an empty caption, which is how Apply knows to hide it.
  s.LocationCaption = ctx.Entry.LocationLabel.Visible ? ctx.Entry.LocationLabel.Caption : std::string();
  s.Money = g.Money;
  if (const clsLayer5* map = ctx.Map.MapLayer.get()) {
    s.Night = Bool16(map->Night()).Raw();
    s.RadiusIndex = map->RadiusIndex();
    s.HScroll = map->HScroll();
    s.VScroll = map->VScroll();
    s.Lightning = map->LightningStrengh();
  }
  s.FieldBack = g.FieldBackImage;
  s.Timers = SavedTimers(ctx);
  s.WeatherOn = ctx.Weather.WeatherOn;
  s.WeatherKind = ctx.Weather.WeatherFrame;
  s.WeatherName = ctx.Weather.WeatherName;
  s.WeatherMode = ctx.Weather.WeatherMode;
  const ViewScrollValues& v = ctx.ViewScroll;
  s.ViewScroll = {v.ScrollCentreX, v.ScrollCentreY, v.Unused3,    v.Unused4,
                  v.ScrollTargetX, v.ScrollTargetY, v.ScrollStep, ctx.Entry.ViewScrollState};
  s.Mp3 = ctx.Sound.CurrentMp3;
  const std::string& caption35 = g.SystemCaptions[kEquippedCaption];
  s.Caption35 = caption35.empty() ? std::string(kEquippedDefault) : caption35;
  s.AppliedScreenMode = ctx.Layers.AppliedScreenMode;
  s.MenuAllowed = g.MenuAllowed;
  const MouseControlState& mouse = ctx.Ui.MouseControl;
  s.MouseOn = Bool16(mouse.On).Raw();
  s.MouseCursor = mouse.CursorCell;
  s.MouseHotX = static_cast<uint8_t>(mouse.HotX);
  s.MouseHotY = static_cast<uint8_t>(mouse.HotY);
  return std::move(*f);
}

// All that can fail in memory is done before the disk is touched: names checked, then the whole
// file encoded into bytes, then the folder made and the file written. A refusal up to the encoding
// leaves no trace in the game folder. Why may be null; the reason is logged either way.
bool SaveGame(RuntimeContext& ctx, const fs::Path& Path, std::string* Why) {
  auto fail = [&](const std::string& why) {
    ctx.Log(Path.empty() ? "game not saved: " + why : "game not saved to " + Path.string() + ": " + why);
    if (Why) *Why = why;
    return false;
  };
  if (Path.empty()) return fail(SavesFolderRefused(ctx));
  // Has to come before BuildSaveFile, which copies MapStates; otherwise the file would hold the
  // current map as it was last remembered.
  RememberMapState(ctx);
  const auto f = std::make_unique<SaveFile>(BuildSaveFile(ctx));
  if (std::string why = CheckNames(f->Session); !why.empty()) return fail(why);
  std::vector<uint8_t> bytes;
  std::string why;
  if (!WriteSaveFile(*f, bytes, &why)) return fail(why);
  if (!MakeGameFolder(ctx, Path.parent_path())) return fail("folder cannot be made");
  // The player is told why in the words of the game's other boxes; the log has the details.
  if (!WriteGameFile(ctx, Path, bytes))
    return fail(fs::ReadOnlyFile(Path) ? "읽기 전용 파일입니다." : "파일을 쓸 수 없습니다.");
  return true;
}

bool LoadGame(RuntimeContext& ctx, const fs::Path& Path) {
  // An empty path has no name to show, so the messages name the saves folder instead.
  const fs::Path shown = Path.empty() ? fs::Path(ShownPath(ctx.Run.GamePath, "saves")) : Path;
  auto refuse = [&](const std::string& why) {
    ctx.Log("saved game refused: " + shown.string() + ": " + why);
    ShowRuntimeMessage(ctx, "저장된 게임을 부를 수 없습니다 : " + shown.filename().string() + "\r\n\r\n" + why);
    return false;
  };
  if (Path.empty()) return refuse(SavesFolderRefused(ctx));
  auto staging = std::make_unique<SaveFile>();
  std::string why;
  try {
    if (!ReadSaveFileAt(Path, *staging, &why)) return refuse(why);
  } catch (const std::bad_alloc&) {
    // The half-read copy is released first, so that its memory is available for building and
    // showing the message.
    staging.reset();
    return refuse("not enough memory to read the saved game");
  }
  why = CheckStaging(ctx, *staging);
  if (!why.empty()) return refuse(why);
  // Reached only when both the reading and the staging checks have passed; every earlier exit
  // leaves the running game as it was.
  Apply(ctx, *staging);
  return true;
}

}  // namespace velna::runtime
