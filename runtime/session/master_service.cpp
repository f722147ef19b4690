// The master's side of a join: it serves one joiner at a time, from the connection to
// "JOINOK", and sends a file's bytes only after the joiner asked for them.
#include "runtime/session/master_service.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/sys/clock.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"

namespace velna::runtime {
namespace {

constexpr size_t kSendChunk = 256 * 1024;
constexpr size_t kMaxUnsent = 1024 * 1024;
constexpr std::array<std::string_view, 6> kDataFolders = {"maps", "chars", "sounds", "pals", "vscenes", "skins"};
constexpr std::array<std::string_view, 2> kNeverSent = {"remotes", "saves"};

std::string NowStamp(RuntimeContext& ctx) {
  const sys::LocalDateTime t = ctx.LocalTime().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  return text;
}

// A name a header frame carries and the joiner takes: no ";" (it would end the command
// word), a code page 949 form, an element that stays where it is written.
bool CarriedName(const std::string& name) {
  return name.find(';') == std::string::npos && IsSafeComponent(name) && text::ToCp949(name).has_value();
}

// Files that are not sent: the first three kinds quietly (links, hidden and the runtime's
// own files), the others named to both sides.
enum class Fit { Send, NotAFile, OwnFile, NoFrame, TooLarge };

Fit FitOf(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  if (!e.is_regular_file(ec) || e.is_symlink(ec)) return Fit::NotAFile;
  const std::string name = e.path().filename().string();
  if (name.empty() || name.front() == '.') return Fit::OwnFile;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.ends_with(".log") || name == kCurrentUsersFile) return Fit::OwnFile;
  if (!CarriedName(name)) return Fit::NoFrame;
  const uint64_t size = e.file_size(ec);
  if (ec) return Fit::NotAFile;
  return size <= kMaxReceivedFile ? Fit::Send : Fit::TooLarge;
}

bool Sendable(const std::filesystem::directory_entry& e) { return FitOf(e) == Fit::Send; }

// The line that names a file or folder left out of the download.
std::string LeftOutLine(const std::string& path, Fit why) {
  return "게임 전송에서 빠진 파일 : " + path +
         (why == Fit::TooLarge ? " - 크기가 너무 큽니다" : " - 이름에 보낼 수 없는 글자가 있습니다");
}

void NoteLeftOut(std::vector<std::string>* left_out, const std::string& path, Fit why) {
  if (left_out && (why == Fit::NoFrame || why == Fit::TooLarge)) left_out->push_back(LeftOutLine(path, why));
}

std::vector<std::filesystem::directory_entry> SortedEntries(const fs::Path& dir) {
  std::vector<std::filesystem::directory_entry> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return out;
}

void AddFile(std::vector<OutgoingFile>& files, const std::string& prefix, const std::filesystem::directory_entry& e) {
  const std::optional<std::string> stamp = FileStampText(e.path());
  if (!stamp) return;
  OutgoingFile f;
  f.Path = prefix + e.path().filename().string();
  f.Stamp = *stamp;
  f.Source = e.path();
  f.Size = e.file_size();
  files.push_back(std::move(f));
}

// A data folder with its subfolders, parents first; links are left out, and files and
// folders whose names cannot be sent are named in left_out (shown as `shown` + name).
void AddFolder(std::vector<OutgoingFile>& files, const std::string& prefix, const std::string& shown,
               const fs::Path& dir, int depth, std::vector<std::string>* left_out) {
  std::vector<std::filesystem::directory_entry> folders;
  for (const auto& e : SortedEntries(dir)) {
    std::error_code ec;
    const std::string name = e.path().filename().string();
    const Fit fit = FitOf(e);
    if (fit == Fit::Send) {
      AddFile(files, prefix, e);
    } else if (fit != Fit::NotAFile || e.is_symlink(ec) || !e.is_directory(ec)) {
      NoteLeftOut(left_out, shown + name, fit);
    } else if (CarriedName(name)) {
      folders.push_back(e);
    } else {
      NoteLeftOut(left_out, shown + name + "\\", Fit::NoFrame);
    }
  }
  if (depth >= kMaxSentFolderDepth) return;
  for (const auto& f : folders) {
    const std::string name = f.path().filename().string();
    AddFolder(files, prefix + name + "\\", shown + name + "\\", f.path(), depth + 1, left_out);
  }
}

JoinService& Service(RuntimeContext& ctx) { return ctx.Session.Link->Join; }

void SendHeader(RuntimeContext& ctx) {
  JoinService& j = Service(ctx);
  const OutgoingFile& f = j.Files[j.Next];
  SendNet(ctx, j.Player, "%" + f.Stamp + f.Path, std::to_string(f.Size));
  j.step = JoinService::Step::WaitHeaderAnswer;
}

void NextFile(RuntimeContext& ctx) {
  JoinService& j = Service(ctx);
  if (j.Source.is_open()) j.Source.close();
  ++j.Next;
  if (j.Next < j.Files.size()) return SendHeader(ctx);
  SendNet(ctx, j.Player, "%Proc1", "");
  j.step = JoinService::Step::WaitProgress;
}

void StartData(RuntimeContext& ctx) {
  JoinService& j = Service(ctx);
  const OutgoingFile& f = j.Files[j.Next];
  if (f.Size == 0) return NextFile(ctx);
  j.Left = f.Size;
  j.MemoryOffset = 0;
  if (!f.Source.empty()) {
    j.Source.open(f.Source, std::ios::binary);
    if (!j.Source) return FailJoin(ctx);
  }
  j.step = JoinService::Step::SendingData;
}

void SendData(RuntimeContext& ctx) {
  SessionLink& link = *ctx.Session.Link;
  JoinService& j = link.Join;
  const net::PeerId peer = link.Peers[j.Player].Id;
  const OutgoingFile& f = j.Files[j.Next];
  std::vector<uint8_t> chunk;
  while (j.Left > 0 && link.Transport.Unsent(peer) < kMaxUnsent) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(j.Left, kSendChunk));
    if (f.Source.empty()) {
      link.Transport.Send(peer, std::span(f.Bytes).subspan(j.MemoryOffset, n));
      j.MemoryOffset += n;
    } else {
      chunk.resize(n);
      j.Source.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(n));
      // The file changed since its size was announced: the joiner cannot get what it was told.
      if (static_cast<size_t>(j.Source.gcount()) != n) return FailJoin(ctx);
      link.Transport.Send(peer, chunk);
    }
    j.Left -= n;
    j.LastHeard = ctx.Clock().NowMs();
  }
  if (j.Left == 0) {
    if (j.Source.is_open()) j.Source.close();
    j.step = JoinService::Step::WaitFileDone;
  }
}

