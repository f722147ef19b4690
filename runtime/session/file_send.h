#pragma once
#include <cstdint>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// The master opens each file of the game it sends when its header is about to go out: the
// file that was listed, found again without following a link or waiting on a FIFO. False,
// with the reason in the log, when the file is no longer the one listed: it is not sent, and
// the joiner never hears of it. A file built in memory needs no opening.
bool OpenFileToSend(RuntimeContext& ctx, JoiningPeer& j);

// The next bytes of the file being sent, from `at` on, as many as `chunk` holds; false when
// the file ended early (it was cut since it was listed) or cannot be read.
bool ReadFileToSend(JoiningPeer& j, std::vector<uint8_t>& chunk, uint64_t at);

}  // namespace velna::runtime
