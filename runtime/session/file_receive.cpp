// The joiner's side of the file transfer. Everything in a header comes from the peer, so
// every element is checked before anything is made on disk, no path may pass through a
// link, and a file only appears under its name once it is complete.
#include "runtime/session/file_receive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>

#include "platform/fs/checked_create.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/temporaries.h"
#include "platform/fs/write_all.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/download_names.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

constexpr std::string_view kRemotes = "remotes";
constexpr size_t kStampLength = 14;
constexpr size_t kMaxTitleBytes = 64;

bool IsDeviceName(std::string_view c) {
  std::string base(c.substr(0, c.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char ch) { return std::tolower(ch); });
  static constexpr std::array<std::string_view, 5> kNames = {"con", "prn", "aux", "nul", "clock$"};
  if (std::find(kNames.begin(), kNames.end(), base) != kNames.end()) return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '0' &&
         base[3] <= '9';
}

bool IsForbiddenByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
         c == '<' || c == '>' || c == '|';
}

// Bytes that were not code page 949 come out of the decoder as escapes (U+DC80..U+DCFF).
bool HoldsUndecodedBytes(std::string_view utf8) {
  for (size_t i = 0; i + 1 < utf8.size(); ++i)
    if (static_cast<unsigned char>(utf8[i]) == 0xED &&
        (static_cast<unsigned char>(utf8[i + 1]) == 0xB2 || static_cast<unsigned char>(utf8[i + 1]) == 0xB3))
      return true;
  return false;
}

std::optional<uint64_t> ParseSize(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

void Finish(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  FileReceive& r = s.Link->Receive;
  // Stamped through the open file, before it takes its name.
  SetFileStamp(r.Out.Fd(), s.Transfer.Stamp);
  r.Out = fs::FileHandle();
  // Asked while the temporary stands (its name is the download's own), and only where the
  // folder lists another spelling of the file.
  const bool folds = ListsOtherSpellings(ctx, r.Folder.Fd(), r.FolderPath, r.TargetName) &&
                     FoldsCase(ctx, r.Folder.Fd(), r.TempName);
  // The rename replaces whatever now stands at the target's name (a link too, never followed).
  if (!DownloadEntries(ctx).Rename(r.Folder.Fd(), r.TempName, r.TargetName)) {
    RefuseDownload(ctx, "파일을 쓸 수 없습니다 : " + s.Transfer.FileName);
    return;
  }
  r.TempName.clear();
  if (!KeepAsListed(ctx, r.Folder.Fd(), r.FolderPath, r.TargetName, folds)) return;
  r.Folder = fs::FileHandle();
  s.Transfer.State = 0;
  s.Transfer.Reply = 2;
}

}  // namespace

std::string RemoteTitleFolder(std::string_view Title) {
  std::string out;
  for (unsigned char c : text::CutToCp949Bytes(Title, kMaxTitleBytes)) out.push_back(IsForbiddenByte(c) ? '_' : static_cast<char>(c));
  const size_t first = out.find_first_not_of(" .");
  out = first == std::string::npos ? std::string() : out.substr(first);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.empty() || IsDeviceName(out)) out.insert(out.begin(), '_');
  return out;
}

bool IsSafeComponent(std::string_view c) {
  if (c.empty() || c == "." || c == "..") return false;
  if (std::any_of(c.begin(), c.end(), [](unsigned char ch) { return IsForbiddenByte(ch); })) return false;
  if (c.back() == ' ' || c.back() == '.') return false;
  return !IsDeviceName(c) && !HoldsUndecodedBytes(c);
}

std::string ShownGamePath(std::string_view Path) {
  size_t at = 0;
  for (int i = 0; i < 3 && at != std::string_view::npos; ++i) at = Path.find('\\', i == 0 ? 0 : at + 1);
  return std::string(at == std::string_view::npos || at + 1 >= Path.size() ? Path : Path.substr(at + 1));
}

std::optional<std::vector<std::string>> CheckReceivedPath(std::string_view Path, std::string_view Title) {
  if (Path.size() < 2 || Path.front() != '\\' || HoldsUndecodedBytes(Path)) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 1;
  for (;;) {
    if (parts.size() == kMaxReceivedPathElements) return std::nullopt;
    const size_t cut = Path.find('\\', start);
    parts.emplace_back(Path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  if (parts.size() < 3 || parts[0] != kRemotes) return std::nullopt;
  if (!Title.empty() && parts[1] != Title) return std::nullopt;
  if (!std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return IsSafeComponent(p); }))
    return std::nullopt;
  return parts;
}

namespace {

// The download ends without the game, for `Why` (kept as the first reason).
void EndDownload(RuntimeContext& ctx, const std::string& Why) {
  SessionLink& link = *ctx.Session.Link;
  AbandonFileReceive(ctx);
  if (link.Receive.Refusal.empty()) link.Receive.Refusal = Why;
}

}  // namespace

void RefuseDownload(RuntimeContext& ctx, const std::string& Why) {
  EndDownload(ctx, Why);
  ctx.Log("download refused: " + LogSafe(Why));
}

void EndedByMaster(RuntimeContext& ctx, const std::string& Words) {
  EndDownload(ctx, Words);
  std::string_view reason = Words;
  if (reason.starts_with(kJoinRefusedPrefix)) reason.remove_prefix(kJoinRefusedPrefix.size());
  // The joiner had every file: only its turn to end the join never came.
  if (reason == kEndWaitWords)
    return ctx.Log("the master ended the join: its end waited too long for its turn (the files taken are kept)");
  ctx.Log("the master ended the join: " + LogSafe(reason));
}

