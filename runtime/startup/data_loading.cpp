#include "runtime/startup/data_loading.h"

#include <algorithm>
#include <memory>

#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/charsheets/char_sheet_list.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/script/event_lookup.h"
#include "platform/fs/game_names.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/small_services.h"
#include "runtime/core/game_files.h"
#include "runtime/core/read_memory.h"
#include "runtime/core/unloaded_picture.h"

namespace velna::runtime {

namespace {

constexpr std::string_view kStandInSheet = "dumchar.bmp";

fs::GameFolder Game(const RuntimeContext& ctx) { return fs::GameFolder(ctx.Run.GamePath); }

[[noreturn]] void EndWithBox(RuntimeContext& ctx, const std::string& text, ui::MsgIcon icon,
                             std::string_view title) {
  ctx.MessageBoxes().ShowBeforeEnd(1, text, icon, ui::MsgButtons::Ok, title);
  throw sys::ProgramEnd(1, text);
}

// A file read as far as it goes (it ends before its last value) is named in the log; the game
// plays on with what is missing read as empty.
void LogCutFile(RuntimeContext& ctx, const fs::Path& path, const DataFileResult& read) {
  if (!read.cut_short.empty()) ctx.Log(path.string() + ": " + read.cut_short);
}

bool SheetSizeOk(const clsDirectDraw& sheet) {
  // Unlike the editor, the runtime takes any height of at least one image line.
  return sheet.Width() == kCharSheetWidth && sheet.Height() >= kCharFrameSize;
}

}  // namespace

void EndOnDamagedFile(RuntimeContext& ctx, std::string_view File, const std::string& Why) {
  ctx.Log(std::string(File) + " refused: " + Why);
  EndWithBox(ctx, "파일이 손상되어 읽을 수 없습니다 : " + std::string(File) + "\r\n\r\n" + Why,
             ui::MsgIcon::Critical, kRuntimeTitle);
}

void CheckDataFileRead(RuntimeContext& ctx, std::string_view File, const DataFileResult& Read) {
  if (Read || Read.status == DataFileResult::Status::Missing) return;
  if (Read.out_of_memory) EndOutOfMemory(ctx, std::string(File));
  EndOnDamagedFile(ctx, File, Read.message);
}

void ReadPublicEvents(RuntimeContext& ctx) {
  const fs::Path path = RequireGameFile(ctx, kPublicEventsFileName);
  PublicEventTable table;  // count 0 and one empty event unless the file says more
  const DataFileResult read =
      ReadingFile(ctx, std::string(kPublicEventsFileName), [&] { return LoadPublicEvents(Game(ctx), table); });
  CheckDataFileRead(ctx, kPublicEventsFileName, read);
  LogCutFile(ctx, path, read);
  ctx.Game.BackupPublicEventCount = table.PublicEventCount;
  ctx.Game.BackupPublicEvents = std::move(table.PublicEvents);
}

void ReadSkillTable(RuntimeContext& ctx) {
  const fs::Path path = RequireGameFile(ctx, kSkillsFileName);
  SkillTable table;
  const DataFileResult read =
      ReadingFile(ctx, std::string(kSkillsFileName), [&] { return LoadSkills(Game(ctx), table); });
  CheckDataFileRead(ctx, kSkillsFileName, read);
  LogCutFile(ctx, path, read);
  ctx.Game.SkillCount = table.SkillCount;
  // With no skill one empty record stays, so a lookup's fallback to skill 0 finds a record.
  if (table.SkillCount == 0) table.Skills.assign(1, SkillRecord{});
  ctx.Game.Skills = std::move(table.Skills);
}

void ReadItemTable(RuntimeContext& ctx) {
  const fs::Path path = RequireGameFile(ctx, kItemsFileName);
  ItemTable table;
  const DataFileResult read =
      ReadingFile(ctx, std::string(kItemsFileName), [&] { return LoadItems(Game(ctx), table); });
  CheckDataFileRead(ctx, kItemsFileName, read);
  LogCutFile(ctx, path, read);
  ctx.Game.ItemCount = table.ItemCount;
  if (table.ItemCount == 0) {
    // The mark of a game without items: item 0 named "-1".
    table.Items.assign(1, ItemRecord{});
    table.Items[0].Name = "-1";
  }
  ctx.Game.Items = std::move(table.Items);
}

void ReadInitChar(RuntimeContext& ctx) {
  const fs::Path path = RequireGameFile(ctx, kPlayerClassesFileName);
  auto classes = std::make_unique<PlayerClassTable>();
  size_t held = 0;
  const DataFileResult read = ReadingFile(ctx, std::string(kPlayerClassesFileName),
                                          [&] { return ReadPlayerClasses(Game(ctx), *classes, &held); });
  CheckDataFileRead(ctx, kPlayerClassesFileName, read);
  const bool missing = read.status == DataFileResult::Status::Missing;
  LogCutFile(ctx, path, read);
  // The runtime takes the classes as stored: an unnamed class gets no defaults here.
  for (size_t i = 0; i < kPlayerClassCount; ++i) ctx.Game.PlayerClasses[i] = std::move((*classes)[i]);
  if (ctx.Game.PlayerClasses[0].Name.empty()) {
    ctx.Log(path.string() + ": " +
            (missing     ? "the file is missing"
             : held == 0 ? "the file is empty"
                             : "its first player class has no name") +
            ", so the game has no player character");
    EndWithBox(ctx, "플레이어 캐릭터 정보가 없습니다", ui::MsgIcon::Critical, kRuntimeTitle);
  }
}

void LoadCharImages(RuntimeContext& ctx) {
  const fs::GameFolder game = Game(ctx);
  ResolveGameFile(ctx, "chars");  // a link out of the game folder is named before "no sheets"
  std::vector<std::string> names = ListCharacterSheets(game);
  // Named as the other data folders name what they pass over: a link out or round in a loop
  // in a box, anything else that is no file in the log.
  for (const std::string& passed : ListNonFileSheetNames(game)) {
    if (const auto path = ResolveGameFile(ctx, "chars\\" + passed))
      ctx.Log("character sheet passed over: " + path->string() + ": it is no regular file");
  }
  if (names.size() > static_cast<size_t>(INT16_MAX)) {
    ctx.Log("chars: only the first " + std::to_string(INT16_MAX) + " of " + std::to_string(names.size()) +
            " sheets are loaded (sheet numbers are 16-bit)");
    names.resize(static_cast<size_t>(INT16_MAX));
  }
  if (names.empty()) EndWithBox(ctx, "캐릭터 이미지가 하나도 없습니다.", ui::MsgIcon::Critical, kKitTitle);

  // Characters draw from these objects: a sheet that has one is reloaded into it, and the
  // surfaces of vanished sheets are kept aside rather than freed.
  auto& surfaces = ctx.Engine.CharImageSurfaces;
  std::vector<std::unique_ptr<clsDirectDraw>> created(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const fs::Path path = RequireGameFile(ctx, "chars\\" + names[i]);
    clsDirectDraw* sheet = i < surfaces.size() ? surfaces[i].get() : nullptr;
    if (!sheet) {
      created[i] = std::make_unique<clsDirectDraw>();
      sheet = created[i].get();
    }
    InitializeSurfaceArgs args;
    args.FilePath = path.string();
    args.TransparentColor = ctx.Engine.ColorKey;
    sheet->InitializeSurface(&ctx.DirectDraw, args);
    // A sheet that cannot be held or read as a picture (past the budget or a surface's bounds,
    // damaged) is named with why and its characters go unseen; the game plays on.
    if (!sheet->Surface()) {
      LogUnloadedPicture(ctx, path.string(), *sheet);
      continue;
    }
    if (!SheetSizeOk(*sheet)) {
      EndWithBox(ctx,
                 "캐릭터 이미지 크기가 잘못되었습니다 : " + path.string() +
                     "\r\n\r\n이 파일의 크기를 조정하시거나, 혹은 삭제하신 후 다시 실행시켜 주십시오.",
                 ui::MsgIcon::Exclamation, kKitTitle);
    }
  }
  for (size_t i = names.size(); i < surfaces.size(); ++i) {
    if (surfaces[i]) ctx.Resources.RetiredCharImages.push_back(std::move(surfaces[i]));
  }
  surfaces.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (created[i]) surfaces[i] = std::move(created[i]);
  }
  ctx.Resources.CharImageCount = static_cast<int16_t>(names.size());
  ctx.Resources.CharImageNames = std::move(names);
}

