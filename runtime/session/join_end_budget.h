#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace velna::runtime {

// The ends of joins pause everyone. They may pause the game at most kShareMs of any
// kWindowMs: an end starts only when what the window before it used and its own deadline fit
// in the share, and the game ran four times as long as the last end paused it, so no two ends
// make one long pause. An end that failed paused everyone for nothing and counts kFailedMs
// more, so ends that keep failing quickly pause the game less. Each end is charged to its
// address, so the ends of one address cannot take the turns that others' ends need.
class JoinEndBudget {
 public:
  static constexpr int64_t kWindowMs = 60000;
  static constexpr int64_t kShareMs = kWindowMs / 5;
  // What a poll may add to an end beyond its deadline before it is seen to be late.
  static constexpr int64_t kSlackMs = 100;
  static constexpr int64_t kFailedMs = 500;
  static constexpr int64_t kRunBetween = kWindowMs / kShareMs - 1;

  // Whether an end that may last `deadline_ms` may start at `now` and keep every window
  // within the share (what was used counts at least the pauses it made).
  bool MayStart(int64_t now, int64_t deadline_ms) const;
  // How much of the window before `now` the ends have used, failed ones with kFailedMs more.
  int64_t Used(int64_t now) const;
  // The same for the ends of joins from `address` alone that are over ("": none are counted).
  int64_t UsedBy(std::string_view address, int64_t now) const;
  void Started(int64_t now, std::string address = {});
  void Ended(int64_t now, bool failed);

 private:
  struct End {
    int64_t Start = 0;
    int64_t Stop = -1;  // -1: still under way
    bool Failed = false;
    std::string Address;
  };
  int64_t Charged(const End& e, int64_t now) const;
  std::deque<End> ends_;
};

}  // namespace velna::runtime
