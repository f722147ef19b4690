#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::editor {

class EditorContext;

// What the game-disk window asks for.
struct MakeDiskRequest {
  std::string GameName;
  std::string Destination;  // the folder typed or browsed
  bool Single = true;
  std::string VolumeText;  // megabytes, as typed ("1.4")
  // Where the setup goes when the destination is no folder (stands for drive C).
  std::filesystem::path FallbackFolder;
};

// The trimmed game name, or nullopt when it cannot name a setup, an install folder and the
// runtime's copy: empty, ".", "..", a character of /\|:*?"<>, a control character, no CP949
// form, over 251 bytes in CP949, or the name of a staged game file.
std::optional<std::string> CheckedGameName(std::string_view typed);

// The volume text as the box checks it while typing: a number that fits a 32-bit integer once
// rounded ("1.4" passes); false for an empty or other text.
bool IsVolumeNumber(std::string_view text);

// The install builder's settings, CR LF lines. The kit's runtime needs no Windows library, so
// the library section stays empty.
std::string PackagerIniText(const MakeDiskRequest& request);

// Starts the command and returns once it has ended; false when it could not be started.
bool ShellAndWait(EditorContext& ctx, const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& working_folder, std::string& error);

// The whole build of a setup from the editor's game: the checks with their boxes, packager.ini,
// the staging folder, the install builder run and waited for, the clean-up. True when the
// install builder ran (it reports its own outcome); false after a box. `busy` is called with
// true before the staging (the windows disabled, the hourglass) and false once it is over. A
// termination signal amid the staging ends it between two blocks with sys::EndedDuringRead,
// what was staged removed.
bool BuildGameDisk(EditorContext& ctx, const MakeDiskRequest& request, const std::function<void(bool)>& busy);

}  // namespace velna::editor
