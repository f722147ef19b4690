#pragma once
// What a TcpTransport hands its links to in place of TCP (TcpTransport::UseStandIn): the same
// calls, answered by links held in memory. A benchmark so runs the session's own code over
// thousands of links on a fake clock, with no sockets and no waits in real time.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"

namespace velna::net {

class LinkStandIn {
 public:
  virtual ~LinkStandIn() = default;
  virtual bool Listen(const std::string& host, uint16_t port, std::string& error) = 0;
  virtual uint16_t ListenPort() const = 0;
  virtual void StopListening() = 0;
  virtual PeerId Connect(const std::string& address, uint16_t port, const std::string& from) = 0;
  virtual void SetReadWindow(PeerId peer, size_t bytes) = 0;
  virtual void SetInitialReadWindow(size_t bytes) = 0;
  virtual bool Send(PeerId peer, std::span<const uint8_t> bytes) = 0;
  virtual void SetSendLimit(size_t bytes) = 0;
  virtual size_t Unsent(PeerId peer) const = 0;
  virtual size_t InFlight(PeerId peer) const = 0;
  virtual void Close(PeerId peer) = 0;
  virtual void CloseWhenSent(PeerId peer) = 0;
  virtual bool IsOpen(PeerId peer) const = 0;
  virtual std::string RemoteAddress(PeerId peer) const = 0;
  virtual void SetClock(sys::Clock& clock) = 0;
  virtual std::vector<NetEvent> Poll() = 0;
  virtual bool Wait(int max_ms) = 0;
};

}  // namespace velna::net
