#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/session/session_link.h"

namespace velna::runtime {

class RuntimeContext;

// The first file a joiner receives: the game's information record alone.
inline constexpr std::string_view kGameInfoFile = "gameinfo.dat";

// The game's files a joiner is sent, in order: the information record, game.inf, the
// top-level data files, the data folders with their folders, parents first. The kit's own
// programs (an entry of the editor's or the runtime's name, or of this runtime's own, that is
// a program or a link to one) and logs are no game files. Files a frame
// cannot carry (a ";" in the path), over the size cap, and folders deeper than a download
// holds are left out and named in LeftOut with the reason. When the game cannot be sent
// whole (a link, FIFO or device in it, a folder that cannot be listed) the list is one entry
// whose Problem names the first such file and why.
std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, std::vector<std::string>* LeftOut = nullptr);
// The first of them alone: the information record, stamped afresh.
OutgoingFile GameInfoFileToSend(RuntimeContext& ctx);
// The others, after the information file.
std::vector<OutgoingFile> GameDataFilesToSend(RuntimeContext& ctx, std::vector<std::string>* LeftOut = nullptr);
// The current-users file for the joiner that takes index Player: the players' table as it
// stands now.
OutgoingFile CurrentUsersFileToSend(RuntimeContext& ctx, uint8_t Player);

}  // namespace velna::runtime
