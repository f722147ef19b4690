// The master's side of a join: it serves one joiner at a time, from the connection to
// "JOINOK", and sends a file's bytes only after the joiner asked for them.
#include "runtime/core/session/master_service.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/sys/clock.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/session/current_users_file.h"
#include "runtime/core/session/file_receive.h"
#include "runtime/core/session/file_stamp.h"
#include "runtime/core/session/net_frames.h"
#include "runtime/core/session/net_session.h"

namespace velna::runtime {
namespace {

// SendData queues a chunk while less than kMaxUnsent is waiting, so the backlog can pass that
// bound, but by less than one chunk.
constexpr size_t kSendChunk = 256 * 1024;
constexpr size_t kMaxUnsent = 1024 * 1024;
constexpr std::array<std::string_view, 6> kDataFolders = {"maps", "chars", "sounds", "pals", "vscenes", "skins"};
constexpr std::array<std::string_view, 2> kNeverSent = {"remotes", "saves"};

// Fourteen digits, year first and zero-padded, so 5 March 2024, 07:08:09 gives "20240305070809".
std::string NowStamp(RuntimeContext& ctx) {
  const sys::LocalDateTime t = ctx.LocalTime().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  return text;
}

bool Sendable(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  // is_regular_file follows links, so a link to a regular file would pass without the second test.
  if (!e.is_regular_file(ec) || e.is_symlink(ec)) return false;
  const std::string name = e.path().filename().string();
  if (!IsSafeComponent(name) || name.front() == '.' || !text::ToCp949(name)) return false;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.ends_with(".log") || name == kCurrentUsersFile) return false;
  // When the size cannot be read, file_size returns the largest value and sets ec, so the file is
  // left out.
  return e.file_size(ec) <= kMaxReceivedFile && !ec;
}

// A directory iterator gives entries in no set order; sorting by path makes the order of sending
// repeatable. A folder that cannot be opened gives an empty list, not an error.
std::vector<std::filesystem::directory_entry> SortedEntries(const fs::Path& dir) {
  std::vector<std::filesystem::directory_entry> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return out;
}

// A file without a stamp is skipped silently. The size taken here is the one announced to the
// joiner, and SendData must later deliver exactly that many bytes.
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

// A data folder with its subfolders, parents first; links and odd names are left out.
void AddFolder(std::vector<OutgoingFile>& files, const std::string& prefix, const fs::Path& dir, int depth) {
  std::vector<std::filesystem::directory_entry> folders;
  for (const auto& e : SortedEntries(dir)) {
    std::error_code ec;
    if (Sendable(e)) {
      AddFile(files, prefix, e);
    } else if (!e.is_symlink(ec) && e.is_directory(ec) && IsSafeComponent(e.path().filename().string())) {
      folders.push_back(e);
    }
  }
  // The data folder itself is depth 0, so files down to depth 8 are sent and folders below that
  // are not entered.
  if (depth >= 8) return;
  for (const auto& f : folders) AddFolder(files, prefix + f.path().filename().string() + "\\", f.path(), depth + 1);
}

JoinService& Service(RuntimeContext& ctx) { return ctx.Session.Link->Join; }

// Needs j.Next to be a valid index. The stamp and path travel joined in the command, the size as
// decimal text; no bytes follow until JoinAnswer gets "%RECEIVEOK".
void SendHeader(RuntimeContext& ctx) {
  JoinService& j = Service(ctx);
  const OutgoingFile& f = j.Files[j.Next];
  SendNet(ctx, j.Player, "%" + f.Stamp + f.Path, std::to_string(f.Size));
  j.step = JoinService::Step::WaitHeaderAnswer;
}

// Reached when the joiner declines a file, confirms one, or accepts an empty one. With three
// files, Next going from 2 to 3 ends the list, and "%Proc1" is sent instead of a header.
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
  // An empty file has no bytes to confirm, so the "%RECEIVEOK" for its header is the only one
  // awaited.
  if (f.Size == 0) return NextFile(ctx);
  j.Left = f.Size;
  j.MemoryOffset = 0;
  // An empty Source path marks a file built in memory, whose bytes SendData takes from f.Bytes at
  // MemoryOffset.
  if (!f.Source.empty()) {
    j.Source.open(f.Source, std::ios::binary);
    if (!j.Source) return FailJoin(ctx);
  }
  j.step = JoinService::Step::SendingData;
}

// Sends as much as the backlog allows and returns; later ServiceJoin calls go on from Left. With
// nothing waiting, a 600 KiB file goes as chunks of 256, 256 and 88 KiB.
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
    // Progress in sending counts as a sign of life, so a long file does not run into the silence
    // limit. Once the backlog stays full no chunk goes out, and the limit counts from the last
    // one.
    j.LastHeard = ctx.Clock().NowMs();
  }
  if (j.Left == 0) {
    if (j.Source.is_open()) j.Source.close();
    j.step = JoinService::Step::WaitFileDone;
  }
}

}  // namespace

