#pragma once
#include <string>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

inline constexpr const char* kDebugMenuTitle = "원하시는 디버깅 작업을 선택해 주십시오";

// The ten entries' captions; the first three and the sixth show the current state.
std::vector<std::string> DebugMenuCaptions(const RuntimeContext& ctx);

// The debug menu ("/D"): shows it in the menu window and serves it until it is left,
// drawing frames meanwhile; the game stays paused until then. Entries 1 to 6 switch and
// keep the menu open with its new captions; 7, 8 and 10 run and close it; 9 ends the
// program. With RefreshOnly the open menu only takes its new captions and is served again.
// A menu window that cannot be shown counts as cancelled.
void ShowDebugMenu(RuntimeContext& ctx, bool RefreshOnly);

// Entry 7: the current map entered again with its entry event, its NPCs anew and the local
// counters "0"; the player stays where and as it stood.
void ReloadCurrentMap(RuntimeContext& ctx);
// Entry 8: the player record of class 0, the back buffer and the game's resources anew, the
// start map entered, the player at the start position, the palette of mapchips.bmp.
void RestartGame(RuntimeContext& ctx);

}  // namespace velna::runtime
