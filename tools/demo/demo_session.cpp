/*
 * Builds the naming and pausing events and ties the game menu's entries to them through the same
 * name constants, so renaming an event keeps its entry working.
 */
#include "tools/demo/demo_session.h"

namespace velna::demo {

std::vector<EventRecord> DemoSessionEvents() {
  return {
      {session_names::kNameEvent, "게임 메뉴: 이름 짓기 (여럿이 할 때 모두에게 알려집니다)", "NAMEDIALOG\r\n"},
      {session_names::kPauseEvent, "게임 메뉴: 잠시 쉬기 (마스터가 쓰면 모두 멈춥니다)",
       "PAUSE FALSE\r\n"
       "DESCRIPT \"잠시 쉬어 갑니다.//확인 키를 누르면 다시 시작합니다.\", 1\r\n"
       "PAUSE TRUE\r\n"},
  };
}

void SetDemoSessionHooks(GameInfoRecord& info) {
  // Has to match the number of MenuEvent fields filled below.
  info.UserMenuCount = 2;
  info.MenuEvent1 = session_names::kNameEvent;
  info.MenuEvent2 = session_names::kPauseEvent;
}

}  // namespace velna::demo