void AbandonFileReceive(RuntimeContext& ctx) {
  if (!ctx.Session.Link) return;
  FileReceive& r = ctx.Session.Link->Receive;
  r.Out = fs::FileHandle();
  if (!r.TempName.empty() && r.Folder.IsOpen()) ::unlinkat(r.Folder.Fd(), r.TempName.c_str(), 0);
  r.TempName.clear();
  r.Folder = fs::FileHandle();
}

bool BeginFileReceive(RuntimeContext& ctx, std::string_view SizeText, std::string_view Header) {
  SessionState& s = ctx.Session;
  FileReceive& r = s.Link->Receive;
  NetTransferState& t = s.Transfer;
  AbandonFileReceive(ctx);

  const std::optional<uint64_t> size = ParseSize(SizeText);
  if (!size) return RefuseDownload(ctx, "파일 크기가 숫자가 아닙니다"), false;
  if (*size > fs::kMaxGameFileBytes) return RefuseDownload(ctx, "파일이 64 MiB보다 큽니다"), false;
  if (r.TotalBytes + *size > kMaxReceivedTotal) return RefuseDownload(ctx, "게임이 1 GiB보다 큽니다"), false;
  if (r.FileCount + 1 > kMaxReceivedFiles) return RefuseDownload(ctx, "게임의 파일이 10000개보다 많습니다"), false;
  if (Header.size() <= kStampLength || !IsValidStamp(Header.substr(0, kStampLength)))
    return RefuseDownload(ctx, "파일의 시각이 올바르지 않습니다"), false;
  const std::string_view path = Header.substr(kStampLength);
  const auto parts = CheckReceivedPath(path, r.TitleFolder);
  if (!parts) return RefuseDownload(ctx, "게임 폴더 밖의 파일입니다"), false;

  // Each folder on the way must be a real folder, never a link; missing ones are made one by
  // one. The last is held open: the file is made in the folder checked here.
  fs::FileHandle folder = fs::OpenFolder(ctx.Resources.ProgramFolder);
  if (!folder.IsOpen()) return RefuseDownload(ctx, "폴더를 만들 수 없습니다 : " + ShownGamePath(path)), false;
  for (size_t i = 0; i + 1 < parts->size(); ++i) {
    fs::FileHandle next = fs::OpenSubfolder(folder.Fd(), (*parts)[i], true);
    if (!next.IsOpen() && (errno == ELOOP || errno == ENOTDIR))
      return RefuseDownload(ctx, "경로의 폴더가 링크이거나 폴더가 아닙니다 : " + ShownGamePath(path)), false;
    if (!next.IsOpen()) return RefuseDownload(ctx, "폴더를 만들 수 없습니다 : " + ShownGamePath(path)), false;
    folder = std::move(next);
  }
  const std::string& name = parts->back();
  struct stat st {};
  const bool exists = DownloadEntries(ctx).Look(folder.Fd(), name, st);
  if (exists && !S_ISREG(st.st_mode))
    return RefuseDownload(ctx, "경로의 파일이 링크이거나 일반 파일이 아닙니다 : " + ShownGamePath(path)), false;

  if (r.TitleFolder.empty()) r.TitleFolder = (*parts)[1];
  // Below the title's folder, the file's folder as the master sent it.
  r.FolderPath.clear();
  for (size_t i = 2; i + 1 < parts->size(); ++i) r.FolderPath += (i > 2 ? "\\" : "") + (*parts)[i];
  NoteListedFile(ctx, r.FolderPath, name);
  r.TotalBytes += *size;
  ++r.FileCount;
  t.State = 2;
  t.Stamp = std::string(Header.substr(0, kStampLength));
  t.Path = std::string(path);
  t.Skipped = 0;
  t.FileName = parts->back();
  t.FileSize = static_cast<uint32_t>(*size);
  t.Received = 0;

  const bool same = exists && WrittenStampText(st.st_mtime) == t.Stamp && static_cast<uint64_t>(st.st_size) == *size;
  if (same) {
    if (!KeepAsListed(ctx, folder.Fd(), r.FolderPath, name, std::nullopt)) return false;
    t.Skipped = 1;
    t.State = 0;
    t.Reply = 3;
    return false;
  }
  // Made anew: a link or FIFO planted at the temporary name is removed, never written through,
  // and so is what a joiner killed amid this file left.
  const std::string temp = fs::TemporaryNameAt(folder.Fd(), name, kReceivePart);
  r.Out = fs::CreateFreshAt(folder.Fd(), temp);
  if (!r.Out.IsOpen()) return RefuseDownload(ctx, "파일을 쓸 수 없습니다 : " + t.FileName), false;
  r.Folder = std::move(folder);
  r.TempName = temp;
  r.TargetName = name;
  t.Reply = 2;
  // An empty file is complete at its header.
  if (*size == 0) {
    Finish(ctx);
    return false;
  }
  return true;
}

void ReceiveFileBytes(RuntimeContext& ctx, std::span<const uint8_t> Bytes) {
  SessionState& s = ctx.Session;
  FileReceive& r = s.Link->Receive;
  NetTransferState& t = s.Transfer;
  if (!r.Refusal.empty()) return;
  const size_t n = std::min<size_t>(Bytes.size(), t.FileSize - t.Received);
  const bool written = !r.Out.IsOpen() || fs::WriteAll(r.Out.Fd(), Bytes.first(n));
  t.Received += static_cast<uint32_t>(n);
  if (!written) {
    RefuseDownload(ctx, "파일을 쓸 수 없습니다 : " + t.FileName);
    return;
  }
  if (t.Received >= t.FileSize) Finish(ctx);
}

}  // namespace velna::runtime
