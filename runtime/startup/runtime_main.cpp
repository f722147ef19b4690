#include "runtime/startup/runtime_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/characters/cls_characters.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/audio/audio_device.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/kit_programs.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/startup/command_line.h"
#include "runtime/startup/display_setup.h"
#include "runtime/startup/leftover_sweep.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/map_change.h"
#include "runtime/sound/music.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/small_services.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"
#include "runtime/core/game_files.h"
#include "runtime/session/file_receive.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {

namespace {

// The name the instance lock is keyed by, with the game's folder.
constexpr std::string_view kProgramName = sys::kRuntimeProgram;
constexpr std::string_view kFullScreenPalette = "mapchips.bmp";

[[noreturn]] void EndWithBox(RuntimeContext& ctx, const std::string& text, int code) {
  ctx.MessageBoxes().ShowBeforeEnd(code, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(code, text);
}

// game.inf: the captions, then the game's settings. A missing file reads as empty and is
// not created; a damaged one is refused (and logged), which the start-map check then ends.
void ReadGameSettings(RuntimeContext& ctx) {
  RequireGameFile(ctx, kGameSettingsFileName);
  const DataFileResult result =
      LoadGameSettings(fs::GameFolder(ctx.Run.GamePath), ctx.Game.SystemCaptions, ctx.Game.GameInfo);
  if (!result) ctx.Log("game.inf refused: " + result.message);
}

void ApplyOptions(RuntimeContext& ctx, const CommandLineOptions& o) {
  RunState& r = ctx.Run;
  r.FullScreen = !(o.Windowed || ctx.Game.GameInfo.WindowedOnly == -1);
  r.PaletteFile = r.FullScreen ? std::string(kFullScreenPalette) : std::string();
  r.KeepCursor = o.KeepCursor;
  r.DebugMode = o.Debug;
  r.NoBgmRepeat = o.NoBgmRepeat;
}

void EnterFirstMap(RuntimeContext& ctx, const CommandLineOptions& o) {
  switch (o.Mode) {
    case StartMode::SingleRun:
      EnterSingleRunMap(ctx, o.MapName);
      break;
    case StartMode::Master:
      ctx.Run.WaitKeyRelease = true;
      ctx.Calls.StartMaster(ctx);
      if (ctx.Session.NetRole != "1") throw sys::ProgramEnd(1, "the master could not start");
      break;
    case StartMode::Join:
      ctx.Run.WaitKeyRelease = true;
      if (!ctx.Calls.JoinMaster(ctx, o.JoinAddress)) throw sys::ProgramEnd(1, "the join failed");
      break;
    case StartMode::StartPosition:
      ctx.Calls.EnterCurrentCell(ctx);
      break;
  }
}

void StartUp(RuntimeContext& ctx, const CommandLineOptions& options, const fs::Path& program_folder) {
  ctx.Run.GamePath = program_folder;
  ctx.Session.ResetNetPlayers();

  sys::InstanceLock& lock = ctx.InstanceLock();
  if (lock.TryAcquire(std::string(kProgramName), ctx.Run.GamePath)) {
    ctx.Run.InstanceLockHeld = true;
    // No other runtime of this game writes now.
    SweepKilledWrites(ctx);
  } else if (const std::string why = lock.FailureReason(); !why.empty()) {
    // The test could not be made (no private folder for the lock): that is no other
    // instance, and the game runs unguarded rather than not at all.
    ctx.Log("no single-instance check: " + why);
  } else {
    EndWithBox(ctx, std::string(kAlreadyRunningText), 1);
  }

  if (options.Help) {
    if (ctx.MessageBoxes().CanShow()) {
      // The box breaks the paragraphs where its own width ends.
      ctx.MessageBoxes().Show(OptionHelpText(), ui::MsgIcon::Information, ui::MsgButtons::Ok, kRuntimeTitle);
    } else {
      // From a terminal the help is read as any program's command-line help.
      std::string lines;
      for (char c : WrappedOptionHelpText())
        if (c != '\r') lines += c;
      std::fwrite(lines.data(), 1, lines.size(), stdout);
      std::fflush(stdout);
    }
    throw sys::ProgramEnd(0, "option help");
  }

  ReadGameSettings(ctx);
  ApplyOptions(ctx, options);

  if (options.Mode == StartMode::SingleRun) {
    if (FindSingleRunMap(ctx, options.MapName).empty())
      EndWithBox(ctx, std::string(kMapMissingText) + options.MapName, 1);
    ctx.Run.SingleRun = true;
  }

  SetupDisplay(ctx);
  InitDirectSound(ctx);
  InitMixer(ctx);

  ctx.Calls.LoadGameResources(ctx);

  ctx.Window().Show();
  ctx.Screen.BackBuffer->BltColorFill();
  ctx.Screen.PrimarySurface->BltColorFill();

  if (!ctx.Run.NoBgmRepeat) HookBgmWindow(ctx);
  if (ctx.Map.MapLayer) ctx.Map.MapLayer->Visible(true);
  UpdateRunningMode(ctx);
  RaiseVolumeForRun(ctx);

  ctx.Sound.PlayingSounds.clear();
  ctx.Sound.PlayingSounds.emplace_back();
  ctx.Map.BltedCharacters.assign(1, -1);

  if (ctx.Game.GameInfo.StartPosition.MapName.empty()) {
    ShowRuntimeMessageBeforeEnd(ctx, NoStartMapText(), 1);
    throw sys::ProgramEnd(1, "no start map");
  }
  ctx.Window().SetCaption(ctx.Game.GameInfo.Title);

  ctx.Calls.StartNewGame(ctx, true, false, false);
  EnterFirstMap(ctx, options);

  if (clsCharacters* player = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot)) {
    player->RemarkMyPos();
    player->ResetMyPos(false, false);
  }
  SetBattleMode(ctx, ctx.Game.BattleMode);
  FocusCharacter(ctx);

  const fs::Path chips = RequireGameFile(ctx, kFullScreenPalette);
  ctx.Screen.PrimarySurface->MakeFadeInfo(chips.string(), 255, ctx.Screen.Palette);
}

}  // namespace

