#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The names the demo's data refer to one another by.
namespace names {
inline constexpr const char* kBasicSkill = "칼로 공격";
inline constexpr const char* kFireSkill = "화염구";
inline constexpr const char* kNewGameEvent = "새 게임";
inline constexpr const char* kDeathEvent = "쓰러짐";
inline constexpr const char* kLevelUpEvent = "레벨 업";
inline constexpr const char* kKillEvent = "처치";
inline constexpr const char* kFireEvent = "화염 효과";
inline constexpr const char* kKeyEvent1 = "도움말";
inline constexpr const char* kPlayerSheet = "hero.bmp";
// The game's periodic timer event, the shot hook and the events of keys 5 to 8.
inline constexpr const char* kTimerEvent = "시간 흐름";
inline constexpr const char* kShotHook = "발사 준비";
inline constexpr const char* kKeyEvents5To8[4] = {"키 이벤트 5", "키 이벤트 6", "키 이벤트 7", "키 이벤트 8"};
// A chain of timers: the bell rings, and its echo answers.
inline constexpr const char* kBellEvent = "종소리";
inline constexpr const char* kEchoEvent = "메아리";
// A skill to make ready (usable outside battle) and a weapon with three uses of its skill.
inline constexpr const char* kLightSkill = "빛의 구슬";
inline constexpr const char* kLightEvent = "빛의 구슬 효과";
inline constexpr const char* kPracticeBow = "연습용 활";
}  // namespace names

// Global counters the demo's world events count in (script P20 to P32).
namespace counters {
inline constexpr size_t kGuardBumps = 20;     // the player walked into the town guard
inline constexpr size_t kVillagerBumps = 21;  // the villager walked into the player
inline constexpr size_t kBellTower = 22;      // the player stepped before the bell tower
inline constexpr size_t kBells = 23;          // the bell rang (a timer)
inline constexpr size_t kEchoes = 24;         // its echo answered (a timer the bell set)
inline constexpr size_t kWestWind = 25;       // the west-wind stone, passed walking west
inline constexpr size_t kTimeTicks = 26;      // the periodic timer event
inline constexpr size_t kKeyEvent5 = 27;      // keys 5 to 8: 27 to 30
inline constexpr size_t kShots = 31;          // the shot hook
inline constexpr size_t kLightOrbs = 32;      // the light orb's own event
}  // namespace counters

// items.dat, Skills.dat, initchar.dat, counters.dat, public.evt and delegate.dat, written
// with the project's own table writers.
void WriteDemoDatabase(FolderWriter& out);

}  // namespace velna::demo
