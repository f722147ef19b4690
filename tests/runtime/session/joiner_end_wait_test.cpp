// A joiner whose end waited past the master's bound took every file: its log, box and chat say
// its end waited too long, none calls it a refused download, and the files it took stay.
#include <gtest/gtest.h>

#include <string>

#include "runtime/session/join_flow.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

TEST(JoinerEndWait, AJoinerWhoseEndWaitedTooLongSaysSoAndKeepsItsFiles) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  link.Ends.Started(f.master->h.clock.Peek());  // an end that never ends: no other may start
  SessionPeer& j = f.AddJoiner();
  bool waited = false;
  j.h.window.EachPump([&] {
    PollSession(mc);
    if (!waited && !link.Joining.empty() && link.Joining[0]->step == JoiningPeer::Step::WaitTurn) {
      f.master->h.clock.Advance(kEndWaitMs + 1);
      waited = true;
      PollSession(mc);
    }
  });
  EXPECT_FALSE(f.Join(j));
  ASSERT_TRUE(waited) << f.master->h.log.str();
  const std::string log = j.h.log.str();
  EXPECT_NE(log.find("the master ended the join: its end waited too long for its turn"), std::string::npos) << log;
  EXPECT_EQ(log.find("download refused"), std::string::npos) << log;
  ASSERT_FALSE(j.boxes.empty());
  EXPECT_EQ(j.boxes.back(), std::string(kRefusedTitle) + "127.0.0.1|" + std::string(kEndWaitWords));
  EXPECT_TRUE(j.ChatHas("3" + std::string(kJoinRefusedPrefix) + std::string(kEndWaitWords)));
  EXPECT_FALSE(FilesUnder(j.h.game.Path() / "remotes").empty()) << "the files it took stay";
}

}  // namespace
}  // namespace velna::runtime::testing
