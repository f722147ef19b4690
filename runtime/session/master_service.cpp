// The master's side of joining. Every connection on its way in keeps its own step and
// deadline, so its download runs beside the game and beside other joins and waits on no one;
// a step that is not answered in time fails that join alone. The end of a join ("JOIN", the
// current-users file, "JOINOK") pauses everyone and is taken by one joiner at a time.
#include "runtime/session/master_service.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/session/file_send.h"
#include "runtime/session/master_files.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

using Step = JoiningPeer::Step;

constexpr size_t kSendChunk = 64 * 1024;
constexpr size_t kMaxUnsent = 1024 * 1024;
// What a joining connection's reader may hold: its answers are a few bytes each.
constexpr size_t kJoiningWindow = 2 * net::FrameReader::kMaxTextFrame;
constexpr int64_t kNever = INT64_MAX;
constexpr std::array<std::string_view, 3> kJoinAnswers = {"%RECEIVEOK", "%SENDCANCEL", "%PROC_2"};

SessionLink& Link(RuntimeContext& ctx) { return *ctx.Session.Link; }

JoiningPeer* Find(RuntimeContext& ctx, net::PeerId id) {
  for (auto& j : Link(ctx).Joining)
    if (j->Id == id) return j.get();
  return nullptr;
}

void Say(RuntimeContext& ctx, net::PeerId id, std::string_view word, std::string_view parameter) {
  const std::optional<std::string> frame = BuildFrame(word, parameter);
  if (!frame) return ctx.Log("a frame has no code page 949 form and is not sent: " + LogSafe(word));
  Link(ctx).Transport.Send(id, std::span(reinterpret_cast<const uint8_t*>(frame->data()), frame->size()));
}

// The lowest player index no one holds or is given; 0 when all are taken.
uint8_t FreePlayerIndex(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  const uint8_t ending = EndingJoinPlayer(ctx);
  for (uint8_t i = 1; i < kNetPlayerCount; ++i)
    if (!s.PeerActive[i] && s.NetPlayers[i].Slot == kFreeNetSlot && s.Link->Peers[i].Id == net::kNoPeer && i != ending)
      return i;
  return 0;
}

size_t FreePlayerIndexes(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  size_t n = 0;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i)
    n += !s.PeerActive[i] && s.NetPlayers[i].Slot == kFreeNetSlot && s.Link->Peers[i].Id == net::kNoPeer;
  return n;
}

// An end that failed paused everyone for nothing: the address rests before it may try again,
// longer each time in a row, so no peer can chain pauses.
void Rest(RuntimeContext& ctx, const std::string& address) {
  SessionLink& link = Link(ctx);
  const int64_t now = ctx.Clock().NowMs();
  std::erase_if(link.Resting, [&](const auto& r) { return r.second.Until + kRestMostMs < now; });
  SessionLink::Rest& r = link.Resting[address];
  r.Until = now + std::min(kRestMostMs, kRestMs << std::min(r.Failures, 8));
  ++r.Failures;
}

bool IsResting(RuntimeContext& ctx, const std::string& address) {
  const auto& resting = Link(ctx).Resting;
  const auto it = resting.find(address);
  return it != resting.end() && ctx.Clock().NowMs() < it->second.Until;
}

// The join ends without a player: its link goes, and when "JOIN" was sent "JOINFAILED"
// tells everyone.
void Fail(RuntimeContext& ctx, JoiningPeer& j, const std::string& why) {
  SessionLink& link = Link(ctx);
  const uint8_t player = j.Player;
  ctx.Log(why);
  if (player != 0) Rest(ctx, j.Address);
  link.Transport.Close(j.Id);
  std::erase_if(link.Joining, [&](const auto& p) { return p.get() == &j; });
  if (player != 0) SendNetCommand(ctx, "JOINFAILED", std::to_string(player));
}

