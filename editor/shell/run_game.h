#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velna::editor {

class EditorContext;

// The runtime's arguments for the Run menu's check marks: "/D" debugging, "/W" when not
// full screen, "/M" mouse cursor, then "/S:" and the map's file name for a single run, in
// this order, each an argument of its own.
std::vector<std::string> RuntimeArguments(bool Debugging, bool FullScreen, bool MouseCursor, bool SingleRun,
                                          std::string_view MapName);

// Starts the kit's runtime (the one beside the editor's program, as the game disk takes it)
// on the game open here, from its start or (SingleRun) on the open map alone, without
// waiting: the file checked runs, as the game folder's runtime, in the game folder. The save
// question comes first; a single run of a map that has no file yet asks to save it first; a
// runtime missing or refused gets the game disk's box for it; a game folder that went gets a
// box of its own, before a single run looks for the map's file.
void RunGame(EditorContext& ctx, bool SingleRun);

}  // namespace velna::editor
