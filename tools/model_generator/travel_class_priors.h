// The class priors and the character-pair lists of the travel model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirrit::modelgen {

// The word-frequency list the priors are drawn from (word, count and tag
// per line, UTF-8).
std::string CharacterFrequencyListPath();

// One signed byte per class number 0-9003 from the characters' frequency
// in the list: the most frequent hanzi +18, +15, +12, +9 and +6 by rank,
// hanzi the list never uses -12 (level 2) or -6 (level 1), hanzi class
// numbers without a character -30, everything else 0. nullopt when the list
// cannot be read.
std::optional<std::vector<std::int8_t>> TravelClassPriors(const std::string& frequency_list);

// catftr.dat and catleg.dat from the adjacent characters of `texts`
// (UTF-8 words separated by blanks): a record per class that has pairs, as
// many as fit the 18,400 bytes; every other class shares one empty record.
struct PairListFiles {
  std::vector<std::uint8_t> lists;  // catftr.dat
  std::vector<std::uint8_t> index;  // catleg.dat
  int classes_with_pairs = 0;
  int classes_left_out = 0;
};
PairListFiles BuildTravelPairLists(const std::string& texts);

// Surnames and the printed words of permit and card fields, for the pairs.
extern const char* const kTravelFieldWords;

}  // namespace mirrit::modelgen
