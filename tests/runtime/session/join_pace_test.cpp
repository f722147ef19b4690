// How slow a join may be: one that keeps the slowest pace the master allows, after a start
// within the grace, keeps its place against a newcomer however coarsely the system
// acknowledges its bytes; one slower than that pace gives way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/session/address_record.h"

#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

struct PaceCase {
  const char* what;
  uint64_t per_second;  // the bytes it reads a second once it starts
  int64_t starts_ms;    // how long after it is placed it starts reading
  bool keeps_place;
};

// One index is left and, once the slow join is judged, a newcomer waits for it (a join that
// answered nothing yet claims no index, so it comes once the slow one started). The slow
// join reads on its own steady clock from its start, so over any span it reads just what its
// pace gives. The newcomer's address lost a join lately: one that stands as well asks a pace
// that rises with those that wait (the test after the next).
TEST(JoinPace, AJoinKeepsItsPlaceWhileItKeepsTheSlowestPaceAfterTheGrace) {
  const PaceCase cases[] = {
      {"at the pace from its place", kSlowestBytesPerSecond, 0, true},
      {"at the pace, starting late within the grace", kSlowestBytesPerSecond, kSlowGraceMs * 3 / 4, true},
      {"a little slower than the pace", kSlowestBytesPerSecond * 9 / 10, 0, false},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionLink& link = *mc.Session.Link;
    LeaveTheFirstIndexFree(mc);
    // Large enough that the grace is a small share of the whole bound.
    for (int i = 0; i < 4; ++i) f.master->h.game.Write("maps/pace" + std::to_string(i) + ".map", std::string(256 << 10, 'p'));
    SteadyReader slow(MasterPort(f), "127.0.0.2");
    std::unique_ptr<RawJoiner> newcomer;
    constexpr int64_t kNewcomerMs = kSlowGraceMs + 1000;
    int64_t placed = -1, last = -1, newcomer_asked = -1;
    uint64_t asked = 0;
    RunFrames(
        f, 300000,
        [&](int64_t t) {
          const bool new_frame = t != last;
          last = t;
          if (placed < 0 && !link.Joining.empty() && link.Joining[0]->step != JoiningPeer::Step::Greeted &&
              link.Joining[0]->step != JoiningPeer::Step::Waiting)
            placed = t;
          if (placed >= 0 && !newcomer && t - placed >= kNewcomerMs) {
            newcomer_asked = f.master->h.clock.Peek();
            link.Record.Lost("127.0.0.3", newcomer_asked);
            newcomer = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.3");
          }
          if (placed < 0) {
            slow.Read(new_frame ? 4096 : 0);  // its greeting
          } else if (new_frame && t - placed >= c.starts_ms) {
            const uint64_t due = static_cast<uint64_t>(t - placed - c.starts_ms) * c.per_second / 1000;
            slow.Read(static_cast<size_t>(due - asked));
            asked = due;
          }
          if (newcomer) newcomer->Poll();
          return !slow.Joined() && !(newcomer && newcomer->Joined());
        },
        2);
    ASSERT_GE(placed, 0) << f.master->h.log.str();
    ASSERT_TRUE(newcomer);
    const bool gave_way = f.master->h.log.str().find("gives its place") != std::string::npos;
    if (c.keeps_place) {
      EXPECT_TRUE(slow.Joined()) << f.master->h.log.str();
      EXPECT_FALSE(gave_way);
      EXPECT_GT(slow.FileBytes(), 1u << 20);
      f.Settle([&] {
        newcomer->Poll();
        return newcomer->Closed();
      });
      EXPECT_EQ(newcomer->Told(), std::string(kJoinRefusedPrefix) + std::string(kLastIndexEndingWords));
    } else {
      EXPECT_FALSE(slow.Joined());
      EXPECT_TRUE(gave_way) << f.master->h.log.str();
      EXPECT_TRUE(newcomer->Joined()) << "it took the slow one's place";
      const AddressRecord::Weight slow_address = link.Record.Weigh("127.0.0.2", f.master->h.clock.Peek());
      EXPECT_EQ(slow_address.standing, AddressRecord::Standing::Stranger) << "a place given up for pace marks no one";
      EXPECT_GT(slow_address.asking_since, newcomer_asked)
          << "it had its turn: it asks anew, behind the one that asked while it held its place";
    }
  }
}

