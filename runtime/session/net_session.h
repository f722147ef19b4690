#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;
struct SessionLink;

// The session's link, made when a session opens (master start, join) and dropped when it
// ends.
SessionLink& OpenSessionLink(RuntimeContext& ctx);
void CloseSessionLink(RuntimeContext& ctx);

// The frame for the peer at player index Slot (Raw: Parameter as it stands). A failure of
// the transport is ignored.
void SendNet(RuntimeContext& ctx, uint8_t Slot, std::string_view Command, std::string_view Parameter,
             bool Raw = false);
// SendNet to every active player index 1..7 except ExceptSlot (255: none) and the master.
void BroadcastNet(RuntimeContext& ctx, std::string_view Command, std::string_view Parameter, uint8_t ExceptSlot);
// The one way game code issues a session command: a joiner sends it to the master only; the
// master broadcasts it and executes it itself.
void SendNetCommand(RuntimeContext& ctx, std::string_view Command, const std::string& Parameter);
// Frees player index Slot.
void FreeNetSlot(RuntimeContext& ctx, uint8_t Slot);

// Executes one received (or, on the master, issued) command.
void DispatchNetCommand(RuntimeContext& ctx, const std::string& Command, const std::string& Parameter);

// A chunk that arrived from the peer at PeerIndex: frames are checked against what that
// peer may send and executed, raw bytes go to the file being received.
void ReceiveNetData(RuntimeContext& ctx, uint8_t PeerIndex, std::span<const uint8_t> Bytes);

// Runs the transport once: new connections, arrived data, lost peers, the master's join
// service. Each peer's frames are handled a frame's worth at a time (the rest waits for the
// next poll) and the chat lines they add reach chat.log in one write. Called with every
// pump of the window; does nothing outside a session.
void PollSession(RuntimeContext& ctx);

// The link to a peer is gone (lost, too long a frame, kicked): a joiner lost by the master
// counts as "DIS"; the master lost by a joiner ends the session for it.
void PeerLost(RuntimeContext& ctx, uint8_t PeerIndex);

}  // namespace velna::runtime