void SendHeader(RuntimeContext& ctx, JoiningPeer& j) {
  const OutgoingFile& f = j.Files[j.Next];
  Say(ctx, j.Id, "%" + f.Stamp + f.Path, std::to_string(f.Size));
  j.step = Step::WaitHeaderAnswer;
  j.Deadline = ctx.Clock().NowMs() + kJoinStepMs;
}

void NextFile(RuntimeContext& ctx, JoiningPeer& j) {
  j.Source = fs::FileHandle();
  // A file that is no longer the one listed is left out; the joiner never hears of it.
  ++j.Next;
  while (j.Next < j.Files.size() && !OpenFileToSend(ctx, j)) ++j.Next;
  if (j.Next < j.Files.size()) return SendHeader(ctx, j);
  if (j.Player == 0) {
    j.step = Step::WaitTurn;
    j.Deadline = kNever;
    return;
  }
  Say(ctx, j.Id, "%Proc1", "");
  j.step = Step::WaitProgress;
  j.Deadline = ctx.Clock().NowMs() + kJoinStepMs;
}

void StartData(RuntimeContext& ctx, JoiningPeer& j) {
  const OutgoingFile& f = j.Files[j.Next];
  if (f.Size == 0) return NextFile(ctx, j);
  j.Left = f.Size;
  j.MemoryOffset = 0;
  j.step = Step::SendingData;
  j.Deadline = ctx.Clock().NowMs() + kJoinStallMs;
  j.LastUnsent = Link(ctx).Transport.Unsent(j.Id);
}

// Queues what the joiner may take now. Each byte it took moves the deadline on.
void SendData(RuntimeContext& ctx, JoiningPeer& j) {
  SessionLink& link = Link(ctx);
  const OutgoingFile& f = j.Files[j.Next];
  const int64_t now = ctx.Clock().NowMs();
  if (link.Transport.Unsent(j.Id) < j.LastUnsent) j.Deadline = now + kJoinStallMs;
  std::vector<uint8_t> chunk;
  while (j.Left > 0 && link.Transport.Unsent(j.Id) < kMaxUnsent) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(j.Left, kSendChunk));
    if (f.Source.empty()) {
      link.Transport.Send(j.Id, std::span(f.Bytes).subspan(j.MemoryOffset, n));
      j.MemoryOffset += n;
    } else {
      chunk.resize(n);
      // The file changed since its size was announced: the joiner cannot get what it was told.
      if (!ReadFileToSend(j, chunk, f.Size - j.Left))
        return Fail(ctx, j, "a file changed while it was sent, the join fails: " + LogSafe(f.Path));
      link.Transport.Send(j.Id, chunk);
    }
    j.Left -= n;
  }
  j.LastUnsent = link.Transport.Unsent(j.Id);
  if (j.Left > 0) return;
  j.Source = fs::FileHandle();
  j.step = Step::WaitFileDone;
}

// All of a file is queued: the deadline runs from the last byte the joiner took.
void WatchFileDone(RuntimeContext& ctx, JoiningPeer& j) {
  const size_t unsent = Link(ctx).Transport.Unsent(j.Id);
  if (unsent < j.LastUnsent) j.Deadline = ctx.Clock().NowMs() + (unsent == 0 ? kJoinStepMs : kJoinStallMs);
  j.LastUnsent = unsent;
}

// The joiner's files are done and no other join is in its end: it takes the lowest free
// index, everyone hears "JOIN", and the current-users file goes out.
void StartEnd(RuntimeContext& ctx, JoiningPeer& j) {
  const uint8_t i = FreePlayerIndex(ctx);
  if (i == 0) return Fail(ctx, j, "no player index is free for a joiner, its join ends");
  j.Player = i;
  SendNetCommand(ctx, "JOIN", std::to_string(i));
  j.FinishBy = ctx.Clock().NowMs() + kJoinEndMs;
  j.Files.push_back(CurrentUsersFileToSend(ctx, i));
  SendHeader(ctx, j);
}

