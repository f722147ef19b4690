#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"
#include "platform/fs/temporaries.h"

namespace velna::runtime {

class RuntimeContext;

// A name from game data ("maps\town.map") as the player is shown it: under `folder`, with
// the host's separator throughout.
std::string ShownPath(const fs::Path& folder, std::string_view name);

// The path of a file or folder of the game folder that game data names (existing parts in
// their on-disk spelling). nullopt when the name would leave the folder; when a link on
// the way leads out of it, the player is also told which link (once a run for each).
std::optional<fs::Path> ResolveGameFile(RuntimeContext& ctx, std::string_view name);

// The same for a file the game cannot run without: a refused name ends the program with a
// box that says why (a file that is merely missing is no refusal).
fs::Path RequireGameFile(RuntimeContext& ctx, std::string_view name);

// RequireGameFile for a file of another folder of the game (the program's own).
fs::Path RequireFileIn(RuntimeContext& ctx, const fs::Path& folder, std::string_view name);

// Writes the file of the game folder at `path` (below it as written) on the folder's road for
// writes (fs::WriteGameFile): atomically, never through a link leading out of it nor over
// what is no regular file. What the write swept beside it is logged, and so is a refusal.
// False when it was not written.
bool WriteGameFile(RuntimeContext& ctx, const fs::Path& path, std::span<const uint8_t> bytes);
// The same road for the folder at `path`, made with the folders on its way.
bool MakeGameFolder(RuntimeContext& ctx, const fs::Path& path);

// Logs the temporaries a sweep removed in `folder`, each named once, on lines that the log's
// limiter neither cuts nor thins (a start may remove more than it lets through).
void LogSwept(RuntimeContext& ctx, const fs::Path& folder, std::span<const std::string> names);
// The same for what a write swept beside its target.
void LogSwept(RuntimeContext& ctx, const fs::SweptFiles& swept);

}  // namespace velna::runtime
