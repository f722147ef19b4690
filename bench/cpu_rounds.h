#pragma once
// Comparing two sides by CPU time: several rounds, taking turns at going first, and the
// medians, so neither a cold cache nor a busy machine decides it.
#include <time.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace velna::bench {

// CPU time of this process (user and system: the writes count too), in seconds.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Medians {
  double raw = 0;
  double ours = 0;
};

// `rounds` rounds of both sides, raw first in the even rounds and ours first in the odd ones;
// each side returns its CPU seconds.
inline Medians Interleaved(int rounds, const std::function<double()>& raw,
                           const std::function<double()>& ours) {
  std::vector<double> r, o;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      r.push_back(raw());
      o.push_back(ours());
    } else {
      o.push_back(ours());
      r.push_back(raw());
    }
  }
  return {Median(r), Median(o)};
}

}  // namespace velna::bench
