// The look at a display's server on a clock of the test's own: its answer counts in as many
// pieces as it comes in, within ten seconds and no longer. The server is a socket the test
// holds; each wait the look makes moves the clock on to the server's next piece, or by the
// whole wait when none comes in it, and nothing waits in real time.
#include "install/installer/display_check.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

// A server at a local socket that answers in pieces, each due at a time of the fake clock.
struct PiecewiseServer {
  int listener = -1, client = -1;
  long long now = 0;
  long long started = -1;            // when the look began (its first reading of the clock)
  std::vector<std::pair<long long, size_t>> pieces;  // when each is sent (from the look's start), its size
  std::string answer, heard;
  size_t next_piece = 0, sent = 0;
  bool waited_without_bound = false;  // a wait asked for ever
};

long long Now(void* context) {
  auto* s = static_cast<PiecewiseServer*>(context);
  if (s->started < 0) s->started = s->now;
  return s->now;
}

// Takes the connection, then sends the next piece when it is due within `ms` (the clock then
// at its time), else lets `ms` pass; then tells what the socket has, at once.
int Wait(void* context, pollfd* fds, unsigned long count, int ms) {
  auto* s = static_cast<PiecewiseServer*>(context);
  if (s->client < 0) s->client = accept4(s->listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  char said[256];
  for (ssize_t n; s->client >= 0 && (n = read(s->client, said, sizeof said)) > 0;) s->heard.append(said, n);
  if (ms < 0) s->waited_without_bound = true;
  const bool more = s->next_piece < s->pieces.size();
  const long long next = more ? s->started + s->pieces[s->next_piece].first : -1;
  if (more && ms >= 0 && next <= s->now + ms) {
    s->now = next < s->now ? s->now : next;
    const size_t size = s->pieces[s->next_piece++].second;
    if (send(s->client, s->answer.data() + s->sent, size, MSG_NOSIGNAL) < 0) return -1;
    s->sent += size;
  } else if (ms >= 0) {
    s->now += ms;
  }
  return poll(fds, count, 0);
}

// An X server's refusal header: the start of an answer (8 bytes).
const std::string kRefusal("\0\0\x0b\0\0\0\0\0", 8);

struct PiecesCase {
  const char* what;
  std::vector<std::pair<long long, size_t>> pieces;  // when (ms from the look's start), how many bytes
  bool answers;
  long long took;  // on the fake clock
};

const PiecesCase kPiecesCases[] = {
    {"the whole answer at once", {{0, 8}}, true, 0},
    {"a byte a second", {{1000, 1}, {2000, 1}, {3000, 1}, {4000, 1}, {5000, 1}, {6000, 1}, {7000, 1}, {8000, 1}},
     true, 8000},
    {"its last bytes at the bound's last moment", {{1, 3}, {2, 3}, {9999, 2}}, true, 9999},
    {"its last bytes past ten seconds: too late", {{1, 3}, {2, 3}, {10001, 2}}, false, 10000},
    {"half an answer, then nothing", {{1, 2}, {2, 2}}, false, 10000},
    {"nothing at all", {}, false, 10000},
};

void PrintTo(const PiecesCase& c, std::ostream* out) { *out << c.what; }

class PiecewiseAnswer : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(PiecewiseAnswer, CountsWithinTenSecondsOnly) {
  const PiecesCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = (dir / "X0").string();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  memcpy(address.sun_path, path.data(), path.size());
  const auto length = static_cast<unsigned>(offsetof(sockaddr_un, sun_path) + path.size());
  PiecewiseServer server;
  server.listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_EQ(bind(server.listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(server.listener, 4), 0);
  server.now = 5'000'000;
  server.pieces = c.pieces;
  server.answer = kRefusal;
  const std::string hello = "hello, server";
  const ServerWait wait = {Now, Wait, &server};
  EXPECT_EQ(ServerAnswers(AF_UNIX, &address, length, hello.data(), hello.size(), wait), c.answers);
  EXPECT_EQ(server.now - server.started, c.took);
  EXPECT_FALSE(server.waited_without_bound);
  EXPECT_EQ(server.heard.rfind(hello, 0), 0u) << server.heard;
  if (server.client >= 0) close(server.client);
  close(server.listener);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PiecewiseAnswer, ::testing::ValuesIn(kPiecesCases));

}  // namespace
}  // namespace velna::install