// "%PROC_2": the joiner plays. Its link becomes the player's.
void Complete(RuntimeContext& ctx, JoiningPeer& j) {
  SessionLink& link = Link(ctx);
  const uint8_t i = j.Player;
  link.Peers[i] = PeerLink{};
  link.Peers[i].Id = j.Id;
  link.Peers[i].Reader = std::move(j.Reader);
  const std::vector<std::string> left_out = std::move(j.LeftOut);
  link.Resting.erase(j.Address);
  std::erase_if(link.Joining, [&](const auto& p) { return p.get() == &j; });
  ctx.Session.PeerActive[i] = true;
  SendNetCommand(ctx, "JOINOK", "");
  // Told once the joiner plays, so its loading of the game does not clear the lines.
  for (const std::string& line : left_out) SendNet(ctx, i, kChatWord, line);
}

void Greeting(RuntimeContext& ctx, JoiningPeer& j, const NetFrame& f) {
  if (f.Command != "%CON_READY_OK")
    return Fail(ctx, j, "a new connection did not answer its greeting and is closed: " + LogSafe(f.Command));
  DispatchNetCommand(ctx, f.Command, "21");
  j.Files = GameFilesToSend(ctx, &j.LeftOut);
  for (const std::string& line : j.LeftOut) {
    ctx.Log(LogSafe(line));
    AddChatLine(ctx, line, kChatNotice);
  }
  j.JoinBy = ctx.Clock().NowMs() + JoinDeadlineMs(j.Files);
  j.Next = 0;
  SendHeader(ctx, j);
}

void Answer(RuntimeContext& ctx, JoiningPeer& j, const NetFrame& f) {
  if (j.step == Step::Greeted) return Greeting(ctx, j, f);
  const std::string& c = f.Command;
  if (std::find(kJoinAnswers.begin(), kJoinAnswers.end(), c) == kJoinAnswers.end())
    return ctx.Log("frame from a joiner dropped (its join is under way): " + LogSafe(c));
  DispatchNetCommand(ctx, c, f.Parameter);
  // The information file is stamped afresh for each join: a joiner that will not take it
  // takes no game and would only pause everyone at its end.
  if (j.step == Step::WaitHeaderAnswer && c == "%SENDCANCEL" && j.Next == 0)
    return Fail(ctx, j, "a joiner refused the game's information file, its join fails");
  if (j.step == Step::WaitHeaderAnswer && c == "%SENDCANCEL") return NextFile(ctx, j);
  if (j.step == Step::WaitHeaderAnswer && c == "%RECEIVEOK") return StartData(ctx, j);
  if (j.step == Step::WaitFileDone && c == "%RECEIVEOK") return NextFile(ctx, j);
  if (j.step == Step::WaitProgress && c == "%PROC_2") return Complete(ctx, j);
  Fail(ctx, j, "join answer out of turn, the join fails: " + LogSafe(c));
}

std::string Late(const JoiningPeer& j, int64_t now) {
  if (now > j.FinishBy) return "a joiner did not end its join in time, the join fails";
  if (now > j.JoinBy) return "a joiner's whole join took longer than its deadline, the join fails";
  switch (j.step) {
    case Step::Greeted: return "a new connection did not answer its greeting within 5 seconds and is closed";
    case Step::SendingData:
    case Step::WaitFileDone: return "a joiner took no file bytes in time, its join fails";
    default: return "a joiner did not answer in time, its join fails";
  }
}

}  // namespace

int64_t JoinDeadlineMs(const std::vector<OutgoingFile>& Files) {
  uint64_t bytes = 0;
  for (const OutgoingFile& f : Files) bytes += f.Size;
  return kJoinBaseMs + static_cast<int64_t>(Files.size()) * kJoinPerFileMs +
         static_cast<int64_t>(bytes * 1000 / kJoinBytesPerSecond);
}

uint8_t EndingJoinPlayer(const RuntimeContext& ctx) {
  if (!ctx.Session.Link) return 0;
  for (const auto& j : ctx.Session.Link->Joining)
    if (j->Player != 0) return j->Player;
  return 0;
}

