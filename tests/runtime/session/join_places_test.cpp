// Places for joins: a newcomer who finds every place held waits for one and the join making
// the least progress gives way, from whatever addresses the others come; a join that keeps
// taking its files, however slowly, is never failed for its pace; a kicked player's address
// stays out until joining is opened again; churn on the listener does not keep a join long.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/frame_reader.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

std::function<std::string()> Addresses(const std::string& one) {
  if (!one.empty()) return [one] { return one; };
  auto n = std::make_shared<int>(0);
  return [n] { return "127.0.0." + std::to_string(30 + (*n)++ % 200); };
}

bool Refused(const RawJoiner& r) { return r.Heard("-1") || r.Heard("-2") || r.Heard("-3"); }

// Seven joins answer each header 4.8 s late and so hold every place for minutes; they come
// back when closed. From the honest player's own address, from one other or from many, an
// honest joiner who comes is never refused, and joins within seconds, again and again.
TEST(JoinPlaces, JoinsAnsweringEachHeaderLateGiveWayToANewcomer) {
  for (const char* from : {"127.0.0.1", "127.0.0.2", ""}) {
    SCOPED_TRACE(from);
    SessionFixture f;
    for (int i = 0; i < 40; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(100, 'm'));
    Crowd slow(f, 7, RawJoiner::Stop::HoldHeaders, Addresses(from), true);
    std::unique_ptr<RawJoiner> honest;
    int64_t came = 0, slowest = 0;
    int joins = 0, refusals = 0;
    RunFrames(f, 90000, [&](int64_t t) {
      slow.Poll();
      for (size_t i = 0; i < slow.links.size(); ++i) {
        if (slow.links[i]->Held().empty()) continue;
        if (slow.held_since[i] < 0) slow.held_since[i] = t;
        if (t - slow.held_since[i] >= 4800) {
          slow.links[i]->AnswerHeld();
          slow.held_since[i] = -1;
        }
      }
      if (honest) honest->Poll();
      if (honest && honest->Heard("JOINOK")) {
        ++joins;
        slowest = std::max(slowest, t - came);
        honest.reset();
      } else if (honest && honest->Closed()) {
        refusals += Refused(*honest);
        honest.reset();
      }
      if (!honest && t >= 10000 + 20000 * joins) {
        came = t;
        honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.1");
      }
      return true;
    });
    EXPECT_GE(joins, 3);
    EXPECT_EQ(refusals, 0);
    EXPECT_LE(slowest, kJoinGraceMs + 1000) << "a slow join past its grace gave way at once";
    EXPECT_EQ(slow.joined, 0) << "the slow ones still download";
  }
}

// An honest joiner that reads its files slowly: at most `per_frame` bytes a frame, through a
// small receive buffer, so the bytes wait at the master as on a slow link.
class SlowReader {
 public:
  explicit SlowReader(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~SlowReader() { ::close(fd_); }

  bool Connected() const { return connected_; }
  bool Closed() const { return closed_; }
  bool Joined() const { return joined_; }

  void Poll(size_t per_frame) {
    if (per_frame == 0) return;
    std::vector<uint8_t> bytes(per_frame);
    const ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    if (n == 0) closed_ = true;
    if (n <= 0) return;
    bytes.resize(static_cast<size_t>(n));
    reader_.Append(bytes);
    for (auto item = reader_.Next(); item.kind != net::FrameReader::Kind::None; item = reader_.Next()) {
      if (item.kind == net::FrameReader::Kind::Raw) {
        if (!reader_.InRawMode()) Say("%RECEIVEOK", "9");
        continue;
      }
      const auto f = ParseFrame(std::string_view(reinterpret_cast<const char*>(item.Data.data()), item.Data.size()));
      if (!f) continue;
      if (f->Command == "%CON_WITH_HOST") Say("%CON_READY_OK", "21");
      if (f->Command == "%Proc1") Say("%PROC_2", "1");
      if (f->Command == "JOINOK") joined_ = true;
      if (f->Command.size() > 15 && f->Command.front() == '%' && f->Command.find('\\') != std::string::npos) {
        const uint64_t size = std::stoull(f->Parameter);
        Say("%RECEIVEOK", "9");
        if (size > 0) reader_.ExpectRaw(size);
      }
    }
  }

 private:
  void Say(const std::string& word, const std::string& parameter) {
    const std::string frame = *BuildFrame(word, parameter);
    ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
  }

  int fd_;
  bool connected_ = false;
  bool closed_ = false;
  bool joined_ = false;
  net::FrameReader reader_;
};

// Four friends share a slow upload, each taking about 12 KiB a second of a 1 MiB game: their
// joins take about a minute and a half, and every one of them ends as a player.
TEST(JoinPlaces, JoinsSharingASlowUploadAllComplete) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  for (int i = 0; i < 4; ++i) f.master->h.game.Write("maps/big" + std::to_string(i) + ".map", std::string(256 * 1024, 'b'));
  std::vector<std::unique_ptr<SlowReader>> friends;
  for (int i = 0; i < 4; ++i) {
    friends.push_back(std::make_unique<SlowReader>(MasterPort(f)));
    ASSERT_TRUE(friends.back()->Connected());
  }
  const size_t per_frame = 12 * 1024 * kCrowdFrameMs / 1000;
  int64_t done_at = 0, last = -1;
  RunFrames(f, 200000, [&](int64_t t) {
    for (auto& r : friends) r->Poll(t != last ? per_frame : 0);
    last = t;
    const bool all = std::all_of(friends.begin(), friends.end(), [](const auto& r) { return r->Joined(); });
    if (all && done_at == 0) done_at = t;
    return !all && std::none_of(friends.begin(), friends.end(), [](const auto& r) { return r->Closed(); });
  }, 2);
  for (const auto& r : friends) {
    EXPECT_TRUE(r->Joined());
    EXPECT_FALSE(r->Closed());
  }
  EXPECT_GT(done_at, 80000) << "they did take their time";
  for (uint8_t i = 1; i <= 4; ++i) EXPECT_TRUE(mc.Session.PeerActive[i]);
  EXPECT_FALSE(f.master->ChatHas("2" + mc.Game.SystemCaptions[116])) << "no join failed";
}