// The lowest player index no one holds; 0 when all are taken.
uint8_t FreePlayerIndex(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i)
    if (!s.PeerActive[i] && s.NetPlayers[i].Slot == kFreeNetSlot && s.Link->Peers[i].Id == net::kNoPeer) return i;
  return 0;
}

}  // namespace

std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, uint8_t Player, std::vector<std::string>* LeftOut) {
  const fs::Path root = ctx.Run.GamePath;
  const std::string prefix = "\\remotes\\" + RemoteTitleFolder(ctx.Game.GameInfo.Title) + "\\";
  std::vector<OutgoingFile> files;

  OutgoingFile info;
  records::RecordWriter w;
  ctx.Game.GameInfo.Write(w);
  info.Path = prefix + std::string(kGameInfoFile);
  info.Bytes = w.Bytes();
  info.Size = info.Bytes.size();
  const auto inf = fs::FindEntryNoCase(root, "game.inf");
  info.Stamp = inf ? FileStampText(*inf).value_or(NowStamp(ctx)) : NowStamp(ctx);
  files.push_back(std::move(info));

  const auto entries = SortedEntries(root);
  for (const auto& e : entries)
    if (Sendable(e) && fs::EqualsNoCase(e.path().filename().string(), "game.inf")) AddFile(files, prefix, e);
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    if (fs::EqualsNoCase(name, "game.inf") || fs::EqualsNoCase(name, kGameInfoFile)) continue;
    const Fit fit = FitOf(e);
    if (fit == Fit::Send)
      AddFile(files, prefix, e);
    else
      NoteLeftOut(LeftOut, name, fit);
  }
  for (std::string_view folder : kDataFolders) {
    const auto dir = fs::FindEntryNoCase(root, folder);
    std::error_code ec;
    if (!dir || std::filesystem::is_symlink(*dir, ec) || !std::filesystem::is_directory(*dir, ec)) continue;
    if (std::find(kNeverSent.begin(), kNeverSent.end(), folder) != kNeverSent.end()) continue;
    const std::string name = dir->filename().string();
    AddFolder(files, prefix + std::string(folder) + "\\", name + "\\", *dir, 0, LeftOut);
  }

  CurrentUsers users;
  users.Players = ctx.Session.NetPlayers;
  users.MyPlayerSlot = Player;
  OutgoingFile list;
  list.Path = prefix + std::string(kCurrentUsersFile);
  list.Bytes = EncodeCurrentUsers(users);
  list.Size = list.Bytes.size();
  list.Stamp = NowStamp(ctx);
  files.push_back(std::move(list));
  return files;
}

