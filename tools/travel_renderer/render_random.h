#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace mirrit::travelrender {

// Every renderer draws its document's contents from one generator seeded by
// the document's seed; these helpers draw the same way everywhere so that a
// seed keeps rendering the same document.

// A number in [0, n).
inline int RandomBelow(std::mt19937_64& random, int n) {
  return static_cast<int>(random() % static_cast<std::uint64_t>(n));
}

// n decimal digits.
inline std::string RandomDigits(std::mt19937_64& random, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += static_cast<char>('0' + RandomBelow(random, 10));
  return s;
}

// A real number in [low, high).
inline double Uniform(std::mt19937_64& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

// An integer in [low, high].
inline int Between(std::mt19937_64& random, int low, int high) { return low + RandomBelow(random, high - low + 1); }

// True in `percent` of draws.
inline bool Chance(std::mt19937_64& random, int percent) { return RandomBelow(random, 100) < percent; }

// A day or month as printed: two digits.
inline std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace mirrit::travelrender