void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  auto refuse = [&](std::string_view word) {
    Say(ctx, Peer, word, "");
    link.Transport.CloseWhenSent(Peer);
  };
  if (s.JoinClosed) return refuse("-3");
  const size_t free = FreePlayerIndexes(ctx);
  if (free == 0) return refuse("-1");
  // Joins under way hold a free index each, but the one in its end holds its own already.
  const size_t waiting = link.Joining.size() - (EndingJoinPlayer(ctx) != 0 ? 1 : 0);
  if (waiting >= free) return refuse("-2");
  // One address never holds every free index: its second link may not take the last one.
  const std::string address = link.Transport.RemoteAddress(Peer);
  const size_t same = static_cast<size_t>(std::count_if(link.Joining.begin(), link.Joining.end(), [&](const auto& j) {
    return j->Address == address && j->Player == 0;
  }));
  if (same > 0 && same + 1 >= free) return refuse("-2");
  if (IsResting(ctx, address)) return refuse("-2");
  auto j = std::make_unique<JoiningPeer>();
  j->Id = Peer;
  j->Address = address;
  j->Deadline = ctx.Clock().NowMs() + kGreetingMs;
  j->JoinBy = kNever;
  j->FinishBy = kNever;
  link.Joining.push_back(std::move(j));
  link.Transport.SetReadWindow(Peer, kJoiningWindow);
  Say(ctx, Peer, "%CON_WITH_HOST", "");
}

bool JoiningData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes) {
  JoiningPeer* j = Find(ctx, Peer);
  if (!j) return false;
  j->Reader.Append(Bytes);
  // Each answer may end the join (failed, or complete with the link handed on): the
  // connection is looked up again before the next frame.
  for (; j; j = Find(ctx, Peer)) {
    const net::FrameReader::Item item = j->Reader.Next();
    if (item.kind == net::FrameReader::Kind::None) break;
    if (item.kind != net::FrameReader::Kind::Frame) {
      Fail(ctx, *j, "a joiner sent a frame over 4 KiB, its join fails");
      break;
    }
    const std::string_view text(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
    const std::optional<NetFrame> f = ParseFrame(text);
    if (!f && j->step == Step::Greeted) {
      Fail(ctx, *j, "a new connection did not answer its greeting and is closed: " + LogSafe(text));
      break;
    }
    if (!f) {
      ctx.Log("frame from a joiner dropped (no \";\")");
      continue;
    }
    Answer(ctx, *j, *f);
  }
  return true;
}

bool JoiningLost(RuntimeContext& ctx, net::PeerId Peer) {
  JoiningPeer* j = Find(ctx, Peer);
  if (!j) return false;
  Fail(ctx, *j, "a joiner's link went away during its join");
  return true;
}

void ServiceJoins(RuntimeContext& ctx) {
  SessionLink& link = Link(ctx);
  const int64_t now = ctx.Clock().NowMs();
  for (size_t k = 0; k < link.Joining.size();) {
    JoiningPeer& j = *link.Joining[k];
    if (now > j.Deadline || now > j.FinishBy || now > j.JoinBy) {
      Fail(ctx, j, Late(j, now));
      continue;
    }
    if (j.step == Step::SendingData) SendData(ctx, j);
    if (k < link.Joining.size() && link.Joining[k].get() == &j) {
      if (j.step == Step::WaitFileDone) WatchFileDone(ctx, j);
      ++k;
    }
  }
  if (EndingJoinPlayer(ctx) == 0) {
    // An address that rests after a failed end waits; its joins keep their own deadlines.
    const auto next = std::find_if(link.Joining.begin(), link.Joining.end(), [&](const auto& j) {
      return j->step == Step::WaitTurn && !IsResting(ctx, j->Address);
    });
    if (next != link.Joining.end()) StartEnd(ctx, **next);
  }
  for (const auto& j : link.Joining)
    link.Transport.SetReadWindow(j->Id, kJoiningWindow - std::min(j->Reader.Buffered(), kJoiningWindow));
}

}  // namespace velna::runtime
