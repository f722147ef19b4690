#include "tools/demo/demo_settings.h"

#include <memory>
#include <string>

#include "engine/helpers/screen_layout_defaults.h"
#include "engine/keys/key_define.h"
#include "gamedata/settings/game_settings_file.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/picture_art.h"
#include "tools/demo/demo_screen.h"
#include "tools/demo/demo_session.h"

namespace velna::demo {

void WriteDemoSettings(FolderWriter& out) {
  // Captions left empty show the runtime's defaults; the demo gives Korean words for the
  // stat names and says in the item window's message line which keys page and choose.
  auto captions = std::make_unique<SystemCaptionTable>();
  for (const auto& [index, text] : kDemoCaptions) (*captions)[index] = text;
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
  // the game: F5 to F8. Components stay unused (the program defaults) but for the two below.
  for (uint8_t action = 41; action <= 44; ++action) SetKeyBinding(info->Keys, action, DefaultKeyCode(action));
  // The notice line (balloons such as the level-up) larger and bold, white on a black shadow,
  // so it reads over grass and sand alike.
  ScreenComponentRecord& notice = info->Components[kNoticeComponent];
  InitScreenLayoutDefaults(kNoticeComponent, notice);
  notice.InUse = 1;
  notice.FontSize = 12;
  notice.FontStyle = 1;
  notice.BackColor = 0xFFFFFF;
  notice.ForeColor = 0x000000;
  // The location label keeps inside the plaque the main skin draws for it (a longer title is
  // cut there), centred on it as before.
  ScreenComponentRecord& label = info->Components[1];
  InitScreenLayoutDefaults(1, label);
  label.InUse = 1;
  const LabelPlaque plaque = MainSkinLabelPlaque();
  label.X = static_cast<int16_t>(plaque.Left + 6);
  label.Width = static_cast<int16_t>(plaque.Width - 12);
  auto saved = SaveGameSettings(out.Game(), *captions, *info);
  if (!saved) out.Fail("game.inf: " + saved.message);
}

}  // namespace velna::demo
