#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/random/random_source.h"

namespace velna {

// Test source: gives the listed values in turn and starts over after the last one.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

  // Values that make Below(n) give the listed picks (each 0 .. n - 1).
  static ScriptedRandom Picks(const std::vector<int>& picks, int n) {
    std::vector<double> v;
    for (int p : picks) v.push_back((p + 0.5) / n);
    return ScriptedRandom(std::move(v));
  }

  double Rnd() override {
    if (values_.empty()) return 0;
    ++draws_;
    double v = values_[next_];
    next_ = (next_ + 1) % values_.size();
    return v;
  }
  size_t Draws() const { return draws_; }

 private:
  std::vector<double> values_;
  size_t next_ = 0;
  size_t draws_ = 0;
};

}  // namespace velna
