/*
 * Drives a session's master through fake-clock frames and surrounds it with many scripted links,
 * so that tests can measure how long and how often it pauses. The frame loop polls the master and
 * then calls the test's callback, which is where the crowds are polled, held headers answered and
 * the order of ends checked. The pause measures then work on the per-frame flags the loop
 * returned. Crowds replace a closed link in the same poll that sees the close, so their number
 * stays constant.
 */
#include "tests/runtime/session/join_crowd.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "runtime/session/current_users_file.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace velna::runtime::testing {

// The callback gets the frame's start time on each of its polls, since the clock moves only
// between frames. When it returns false, the current frame is still recorded and the clock still
// advances once.
std::vector<bool> RunFrames(SessionFixture& f, int64_t ms, const std::function<bool(int64_t)>& each, int polls) {
  RuntimeContext& mc = f.master->ctx();
  std::vector<bool> paused;
  bool go = true;
  for (int64_t t = 0; t < ms && go; t += kCrowdFrameMs) {
    for (int k = 0; k < polls && go; ++k) {
      PollSession(mc);
      go = each(t);
    }
    paused.push_back(mc.Run.Paused);
    f.master->h.clock.Advance(kCrowdFrameMs);
  }
  return paused;
}

// A sliding count over 60000 / 45 = 1333 frames. A shorter run is still divided by the full
// window, so 100 paused frames in all give about 0.075.
double WorstMinuteShare(const std::vector<bool>& paused) {
  const size_t window = 60000 / kCrowdFrameMs;
  size_t in = 0, most = 0;
  for (size_t i = 0; i < paused.size(); ++i) {
    in += paused[i];
    if (i >= window) in -= paused[i - window];
    most = std::max(most, in);
  }
  return static_cast<double>(most) / static_cast<double>(window);
}

int64_t LongestPauseMs(const std::vector<bool>& paused) {
  int64_t run = 0, most = 0;
  for (bool p : paused) {
    run = p ? run + 1 : 0;
    most = std::max(most, run);
  }
  return most * kCrowdFrameMs;
}

Crowd::Crowd(SessionFixture& fixture, size_t n, RawJoiner::Stop s, std::function<std::string()> address, bool go)
    : f(fixture), stop(s), from(std::move(address)), leave(go) {
  // Calls the member, because the parameter was already moved from.
  for (size_t i = 0; i < n; ++i) links.push_back(std::make_unique<RawJoiner>(MasterPort(f), stop, from()));
  held_since.assign(n, -1);
}

void Crowd::Poll() {
  for (size_t i = 0; i < links.size(); ++i) {
    RawJoiner& l = *links[i];
    l.Poll();
    // Stays false unless the crowd leaves after joining, so only then does the joined count grow;
    // replacing the link at once counts each join once.
    const bool done = leave && l.Heard("JOINOK");
    joined += done;
    if (l.Closed() || done) {
      links[i] = std::make_unique<RawJoiner>(MasterPort(f), stop, from());
      held_since[i] = -1;
    }
  }
}

QuietLinks::QuietLinks(uint16_t port, size_t n, std::vector<std::string> from) : port_(port), links_(n) {
  for (size_t i = 0; i < n; ++i) {
    links_[i].from = from[i % from.size()];
    Connect(links_[i]);
  }
}

QuietLinks::~QuietLinks() {
  for (const Link& l : links_)
    if (l.fd >= 0) ::close(l.fd);
}

void QuietLinks::Connect(Link& l) {
  // The address is taken out first because the reset below would wipe it.
  std::string from = std::move(l.from);
  l = Link{};
  l.from = std::move(from);
  l.fd = ConnectFrom(l.from, port_);
  if (l.fd >= 0) ::fcntl(l.fd, F_SETFL, ::fcntl(l.fd, F_GETFL) | O_NONBLOCK);
}

void QuietLinks::Poll() {
  const std::string answer = *BuildFrame("%CON_READY_OK", "21");
  for (Link& l : links_) {
    // A connect that failed is retried on the next poll and does not count as a comeback.
    if (l.fd < 0) {
      Connect(l);
      continue;
    }
    char in[512];
    ssize_t n = 0;
    while ((n = ::recv(l.fd, in, sizeof in, 0)) > 0)
      if (!l.answered) l.heard.append(in, static_cast<size_t>(n));
    // Zero means the master closed in order; errno is consulted only after a negative result,
    // where an empty socket is no close.
    const bool closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    if (!closed && !l.answered && l.heard.find("%CON_WITH_HOST") != std::string::npos) {
      ::send(l.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
      l.answered = true;
      l.heard.clear();
    }
    if (closed) {
      ::close(l.fd);
      ++comebacks_;
      Connect(l);
    }
  }
}

bool EndsGoInTurn(RuntimeContext& master, uint8_t& last_ending) {
  const uint8_t ending = EndingJoinPlayer(master);
  const bool started = ending != 0 && ending != last_ending;
  // Stored before the early returns, so a later call compares with the latest state and a pass
  // through 0 lets the same index count as a new start.
  last_ending = ending;
  if (!started) return true;
  const auto& joining = master.Session.Link->Joining;
  const auto it = std::find_if(joining.begin(), joining.end(), [&](const auto& j) { return j->Player == ending; });
  if (it == joining.end()) return true;
  const JoiningPeer& e = **it;
  const int64_t now = master.Clock().NowMs();
  for (const auto& j : joining) {
    if (j->step != JoiningPeer::Step::WaitTurn || !EndsBefore(master, *j, e, now)) continue;
    ADD_FAILURE() << "an end went out of turn";
    return false;
  }
  return true;
}

void AnswerLate(Crowd& c, int64_t now, int64_t others_ms, int64_t users_ms) {
  for (size_t i = 0; i < c.links.size(); ++i) {
    const std::string& held = c.links[i]->Held();
    if (held.empty()) continue;
    // The delay runs from the first call that sees the header, so this has to be called on every
    // poll.
    if (c.held_since[i] < 0) c.held_since[i] = now;
    const int64_t late = held.ends_with(std::string(kCurrentUsersFile)) ? users_ms : others_ms;
    if (now - c.held_since[i] >= late) {
      c.links[i]->AnswerHeld();
      c.held_since[i] = -1;
    }
  }
}

std::vector<std::string> LocalAddresses(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("127.0.0." + std::to_string(10 + i));
  return out;
}

std::vector<std::string> ManyAddresses(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250));
  return out;
}

void LeaveTheFirstIndexFree(RuntimeContext& master) {
  for (uint8_t i = 2; i < kNetPlayerCount; ++i) master.Session.NetPlayers[i].Slot = i;
}

std::function<std::string()> FreshAddresses() {
  // The counter is shared so that copies of the returned function continue one sequence.
  auto n = std::make_shared<int>(0);
  return [n] { return "127.0.0." + std::to_string(10 + (*n)++ % 200); };
}

}  // namespace velna::runtime::testing
