#include "platform/net/tcp_transport.h"

#include <asio.hpp>
#include <sys/ioctl.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>

#include "platform/net/link_stand_in.h"
#include "platform/sys/clock.h"

namespace velna::net {

struct TcpTransport::Impl {
  struct Link {
    explicit Link(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    std::string address;  // the peer's IP address, for links the listener accepted
    std::deque<std::vector<uint8_t>> out;
    size_t unsent = 0;
    size_t written = 0;  // of out.front(), by writes that took part of it
    size_t window = SIZE_MAX;  // bytes that may still be read
    bool reading = false;
    bool writing = false;
    bool open = false;
    bool close_when_sent = false;
  };

  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
  std::map<PeerId, std::shared_ptr<Link>> links;
  std::vector<NetEvent> events;
  PeerId next_id = 1;
  size_t send_limit = kDefaultSendLimit;
  size_t initial_window = SIZE_MAX;
  sys::SteadyClock steady;
  sys::Clock* clock = &steady;
  bool accepting = false;      // an accept is armed
  size_t accepted = 0;         // links accepted for this poll (a Wait before it included)
  bool accept_failed = false;  // the last accept failed (descriptors ran out): wait
  int64_t accept_retry_at = 0;
  bool link_closed = false;    // a link closed since the failure, so a descriptor is free
  std::unique_ptr<LinkStandIn> stand_in;  // when set, every call goes there

  ~Impl() {
    asio::error_code ec;
    acceptor.close(ec);
    for (auto& [id, link] : links) link->socket.close(ec);
    links.clear();
    io.restart();
    io.poll();
  }

  // Closes the socket and releases what waits for it now; a write under way keeps its one
  // buffer until its handler has seen the close.
  void Release(Link& link) {
    link_closed = true;
    asio::error_code ec;
    link.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    link.socket.close(ec);
    while (link.out.size() > (link.writing ? 1u : 0u)) link.out.pop_back();
    link.unsent = 0;
  }

  void Lost(PeerId id) {
    auto it = links.find(id);
    if (it == links.end()) return;
    Release(*it->second);
    links.erase(it);
    events.push_back({NetEvent::Kind::Closed, id, {}});
  }

  // Waits for bytes with no buffer, then reads what is there, up to the window: a link that
  // says nothing holds no memory for its reads.
  void StartRead(PeerId id, const std::shared_ptr<Link>& link) {
    if (link->reading || link->window == 0 || link->close_when_sent || !link->open) return;
    link->reading = true;
    link->socket.async_wait(asio::socket_base::wait_read, [this, id, link](const asio::error_code& ec) {
      link->reading = false;
      if (ec == asio::error::operation_aborted || !links.contains(id)) return;
      if (ec) return Lost(id);
      if (link->close_when_sent || link->window == 0) return;
      asio::error_code rec;
      const size_t ready = link->socket.available(rec);
      std::vector<uint8_t> bytes(std::clamp<size_t>(ready, 1, std::min(kReadChunk, link->window)));
      const size_t n = link->socket.read_some(asio::buffer(bytes), rec);
      if (rec == asio::error::would_block || rec == asio::error::try_again) return StartRead(id, link);
      if (rec) return Lost(id);
      bytes.resize(n);
      if (link->window != SIZE_MAX) link->window -= std::min(n, link->window);
      events.push_back({NetEvent::Kind::Data, id, std::move(bytes)});
      StartRead(id, link);
    });
  }

  // Writes what the system takes, then waits until it takes more. What it took leaves Unsent
  // at once, so Unsent and InFlight never count a byte twice. From Send it writes once and
  // leaves the rest to the next poll (as a write begun there would), and a failed write is
  // reported by that poll, as a lost link always is.
  void StartWrite(PeerId id, std::shared_ptr<Link> link, bool in_poll = false) {
    for (;;) {
      if (link->out.empty() && link->close_when_sent) {
        link_closed = true;
        asio::error_code ec;
        link->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        link->socket.close(ec);
        links.erase(id);
        return;
      }
      if (link->writing || link->out.empty() || !link->open) return;
      asio::error_code ec;
      const std::vector<uint8_t>& front = link->out.front();
      const size_t n = link->socket.write_some(asio::buffer(front) + link->written, ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) break;
      if (ec && in_poll) return Lost(id);
      if (ec) break;
      link->unsent -= n;
      link->written += n;
      if (link->written == front.size()) {
        link->out.pop_front();
        link->written = 0;
      }
      if (!in_poll) break;
    }
    link->writing = true;
    link->socket.async_wait(asio::socket_base::wait_write, [this, id, link](const asio::error_code& ec) {
      link->writing = false;
      if (ec == asio::error::operation_aborted || !links.contains(id)) return;
      if (ec) return Lost(id);
      StartWrite(id, link, true);
    });
  }

