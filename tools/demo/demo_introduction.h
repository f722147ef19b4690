#pragma once
#include <string>

namespace velna::demo {

// Global counters of the town's introduction (script P38 and P39).
namespace introduction {
inline constexpr size_t kSeen = 38;    // 1 once the elder has welcomed the player
inline constexpr size_t kChoice = 39;  // what the player asked the elder about (1 to 3)
inline constexpr size_t kNewMorning = 67;  // 1 from a new game until the town has said the morning
}  // namespace introduction

// What a new game says once the town is on the screen.
inline constexpr const char* kMorningText = "작은 마을에 아침이 밝았습니다.//오늘은 무슨 일이 생길까요?";
// What the narration tells of the town: where to buy and sell, where to save, how to talk and
// how to find the keys.
inline constexpr const char* kSquareText =
    "물건을 사고파는 가게와 여관은 북쪽 시장에 있습니다.//시장의 저장석 앞에서 스페이스 바를 누르면 저장됩니다.//"
    "사람 앞에서 스페이스 바를 누르면 말을 겁니다.//F1을 누르면 키 도움말이 나옵니다.";
// The introduction's notices: while it waits for a key (the message keys end the wait or
// close the greeting), while it asks for the name, and once the player can walk.
inline constexpr const char* kKeyWaitPrompt = "Enter 키나 스페이스 바를 누르면 계속합니다";
inline constexpr const char* kNamePrompt = "이름을 적고 Enter 키를 누르세요";
inline constexpr const char* kWalkNotice = "이제 방향키로 걸어 다닐 수 있습니다";

// The script of the town's loading event: the town's music, clear skies (the field's rain
// stops here), after a new game the morning text and the starting kit on the first arrival (a first start skips the new-game
// event; a new game resets the counter, so each game gets the kit once). With the
// introduction, the first time only: the elder's welcome (CONVMSG), a question (SELECTION)
// whose answer picks a notice (IF, NOTICE) or the saved games (LOADGAME), a narration (DESCRIPT), a wait for a key
// (WAITKEY) under a notice that says which keys end it, the player's name (NAMEDIALOG) and
// the elder greeting the player by it.
std::string TownArrivalScript(bool with_introduction);

}  // namespace velna::demo
