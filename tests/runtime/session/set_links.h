#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {

// Links set straight into a master's list of joins, so a rule is looked at on its own.
struct SetLinks {
  JoiningPeer& Add(const std::string& address, JoiningPeer::Step step) {
    auto& joining = f.master->ctx().Session.Link->Joining;
    joining.push_back(std::make_unique<JoiningPeer>());
    joining.back()->Address = address;
    joining.back()->step = step;
    return *joining.back();
  }
  // A waiting link that entered the line `entry`-th.
  JoiningPeer& Waits(const std::string& address, uint64_t entry) {
    JoiningPeer& j = Add(address, JoiningPeer::Step::Waiting);
    j.InLineSince = entry;
    j.WaitingSince = Now() - 10000 + static_cast<int64_t>(entry);
    return j;
  }
  // A placed join that answered `answers` steps.
  JoiningPeer& Placed(const std::string& address, uint64_t answers) {
    JoiningPeer& j = Add(address, JoiningPeer::Step::WaitHeaderAnswer);
    j.Answers = answers;
    j.PlacedAt = Now() - 60000;
    return j;
  }
  RuntimeContext& ctx() { return f.master->ctx(); }
  int64_t Now() { return f.master->h.clock.Peek(); }
  ~SetLinks() { f.master->ctx().Session.Link->Joining.clear(); }
  SessionFixture f;
};

}  // namespace velna::runtime::testing