std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, uint8_t Player) {
  const fs::Path root = ctx.Run.GamePath;
  const std::string prefix = "\\remotes\\" + RemoteTitleFolder(ctx.Game.GameInfo.Title) + "\\";
  std::vector<OutgoingFile> files;

  // The information record is written from the game data in memory, not read from disk. It borrows
  // the stamp of game.inf when there is one, else the current time.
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
  // A gameinfo.dat on disk is passed over, since the record built above already has that path.
  for (const auto& e : entries)
    if (Sendable(e) && !fs::EqualsNoCase(e.path().filename().string(), "game.inf") &&
        !fs::EqualsNoCase(e.path().filename().string(), kGameInfoFile))
      AddFile(files, prefix, e);
  for (std::string_view folder : kDataFolders) {
    const auto dir = fs::FindEntryNoCase(root, folder);
    std::error_code ec;
    if (!dir || std::filesystem::is_symlink(*dir, ec) || !std::filesystem::is_directory(*dir, ec)) continue;
    if (std::find(kNeverSent.begin(), kNeverSent.end(), folder) != kNeverSent.end()) continue;
    // The path sent uses the spelling in kDataFolders: a folder "Maps" on disk goes out as "maps".
    AddFolder(files, prefix + std::string(folder) + "\\", *dir, 0);
  }

  CurrentUsers users;
  users.Players = ctx.Session.NetPlayers;
  // The list carries the joiner's own index, so it has to be built anew for each join.
  users.MyPlayerSlot = Player;
  OutgoingFile list;
  list.Path = prefix + std::string(kCurrentUsersFile);
  list.Bytes = EncodeCurrentUsers(users);
  list.Size = list.Bytes.size();
  list.Stamp = NowStamp(ctx);
  files.push_back(std::move(list));
  return files;
}

void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  auto refuse = [&](std::string_view word) {
    const std::optional<std::string> frame = BuildFrame(word, "");
    link.Transport.Send(Peer, std::span(reinterpret_cast<const uint8_t*>(frame->data()), frame->size()));
    // Closing waits until the refusal word has gone out; an immediate close could lose it.
    link.Transport.CloseWhenSent(Peer);
  };
  if (s.JoinClosed) return refuse("-3");
  if (link.Join.step != JoinService::Step::Idle) return refuse("-2");
  // Index 0 is this machine's own player. Another index is free only when it is inactive, has no
  // slot and has no link.
  for (uint8_t i = 1; i < kNetPlayerCount; ++i) {
    if (s.PeerActive[i] || s.NetPlayers[i].Slot != kFreeNetSlot || link.Peers[i].Id != net::kNoPeer) continue;
    link.Peers[i] = PeerLink{};
    link.Peers[i].Id = Peer;
    link.Join = JoinService{};
    link.Join.step = JoinService::Step::WaitReady;
    link.Join.Player = i;
    link.Join.LastHeard = ctx.Clock().NowMs();
    SendNet(ctx, i, "%CON_WITH_HOST", "");
    return;
  }
  refuse("-1");
}

// Moves the join on by one step for each answer. Answers from other players are ignored and do not
// renew LastHeard; a known answer in the wrong step fails the join. "%RECEIVEOK" starts the data
// after a header, but moves to the next file after the data.
void JoinAnswer(RuntimeContext& ctx, uint8_t Player, const std::string& Command) {
  JoinService& j = Service(ctx);
  if (j.step == JoinService::Step::Idle || Player != j.Player) return;
  j.LastHeard = ctx.Clock().NowMs();
  using Step = JoinService::Step;
  if (j.step == Step::WaitReady && Command == "%CON_READY_OK") {
    // From here the join has been announced, so a later failure must be followed by "JOINFAILED".
    SendNetCommand(ctx, "JOIN", std::to_string(Player));
    j.Files = GameFilesToSend(ctx, Player);
    j.Next = 0;
    return SendHeader(ctx);
  }
  if (j.step == Step::WaitHeaderAnswer && Command == "%SENDCANCEL") return NextFile(ctx);
  if (j.step == Step::WaitHeaderAnswer && Command == "%RECEIVEOK") return StartData(ctx);
  if (j.step == Step::WaitFileDone && Command == "%RECEIVEOK") return NextFile(ctx);
  if (j.step == Step::WaitProgress && Command == "%PROC_2") {
    ctx.Session.PeerActive[Player] = true;
    // Back to Idle, so AcceptJoiner can take the next connection.
    j = JoinService{};
    SendNetCommand(ctx, "JOINOK", "");
    return;
  }
  ctx.Log("join answer out of turn, the join fails: " + Command);
  FailJoin(ctx);
}

void ServiceJoin(RuntimeContext& ctx) {
  JoinService& j = Service(ctx);
  if (j.step == JoinService::Step::Idle) return;
  // A silence of exactly 30000 ms is still allowed; the join fails beyond it.
  if (ctx.Clock().NowMs() - j.LastHeard > kJoinSilenceMs) {
    ctx.Log("the joiner was silent for 30 seconds, the join fails");
    return FailJoin(ctx);
  }
  if (j.step == JoinService::Step::SendingData) SendData(ctx);
}

// Does nothing when no join is served. The index and step are read before Join is reset, as the
// reset wipes both. It also drops the file list, so callers holding references into it must return
// at once.
void FailJoin(RuntimeContext& ctx) {
  SessionLink& link = *ctx.Session.Link;
  const uint8_t player = link.Join.Player;
  if (link.Join.step == JoinService::Step::Idle || player == 0) return;
  // Before its "JOIN" nobody knew of the joiner: it only loses its link.
  const bool announced = link.Join.step != JoinService::Step::WaitReady;
  link.Transport.Close(link.Peers[player].Id);
  link.Peers[player] = PeerLink{};
  link.Join = JoinService{};
  if (announced) SendNetCommand(ctx, "JOINFAILED", std::to_string(player));
}

}  // namespace velna::runtime
