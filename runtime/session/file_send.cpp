#include "runtime/session/file_send.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/checked_open.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

const char* Words(Unsendable why) {
  switch (why) {
    case Unsendable::Link: return "링크입니다";
    case Unsendable::NotAFile: return "일반 파일이 아닙니다";
    case Unsendable::Gone: return "파일이 없어졌습니다";
    case Unsendable::Replaced: return "다른 파일로 바뀌었습니다";
    case Unsendable::Resized: return "크기가 바뀌었습니다";
    case Unsendable::ChangedSinceListed: return "목록을 만든 뒤에 바뀌었습니다";
    case Unsendable::ChangedWhileSent: return "보내는 중에 바뀌었습니다";
    case Unsendable::Shortened: return "보내는 중에 짧아졌습니다";
    case Unsendable::Unopenable: return "열 수 없습니다";
    case Unsendable::Unreadable: return "읽을 수 없습니다";
    case Unsendable::Unlisted: return "폴더의 목록을 읽을 수 없습니다";
    case Unsendable::NoStamp: return "파일의 시각을 보낼 수 없습니다";
  }
  return "보낼 수 없습니다";
}

Unsendable FromListed(fs::ListedProblem p) {
  switch (p) {
    case fs::ListedProblem::Link: return Unsendable::Link;
    case fs::ListedProblem::Gone: return Unsendable::Gone;
    case fs::ListedProblem::NotRegular: return Unsendable::NotAFile;
    case fs::ListedProblem::Replaced: return Unsendable::Replaced;
    case fs::ListedProblem::Resized: return Unsendable::Resized;
    case fs::ListedProblem::Unreadable: return Unsendable::Unreadable;
    default: return Unsendable::Unopenable;
  }
}

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

SourceState StateOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

std::string LineFor(RuntimeContext& ctx, const OutgoingFile& f, Unsendable why, const std::string& detail) {
  ctx.Log("a file of the game cannot be sent, " + detail + ": " + LogSafe(f.Path));
  return UnsendableLine(ShownGamePath(f.Path), why);
}

// The file open for sending is still as it was opened. Its change time moves with any write,
// resize or time change, and with its name going (a file renamed over it).
bool Unchanged(const JoiningPeer& j) {
  struct stat now {};
  return ::fstat(j.Source.Fd(), &now) == 0 && StateOf(now) == j.SourceBefore;
}

}  // namespace

std::string UnsendableLine(std::string_view Shown, Unsendable Why) {
  return std::string(kUnsendablePrefix) + std::string(Shown) + " - " + Words(Why);
}

std::string OpenFileToSend(RuntimeContext& ctx, JoiningPeer& j) {
  j.Source = fs::FileHandle();
  const OutgoingFile& f = j.Files[j.Next];
  if (!f.Problem.empty()) {
    ctx.Log("a file of the game cannot be listed: " + LogSafe(f.Problem));
    return f.Problem;
  }
  if (f.Source.empty()) return {};
  fs::ListedFile opened = fs::OpenListedFile(f.Source, f.Listed);
  if (!opened.Ok()) return LineFor(ctx, f, FromListed(opened.Why), opened.Problem);
  struct stat st {};
  if (::fstat(opened.File.Fd(), &st) != 0) return LineFor(ctx, f, Unsendable::Unreadable, "it cannot be read");
  // The header carries the time the list saw: a file written since would reach the joiner
  // under a time that is not its own.
  if (FileStampText(opened.File.Fd()) != f.Stamp)
    return LineFor(ctx, f, Unsendable::ChangedSinceListed, "its time changed since it was listed");
  j.Source = std::move(opened.File);
  j.SourceBefore = StateOf(st);
  return {};
}

std::string ReadFileToSend(RuntimeContext& ctx, JoiningPeer& j, std::vector<uint8_t>& chunk, uint64_t at) {
  const OutgoingFile& f = j.Files[j.Next];
  size_t got = 0;
  while (got < chunk.size()) {
    const ssize_t n = ::pread(j.Source.Fd(), chunk.data() + got, chunk.size() - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LineFor(ctx, f, Unsendable::Unreadable, "it cannot be read");
    // Nothing more where the listed size says there is: it was cut while it was sent.
    if (n == 0) return LineFor(ctx, f, Unsendable::Shortened, "it ended early");
    got += static_cast<size_t>(n);
  }
  // Bytes read before and after a change would make a torn file: each chunk goes out only
  // while the file is the one opened, so the last one never follows a change.
  if (!Unchanged(j)) return LineFor(ctx, f, Unsendable::ChangedWhileSent, "it changed while it was sent");
  return {};
}

}  // namespace velna::runtime
