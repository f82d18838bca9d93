/*
 * Ranks characters in two stages: a cheap sort by distance to each mean, then exact distances to
 * the sub-prototypes of the few kept. OwnAndOtherDistance uses this to compare a vector's own
 * character with its rivals, and StealsOthers to test a new sub-prototype against the rivals'
 * training vectors. NthNearestDistance works on means alone.
 */
#include "tools/model_generator/prototype_search.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "recognition/shared/vector_distance.h"

namespace mirrit::modelgen {
using shared::VectorDistance;

namespace {

int Distance(const Prototype& a, const Prototype& b) {
  return mirrit::shared::VectorDistance(a.data(), b.data(), a.size());
}

}  // namespace

std::pair<int, int> OwnAndOtherDistance(const Prototype& vector, const std::vector<CharacterFit>& fits, int own,
                                        int keep) {
  // An empty sub-prototype list leaves INT_MAX, so such a character loses every comparison.
  auto nearest_sub = [&](const CharacterFit& f) {
    int best = INT_MAX;
    for (const Prototype& s : f.subs) best = std::min(best, Distance(vector, s));
    return best;
  };
  // The own character is left out before the cut, so it never takes one of the keep places.
  std::vector<std::pair<int, int>> coarse;  // (distance to the mean, index)
  for (std::size_t i = 0; i < fits.size(); ++i)
    if (!fits[i].subs.empty() && static_cast<int>(i) != own)
      coarse.emplace_back(Distance(vector, fits[i].mean), static_cast<int>(i));
  // At least one candidate is asked for, but no more than exist, which keeps the middle iterator
  // of partial_sort in range.
  const auto kept = std::min<std::size_t>(coarse.size(), static_cast<std::size_t>(std::max(keep, 1)));
  // Pairs compare by distance, then index, so equal distances at the cut are resolved the same way
  // each run.
  std::partial_sort(coarse.begin(), coarse.begin() + static_cast<std::ptrdiff_t>(kept), coarse.end());
  int other = INT_MAX;
  for (std::size_t k = 0; k < kept; ++k)
    other = std::min(other, nearest_sub(fits[static_cast<std::size_t>(coarse[k].second)]));
  // An own index that is negative or past the end is allowed and gives INT_MAX.
  const int own_d = own >= 0 && static_cast<std::size_t>(own) < fits.size()
                        ? nearest_sub(fits[static_cast<std::size_t>(own)])
                        : INT_MAX;
  return {own_d, other};
}

bool StealsOthers(const Prototype& candidate, const std::vector<CharacterFit>& fits,
                  const std::vector<std::vector<Prototype>>& vectors, int own, int keep, int percent) {
  std::vector<std::pair<int, int>> coarse;  // (distance to the mean, index)
  for (std::size_t i = 0; i < fits.size() && i < vectors.size(); ++i)
    if (!fits[i].subs.empty() && static_cast<int>(i) != own)
      coarse.emplace_back(Distance(candidate, fits[i].mean), static_cast<int>(i));
  const auto kept = std::min<std::size_t>(coarse.size(), static_cast<std::size_t>(std::max(keep, 1)));
  std::partial_sort(coarse.begin(), coarse.begin() + static_cast<std::ptrdiff_t>(kept), coarse.end());
  for (std::size_t k = 0; k < kept; ++k) {
    const CharacterFit& fit = fits[static_cast<std::size_t>(coarse[k].second)];
    for (const Prototype& v : vectors[static_cast<std::size_t>(coarse[k].second)]) {
      int own_d = INT_MAX;
      for (const Prototype& s : fit.subs) own_d = std::min(own_d, Distance(v, s));
      // Cross-multiplying avoids rounding, and long long avoids overflow when own_d is INT_MAX.
      // With own_d 200 and percent 90, distance 179 steals (17900 < 18000) and 180 does not.
      if (static_cast<long long>(Distance(v, candidate)) * 100 < static_cast<long long>(own_d) * percent) return true;
    }
  }
  return false;
}

int NthNearestDistance(const Prototype& vector, const std::vector<Prototype>& means, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > means.size()) return 0;
  std::vector<int> d;
  d.reserve(means.size());
  for (const Prototype& m : means) d.push_back(Distance(vector, m));
  // Equal distances count separately: 7, 3, 3 with n = 2 gives 3.
  std::nth_element(d.begin(), d.begin() + (n - 1), d.end());
  return d[static_cast<std::size_t>(n - 1)];
}

}  // namespace mirrit::modelgen
