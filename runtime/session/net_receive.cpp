// The receiving side: each peer's stream is cut into frames (and file bytes) by its own
// reader, and each frame is checked against what that peer may send before it runs. The
// sender is always the connection a frame came in on, never a number inside it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/peer_chat_bounds.h"
#include "runtime/session/peer_relay_bounds.h"
#include "runtime/session/player_action_frames.h"
#include "runtime/session/player_characters.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

// What a peer's reader may hold unhandled. Nothing more is read from the peer until its
// frames are handled, so what it sends beyond waits in the system's buffers and slows it.
constexpr size_t kMaxHeldBytes = 2 << 20;
constexpr std::array<std::string_view, 9> kTransferWords = {
    "%RECEIVEOK", "%SENDOK", "%SENDCOMPLETE", "%Proc1", "%PROC_2", "%PROC_3", "%CON_WITH_HOST", "%CON_READY_OK",
    "%SENDCANCEL"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& words, std::string_view w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

void Drop(RuntimeContext& ctx, uint8_t peer, const NetFrame& f, const char* why) {
  ctx.Log("frame from player " + std::to_string(peer) + " dropped (" + why + "): " + LogSafe(f.Command));
}

// What a frame costs each player it is passed on to (at most: it goes in code page 949).
size_t FrameBytes(std::string_view Command, std::string_view Parameter) {
  return Command.size() + Parameter.size() + 2;
}

// Master: a frame from joiner k. What it passes on to the others is charged to k's allowance.
void FromJoiner(RuntimeContext& ctx, uint8_t k, const NetFrame& f) {
  SessionState& s = ctx.Session;
  const std::string& c = f.Command;
  int64_t weight = 1;
  if (!s.PeerActive[k]) return Drop(ctx, k, f, "no active player");
  if (c == "NAME") {
    const auto n = ParsePlayerIndex(f.Parameter.substr(0, 1), 0, kNetPlayerCount - 1);
    if (!n || *n != k) return Drop(ctx, k, f, "another player's name");
    if (!IsAcceptableName(f.Parameter.substr(1))) return Drop(ctx, k, f, "name");
  } else if (c == "MOVEMAP") {
    const std::optional<MoveMapWord> w = DecodeMoveMap(f.Parameter);
    if (!w || w->Slot != k) return Drop(ctx, k, f, "another player's place");
    if (!w->Report) weight = kArrivalWeight;
  } else if (c == kActionWord) {
    const std::optional<ActionFrame> a = DecodeActionFrame(ctx, f.Parameter);
    if (!a || a->Slot != s.NetPlayers[k].Slot) return Drop(ctx, k, f, "action");
    s.PlayerActions[a->Slot] = a->Record;
    ChargeRelay(s.Link->Peers[k].Relay, FrameBytes(c, f.Parameter));
    BroadcastNet(ctx, c, f.Parameter, k);
    return;
  } else if (IsVocabularyWord(c)) {
    return Drop(ctx, k, f, "not a joiner's command");
  } else {
    // A chat line: the others get it as it is kept here.
    const std::string line = CutPeerLine(f.Parameter);
    DispatchNetCommand(ctx, c, line);
    // The answer to "VER" is for the master that asked.
    if (c == kVersionAnswer || !s.Link) return;
    ChargeRelay(s.Link->Peers[k].Relay, FrameBytes(c, line));
    BroadcastNet(ctx, c, line, kFreeNetSlot);
    return;
  }
  DispatchNetCommand(ctx, c, f.Parameter);
  if (!s.Link) return;
  ChargeRelay(s.Link->Peers[k].Relay, FrameBytes(c, f.Parameter), weight);
  BroadcastNet(ctx, c, f.Parameter, kFreeNetSlot);
}

// Joiner: a frame from the master.
void FromMaster(RuntimeContext& ctx, const NetFrame& f) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  const std::string& c = f.Command;
  const bool refusal = c == "-1" || c == "-2" || c == "-3";
  // The master names a file of its game that it cannot send, or ends the join for another
  // reason: the join fails with it (its box and chat line say so), at whatever step it is,
  // even in the read that brought the greeting.
  if (link.InJoin && !IsVocabularyWord(c) && f.Parameter.starts_with(kUnsendablePrefix))
    return RefuseDownload(ctx, f.Parameter);
  if (link.InJoin && !IsVocabularyWord(c) && f.Parameter.starts_with(kJoinRefusedPrefix))
    return EndedByMaster(ctx, f.Parameter);
  if (link.Connecting) {
    if (c != "%CON_WITH_HOST" && !refusal) return Drop(ctx, 0, f, "connecting");
    link.Connecting = false;
    return DispatchNetCommand(ctx, c, f.Parameter);
  }
  if (refusal || c == "%CON_WITH_HOST") return Drop(ctx, 0, f, "not connecting");
  if (!c.empty() && c.front() == '%') {
    const bool header = !OneOf(kTransferWords, c);
    if (!link.Downloading || !link.Receive.Refusal.empty() || (!header && c != "%Proc1"))
      return Drop(ctx, 0, f, "transfer");
    return DispatchNetCommand(ctx, c, f.Parameter);
  }
  if (c == "VER") {
    if (!ParsePlayerIndex(f.Parameter, 1, kNetPlayerCount - 1)) return Drop(ctx, 0, f, "player index");
    return SendNet(ctx, 0, kVersionAnswer, kVersionBanner);
  }
  DispatchNetCommand(ctx, c, f.Parameter);
}

