#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

namespace velna::runtime {

// Master: the addresses whose joins lately ended without a player (failed, went away, gave
// their place or their turn in the line to another), with when the last one did. It outlives
// their links, so an address whose links keep coming back to be closed is never taken for a new
// one; it is forgotten by age, and it holds at most kMost addresses, so links from ever new
// addresses cost it no more.
class JoinLosses {
 public:
  // An address with a loss this recent may not take a waiting link's turn in a full line.
  static constexpr int64_t kNoTurnClaimMs = 30000;
  // How long a loss is remembered.
  static constexpr int64_t kKeptMs = 10 * 60000;
  static constexpr size_t kMost = 2048;
  static constexpr int64_t kNone = INT64_MIN;

  void Lost(const std::string& address, int64_t now);
  // When a join from the address last ended without a player; kNone when none is remembered.
  int64_t LastLost(const std::string& address, int64_t now) const;
  // Whether the address may take a waiting link's turn in a full line.
  bool MayClaimTurns(const std::string& address, int64_t now) const {
    const int64_t last = LastLost(address, now);
    return last == kNone || now - last >= kNoTurnClaimMs;
  }
  size_t Size() const { return last_.size(); }

 private:
  // Drops the losses past kKeptMs and, when the record is still full, the older half.
  void MakeRoom(int64_t now);

  std::unordered_map<std::string, int64_t> last_;
  int64_t swept_ = INT64_MIN;  // the clock the record was last swept of old losses at
};

}  // namespace velna::runtime
