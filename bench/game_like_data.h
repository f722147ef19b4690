#pragma once
// Runs of one byte between stretches of noise, as a game's files mix them: what the installer
// benchmarks pack.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace velna::bench {

inline std::vector<uint8_t> GameLikeData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out;
  out.reserve(size);
  while (out.size() < size) {
    if (rng() % 2 == 0) {
      out.insert(out.end(), 16 + rng() % 200, static_cast<uint8_t>(rng()));
    } else {
      for (int i = 0; i < 64; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  out.resize(size);
  return out;
}

}  // namespace velna::bench