  // One poll takes at most kAcceptsPerPoll links; more wait in the system's backlog. When
  // an accept fails (no descriptor left) the listener rests until a link closes or
  // kAcceptRetryMs passed, instead of failing again at once.
  void StartAccept() {
    if (accepting || accept_failed || accepted >= kAcceptsPerPoll || !acceptor.is_open()) return;
    accepting = true;
    acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
      accepting = false;
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (ec) {
        accept_failed = true;
        link_closed = false;
        accept_retry_at = clock->NowMs() + kAcceptRetryMs;
        return;
      }
      ++accepted;
      auto link = std::make_shared<Link>(io);
      link->socket = std::move(socket);
      asio::error_code ignored;
      link->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      link->socket.non_blocking(true, ignored);
      link->address = link->socket.remote_endpoint(ignored).address().to_string();
      const PeerId id = next_id++;
      link->open = true;
      link->window = initial_window;
      links.emplace(id, link);
      events.push_back({NetEvent::Kind::Accepted, id, {}});
      StartRead(id, link);
      StartAccept();
    });
  }

  void ResumeAccept() {
    if (accept_failed && (link_closed || clock->NowMs() >= accept_retry_at)) accept_failed = false;
    StartAccept();
  }
};

TcpTransport::TcpTransport() : impl_(std::make_unique<Impl>()) {}
TcpTransport::~TcpTransport() = default;

bool TcpTransport::Listen(const std::string& host, uint16_t port, std::string& error) {
  if (impl_->stand_in) return impl_->stand_in->Listen(host, port, error);
  StopListening();
  asio::error_code ec;
  const asio::ip::address address = host.empty() ? asio::ip::address(asio::ip::address_v4::any())
                                                 : asio::ip::make_address(host, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, port);
  auto& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  if (!ec) a.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = ec.message();
    asio::error_code ignored;
    a.close(ignored);
    return false;
  }
  impl_->StartAccept();
  return true;
}

