// Searches among fitted prototypes, the way the hanzi classifier narrows
// its own: how clearly a drawing reads as its character, and how far the
// n-th nearest class lies (the classifier keeps whole distance buckets, so
// that decides how many classes a pass keeps).
#pragma once

#include <utility>
#include <vector>

#include "tools/model_generator/prototype_fit.h"

namespace mirrit::modelgen {

// One character's fit: its mean and its sub-prototypes.
struct CharacterFit {
  Prototype mean;
  std::vector<Prototype> subs;
};

// The distance from `vector` to the nearest sub-prototype of character
// `own` (INT_MAX when it has none) and to the nearest of any other
// character among the `keep` characters with the nearest means (INT_MAX
// when there is none).
std::pair<int, int> OwnAndOtherDistance(const Prototype& vector, const std::vector<CharacterFit>& fits, int own,
                                        int keep);

// Whether `candidate`, added to character `own`'s sub-prototypes, comes
// nearer to a training vector of another character (among the `keep`
// characters whose means lie nearest the candidate) than percent / 100 of
// that vector's distance to its own sub-prototypes.
bool StealsOthers(const Prototype& candidate, const std::vector<CharacterFit>& fits,
                  const std::vector<std::vector<Prototype>>& vectors, int own, int keep, int percent);

// The distance from `vector` to its n-th nearest of `means` (1 = the
// nearest); 0 when there are fewer than n.
int NthNearestDistance(const Prototype& vector, const std::vector<Prototype>& means, int n);

}  // namespace mirrit::modelgen
