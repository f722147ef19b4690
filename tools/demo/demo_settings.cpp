#include "tools/demo/demo_settings.h"

#include <memory>
#include <string>

#include "engine/keys/key_define.h"
#include "gamedata/settings/game_settings_file.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/demo_screen.h"
#include "tools/demo/demo_session.h"

namespace velna::demo {

void WriteDemoSettings(FolderWriter& out) {
  // The captions stay empty: the runtime then shows its defaults.
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  info->Title = "작은 마을 이야기";
  info->Version = 1000;
  info->Author = "Velna 데모 팀";
  info->StartPosition.MapName = kStartMap;
  info->StartPosition.X = kStartX;
  info->StartPosition.Y = kStartY;
  info->StartPosition.NewGameEvent = names::kNewGameEvent;
  info->StartPosition.DeathEvent = names::kDeathEvent;
  info->MenuMoveSound = "menuhit.wav";
  info->MenuSelectSound = "menusel.wav";
  info->BasicSound = "basic.wav";
  info->LevelUpSound = "levelup.wav";
  info->DialogueSound = "type.wav";
  info->LevelUpEvent = names::kLevelUpEvent;
  info->KillEvent = names::kKillEvent;
  info->KeyEvent1 = names::kKeyEvent1;
  SetDemoScreenHooks(*info);
  SetDemoGameplayHooks(*info);
  SetDemoSessionHooks(*info);
  SetDemoFightHooks(*info);
  info->TimerEvent = names::kTimerEvent;
  info->ShotEvent = names::kShotHook;
  info->KeyEvent5 = names::kKeyEvents5To8[0];
  info->KeyEvent6 = names::kKeyEvents5To8[1];
  info->KeyEvent7 = names::kKeyEvents5To8[2];
  info->KeyEvent8 = names::kKeyEvents5To8[3];
  // Keys stay 0 (each action's default), but for key events 5 to 8, which have no default in
  // the game: F5 to F8. Components stay unused (the program defaults).
  for (uint8_t action = 41; action <= 44; ++action) SetKeyBinding(info->Keys, action, DefaultKeyCode(action));
  auto saved = SaveGameSettings(out.Game(), *captions, *info);
  if (!saved) out.Fail("game.inf: " + saved.message);
}

}  // namespace velna::demo