uint16_t TcpTransport::ListenPort() const {
  if (impl_->stand_in) return impl_->stand_in->ListenPort();
  asio::error_code ec;
  const auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void TcpTransport::StopListening() {
  if (impl_->stand_in) return impl_->stand_in->StopListening();
  asio::error_code ec;
  impl_->acceptor.close(ec);
}

PeerId TcpTransport::Connect(const std::string& address, uint16_t port, const std::string& from) {
  if (impl_->stand_in) return impl_->stand_in->Connect(address, port, from);
  asio::error_code ec;
  std::vector<asio::ip::tcp::endpoint> endpoints;
  const asio::ip::address ip = asio::ip::make_address(address, ec);
  if (!ec) {
    endpoints.emplace_back(ip, port);
  } else {
    // A computer name: the one lookup that may block, as the system's resolver does.
    asio::ip::tcp::resolver resolver(impl_->io);
    for (const auto& entry : resolver.resolve(address, std::to_string(port), ec)) endpoints.push_back(entry.endpoint());
    if (ec || endpoints.empty()) return kNoPeer;
  }
  const PeerId id = impl_->next_id++;
  auto link = std::make_shared<Impl::Link>(impl_->io);
  link->window = impl_->initial_window;
  impl_->links.emplace(id, link);
  Impl* impl = impl_.get();
  auto done = [impl, id, link](const asio::error_code& error) {
    if (error == asio::error::operation_aborted || !impl->links.contains(id)) return;
    if (error) {
      impl->links.erase(id);
      impl->events.push_back({NetEvent::Kind::ConnectFailed, id, {}});
      return;
    }
    asio::error_code ignored;
    link->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    link->socket.non_blocking(true, ignored);
    link->open = true;
    impl->events.push_back({NetEvent::Kind::Connected, id, {}});
    impl->StartRead(id, link);
    impl->StartWrite(id, link);
  };
  if (from.empty()) {
    asio::async_connect(link->socket, endpoints,
                        [done](const asio::error_code& error, const asio::ip::tcp::endpoint&) { done(error); });
    return id;
  }
  // From a given local address: the socket is bound first and tries the first endpoint.
  const asio::ip::address local = asio::ip::make_address(from, ec);
  if (!ec) link->socket.open(endpoints.front().protocol(), ec);
  if (!ec) link->socket.bind({local, 0}, ec);
  if (ec) {
    impl_->links.erase(id);
    return kNoPeer;
  }
  link->socket.async_connect(endpoints.front(), done);
  return id;
}

bool TcpTransport::Send(PeerId peer, std::span<const uint8_t> bytes) {
  if (impl_->stand_in) return impl_->stand_in->Send(peer, bytes);
  auto it = impl_->links.find(peer);
  if (it == impl_->links.end()) return false;
  if (bytes.empty()) return true;
  auto& link = it->second;
  if (link->unsent + bytes.size() > impl_->send_limit) {
    impl_->Lost(peer);
    return false;
  }
  link->out.emplace_back(bytes.begin(), bytes.end());
  link->unsent += bytes.size();
  impl_->StartWrite(peer, link);
  return true;
}

void TcpTransport::SetReadWindow(PeerId peer, size_t bytes) {
  if (impl_->stand_in) return impl_->stand_in->SetReadWindow(peer, bytes);
  auto it = impl_->links.find(peer);
  if (it == impl_->links.end()) return;
  it->second->window = bytes;
  impl_->StartRead(peer, it->second);
}

void TcpTransport::SetInitialReadWindow(size_t bytes) {
  if (impl_->stand_in) return impl_->stand_in->SetInitialReadWindow(bytes);
  impl_->initial_window = bytes;
}

void TcpTransport::SetSendLimit(size_t bytes) {
  if (impl_->stand_in) return impl_->stand_in->SetSendLimit(bytes);
  impl_->send_limit = bytes;
}

size_t TcpTransport::Unsent(PeerId peer) const {
  if (impl_->stand_in) return impl_->stand_in->Unsent(peer);
  auto it = impl_->links.find(peer);
  return it == impl_->links.end() ? 0 : it->second->unsent;
}

size_t TcpTransport::InFlight(PeerId peer) const {
  if (impl_->stand_in) return impl_->stand_in->InFlight(peer);
  auto it = impl_->links.find(peer);
  if (it == impl_->links.end() || !it->second->open) return 0;
  int queued = 0;
  if (::ioctl(it->second->socket.native_handle(), TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<size_t>(queued);
}

void TcpTransport::Close(PeerId peer) {
  if (impl_->stand_in) return impl_->stand_in->Close(peer);
  auto it = impl_->links.find(peer);
  if (it == impl_->links.end()) return;
  impl_->Release(*it->second);
  impl_->links.erase(it);
}

void TcpTransport::CloseWhenSent(PeerId peer) {
  if (impl_->stand_in) return impl_->stand_in->CloseWhenSent(peer);
  auto it = impl_->links.find(peer);
  if (it == impl_->links.end()) return;
  auto link = it->second;
  link->close_when_sent = true;
  if (link->open && !link->writing) impl_->StartWrite(peer, link);
}

std::string TcpTransport::RemoteAddress(PeerId peer) const {
  if (impl_->stand_in) return impl_->stand_in->RemoteAddress(peer);
  auto it = impl_->links.find(peer);
  return it == impl_->links.end() ? std::string() : it->second->address;
}

void TcpTransport::SetClock(sys::Clock& clock) {
  if (impl_->stand_in) return impl_->stand_in->SetClock(clock);
  impl_->clock = &clock;
}

bool TcpTransport::IsOpen(PeerId peer) const {
  return impl_->stand_in ? impl_->stand_in->IsOpen(peer) : impl_->links.contains(peer);
}

std::vector<NetEvent> TcpTransport::Poll() {
  if (impl_->stand_in) return impl_->stand_in->Poll();
  if (impl_->io.stopped()) impl_->io.restart();
  impl_->ResumeAccept();
  impl_->io.poll();
  std::vector<NetEvent> out;
  out.swap(impl_->events);
  // The next poll's share starts now: what a Wait accepts before it counts in it.
  impl_->accepted = 0;
  return out;
}

bool TcpTransport::Wait(int max_ms) {
  if (impl_->stand_in) return impl_->stand_in->Wait(max_ms);
  if (impl_->io.stopped()) impl_->io.restart();
  // A wait of no time still asks the system what is ready (a timed run of no time would not).
  if (max_ms <= 0) return impl_->io.poll_one() > 0;
  return impl_->io.run_one_for(std::chrono::milliseconds(max_ms)) > 0;
}

void TcpTransport::UseStandIn(std::unique_ptr<LinkStandIn> stand_in) {
  stand_in->SetInitialReadWindow(impl_->initial_window);
  stand_in->SetSendLimit(impl_->send_limit);
  stand_in->SetClock(*impl_->clock);
  impl_->stand_in = std::move(stand_in);
}

}  // namespace velna::net