std::string NoStartMapText() {
  return "시작 맵 정보가 없습니다.\r\n\r\ngame.inf 파일이 없거나 손상되었습니다.\r\n\r\n\r\n"
         "(옛 버전을 사용하셨을 경우, 게임 시작 지점을 저장하는파일이 새 버전부터 바뀌었음을 "
         "기억하십시오. 새 버전부터는 [등록정보] - [게임 등록 정보] 에서 게임 시작 지점을 지정하게 "
         "됩니다)";
}

fs::Path FindSingleRunMap(RuntimeContext& ctx, std::string_view map_name) {
  const auto parts = fs::SplitDataName(map_name);
  if (!parts || parts->size() != 1) return {};
  // A link out of the folder ends the start with the box that names it, and only that box.
  const auto file = RequireGameFile(ctx, "maps\\" + parts->front());
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  return file;
}

namespace {

// What only the program itself can put right as it goes: the part of a download, the
// folder's lock, the log lines held back.
void LeaveTidy(RuntimeContext& ctx) {
  // A download ended by a signal leaves no part of its file, and goes while no other runtime
  // of this folder can have made one at that name.
  AbandonFileReceive(ctx);
  if (ctx.Run.InstanceLockHeld) {
    ctx.InstanceLock().Release();
    ctx.Run.InstanceLockHeld = false;
  }
  ctx.FlushLog();
}

}  // namespace

void ShutdownRuntime(RuntimeContext& ctx) {
  if (ctx.Run.CursorHidden) {
    ctx.Window().SetCursorVisible(true);
    ctx.Run.CursorHidden = false;
  }
  if (ctx.Sound.DeviceOpen) ctx.Audio().StopMusic();
  if (ctx.Sound.BgmHooked) UnhookBgmWindow(ctx);
  RestoreSavedVolume(ctx);
  LeaveTidy(ctx);
}

void EndAsDisplayWent(RuntimeContext& ctx) {
  // The cursor and the sound go with the process: reaching them could wait on the display, or
  // on the mixer's lock while its thread waits on the display.
  LeaveTidy(ctx);
  // Said once the steps are done: the line tells they ran.
  ctx.LogInFull("ended as its display went");
}

void RuntimeMain(RuntimeContext& ctx, std::string_view command_line, const fs::Path& program_folder) {
  RuntimeMain(ctx, ParseCommandLine(command_line), program_folder);
}

void RuntimeMain(RuntimeContext& ctx, const CommandLineOptions& options, const fs::Path& program_folder) {
  int code = 0;
  std::string why = "game over";
  try {
    StartUp(ctx, options, program_folder);
    MainLoop(ctx);
  } catch (const sys::ProgramEnd& end) {
    code = end.ExitCode();
    why = end.what();
  } catch (...) {
    // An error nothing handled: what start-up changed is still put back before it is
    // reported.
    ShutdownRuntime(ctx);
    throw;
  }
  ShutdownRuntime(ctx);
  throw sys::ProgramEnd(code, why);
}

}  // namespace velna::runtime