namespace {

// The first greeted connection that answered gets the lowest free index and its join
// starts: "JOIN" to all, then the first file's header.
void StartNextJoin(RuntimeContext& ctx) {
  SessionLink& link = *ctx.Session.Link;
  const auto it = std::find_if(link.Greeted.begin(), link.Greeted.end(), [](const GreetedPeer& g) { return g.Ready; });
  if (it == link.Greeted.end()) return;
  const uint8_t i = FreePlayerIndex(ctx);
  if (i == 0) {
    link.Transport.Close(it->Id);
    link.Greeted.erase(it);
    return;
  }
  link.Peers[i] = PeerLink{};
  link.Peers[i].Id = it->Id;
  link.Peers[i].Reader = std::move(it->Reader);
  link.Greeted.erase(it);
  JoinService& j = link.Join;
  j = JoinService{};
  j.Player = i;
  j.LastHeard = ctx.Clock().NowMs();
  DispatchNetCommand(ctx, "%CON_READY_OK", "21");
  SendNetCommand(ctx, "JOIN", std::to_string(i));
  j.Files = GameFilesToSend(ctx, i, &j.LeftOut);
  for (const std::string& line : j.LeftOut) {
    ctx.Log(LogSafe(line));
    AddChatLine(ctx, line, kChatNotice);
  }
  j.Next = 0;
  SendHeader(ctx);
}

}  // namespace

void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  auto say = [&](std::string_view word) {
    const std::optional<std::string> frame = BuildFrame(word, "");
    link.Transport.Send(Peer, std::span(reinterpret_cast<const uint8_t*>(frame->data()), frame->size()));
  };
  auto refuse = [&](std::string_view word) {
    say(word);
    link.Transport.CloseWhenSent(Peer);
  };
  if (s.JoinClosed) return refuse("-3");
  if (!FreePlayerIndex(ctx)) return refuse("-1");
  if (link.Greeted.size() >= kMaxGreeted) return refuse("-2");
  GreetedPeer g;
  g.Id = Peer;
  g.Since = ctx.Clock().NowMs();
  link.Greeted.push_back(std::move(g));
  say("%CON_WITH_HOST");
}

