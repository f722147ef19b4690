#pragma once
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The session's flows. StartMaster is declared in session/master_start.h, JoinMaster in
// session/join_flow.h, MoveMapAll and EnterCurrentCell in world/map_change.h, SetPlayerName
// in world/player_name.h.

// The download steps of a join.
bool DownloadGame(RuntimeContext& ctx);
bool WaitTransfer(RuntimeContext& ctx);
// The first line of the open menu window, drawn and presented at once. It is cut to the
// window; what follows its last " - " (a file's count) stays whole.
void SetStatusCaption(RuntimeContext& ctx, const std::string& Text);
// A name a session takes: no ";", no NUL, at most 20 characters.
bool IsAcceptableName(std::string_view Name);

// The texts of the flows' boxes.
inline constexpr std::string_view kPortTakenTitle = "포트가 이미 사용 중 입니다";
inline constexpr std::string_view kPortTakenText =
    "올바르게 벨르나를 종료하시지 않았거나 다른 프로그램에//의해 포트가 점유된 상태입니다.// //다른 네트워크 "
    "프로그램을 종료, 혹은 시스템을 다시//시작하신 후 시도하십시오.";
inline constexpr std::string_view kRefusedTitle = "접속이 거부되었습니다 - ";
inline constexpr std::string_view kUnreachableTitle = "접속할 수 없습니다 - ";
// A line the master says to a joiner whose join it ends before the joiner plays: the
// download fails, and the refusal box shows the words after the prefix.
inline constexpr std::string_view kJoinRefusedPrefix = "참가할 수 없습니다 : ";
// Every index is held by a player.
inline constexpr std::string_view kNoIndexWords = "사용자가 너무 많습니다.";
// Players hold every index but the one a join in its end was given.
inline constexpr std::string_view kLastIndexEndingWords = "마지막 자리에 다른 사용자가 들어오는 중입니다.";
// Indexes are free, but joins that took their files meanwhile claim them all.
inline constexpr std::string_view kIndexesClaimedWords = "남은 자리를 게임을 받고 있는 다른 사용자들이 차지했습니다.";
inline constexpr std::string_view kEndLateWords = "마스터가 기다리는 시간 안에 참가를 마치지 못했습니다.";
inline constexpr std::string_view kNoAnswerWords = "마스터가 기다리는 시간 안에 답하지 않았습니다.";
inline constexpr std::string_view kLinksFullWords = "인사에 답하기 전에 마스터의 접속이 가득 찼습니다.";
// The line of joins waiting for a place was full, and the joiner's turn went to a newcomer.
inline constexpr std::string_view kLineTurnedOverWords = "참가를 기다리는 줄이 가득 차 기다리던 차례를 다른 사용자에게 넘겼습니다.";
inline constexpr std::string_view kWrongAnswerWords = "참가 절차에 맞지 않는 답을 보냈습니다.";
inline constexpr std::string_view kInfoRefusedWords = "게임 정보 파일을 받지 않았습니다.";
// A join gives its place to a newcomer.
inline constexpr std::string_view kGaveWayIdleWords = "답이 없어 자리를 다른 사용자에게 넘겼습니다.";
inline constexpr std::string_view kGaveWaySlowWords = "게임을 받는 속도가 너무 느려 자리를 다른 사용자에게 넘겼습니다.";
inline constexpr std::string_view kGaveWayHeldWords = "참가 차례를 오래 기다려 자리를 다른 사용자에게 넘겼습니다.";
// Others waited while the join took files past its time; the joiner keeps the files it took whole.
inline constexpr std::string_view kGaveWayWaitedWords =
    "다른 사용자가 기다리는 동안 게임을 오래 받아 자리를 넘겼습니다. 다 받은 파일은 남아 있으니, 기다리는 사용자가 없을 때 다시 참가하면 이어 받습니다.";
// A join whose files are done waited for its end past kEndWaitMs.
inline constexpr std::string_view kEndWaitWords = "참가를 마칠 차례를 너무 오래 기다렸습니다. 받은 파일은 남아 있으니 다시 참가하십시오.";
// The master kicked the join in its end.
inline constexpr std::string_view kKickedWords = "마스터가 강제 퇴장시켰습니다.";
inline constexpr std::string_view kUserMenuTitle = "멀티플레이 전용 명령";
inline constexpr std::string_view kUserMenuPauseText = "마스터가 잠시 게임을 중지시켰습니다";
inline constexpr std::string_view kUserMenuResumeText = "게임을 재개합니다";

// A session's user menu (the master's, in place of the debug menu).
void ShowUserMenu(RuntimeContext& ctx);

// Pauses or resumes the game; in a session the master is asked instead.
void SetPause(RuntimeContext& ctx, bool Pause, std::string_view Message, bool FromNetwork);

}  // namespace velna::runtime
