#pragma once
#include <vector>

#include "gamedata/settings/game_info_record.h"
#include "records/event_record.h"

namespace velna::demo {

// What the demo shows of a session: the game menu's two extra entries name the player
// (NAMEDIALOG, which every runtime of the session hears) and pause the game for everyone
// for a moment (PAUSE); and the name of the second player's folder, from which a second
// runtime joins the first (one runtime runs in a program folder).
namespace session_names {
inline constexpr const char* kNameEvent = "이름 짓기";
inline constexpr const char* kPauseEvent = "잠시 쉬기";
// Beside the demo's folder: "<demo>_joiner".
inline constexpr const char* kJoinerSuffix = "_joiner";
}  // namespace session_names

std::vector<EventRecord> DemoSessionEvents();
// The game menu's two extra entries run the events above.
void SetDemoSessionHooks(GameInfoRecord& info);

}  // namespace velna::demo
