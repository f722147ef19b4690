// The master's index of the links on their way in: the links in the line or past it in
// Joining's order, and the rest counted by address, through every path a link takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/session/line_index.h"
#include "runtime/session/session_link.h"

namespace velna::runtime::testing {
namespace {

using Step = JoiningPeer::Step;

struct Links {
  SessionLink link;
  std::map<std::string, JoiningPeer*> named;

  void Enter(const std::string& name, const std::string& address, bool keeps_turn) {
    link.Joining.push_back(std::make_unique<JoiningPeer>());
    JoiningPeer& j = *link.Joining.back();
    j.Address = address;
    j.KeepsTurn = keeps_turn;
    named[name] = &j;
    IndexEntered(link, j);
  }
  void Answer(const std::string& name) {
    named[name]->step = Step::Waiting;
    IndexAnswered(link, *named[name]);
  }
  void Place(const std::string& name) { named[name]->step = Step::WaitHeaderAnswer; }
  void Leave(const std::string& name) {
    JoiningPeer* j = named[name];
    IndexLeaving(link, *j);
    std::erase_if(link.Joining, [&](const auto& p) { return p.get() == j; });
    named.erase(name);
  }
  std::string Lined() {
    std::string out;
    for (const JoiningPeer* j : LineAndPlaces(link))
      for (const auto& [name, p] : named)
        if (p == j) out += name;
    return out;
  }
};

TEST(WaitingLineIndex, FollowsEveryLinkInJoiningsOrderAndCountsTheRestByAddress) {
  Links l;
  const struct {
    std::function<void(Links&)> step;
    const char* lined;
    size_t greeted_a, greeted_b;
  } steps[] = {
      {[](Links& x) { x.Enter("a", "10.0.0.1", false); }, "", 1, 0},
      {[](Links& x) { x.Enter("b", "10.0.0.1", false); }, "", 2, 0},
      {[](Links& x) { x.Enter("c", "10.0.0.2", true); }, "c", 2, 0},  // it keeps a turn: in the line at once
      {[](Links& x) { x.Enter("d", "10.0.0.2", false); }, "c", 2, 1},
      {[](Links& x) { x.Answer("d"); }, "cd", 2, 0},
      {[](Links& x) { x.Answer("a"); }, "acd", 1, 0},  // before the links that came after it
      {[](Links& x) { x.Answer("c"); }, "acd", 1, 0},
      {[](Links& x) { x.Place("d"); }, "acd", 1, 0},
      {[](Links& x) { x.Leave("b"); }, "acd", 0, 0},
      {[](Links& x) { x.Leave("c"); }, "ad", 0, 0},
      {[](Links& x) { x.Enter("e", "10.0.0.1", false); }, "ad", 1, 0},
      {[](Links& x) { x.Leave("a"); }, "d", 1, 0},
      {[](Links& x) { x.Answer("e"); }, "de", 0, 0},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    steps[k].step(l);
    EXPECT_EQ(l.Lined(), steps[k].lined);
    EXPECT_EQ(StillGreetedFrom(l.link, "10.0.0.1"), steps[k].greeted_a);
    EXPECT_EQ(StillGreetedFrom(l.link, "10.0.0.2"), steps[k].greeted_b);
  }
}

TEST(WaitingLineIndex, IsMadeAgainWhenJoiningChangedWithoutIt) {
  Links l;
  l.Enter("a", "10.0.0.1", false);
  l.Enter("b", "10.0.0.1", false);
  ASSERT_EQ(StillGreetedFrom(l.link, "10.0.0.1"), 2u);
  // Links put in and taken out behind its back.
  l.link.Joining.push_back(std::make_unique<JoiningPeer>());
  l.link.Joining.back()->Address = "10.0.0.1";
  l.link.Joining.back()->step = Step::Waiting;
  l.named["w"] = l.link.Joining.back().get();
  EXPECT_EQ(l.Lined(), "w");
  EXPECT_EQ(StillGreetedFrom(l.link, "10.0.0.1"), 2u);
  l.link.Joining.erase(l.link.Joining.begin());
  l.named.erase("a");
  EXPECT_EQ(StillGreetedFrom(l.link, "10.0.0.1"), 1u);
  // A link answering after that is still put in its place.
  l.Answer("b");
  EXPECT_EQ(l.Lined(), "bw");
  l.link.Joining.clear();
  l.named.clear();
  EXPECT_EQ(l.Lined(), "");
  EXPECT_EQ(StillGreetedFrom(l.link, "10.0.0.1"), 0u);
}

}  // namespace
}  // namespace velna::runtime::testing
