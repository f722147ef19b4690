// The joiner's side of the file transfer. Everything in a header comes from the peer, so
// every element is checked before anything is made on disk, no path may pass through a
// link, and a file only appears under its name once it is complete.
#include "runtime/session/file_receive.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/net_frames.h"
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

bool IsLinkOrOther(const fs::Path& p, std::filesystem::file_type wanted, bool& exists) {
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(p, ec);
  exists = !ec && st.type() != std::filesystem::file_type::not_found;
  return exists && st.type() != wanted;
}

void Finish(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  FileReceive& r = s.Link->Receive;
  r.Out.close();
  std::error_code ec;
  std::filesystem::rename(r.Temp, r.Target, ec);
  if (ec) {
    std::filesystem::remove(r.Temp, ec);
    RefuseDownload(ctx, "the file could not be written: " + s.Transfer.FileName);
    return;
  }
  r.Temp.clear();
  SetFileStamp(r.Target, s.Transfer.Stamp);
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

void RefuseDownload(RuntimeContext& ctx, const std::string& Why) {
  SessionLink& link = *ctx.Session.Link;
  AbandonFileReceive(ctx);
  if (link.Receive.Refusal.empty()) link.Receive.Refusal = Why;
  ctx.Log("download refused: " + LogSafe(Why));
}

void AbandonFileReceive(RuntimeContext& ctx) {
  if (!ctx.Session.Link) return;
  FileReceive& r = ctx.Session.Link->Receive;
  if (r.Out.is_open()) r.Out.close();
  if (!r.Temp.empty()) {
    std::error_code ec;
    std::filesystem::remove(r.Temp, ec);
    r.Temp.clear();
  }
}

bool BeginFileReceive(RuntimeContext& ctx, std::string_view SizeText, std::string_view Header) {
  SessionState& s = ctx.Session;
  FileReceive& r = s.Link->Receive;
  NetTransferState& t = s.Transfer;
  AbandonFileReceive(ctx);

  const std::optional<uint64_t> size = ParseSize(SizeText);
  if (!size) return RefuseDownload(ctx, "a file size is not a number"), false;
  if (*size > kMaxReceivedFile) return RefuseDownload(ctx, "a file is larger than 64 MiB"), false;
  if (r.TotalBytes + *size > kMaxReceivedTotal) return RefuseDownload(ctx, "the game is larger than 1 GiB"), false;
  if (r.FileCount + 1 > kMaxReceivedFiles) return RefuseDownload(ctx, "the game has more than 10000 files"), false;
  if (Header.size() <= kStampLength || !IsValidStamp(Header.substr(0, kStampLength)))
    return RefuseDownload(ctx, "a file's time stamp is not valid"), false;
  const std::string_view path = Header.substr(kStampLength);
  const auto parts = CheckReceivedPath(path, r.TitleFolder);
  if (!parts) return RefuseDownload(ctx, "a file lies outside the game's folder"), false;

  // Each folder on the way must be a real folder; missing ones are made one by one.
  fs::Path at = ctx.Resources.ProgramFolder;
  for (size_t i = 0; i + 1 < parts->size(); ++i) {
    at /= (*parts)[i];
    bool exists = false;
    if (IsLinkOrOther(at, std::filesystem::file_type::directory, exists))
      return RefuseDownload(ctx, "a folder of the path is a link or no folder"), false;
    std::error_code ec;
    if (!exists && !std::filesystem::create_directory(at, ec))
      return RefuseDownload(ctx, "a folder cannot be made"), false;
  }
  const fs::Path target = at / parts->back();
  bool exists = false;
  if (IsLinkOrOther(target, std::filesystem::file_type::regular, exists))
    return RefuseDownload(ctx, "a file of the path is a link or no file"), false;

  if (r.TitleFolder.empty()) r.TitleFolder = (*parts)[1];
  r.TotalBytes += *size;
  ++r.FileCount;
  t.State = 2;
  t.Stamp = std::string(Header.substr(0, kStampLength));
  t.Path = std::string(path);
  t.Skipped = 0;
  t.FileName = parts->back();
  t.FileSize = static_cast<uint32_t>(*size);
  t.Received = 0;

  std::error_code ec;
  const bool same = exists && FileStampText(target) == t.Stamp && std::filesystem::file_size(target, ec) == *size && !ec;
  if (same) {
    t.Skipped = 1;
    t.State = 0;
    t.Reply = 3;
    return false;
  }
  r.Target = target;
  r.Temp = at / ("." + parts->back() + ".part");
  r.Out.open(r.Temp, std::ios::binary | std::ios::trunc);
  if (!r.Out) return RefuseDownload(ctx, "a file cannot be written: " + t.FileName), false;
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
  if (r.Out.is_open()) r.Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(n));
  t.Received += static_cast<uint32_t>(n);
  if (!r.Out) {
    RefuseDownload(ctx, "a file cannot be written: " + t.FileName);
    return;
  }
  if (t.Received >= t.FileSize) Finish(ctx);
}

}  // namespace velna::runtime
