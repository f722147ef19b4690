#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velna::runtime {

// Master: the addresses a full address record let go of lately, in a fixed size whatever comes:
// two bit sets of kWindowMs each, the older dropped as a new one starts, so an address is known
// for kWindowMs to twice that after it was let go. It may take an address it never held for one
// it did (about one in 200 at the master's busiest), never the other way. Its memory is taken
// at the first address let go of.
class LetGoFilter {
 public:
  static constexpr int64_t kWindowMs = 30000;
  // 4 Mi bits a set: 512 KiB.
  static constexpr size_t kBits = size_t{1} << 22;
  static constexpr int kProbes = 4;

  void Add(std::string_view address, int64_t now);
  bool Holds(std::string_view address, int64_t now) const;
  size_t Bytes() const { return (sets_[0].size() + sets_[1].size()) * sizeof(uint64_t); }

 private:
  // Moves on to the window `now` is in.
  void Turn(int64_t now);
  bool Live(size_t set, int64_t now) const;
  static std::array<size_t, kProbes> Probes(std::string_view address);

  std::array<std::vector<uint64_t>, 2> sets_;
  std::array<int64_t, 2> started_{INT64_MIN, INT64_MIN};  // when each set's window began
  size_t current_ = 0;
};

}  // namespace velna::runtime
