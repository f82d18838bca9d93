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

// A day or month as printed: two digits.
inline std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace mirrit::travelrender
