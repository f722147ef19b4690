#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velna::sys {
class Clock;
}

namespace velna::net {

class LinkStandIn;

// The session's port.
inline constexpr uint16_t kSessionPort = 9286;

// What may wait unsent for one peer by default; a peer that takes less is dropped.
inline constexpr size_t kDefaultSendLimit = 4u << 20;

// The most one read of a peer brings in.
inline constexpr size_t kReadChunk = 64 * 1024;

// The most links one poll accepts; the rest wait in the system's backlog.
inline constexpr size_t kAcceptsPerPoll = 32;
// How long the listener rests after an accept failed (no descriptor was left), unless a
// link closes sooner.
inline constexpr int64_t kAcceptRetryMs = 100;

// A connection, numbered from 1 by the transport in the order they appear.
using PeerId = uint32_t;
inline constexpr PeerId kNoPeer = 0;

struct NetEvent {
  enum class Kind {
    Accepted,       // a peer connected to the listener
    Connected,      // a connection asked for with Connect stands
    ConnectFailed,  // it could not be made
    Data,           // bytes arrived (Bytes)
    Closed,         // the peer went away or the link failed; the id is gone
  };
  Kind kind;
  PeerId peer;
  std::vector<uint8_t> Bytes;
};

// TCP over Asio, driven by Poll from the frame loop: no threads, no blocking calls (apart
// from looking up a computer name). Sends are queued and written as the peer takes them.
class TcpTransport {
 public:
  TcpTransport();
  ~TcpTransport();
  TcpTransport(const TcpTransport&) = delete;
  TcpTransport& operator=(const TcpTransport&) = delete;

  // Listens on `host` ("" = every interface) at `port` (0: one the system picks). False,
  // with the reason in `error`, when the port cannot be had.
  bool Listen(const std::string& host, uint16_t port, std::string& error);
  uint16_t ListenPort() const;
  void StopListening();

  // Starts a connection to an IP address or a computer name; the outcome comes as an event.
  // kNoPeer when the name cannot be resolved. `from`: the local IP address to connect from
  // ("" = the system's choice).
  PeerId Connect(const std::string& address, uint16_t port, const std::string& from = "");

  // How many more bytes may be read from the peer until the next call (SIZE_MAX: no bound).
  // Reading stops there, so what the peer sends beyond it waits in the system's buffers and
  // its sending slows down; nothing is held here. A read under way may still bring in what
  // it asked for, at most one read's worth (kReadChunk).
  void SetReadWindow(PeerId peer, size_t bytes);
  // The window links start with (by default no bound).
  void SetInitialReadWindow(size_t bytes);

  // Queues bytes for the peer; false when there is no such peer. A peer whose unsent bytes
  // would pass the send limit does not read: its link is closed, what was queued for it
  // is released, and a Closed event follows; false.
  bool Send(PeerId peer, std::span<const uint8_t> bytes);
  void SetSendLimit(size_t bytes);
  // Bytes queued for the peer and not written yet.
  size_t Unsent(PeerId peer) const;
  // Bytes written for the peer that the system still holds, sent or not, because the peer
  // has not acknowledged them yet.
  size_t InFlight(PeerId peer) const;
  // Closes the link at once (queued bytes are dropped); no Closed event follows.
  void Close(PeerId peer);
  // Closes the link once what is queued for it has been written; nothing more is sent or
  // received meanwhile, and no Closed event follows.
  void CloseWhenSent(PeerId peer);
  bool IsOpen(PeerId peer) const;
  // The IP address of a link the listener accepted, as text ("" for others).
  std::string RemoteAddress(PeerId peer) const;
  // The clock the listener's rest is measured on (by default the steady clock); it must
  // outlive the transport.
  void SetClock(sys::Clock& clock);

  // Runs what is ready without waiting; returns what happened, in order.
  std::vector<NetEvent> Poll();
  // Waits at most `max_ms` for something to become ready (an accept, a link to read or to
  // write as one waits) and runs it; what happened comes with the next Poll. For loops that
  // have nothing but links to wait on. False when nothing became ready (at once when nothing
  // is awaited at all).
  bool Wait(int max_ms);

  // Every call goes to `stand_in` from now on, in place of TCP (link_stand_in.h); it takes the
  // initial read window and the clock set so far. For benchmarks: set before Listen or Connect.
  void UseStandIn(std::unique_ptr<LinkStandIn> stand_in);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velna::net
