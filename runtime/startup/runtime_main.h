#pragma once
#include <string_view>

#include "platform/fs/game_folder.h"
#include "runtime/startup/command_line.h"

namespace velna::runtime {

class RuntimeContext;

// The runtime from start to end: refuses a second instance, reads the command line and
// game.inf, sets up the window, the surfaces and sound, loads the game, enters the first
// map and runs the main loop. Every way out (the loop's end, a fatal box, a closed window)
// runs the shutdown steps and then ends with sys::ProgramEnd, which main catches.
// `program_folder` is the folder of the program as invoked: the game's folder.
// `command_line` is read as typed (ParseCommandLine); the program hands over its arguments
// already read (ParseArguments).
[[noreturn]] void RuntimeMain(RuntimeContext& ctx, std::string_view command_line, const fs::Path& program_folder);
[[noreturn]] void RuntimeMain(RuntimeContext& ctx, const CommandLineOptions& options, const fs::Path& program_folder);

// Puts back what start-up changed (cursor, music, music repeat, volume, instance lock);
// only what was changed, so it is safe after an end at any step.
void ShutdownRuntime(RuntimeContext& ctx);

// The shutdown steps where the display was found gone, just before the process ends: only
// those that need no display and no sound, which go with the process.
void EndAsDisplayWent(RuntimeContext& ctx);

// The file a "/S" map name denotes: one file directly inside the game's maps folder, found
// without regard to case. Empty when there is none or the name is anything else.
fs::Path FindSingleRunMap(RuntimeContext& ctx, std::string_view map_name);

// The texts of start-up's boxes.
inline constexpr std::string_view kAlreadyRunningText = "이미 런타임이 실행중입니다!";
inline constexpr std::string_view kMapMissingText = "맵이 없습니다 : ";
// The message when game.inf names no start map.
std::string NoStartMapText();

}  // namespace velna::runtime