// One index is free. A download at 0.8 times the pace a waiting stranger asks (twice the
// slowest) falls below it once the stranger waited its time, and gives way as the first file
// then done is left behind: that file's bytes count once, not as taken and again as the file
// it is on, which would carry it three more files.
TEST(JoinPace, AFileJustDoneCountsOnceAgainstThePaceThoseThatWaitAsk) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  for (int i = 0; i < 8; ++i) f.master->h.game.Write("maps/pace" + std::to_string(i) + ".map", std::string(256 << 10, 'p'));
  constexpr uint64_t kPace = 2 * kSlowestBytesPerSecond * 8 / 10;
  SteadyReader download(MasterPort(f), "127.0.0.2");
  std::unique_ptr<RawJoiner> stranger;
  int64_t placed = -1, last = -1;
  PacedBytes paced(kPace);
  RunFrames(
      f, 200000,
      [&](int64_t t) {
        const bool new_frame = t != last;
        last = t;
        if (placed < 0 && !link.Joining.empty() && HoldsPlace(*link.Joining[0])) placed = t;
        const size_t bytes = paced.Next(new_frame);
        download.Read(placed < 0 ? 4096 : bytes);
        if (placed >= 0 && !stranger) stranger = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.3");
        if (stranger) stranger->Poll();
        return !download.Closed() && !download.Joined();
      },
      2);
  ASSERT_GE(placed, 0) << f.master->h.log.str();
  EXPECT_EQ(download.Told(), std::string(kJoinRefusedPrefix) + std::string(kGaveWayWaitedWords)) << f.master->h.log.str();
  // Below the pace from about 35 s of its place on; its second file is done at about 40 s.
  EXPECT_LT(last - placed, 65000) << "it gave way at the first file's end below the pace";
  EXPECT_LT(download.FileBytes(), 3u * (256u << 10)) << "within its third file";
}

// Seven links, each from a new address, take the game at 10 KB/s, just above the slowest pace,
// and come back from a new address when closed. A player whose address got in lately, waiting,
// is let in within a minute: the download placed first gives way to it once it waited
// kHoldWhileWaitedMs, told in words, and no address is marked. A first-time player stands as
// well as they do: with one waiting they are held to twice the slowest pace, so once it waited
// its time the first that falls below it gives way as its file is done.
TEST(JoinPace, ADownloadJustAboveTheSlowestPaceGivesWayToAPlayerThatWaitedItsTime) {
  for (const bool returning : {true, false}) {
    SCOPED_TRACE(returning ? "returning" : "first time");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionLink& link = *mc.Session.Link;
    if (returning) link.Record.Joined("127.0.0.1", f.master->h.clock.Peek());
    // More than they take in the while looked at.
    for (int i = 0; i < 4; ++i) f.master->h.game.Write("maps/pace" + std::to_string(i) + ".map", std::string(256 << 10, 'p'));
    const auto fresh = FreshAddresses();
    std::vector<std::unique_ptr<SteadyReader>> slow;
    std::vector<std::string> from;
    const auto come = [&](size_t i) {
      from.resize(std::max(from.size(), i + 1));
      from[i] = fresh();
      slow.resize(std::max(slow.size(), i + 1));
      slow[i] = std::make_unique<SteadyReader>(MasterPort(f), from[i]);
    };
    for (size_t i = 0; i + 1 < kNetPlayerCount; ++i) come(i);
    size_t told = 0, closed = 0;
    // One whose join the master ended reads what is left and its close.
    const auto gone = [&](size_t i) {
      if (!slow[i]->Closed()) return false;
      ++closed;
      told += slow[i]->RefusedInWords();
      return true;
    };
    constexpr int64_t kComesMs = 15000;
    std::unique_ptr<RawJoiner> player;
    int64_t joined_at = -1, last = -1;
    const auto in_join = [&](const std::string& address) {
      return std::any_of(link.Joining.begin(), link.Joining.end(), [&](const auto& j) { return j->Address == address; });
    };
    // The first-time player's wait: its time, the downloads' lead from what the system buffers
    // for them falling below twice the slowest pace, and a file of theirs.
    const int64_t bound = returning ? 60000 : 90000;
    RunFrames(
        f, kComesMs + bound,
        [&](int64_t t) {
          const bool new_frame = t != last;
          last = t;
          for (size_t i = 0; i < slow.size(); ++i) {
            slow[i]->Read(in_join(from[i]) ? (new_frame ? 450 : 0) : 64 << 10);  // 10 KB/s
            if (gone(i)) come(i);
          }
          if (!player && t >= kComesMs)
            player = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HasTheGame, "127.0.0.1");
          if (player) player->Poll();
          if (player && joined_at < 0 && player->Heard("JOINOK")) joined_at = t - kComesMs;
          return joined_at < 0;
        },
        2);
    f.Settle([&] {
      for (size_t i = 0; i < slow.size(); ++i)
        if (!in_join(from[i])) slow[i]->Read(64 << 10);
      for (size_t i = 0; i < slow.size(); ++i)
        if (!slow[i]->Closed() && !in_join(from[i])) return false;
      return true;
    });
    for (size_t i = 0; i < slow.size(); ++i) gone(i);
    const int64_t now = f.master->h.clock.Peek();
    for (int k = 10; k < 210; ++k)
      EXPECT_NE(link.Record.Weigh("127.0.0." + std::to_string(k), now).standing, AddressRecord::Standing::Lost);
    EXPECT_GE(joined_at, kHoldWhileWaitedMs - kCrowdFrameMs);
    EXPECT_LE(joined_at, bound) << f.master->h.log.str();
    EXPECT_EQ(closed, 1u) << "one gives way for the one that waits";
    EXPECT_EQ(told, closed) << "told in words why";
  }
}

