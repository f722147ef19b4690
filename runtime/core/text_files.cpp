#include "runtime/core/text_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <span>

#include "platform/fs/checked_open.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/fs/write_all.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

std::string ToLogBytes(std::string_view utf8) {
  if (auto whole = text::ToCp949(utf8)) return *whole;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = std::min(text::Utf8SeqLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    auto one = text::ToCp949(utf8.substr(i, n));
    out += one ? *one : "?";
    i += n;
  }
  return out;
}

namespace {

// The bytes at the file's end; why not, when it is no regular file of this one name (a FIFO
// is not waited on, a link or a hard link not written through) or cannot be written.
std::string AppendBytes(const fs::Path& path, std::string_view bytes) {
  const fs::OpenedFile file = fs::OpenForAppending(path);
  if (!file.Ok()) {
    struct stat st {};
    const bool named_elsewhere = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
    return named_elsewhere ? "it has other names (hard links): not appended to" : "no regular file that can be written";
  }
  if (!fs::WriteAll(file.File.Fd(), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
    return "the write failed";
  return {};
}

template <class Lines>
bool AppendLines(RuntimeContext& ctx, std::string_view file, const Lines& lines) {
  auto path = ctx.Run.GamePath.empty() ? std::nullopt : ResolveGameFile(ctx, file);
  if (!path) {
    for (std::string_view line : lines) ctx.Log("cannot keep " + std::string(file) + ": " + std::string(line));
    return false;
  }
  // On the game folder's road for writes: a link that stays inside leads to its target.
  const fs::GameChange where = fs::WhereToWrite(fs::GameFolder(ctx.Run.GamePath), file);
  std::string bytes;
  for (std::string_view line : lines) {
    bytes += ToLogBytes(line);
    bytes += "\r\n";
  }
  const std::string why = where ? AppendBytes(where.Where, bytes) : where.Why;
  if (why.empty()) return true;
  ctx.Log("cannot write " + path->string() + ": " + why);
  return false;
}

}  // namespace

bool AppendTextLines(RuntimeContext& ctx, std::string_view file, std::initializer_list<std::string_view> lines) {
  return AppendLines(ctx, file, lines);
}

bool AppendTextLines(RuntimeContext& ctx, std::string_view file, std::span<const std::string> lines) {
  return AppendLines(ctx, file, lines);
}

}  // namespace velna::runtime