// A kicked player who comes back is told the master does not want new users, from the same
// address, until the master opens joining again or the while is up; others come in meanwhile.
TEST(JoinPlaces, AKickedAddressStaysOutUntilJoiningOpensAgainOrAWhile) {
  for (const bool reopen : {true, false}) {
    SCOPED_TRACE(reopen ? "reopened" : "a while");
    SessionFixture f;
    SessionPeer& m = *f.master;
    RuntimeContext& mc = m.ctx();
    auto come = [&](const char* from) {
      auto r = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, from);
      f.Settle([&] {
        r->Poll();
        return r->Heard("JOINOK") || r->Closed();
      });
      return r;
    };
    auto kicked = come("127.0.0.3");
    ASSERT_TRUE(kicked->Heard("JOINOK"));
    f.Settle([&] { return mc.Session.PeerActive[1]; });
    m.menu_answers = {2, 4};
    m.others.clear();
    m.h.window.EachPump([&] {
      if (mc.Ui.ModalMenuActive && !mc.Ui.MenuAnswered && !m.menu_answers.empty()) {
        mc.Ui.MenuSelected = m.menu_answers.front();
        mc.Ui.MenuCancelled = false;
        mc.Ui.MenuAnswered = true;
        m.menu_answers.pop_front();
      }
    });
    ShowUserMenu(mc);
    f.Settle([&] {
      kicked->Poll();
      return kicked->Closed();
    });
    EXPECT_TRUE(kicked->Heard("BOOT"));
    for (int i = 0; i < 3; ++i) {
      auto back = come("127.0.0.3");
      EXPECT_TRUE(back->Heard("-3")) << "try " << i;
      EXPECT_FALSE(back->Heard("%CON_WITH_HOST"));
      m.h.clock.Advance(kKickedOutMs / 4);
    }
    EXPECT_TRUE(come("127.0.0.4")->Heard("JOINOK")) << "another address comes in";
    if (reopen) {
      m.menu_answers = {1};
      ShowUserMenu(mc);
      EXPECT_EQ(mc.Session.JoinClosed, 1);
      EXPECT_TRUE(come("127.0.0.3")->Heard("-3"));
      m.menu_answers = {1};
      ShowUserMenu(mc);
      EXPECT_EQ(mc.Session.JoinClosed, 0);
    } else {
      m.h.clock.Advance(kKickedOutMs / 4);
    }
    EXPECT_TRUE(come("127.0.0.3")->Heard("JOINOK"));
  }
}

// Closes a connection from `from` with a reset once the system completed it.
void ConnectAndReset(const std::string& from, uint16_t port) {
  const int fd = ConnectFrom(from, port);
  if (fd < 0) return;
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
}

// Between two polls of the master, links connect and reset and others read one header and
// close, from many addresses: an honest joiner is never refused and joins in at most twice
// the polls it takes alone, join after join.
TEST(JoinPlaces, ChurnOnTheListenerDoesNotHoldAJoinUp) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  auto polls_to_join = [&](int resets, int one_header) {
    auto address = Addresses("");
    std::vector<std::unique_ptr<RawJoiner>> readers;
    std::unique_ptr<RawJoiner> honest;
    auto churn = [&] {
      for (int i = 0; i < resets; ++i) ConnectAndReset(address(), MasterPort(f));
      std::erase_if(readers, [](const auto& r) { return r->Closed(); });
      for (int i = 0; i < one_header; ++i)
        readers.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::OneHeader, address()));
      PollSession(mc);
      for (auto& r : readers) r->Poll();
    };
    // The churn runs first: the honest joiner comes to a listener in the midst of it.
    for (int i = 0; i < 5; ++i) churn();
    honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never);
    int polls = 0;
    for (; polls < 5000 && !honest->Heard("JOINOK") && !honest->Closed(); ++polls) {
      churn();
      honest->Poll();
    }
    EXPECT_FALSE(Refused(*honest));
    EXPECT_TRUE(honest->Heard("JOINOK"));
    f.master->h.clock.Advance(10000);  // the next end may come
    return polls;
  };
  const int alone = polls_to_join(0, 0);
  for (int round = 0; round < 3; ++round) EXPECT_LE(polls_to_join(20, 8), 2 * alone + 2) << "alone " << alone;
}

}  // namespace
}  // namespace velna::runtime::testing