// The frames whose only mark on this runtime is a chat line (on the master a joiner's name
// change too): they count against the sender's allowance.
bool MakesChatLine(const RuntimeContext& ctx, const std::string& c) {
  return !IsVocabularyWord(c) || (ctx.Session.NetConnected && c == "NAME");
}

bool WithinChatAllowance(RuntimeContext& ctx, uint8_t peer) {
  ChatAllowance& a = ctx.Session.Link->Peers[peer].Chat;
  const int64_t scale = ctx.Session.NetConnected ? 1 : static_cast<int64_t>(kNetPlayerCount);
  if (TakeChatLine(a, ctx.Clock().NowMs(), scale)) return true;
  if (!a.Noted) ctx.Log("player " + std::to_string(peer) + " sends chat lines faster than they are taken: they are dropped");
  a.Noted = true;
  return false;
}

// Master: the joiner's frames wait while what it had passed on to the others spent its
// allowance (the log says so once until they stop waiting).
bool WithinRelayAllowance(RuntimeContext& ctx, uint8_t peer, int64_t now) {
  RelayAllowance& a = ctx.Session.Link->Peers[peer].Relay;
  if (RelayAllowed(a, now)) return true;
  if (!a.Noted) ctx.Log("player " + std::to_string(peer) + " sends frames faster than they are passed on: they wait");
  a.Noted = true;
  return false;
}

void HandleFrame(RuntimeContext& ctx, uint8_t peer, std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::optional<NetFrame> f = ParseFrame(text);
  if (!f) {
    ctx.Log("frame from player " + std::to_string(peer) + " dropped (no \";\")");
    return;
  }
  if (MakesChatLine(ctx, f->Command) && !WithinChatAllowance(ctx, peer)) return;
  if (ctx.Session.NetConnected)
    FromJoiner(ctx, peer, *f);
  else
    FromMaster(ctx, *f);
}

std::optional<uint8_t> IndexOf(const SessionLink& link, net::PeerId id) {
  for (uint8_t i = 0; i < link.Peers.size(); ++i)
    if (link.Peers[i].Id == id) return i;
  return std::nullopt;
}

// Handles what the peer's reader holds, at most `budget` text frames of it (file bytes
// are not counted); the rest stays for the next call.
void HandleReceived(RuntimeContext& ctx, uint8_t PeerIndex, size_t budget) {
  const std::shared_ptr<SessionLink> keep = ctx.Session.Link;
  if (!keep || PeerIndex >= keep->Peers.size()) return;
  SessionLink& link = *keep;
  const net::PeerId id = link.Peers[PeerIndex].Id;
  bool file_data = false;
  std::optional<int64_t> now;
  while (link.Peers[PeerIndex].Id == id && id != net::kNoPeer) {
    if (budget == 0 && !link.Peers[PeerIndex].Reader.InRawMode()) break;
    if (ctx.Session.NetConnected && link.Peers[PeerIndex].Reader.Buffered() > 0) {
      if (!now) now = ctx.Clock().NowMs();
      if (!WithinRelayAllowance(ctx, PeerIndex, *now)) break;
    }
    const net::FrameReader::Item item = link.Peers[PeerIndex].Reader.Next();
    if (item.kind == net::FrameReader::Kind::None) break;
    if (item.kind == net::FrameReader::Kind::Overflow) {
      ctx.Log("player " + std::to_string(PeerIndex) + " sent a frame over 4 KiB: its link is closed");
      link.Transport.Close(id);
      PeerLost(ctx, PeerIndex);
      break;
    }
    if (item.kind == net::FrameReader::Kind::Raw) {
      file_data = true;
      if (!ctx.Session.NetConnected && PeerIndex == 0) ReceiveFileBytes(ctx, item.Data);
      continue;
    }
    --budget;
    HandleFrame(ctx, PeerIndex, item.Data);
  }
  PeerLink& peer = link.Peers[PeerIndex];
  if (peer.Id == id && peer.Reader.Buffered() == 0) peer.Relay.Noted = false;
  const NetTransferState& t = ctx.Session.Transfer;
  if (file_data && ctx.Ui.MenuWindowOpen && link.Receive.Refusal.empty())
    SetStatusCaption(ctx, t.FileName + " - " + std::to_string(static_cast<int64_t>(t.Received) - 1) + "/" +
                              std::to_string(t.FileSize));
}

}  // namespace

