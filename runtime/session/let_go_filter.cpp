/*
 * Remembers addresses as bits in two sets that take turns. Adding first moves on to the window the
 * time falls in, then sets the address's bits in the current set; asking works out the same bits
 * and wants them all in one live set. Asking turns nothing over, so it judges each set's age
 * itself.
 */
#include "runtime/session/let_go_filter.h"

#include <algorithm>
#include <functional>

namespace velna::runtime {
namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::array<size_t, LetGoFilter::kProbes> LetGoFilter::Probes(std::string_view address) {
  // Two independent halves make every probe (double hashing).
  const uint64_t h = Mix(std::hash<std::string_view>{}(address));
  // The odd step, against a kBits that is a power of two, keeps an address's four probes distinct.
  const uint64_t a = h & 0xffffffffu, b = (h >> 32) | 1;
  std::array<size_t, kProbes> out{};
  for (int i = 0; i < kProbes; ++i) out[static_cast<size_t>(i)] = static_cast<size_t>((a + b * static_cast<uint64_t>(i)) % kBits);
  return out;
}

bool LetGoFilter::Live(size_t set, int64_t now) const {
  // A set begun at 0 is live through 59999; the INT64_MIN test comes first because the subtraction
  // could overflow.
  return !sets_[set].empty() && started_[set] != INT64_MIN && now - started_[set] < 2 * kWindowMs;
}

void LetGoFilter::Turn(int64_t now) {
  if (sets_[current_].empty()) {
    for (auto& s : sets_) s.assign(kBits / 64, 0);
    started_[current_] = now;
    return;
  }
  if (now - started_[current_] < kWindowMs) return;
  // The other set is the older one, so it is wiped and begun again.
  current_ ^= 1;
  std::fill(sets_[current_].begin(), sets_[current_].end(), 0);
  started_[current_] = now;
}

void LetGoFilter::Add(std::string_view address, int64_t now) {
  Turn(now);
  for (const size_t bit : Probes(address)) sets_[current_][bit / 64] |= uint64_t{1} << (bit % 64);
}

bool LetGoFilter::Holds(std::string_view address, int64_t now) const {
  const auto probes = Probes(address);
  for (size_t set = 0; set < 2; ++set) {
    if (!Live(set, now)) continue;
    bool all = true;
    for (const size_t bit : probes) all = all && (sets_[set][bit / 64] >> (bit % 64) & 1);
    if (all) return true;
  }
  return false;
}

}  // namespace velna::runtime
