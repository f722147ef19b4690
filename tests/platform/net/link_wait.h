#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/net/tcp_transport.h"

namespace velna::net::testing {

// How long a test waits in real time for what its links are to do: far beyond what loopback
// takes, so only a fault runs into it.
inline constexpr std::chrono::seconds kLinkPatience{30};
// How long a round that is still waiting waits on each transport in turn for something to be
// ready.
inline constexpr int kWaitSliceMs = 2;

// Waits until one of `ends` has something ready and runs it: what is ready at once first,
// then a slice on each in turn. False when a slice passed on each with nothing ready.
inline bool WaitOnAny(std::span<TcpTransport* const> ends) {
  for (TcpTransport* t : ends)
    if (t->Wait(0)) return true;
  for (TcpTransport* t : ends)
    if (t->Wait(kWaitSliceMs)) return true;
  return false;
}

// Runs `round` (which polls the ends) until `done`, or until kLinkPatience passed on the
// steady clock; between rounds it waits on `ends` until one has something ready (or a slice
// passed) instead of polling again at once. True when `done`.
inline bool RunUntil(std::span<TcpTransport* const> ends, const std::function<void()>& round,
                     const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + kLinkPatience;
  for (;;) {
    round();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    WaitOnAny(ends);
  }
}

inline bool RunUntil(std::initializer_list<TcpTransport*> ends, const std::function<void()>& round,
                     const std::function<bool()>& done) {
  return RunUntil(std::span<TcpTransport* const>(ends.begin(), ends.size()), round, done);
}

// Runs `round` until a slice passes with nothing ready on any of `ends`: what the links
// were to do is done (or kLinkPatience passed). True when they went quiet.
inline bool RunUntilQuiet(std::span<TcpTransport* const> ends, const std::function<void()>& round) {
  const auto until = std::chrono::steady_clock::now() + kLinkPatience;
  for (;;) {
    round();
    if (!WaitOnAny(ends)) {
      round();
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

inline bool RunUntilQuiet(std::initializer_list<TcpTransport*> ends, const std::function<void()>& round) {
  return RunUntilQuiet(std::span<TcpTransport* const>(ends.begin(), ends.size()), round);
}

}  // namespace velna::net::testing
