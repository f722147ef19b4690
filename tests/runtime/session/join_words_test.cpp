// What a joiner is told when the master ends its join: words that say what happened, wherever
// it reads frames; amid a file's bytes nothing, the link ends at once. And the bounds that
// decide it: whose index is free, how slow a join may be, how long its end may take.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/frame_reader.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/runtime/session/raw_joiner.h"
#include "tests/platform/net/link_wait.h"

namespace velna::runtime::testing {
namespace {

std::string Refused(std::string_view words) { return std::string(kJoinRefusedPrefix) + std::string(words); }

// Players hold the indexes from `first` on.
void PlayersFrom(RuntimeContext& mc, uint8_t first) {
  for (uint8_t i = first; i < kNetPlayerCount; ++i) mc.Session.NetPlayers[i].Slot = i;
}

size_t HeadersHeard(const RawJoiner& j) {
  return static_cast<size_t>(std::count_if(j.Words().begin(), j.Words().end(),
                                           [](const std::string& w) { return w.find('\\') != std::string::npos; }));
}

// Answers the headers it holds until it holds the one whose path ends with `name`.
void AnswerUntilHeld(SessionFixture& f, RawJoiner& j, const std::string& name) {
  f.Settle([&] {
    j.Poll();
    if (j.Held().ends_with(name)) return true;
    j.AnswerHeld();
    return false;
  });
  ASSERT_TRUE(j.Held().ends_with(name)) << f.master->h.log.str();
}

// Once a header went out, whatever follows is the file's bytes to the joiner: a join ended
// there, its answer on its way, amid the file's bytes or with its last bytes still queued, is
// told nothing and its link closes at once (a link that waits to send words would wait on a
// joiner that may never read).
TEST(JoinWords, AJoinEndedWhereAFrameWouldBeTakenForFileBytesIsClosedAtOnceUntold) {
  const struct {
    const char* what;
    size_t big;  // a game file of this size is the one ended in; 0: the end's header
    JoiningPeer::Step step;
  } cases[] = {
      {"its answer to the end's header on its way", 0, JoiningPeer::Step::WaitHeaderAnswer},
      {"amid a file's bytes", 3 << 20, JoiningPeer::Step::SendingData},
      {"the file's last bytes queued", 900 << 10, JoiningPeer::Step::WaitFileDone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionLink& link = *mc.Session.Link;
    if (c.big) f.master->h.game.Write("maps/big.map", std::string(c.big, 'b'));
    RawJoiner j(MasterPort(f), RawJoiner::Stop::HoldHeaders);
    AnswerUntilHeld(f, j, c.big ? "big.map" : std::string(kCurrentUsersFile));
    ASSERT_EQ(link.Joining.size(), 1u);
    JoiningPeer& jp = *link.Joining[0];
    const net::PeerId id = jp.Id;
    const uint64_t taken = j.FileBytes();
    if (c.big) {
      // It answers and reads no more: the master queues what it may.
      j.AnswerHeld();
      j.Poll();
      f.Settle([&] { return jp.step == c.step; });
      ASSERT_EQ(jp.step, c.step);
      ASSERT_GT(link.Transport.Unsent(id), 0u);
      f.master->h.clock.Advance(kJoinStallMs + 1);
      PollSession(mc);
    } else {
      // The end's deadline passes as its answer is written, before the master reads it.
      f.master->h.clock.Advance(jp.FinishBy - f.master->h.clock.Peek() + 1);
      j.AnswerHeld();
      ServiceJoins(mc);
    }
    EXPECT_TRUE(link.Joining.empty());
    EXPECT_FALSE(link.Transport.IsOpen(id)) << "closed at once";
    f.Settle([&] {
      j.Poll();
      return j.Closed();
    });
    EXPECT_TRUE(j.Closed());
    EXPECT_EQ(j.Told(), "");
    if (!c.big) {
      EXPECT_EQ(j.FileBytes(), taken) << "no frame came as the file's bytes";
    }
  }
}

// A link that never answers: what it hears, read as a joiner reads frames, until the master
// closes it.
struct BareLink {
  explicit BareLink(int socket) : fd(socket) {
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  ~BareLink() {
    if (fd >= 0) ::close(fd);
  }
  BareLink(const BareLink&) = delete;
  BareLink& operator=(const BareLink&) = delete;

  void Write(const std::string& bytes) const { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Reads what arrived; true once the link is closed.
  bool Read() {
    uint8_t in[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, in, sizeof in, 0)) > 0) reader.Append(std::span(in, static_cast<size_t>(n)));
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
    for (auto item = reader.Next(); item.kind == net::FrameReader::Kind::Frame; item = reader.Next()) {
      const auto f = ParseFrame(std::string_view(reinterpret_cast<const char*>(item.Data.data()), item.Data.size()));
      if (!f) continue;
      heard.push_back(f->Command == kChatWord ? f->Parameter : f->Command);
    }
    return closed;
  }

  int fd;
  net::FrameReader reader;
  std::vector<std::string> heard;  // words, and chat lines as their text
  bool closed = false;
};

// A link the master ends before it answered its greeting is told why after the greeting,
// whether it stayed silent, said the wrong thing, or was shed for a newcomer at the master's
// bound of links; so too when it is ended in the very poll that greeted it (its words queue
// behind the greeting and go out before the link closes).
TEST(JoinWords, ALinkEndedBeforeItAnsweredItsGreetingIsToldWhy) {
  const std::string bad_answer = Frame("%RECEIVEOK", "9");
  const std::string too_long(net::FrameReader::kMaxTextFrame + 100, 'x');
  const struct {
    const char* what;
    std::string says;       // written before the master's first look at the link
    bool newcomer = false;  // a second link comes, at a bound of one link
    bool together = false;  // the newcomer reaches the listener before the master looks
    int64_t silent_ms = 0;  // the master's clock moves on this much once it greeted the link
    std::string_view words;
  } cases[] = {
      {"silent past its seconds", "", false, false, kGreetingMs + 1, kNoAnswerWords},
      {"another answer", bad_answer, false, false, 0, kWrongAnswerWords},
      {"a frame over its bound", too_long, false, false, 0, kWrongAnswerWords},
      {"words that are no frame", std::string("hello") + '\0', false, false, 0, kWrongAnswerWords},
      {"shed for a newcomer", "", true, false, 0, kLinksFullWords},
      {"shed for a newcomer in the poll that greeted it", "", true, true, 0, kLinksFullWords},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionLink& link = *mc.Session.Link;
    if (c.newcomer) link.MostLinks = 1;
    BareLink first(ConnectFrom("127.0.0.2", MasterPort(f)));
    ASSERT_GE(first.fd, 0);
    if (!c.says.empty()) first.Write(c.says);
    std::unique_ptr<BareLink> second;
    if (c.together) second = std::make_unique<BareLink>(ConnectFrom("127.0.0.3", MasterPort(f)));
    if (c.silent_ms > 0 || (c.newcomer && !c.together)) {
      f.Settle([&] { return !link.Joining.empty(); });
      ASSERT_EQ(link.Joining.size(), 1u) << "greeted";
      f.master->h.clock.Advance(c.silent_ms);
    }
    if (c.newcomer && !c.together) second = std::make_unique<BareLink>(ConnectFrom("127.0.0.3", MasterPort(f)));
    f.Settle([&] { return first.Read(); });
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"%CON_WITH_HOST", Refused(c.words)}));
    if (second) {
      second->Read();
      EXPECT_EQ(second->heard, std::vector<std::string>{"%CON_WITH_HOST"}) << "the newcomer is greeted";
      EXPECT_FALSE(second->closed);
    }
  }
}

