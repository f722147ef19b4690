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
// The cave chest's key, which opens the locked house in the town.
inline constexpr const char* kCaveKey = "동굴 열쇠";
}  // namespace names

// Global counters of the world's one-time finds.
namespace finds {
inline constexpr size_t kChestOpened = 2;  // P2: the cave chest gave its key
inline constexpr size_t kHouseOpened = 3;  // P3: the key opened the locked house
}  // namespace finds

// Shown above the three-row menu that dying opens.
inline constexpr const char* kDeathMenuTitle = "쓰러졌습니다 - 새 게임 / 불러오기 / 끝내기";

// F1's help, one box a page of four lines. Keys are named as the key settings name them.
inline constexpr const char* kHelpPages[] = {
    "[도움말 1/6] 걷기와 대화//화살표 키: 걷기    왼쪽 Ctrl: 빨리 걷기, 글 빨리 넘기기//"
    "왼쪽 Shift + 화살표 키: 보는 쪽 그대로 걷기//스페이스 바: 앞사람에게 말 걸기 (전투 중이 아닐 때)",
    "[도움말 2/6] 글 상자와 메뉴//Enter, 스페이스 바: 글 상자 닫기//"
    "Esc: 게임 메뉴. 메뉴에서는 위쪽/아래쪽 화살표 키로//고르고 Enter로 정하며, Esc로 닫습니다.",
    "[도움말 3/6] 싸움//서쪽 훈련장의 교관에게 배우면 싸울 수 있습니다.//"
    "스페이스 바: 손에 든 무기로 공격 (소지품 창에서 장착)//Enter: 준비한 스킬 쓰기    Q, W, E, R, T: 스킬 단축키",
    "[도움말 4/6] 창//V: 소지품    S: 스킬    End: 캐릭터 정보//1, 2, 3, 4: 아이템 단축키 (물약 마시기)//"
    "창에서: PgUp, PgDn 고르기    Enter 쓰기/장착/사기",
    "[도움말 5/6] 창 안의 다른 키//스페이스 바: 정보    Delete: 버리기    Esc: 닫기//"
    "1, 2, 3, 4: 고른 물약을 아이템 단축키로 두기//' : 채팅    Delete (누른 채): 채팅 기록 지우기",
    "[도움말 6/6] 그 밖의 키//F1: 이 도움말    F2: 눈    F3: 비    F4: 날씨 멈춤//"
    "F5, F6, F7, F8: 시험용 이벤트 키 (횟수만 셉니다)//F12: 디버그 메뉴 (/D로 시작했을 때)",
};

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
inline constexpr size_t kHelpShown = 41;      // 1 while the help's pages are up
}  // namespace counters

// items.dat, Skills.dat, initchar.dat, counters.dat, public.evt and delegate.dat, written
// with the project's own table writers.
void WriteDemoDatabase(FolderWriter& out);

}  // namespace velna::demo
