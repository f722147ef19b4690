#include "runtime/session/file_send.h"

#include <unistd.h>

#include <cerrno>

#include "platform/fs/checked_open.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {

bool OpenFileToSend(RuntimeContext& ctx, JoiningPeer& j) {
  j.Source = fs::FileHandle();
  const OutgoingFile& f = j.Files[j.Next];
  if (f.Source.empty()) return true;
  fs::ListedFile opened = fs::OpenListedFile(f.Source, f.Listed);
  if (!opened.Ok()) {
    ctx.Log("a file of the game is not sent, " + opened.Problem + ": " + LogSafe(f.Path));
    return false;
  }
  j.Source = std::move(opened.File);
  return true;
}

bool ReadFileToSend(JoiningPeer& j, std::vector<uint8_t>& chunk, uint64_t at) {
  size_t got = 0;
  while (got < chunk.size()) {
    const ssize_t n = ::pread(j.Source.Fd(), chunk.data() + got, chunk.size() - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace velna::runtime
