// The seeded random source every drawing decision of this tool takes its
// values from: one per document, so a document depends on its seed only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mirrit::indep {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : engine_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

  // Integer in [lo, hi].
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
  // Real in [lo, hi).
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
  bool Chance(double p) { return Real(0.0, 1.0) < p; }
  double Normal(double sigma) { return std::normal_distribution<double>(0.0, sigma)(engine_); }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace mirrit::indep
