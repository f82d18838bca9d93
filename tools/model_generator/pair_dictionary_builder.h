// Builds Dst1.dat and Dst2.dat: for each class the classes that may stand
// after it (successors) and before it (predecessors), from the adjacent
// characters of place names.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mirrit::modelgen {

struct PairDictionaryFiles {
  std::vector<std::uint8_t> lists;  // Dst1.dat, kPairFileSize bytes
  std::vector<std::uint8_t> index;  // Dst2.dat, kPairFileSize bytes
  int pairs = 0;                    // pairs that found room
  int pairs_dropped = 0;            // pairs left out for lack of room
};

// Pairs are taken most frequent first (ties in class order) while they fit
// in the 10,000 words of Dst1.dat. Word 0 starts an empty record that every
// class without pairs points at; further copies of a repeated character
// point at the record of its own class.
PairDictionaryFiles BuildPairDictionary(std::string_view utf8_names);

}  // namespace mirrit::modelgen