int16_t FindCharImage(RuntimeContext& ctx, std::string_view Name) {
  const std::string_view name = Name.empty() ? kStandInSheet : Name;
  const auto& names = ctx.Resources.CharImageNames;
  // The sheet the game folder would open for the name: its exact spelling, else another.
  const auto it = fs::FindGameName(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int16_t>(it - names.begin());
  const std::string first = names.empty() ? std::string() : names[0];
  ctx.MessageBoxes().Show("존재하지 않는 NPC 이미지입니다 - " + std::string(name) +
                              "\r\n\r\n임시적으로, 첫번째 캐릭터 이미지인 " + first +
                              " 파일로 이 NPC 이미지를 지정하겠습니다.",
                          ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kKitTitle);
  return 0;
}

clsDirectDraw* CharImageSurface(RuntimeContext& ctx, int16_t Index) {
  auto& sheets = ctx.Engine.CharImageSurfaces;
  if (sheets.empty()) return nullptr;
  if (Index < 0 || static_cast<size_t>(Index) >= sheets.size()) return sheets[0].get();
  return sheets[static_cast<size_t>(Index)].get();
}

int16_t ResolveEventName(RuntimeContext& ctx, std::string_view EventName, std::string_view Message) {
  if (EventName.empty() || (EventName.front() == '\0' && EventName.back() == '\0')) return -1;
  const int32_t index = script::GetIndexFromBackup(EventName, {}, 0, ctx.Game.BackupPublicEvents,
                                                   ctx.Game.BackupPublicEventCount);
  if (index < 0 || index > INT16_MAX) {
    if (index > INT16_MAX) ctx.Log("event " + std::string(EventName) + ": its number does not fit 16 bits");
    ShowRuntimeMessage(ctx, "런타임 오류 :\r\n\r\n이벤트가 없습니다 - " + std::string(EventName) + "\r\n\r\n" +
                                std::string(Message));
    return -1;
  }
  return static_cast<int16_t>(index);
}

void BindEventHooks(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  const size_t skills = std::min(static_cast<size_t>(std::max(g.SkillCount, 0)), g.Skills.size());
  for (size_t i = 0; i < skills; ++i) {
    SkillRecord& s = g.Skills[i];
    s.EventIndex = ResolveEventName(ctx, s.EventName, "스킬 \"" + s.Name + "\"에 연결된 이벤트는 무시됩니다.");
  }

  const GameInfoRecord& info = g.GameInfo;
  struct Hook {
    size_t entry;
    const std::string& name;
    const char* message;
  };
  // In the order the messages appear: the key-up hook comes before keys 5 to 8.
  const Hook hooks[] = {
      {0, info.MoveEvent, "이동 이벤트는 무시됩니다"},
      {1, info.LevelUpEvent, "레벨 업 이벤트는 무시됩니다"},
      {2, info.HitTakenEvent, "피격 이벤트는 무시됩니다"},
      {3, info.HitEvent, "명중 이벤트는 무시됩니다"},
      {4, info.KillEvent, "사살 이벤트는 무시됩니다"},
      {5, info.ShotEvent, "발사 이벤트는 무시됩니다"},
      {6, info.GetEvent, "획득 이벤트는 무시됩니다"},
      {7, info.ChangeEvent, "변경 이벤트는 무시됩니다"},
      {8, info.KeyEvent1, "키 이벤트 1은 무시됩니다."},
      {9, info.KeyEvent2, "키 이벤트 2은 무시됩니다."},
      {10, info.KeyEvent3, "키 이벤트 3은 무시됩니다."},
      {11, info.KeyEvent4, "키 이벤트 4은 무시됩니다."},
      {16, info.KeyUpEvent, "키 떼짐 이벤트는 무시됩니다."},
      {12, info.KeyEvent5, "키 이벤트 5은 무시됩니다."},
      {13, info.KeyEvent6, "키 이벤트 6은 무시됩니다."},
      {14, info.KeyEvent7, "키 이벤트 7은 무시됩니다."},
      {15, info.KeyEvent8, "키 이벤트 8은 무시됩니다."},
      {17, info.ClickEvent, "클릭 이벤트는 무시됩니다."},
  };
  g.HookEventIndexes.fill(-1);
  for (const Hook& h : hooks) g.HookEventIndexes[h.entry] = ResolveEventName(ctx, h.name, h.message);
}

}  // namespace velna::runtime
