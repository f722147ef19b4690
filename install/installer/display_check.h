#pragma once
#include <poll.h>
#include <stddef.h>

namespace velna::install {

// The clock and the wait a look at a display's server runs on: the kernel's, or a test's.
struct ServerWait {
  long long (*now)(void* context);  // milliseconds of a monotonic clock
  int (*wait)(void* context, struct pollfd* fds, unsigned long count, int ms);  // as poll()
  void* context;
};
ServerWait KernelServerWait();

// How long a display's server has to answer: a live one answers at once (over the network
// within a round trip); one going away may take the connection and never answer it.
constexpr int kAnswerMs = 10000;

// Whether a server at `address` answers `hello` within kAnswerMs: connected, asked, and the
// start of its answer read (in as many pieces as it comes in). A server that is going away may
// still hold its listening socket, so taking the connection shows nothing; its end, or none in
// time, is no answer.
bool ServerAnswers(int family, const void* address, unsigned length, const void* hello, size_t size,
                   const ServerWait& wait);

// Whether the display zenity shows on answers: the Wayland compositor (asked for a sync) or the
// X server (local at its sockets, else over TCP, with the authority file's cookie where a proxy
// checks it).
bool DisplayAnswers();

}  // namespace velna::install