bool GreetedData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes) {
  SessionLink& link = *ctx.Session.Link;
  const auto it = std::find_if(link.Greeted.begin(), link.Greeted.end(), [&](const GreetedPeer& g) { return g.Id == Peer; });
  if (it == link.Greeted.end()) return false;
  it->Reader.Append(Bytes);
  // After its answer what it sends waits in its reader until its join starts.
  while (!it->Ready) {
    const net::FrameReader::Item item = it->Reader.Next();
    if (item.kind == net::FrameReader::Kind::None) break;
    const std::string_view text(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
    const std::optional<NetFrame> f = item.kind == net::FrameReader::Kind::Frame ? ParseFrame(text) : std::nullopt;
    if (!f || f->Command != "%CON_READY_OK") {
      ctx.Log("a new connection did not answer its greeting and is closed: " + LogSafe(text));
      link.Transport.Close(Peer);
      link.Greeted.erase(it);
      return true;
    }
    it->Ready = true;
  }
  // A joiner waiting for its turn has nothing to say yet.
  if (it->Reader.Buffered() > net::FrameReader::kMaxTextFrame) {
    ctx.Log("a new connection sent more than it may while it waits and is closed");
    link.Transport.Close(Peer);
    link.Greeted.erase(it);
  }
  return true;
}

void GreetedLost(RuntimeContext& ctx, net::PeerId Peer) {
  auto& greeted = ctx.Session.Link->Greeted;
  std::erase_if(greeted, [&](const GreetedPeer& g) { return g.Id == Peer; });
}

void JoinAnswer(RuntimeContext& ctx, uint8_t Player, const std::string& Command) {
  JoinService& j = Service(ctx);
  if (j.step == JoinService::Step::Idle || Player != j.Player) return;
  j.LastHeard = ctx.Clock().NowMs();
  using Step = JoinService::Step;
  if (j.step == Step::WaitHeaderAnswer && Command == "%SENDCANCEL") return NextFile(ctx);
  if (j.step == Step::WaitHeaderAnswer && Command == "%RECEIVEOK") return StartData(ctx);
  if (j.step == Step::WaitFileDone && Command == "%RECEIVEOK") return NextFile(ctx);
  if (j.step == Step::WaitProgress && Command == "%PROC_2") {
    ctx.Session.PeerActive[Player] = true;
    const std::vector<std::string> left_out = std::move(j.LeftOut);
    j = JoinService{};
    SendNetCommand(ctx, "JOINOK", "");
    // Told once the joiner plays, so its loading of the game does not clear the lines.
    for (const std::string& line : left_out) SendNet(ctx, Player, kChatWord, line);
    return;
  }
  ctx.Log("join answer out of turn, the join fails: " + LogSafe(Command));
  FailJoin(ctx);
}

void ServiceJoin(RuntimeContext& ctx) {
  SessionLink& link = *ctx.Session.Link;
  const int64_t now = ctx.Clock().NowMs();
  std::erase_if(link.Greeted, [&](const GreetedPeer& g) {
    if (g.Ready || now - g.Since <= kGreetingMs) return false;
    ctx.Log("a new connection did not answer its greeting within 5 seconds and is closed");
    link.Transport.Close(g.Id);
    return true;
  });
  JoinService& j = link.Join;
  if (j.step == JoinService::Step::Idle) StartNextJoin(ctx);
  if (j.step == JoinService::Step::Idle) return;
  if (now - j.LastHeard > kJoinSilenceMs) {
    ctx.Log("the joiner was silent for 30 seconds, the join fails");
    return FailJoin(ctx);
  }
  if (j.step == JoinService::Step::SendingData) SendData(ctx);
}

void FailJoin(RuntimeContext& ctx) {
  SessionLink& link = *ctx.Session.Link;
  const uint8_t player = link.Join.Player;
  if (link.Join.step == JoinService::Step::Idle || player == 0) return;
  link.Transport.Close(link.Peers[player].Id);
  link.Peers[player] = PeerLink{};
  link.Join = JoinService{};
  SendNetCommand(ctx, "JOINFAILED", std::to_string(player));
}

}  // namespace velna::runtime