// With one index left, a join that waits while another takes it is told that a user is coming
// into the last place, and a newcomer during that end is told to try again shortly: the
// end may fail, and then the place is free. Once players hold every index, the words say
// there are too many users.
TEST(JoinWords, TheLastIndexInAJoinsEndIsNotToldAsTooManyUsers) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  PlayersFrom(mc, 2);
  RawJoiner first(MasterPort(f), RawJoiner::Stop::AtUsersFile, "127.0.0.2");
  f.Settle([&] {
    first.Poll();
    return HeadersHeard(first) >= 2;
  });
  RawJoiner waiting(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.3");
  f.Settle([&] {
    first.Poll();
    waiting.Poll();
    return waiting.Closed();
  });
  ASSERT_TRUE(mc.Session.JoinInProgress) << "the first is in its end";
  EXPECT_TRUE(waiting.Greeted());
  EXPECT_EQ(waiting.Told(), Refused(kLastIndexEndingWords));
  EXPECT_EQ(HeadersHeard(waiting), 0u);

  RawJoiner during(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.4");
  f.Settle([&] {
    during.Poll();
    return during.Closed();
  });
  EXPECT_TRUE(during.Heard("-2"));
  EXPECT_FALSE(during.Heard("-1"));

  // The end fails: the place is free again.
  f.master->h.clock.Advance(kJoinEndMs + 1);
  f.Settle([&] {
    first.Poll();
    return first.Closed();
  });
  f.master->h.clock.Advance(JoinEndBudget::kWindowMs);  // the failed end's pause is behind
  RawJoiner after(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.5");
  f.Settle([&] {
    after.Poll();
    return after.Heard("JOINOK") || after.Closed();
  });
  EXPECT_TRUE(after.Heard("JOINOK"));

  RawJoiner full(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.6");
  f.Settle([&] {
    full.Poll();
    return full.Closed();
  });
  EXPECT_TRUE(full.Heard("-1")) << "players hold every index";
}

// A join whose files are done waits for its end; when players took every index meanwhile, its
// end cannot start and it is told there are too many users.
TEST(JoinWords, AReadyJoinWhoseIndexPlayersTookIsToldSo) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  PlayersFrom(mc, 2);
  const int64_t blocked_at = f.master->h.clock.Peek();
  link.Ends.Started(blocked_at);  // no end may start yet
  RawJoiner ready(MasterPort(f), RawJoiner::Stop::Never);
  f.Settle([&] {
    ready.Poll();
    return !link.Joining.empty() && link.Joining[0]->step == JoiningPeer::Step::WaitTurn;
  });
  ASSERT_FALSE(link.Joining.empty());
  ASSERT_EQ(link.Joining[0]->step, JoiningPeer::Step::WaitTurn);
  mc.Session.NetPlayers[1].Slot = 1;  // a player took the last index
  f.master->h.clock.Advance(1000);
  link.Ends.Ended(f.master->h.clock.Peek(), false);
  f.master->h.clock.Advance(JoinEndBudget::kWindowMs);
  f.Settle([&] {
    ready.Poll();
    return ready.Closed();
  });
  EXPECT_TRUE(ready.Closed());
  EXPECT_FALSE(ready.Heard("JOIN"));
  EXPECT_EQ(ready.Told(), Refused(kNoIndexWords));
}

// A join that answered nothing within its grace claims no index; when it wakes it goes on if
// the joins that claim indexes, itself among them, fit the free ones, and is told the others
// claimed them if not.
TEST(JoinWords, AWakingJoinGoesOnWhenTheClaimsFitTheFreeIndexes) {
  for (const uint8_t free : {2, 1}) {
    SCOPED_TRACE(std::to_string(free) + " free");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    PlayersFrom(mc, static_cast<uint8_t>(1 + free));
    RawJoiner sleeper(MasterPort(f), RawJoiner::Stop::HoldHeaders, "127.0.0.2");
    f.Settle([&] {
      sleeper.Poll();
      return !sleeper.Held().empty();
    });
    f.master->h.clock.Advance(kIdleGraceMs);
    RawJoiner other(MasterPort(f), RawJoiner::Stop::HoldHeaders, "127.0.0.3");
    f.Settle([&] {
      sleeper.Poll();
      other.Poll();
      if (HeadersHeard(other) == 1) other.AnswerHeld();
      return HeadersHeard(other) >= 2;
    });
    ASSERT_GE(HeadersHeard(other), 2u) << "the other took a place and claims an index";
    ASSERT_TRUE(sleeper.AnswerHeld());
    f.Settle([&] {
      sleeper.Poll();
      other.Poll();
      return sleeper.Closed() || HeadersHeard(sleeper) >= 2;
    });
    if (free == 2) {
      EXPECT_FALSE(sleeper.Closed());
      EXPECT_EQ(HeadersHeard(sleeper), 2u) << "it takes the game";
      EXPECT_EQ(sleeper.Told(), "");
    } else {
      EXPECT_TRUE(sleeper.Closed());
      EXPECT_EQ(sleeper.Told(), Refused(kIndexesClaimedWords));
    }
  }
}

// The end's deadline follows the joiner's slowest answer to a header, not its last: one whose
// first answer came 0.9 s late and the rest at once may take 3 s over its end.
TEST(JoinWords, AnEndIsTimedByTheSlowestAnswerNotTheLast) {
  SessionFixture f;
  for (int i = 0; i < 3; ++i) f.master->h.game.Write("maps/s" + std::to_string(i) + ".map", std::string(2000, 's'));
  RawJoiner j(MasterPort(f), RawJoiner::Stop::HoldHeaders);
  int64_t held_since = -1;
  int answered = 0;
  RunFrames(f, 20000, [&](int64_t t) {
    j.Poll();
    if (!j.Held().empty()) {
      if (held_since < 0) held_since = t;
      const bool users = j.Held().ends_with(std::string(kCurrentUsersFile));
      if (t - held_since >= (answered == 0 ? 900 : users ? 3000 : 0)) {
        j.AnswerHeld();
        ++answered;
        held_since = -1;
      }
    }
    return !j.Heard("JOINOK") && !j.Closed();
  });
  EXPECT_GT(answered, 3);
  EXPECT_TRUE(j.Heard("JOINOK")) << f.master->h.log.str();
  EXPECT_TRUE(f.master->ctx().Session.PeerActive[1]);
}

// The master greets a runtime and, the runtime silent past its seconds, ends its join in
// words; both reach the runtime in one read. Its box gives the master's words as a refusal,
// its chat has them as the master's notice, and no player said them.
TEST(JoinWords, WordsEndingAJoinInTheReadThatGreetedItAreItsRefusal) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  SessionPeer& j = f.AddJoiner();
  bool ended = false;
  j.h.window.EachPump([&] {
    // Before the runtime reads anything: greeted, then silent past its seconds.
    if (!ended) {
      ASSERT_TRUE(net::testing::RunUntil({&link.Transport}, [&] { PollSession(mc); }, [&] { return !link.Joining.empty(); }));
      f.master->h.clock.Advance(kGreetingMs + 1);
      ASSERT_TRUE(net::testing::RunUntil({&link.Transport}, [&] { PollSession(mc); }, [&] { return link.Joining.empty(); }));
      ended = true;
    }
    PollSession(mc);
  });
  EXPECT_FALSE(f.Join(j));
  EXPECT_TRUE(ended);
  ASSERT_FALSE(j.boxes.empty());
  EXPECT_EQ(j.boxes.back(), std::string(kRefusedTitle) + "127.0.0.1|" + std::string(kNoAnswerWords));
  EXPECT_TRUE(j.ChatHas("3" + Refused(kNoAnswerWords)));
  EXPECT_FALSE(j.ChatHas("0" + Refused(kNoAnswerWords))) << "no player's chat line";
  EXPECT_TRUE(FilesUnder(j.h.game.Path() / "remotes").empty()) << "it took nothing";
  EXPECT_FALSE(j.ctx().Session.Link) << "the join is over";
}

// Words ending the join are its refusal at every step before the game: alone before any
// greeting, or after it in the same read.
TEST(JoinWords, WordsEndingAJoinAreItsRefusalAtEveryStep) {
  const std::string words = Refused(kLinksFullWords);
  const struct {
    const char* what;
    std::string says;
  } cases[] = {
      {"before any greeting", Frame(std::string(kChatWord), words)},
      {"after the greeting, in one write", Frame("%CON_WITH_HOST", "") + Frame(std::string(kChatWord), words)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionPeer j(false);
    net::TcpTransport master;
    std::string error;
    ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
    j.ctx().Session.NetPort = master.ListenPort();
    j.h.window.EachPump([&] {
      for (const net::NetEvent& e : master.Poll()) {
        if (e.kind != net::NetEvent::Kind::Accepted) continue;
        master.Send(e.peer, Bytes(c.says));
        master.CloseWhenSent(e.peer);
      }
    });
    EXPECT_FALSE(JoinMaster(j.ctx(), "127.0.0.1"));
    ASSERT_FALSE(j.boxes.empty());
    EXPECT_EQ(j.boxes.back(), std::string(kRefusedTitle) + "127.0.0.1|" + std::string(kLinksFullWords));
    EXPECT_TRUE(j.ChatHas("3" + words));
    EXPECT_FALSE(j.ChatHas("0" + words));
  }
}

// Once the join is done, a line that reads like the words ending a join is a player's chat
// line: a player may be named so. It neither ends nor unsettles anyone's game.
TEST(JoinWords, WordsLikeAJoinsEndAreAChatLineOnceTheJoinIsDone) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  const std::string line = Refused("농담입니다");
  SendNetCommand(a.ctx(), std::string(kChatWord), line);
  f.Settle([&] { return b.ChatHas("0" + line); });
  for (SessionPeer* p : {f.master.get(), &b}) {
    EXPECT_TRUE(p->ChatHas("0" + line));
    ASSERT_TRUE(p->ctx().Session.Link);
    EXPECT_TRUE(p->ctx().Session.Link->Receive.Refusal.empty());
  }
  EXPECT_TRUE(f.master->ctx().Session.PeerActive[1] && f.master->ctx().Session.PeerActive[2]);
}

}  // namespace
}  // namespace velna::runtime::testing