// Two slow honest lines, just above the slowest pace, keep their folders between tries and try
// again at once when told they gave way. One index is free, and three first-time players come
// one after another, each leaving once in. Each gets in within the two lines' turns: a line
// gives way between files, told in words, unmarked, and asks anew, so it stands behind the
// player it gave way to and the other line cannot hand the place back to it. Each line takes a
// file at least each turn, and both get in once none waits, having taken each file whole once.
TEST(JoinPace, SlowLinesGiveWayBetweenFilesInTurnAndGetInOnceNoneWaits) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  constexpr size_t kMaps = 6;
  for (size_t i = 0; i < kMaps; ++i)
    f.master->h.game.Write("maps/line" + std::to_string(i) + ".map", std::string(200 << 10, 'l'));
  constexpr uint64_t kPace = kSlowestBytesPerSecond * 105 / 100;
  constexpr int64_t kFirstMs = 10000, kPlayers = 3;
  struct Line {
    std::string from;
    std::set<std::string> kept;
    std::unique_ptr<SteadyReader> reader;
    std::vector<size_t> kept_at_turn;  // at each time it gave way
    int64_t in = -1;
    uint64_t bytes_at_last = 0;  // the file bytes its last try took
  };
  std::vector<Line> lines(2);
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].from = "127.0.0." + std::to_string(2 + i);
    lines[i].reader = std::make_unique<SteadyReader>(MasterPort(f), lines[i].from, &lines[i].kept);
  }
  std::unique_ptr<RawJoiner> player;
  int players = 0;
  int64_t came = -1, last = -1;
  PacedBytes paced(kPace);
  std::vector<int64_t> waits;
  RunFrames(
      f, 900000,
      [&](int64_t t) {
        const bool new_frame = t != last;
        last = t;
        const size_t bytes = paced.Next(new_frame);
        for (Line& l : lines) {
          if (l.in >= 0) continue;
          l.reader->Read(bytes);
          if (l.reader->Joined()) {
            l.in = t;
            l.bytes_at_last = l.reader->FileBytes();
            l.reader.reset();  // it leaves too, and its index is free again
            continue;
          }
          if (!l.reader->Closed()) continue;
          // A try that found no room or no index is refused; one that gave way is told so.
          EXPECT_TRUE(l.reader->Refused()) << f.master->h.log.str();
          if (l.reader->Told() == std::string(kJoinRefusedPrefix) + std::string(kGaveWayWaitedWords))
            l.kept_at_turn.push_back(l.kept.size());
          l.reader = std::make_unique<SteadyReader>(MasterPort(f), l.from, &l.kept);
        }
        if (!player && players < kPlayers && t >= kFirstMs && (players == 0 || t - came >= 1000)) {
          player = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HasTheGame,
                                               "127.0.0." + std::to_string(10 + players));
          came = t;
          ++players;
        }
        if (player) {
          player->Poll();
          if (player->Heard("JOINOK") || player->Closed()) {
            waits.push_back(player->Heard("JOINOK") ? t - came : -1);
            player.reset();  // it leaves, and its index is free again
            came = t;
          }
        }
        return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.in < 0; });
      },
      2);
  ASSERT_EQ(waits.size(), static_cast<size_t>(kPlayers)) << f.master->h.log.str();
  // At most each line's turn: its time, its buffered lead falling below the pace and a file.
  for (const int64_t w : waits) {
    EXPECT_GE(w, 0) << f.master->h.log.str();
    EXPECT_LE(w, 150000) << f.master->h.log.str();
  }
  const int64_t now = f.master->h.clock.Peek();
  for (const Line& l : lines) {
    SCOPED_TRACE(l.from);
    EXPECT_GE(l.in, 0) << "a slow line gets in once none waits\n" << f.master->h.log.str();
    EXPECT_FALSE(l.kept_at_turn.empty()) << "it gave way, told in words why";
    for (size_t i = 1; i < l.kept_at_turn.size(); ++i)
      EXPECT_GT(l.kept_at_turn[i], l.kept_at_turn[i - 1]) << "a file at least each turn";
    EXPECT_LT(l.bytes_at_last, (200u << 10) + 65536u) << "it took each file whole once, so little at its last";
    EXPECT_NE(link.Record.Weigh(l.from, now).standing, AddressRecord::Standing::Lost);
  }
}

}  // namespace
}  // namespace velna::runtime::testing