void ReceiveNetData(RuntimeContext& ctx, uint8_t PeerIndex, std::span<const uint8_t> Bytes) {
  SessionLink* link = ctx.Session.Link.get();
  if (!link || PeerIndex >= link->Peers.size()) return;
  link->Peers[PeerIndex].Reader.Append(Bytes);
  HandleReceived(ctx, PeerIndex, SIZE_MAX);
}

void PeerLost(RuntimeContext& ctx, uint8_t PeerIndex) {
  SessionState& s = ctx.Session;
  SessionLink* link = s.Link.get();
  if (!link || PeerIndex >= link->Peers.size()) return;
  link->Transport.Close(link->Peers[PeerIndex].Id);
  link->Peers[PeerIndex] = PeerLink{};
  if (s.NetConnected) {
    if (!s.PeerActive[PeerIndex]) return;
    s.PeerActive[PeerIndex] = false;
    SendNetCommand(ctx, "DIS", std::to_string(PeerIndex));
    return;
  }
  if (PeerIndex != 0) return;
  link->MasterLost = true;
  AbandonFileReceive(ctx);
  // A join refused or not yet downloading: its own box tells of it.
  const bool joining = s.NetRole == "255" || s.NetRole == "-1" || s.NetRole == "-2" || s.NetRole == "-3";
  if (link->Connecting || link->Downloading || s.NetRole.empty() || joining) return;
  // The master is gone: its "DIS" line, then this runtime plays alone.
  const std::string old = s.NetPlayers[0].Name;
  AddChatLine(ctx, (old.empty() ? std::string("누군가와") : old + " 님과") + "의 접속이 끊어졌습니다", kChatPlayerLeft);
  RemoveOtherPlayers(ctx);
  s.NetRole.clear();
  s.NetConnected = false;
}

void PollSession(RuntimeContext& ctx) {
  const std::shared_ptr<SessionLink> keep = ctx.Session.Link;
  if (!keep || keep->Polling) return;
  SessionLink& link = *keep;
  link.Polling = true;
  struct Done {
    SessionLink& l;
    ~Done() { l.Polling = false; }
  } done{link};
  const ChatLogBatch batch(ctx);
  if (ctx.Session.NetConnected) NoteUntakenBytes(ctx);
  for (net::NetEvent& e : link.Transport.Poll()) {
    if (ctx.Session.Link != keep) break;
    switch (e.kind) {
      case net::NetEvent::Kind::Accepted:
        if (ctx.Session.NetConnected)
          AcceptJoiner(ctx, e.peer);
        else
          link.Transport.Close(e.peer);
        break;
      case net::NetEvent::Kind::Connected:
        break;
      case net::NetEvent::Kind::ConnectFailed:
      case net::NetEvent::Kind::Closed:
        if (const auto i = IndexOf(link, e.peer)) {
          // What the peer said before it went still counts ("BOOT" comes just before the
          // close).
          HandleReceived(ctx, *i, SIZE_MAX);
          if (ctx.Session.Link == keep && link.Peers[*i].Id == e.peer) PeerLost(ctx, *i);
        } else if (ctx.Session.NetConnected) {
          JoiningLost(ctx, e.peer);
        }
        break;
      case net::NetEvent::Kind::Data:
        if (const auto i = IndexOf(link, e.peer))
          link.Peers[*i].Reader.Append(e.Bytes);
        else if (ctx.Session.NetConnected)
          JoiningData(ctx, e.peer, e.Bytes);
        break;
    }
  }
  // Each peer gets its share of the poll, so no one peer's flood holds up the others.
  for (uint8_t i = 0; i < link.Peers.size() && ctx.Session.Link == keep; ++i) HandleReceived(ctx, i, kFramesPerPoll);
  if (ctx.Session.Link != keep) return;
  if (ctx.Session.NetConnected) ServiceJoins(ctx);
  // Each peer may send again as much as its reader has room for.
  for (PeerLink& p : link.Peers)
    if (p.Id != net::kNoPeer)
      link.Transport.SetReadWindow(p.Id, kMaxHeldBytes - std::min(p.Reader.Buffered(), kMaxHeldBytes));
}

}  // namespace velna::runtime
