/*
 * Opens and closes a session's link and sends commands over it. SendNetCommand picks the route:
 * while NetConnected is unset, a command goes to slot 0 alone; otherwise BroadcastNet sends it out
 * and DispatchNetCommand runs it here. Both routes end in SendNet, which returns silently without
 * a link or a peer id in the slot.
 */
#include <span>

#include "runtime/core/runtime_context.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {

namespace {

// What a new connection may send before the session looks at it: a greeting's answer, a
// refusal or the first frames. Each poll then opens its window as far as its reader has room.
constexpr size_t kFirstReadWindow = 2 * net::FrameReader::kMaxTextFrame;

}  // namespace

SessionLink& OpenSessionLink(RuntimeContext& ctx) {
  // A repeated call returns the existing link with its window and clock untouched.
  if (!ctx.Session.Link) {
    ctx.Session.Link = std::make_shared<SessionLink>();
    ctx.Session.Link->Transport.SetInitialReadWindow(kFirstReadWindow);
    ctx.Session.Link->Transport.SetClock(ctx.Clock());
  }
  return *ctx.Session.Link;
}

void CloseSessionLink(RuntimeContext& ctx) {
  // Dropped lives in the link, so it is logged before the reset.
  if (ctx.Session.Link) LogDroppedFrames(ctx, ctx.Session.Link->Dropped, true);
  ctx.Session.Link.reset();
  // These flags live outside the link and would otherwise still mark old peers as active.
  ctx.Session.PeerActive.fill(false);
}

void SendNet(RuntimeContext& ctx, uint8_t Slot, std::string_view Command, std::string_view Parameter, bool Raw) {
  SessionLink* link = ctx.Session.Link.get();
  if (!link || Slot >= link->Peers.size() || link->Peers[Slot].Id == net::kNoPeer) return;
  std::string bytes;
  if (Raw) {
    bytes = std::string(Parameter);
  } else if (std::optional<std::string> frame = BuildFrame(Command, Parameter)) {
    bytes = std::move(*frame);
  } else {
    ctx.Log("a frame has no code page 949 form and is not sent: " + std::string(Command));
    return;
  }
  link->Transport.Send(link->Peers[Slot].Id,
                       std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void BroadcastNet(RuntimeContext& ctx, std::string_view Command, std::string_view Parameter, uint8_t ExceptSlot) {
  const SessionState& s = ctx.Session;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i) {
    // The loop starts at 1, so slot 0 never gets a broadcast.
    if (s.PeerActive[i] && i != ExceptSlot && i != s.MasterSlot) SendNet(ctx, i, Command, Parameter);
  }
}

void SendNetCommand(RuntimeContext& ctx, std::string_view Command, const std::string& Parameter) {
  if (!ctx.Session.NetConnected) {
    SendNet(ctx, 0, Command, Parameter);
    return;
  }
  // Sent before the local dispatch, so frames which that dispatch sends follow this one.
  BroadcastNet(ctx, Command, Parameter, kFreeNetSlot);
  DispatchNetCommand(ctx, std::string(Command), Parameter);
}

void FreeNetSlot(RuntimeContext& ctx, uint8_t Slot) {
  if (Slot >= kNetPlayerCount) return;
  SessionState& s = ctx.Session;
  s.PeerActive[Slot] = false;
  s.NetPlayers[Slot].Slot = kFreeNetSlot;
  s.NetPlayers[Slot].Name.clear();
}

}  // namespace velna::runtime
