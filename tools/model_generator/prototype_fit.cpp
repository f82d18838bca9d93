/*
 * Reduces a set of byte vectors to one mean or to k centres, and finds which centre a set uses
 * least. SubPrototypes seeds its centres from the mean and moves them by repeated averaging;
 * LeastUsedPrototype repeats the same nearest-centre assignment on finished prototypes.
 * Comparisons are strict throughout, so ties go to the lower index and the result depends only on
 * the vectors and their order.
 */
#include "tools/model_generator/prototype_fit.h"

#include <cmath>

#include "recognition/shared/vector_distance.h"

namespace mirrit::modelgen {
using shared::VectorDistance;

namespace {

constexpr int kIterations = 12;

int Distance(const Prototype& a, const Prototype& b) {
  return mirrit::shared::VectorDistance(a.data(), b.data(), a.size());
}

// Half the count is added before the integer division to round to nearest: bytes 3 and 4 give (7 +
// 1) / 2 = 4. The list must not be empty, as its size is the divisor; both callers check that
// first.
Prototype RoundedMean(const std::vector<const Prototype*>& members) {
  Prototype p;
  for (std::size_t k = 0; k < p.size(); ++k) {
    long sum = 0;
    for (const Prototype* m : members) sum += (*m)[k];
    p[k] = static_cast<std::uint8_t>((sum + static_cast<long>(members.size()) / 2) / static_cast<long>(members.size()));
  }
  return p;
}

}  // namespace

Prototype MeanPrototype(const std::vector<Prototype>& vectors) {
  if (vectors.empty()) {
    Prototype p;
    p.fill(128);
    return p;
  }
  std::vector<const Prototype*> all;
  for (const Prototype& v : vectors) all.push_back(&v);
  return RoundedMean(all);
}

std::vector<Prototype> SubPrototypes(const std::vector<Prototype>& vectors, int k) {
  const Prototype mean = MeanPrototype(vectors);
  if (vectors.empty()) return std::vector<Prototype>(k, mean);

  // Farthest-point start: the vector farthest from the mean, then each next
  // the one farthest from the centres chosen so far (first one on ties).
  std::vector<Prototype> centres;
  auto farthest = [&](auto distance_of) {
    std::size_t best = 0;
    int best_d = -1;
    for (std::size_t i = 0; i < vectors.size(); ++i) {
      const int d = distance_of(vectors[i]);
      if (d > best_d) best_d = d, best = i;
    }
    return best;
  };
  centres.push_back(vectors[farthest([&](const Prototype& v) { return Distance(v, mean); })]);
  while (static_cast<int>(centres.size()) < k) {
    centres.push_back(vectors[farthest([&](const Prototype& v) {
      // A vector scores its distance to the nearest chosen centre, so the worst covered one is
      // next: distances 12 and 15 score 12 and beat 5 and 40, which score 5.
      int d = Distance(v, centres[0]);
      for (const Prototype& c : centres) d = std::min(d, Distance(v, c));
      return d;
    })]);
  }

  for (int it = 0; it < kIterations; ++it) {
    std::vector<std::vector<const Prototype*>> members(k);
    for (const Prototype& v : vectors) {
      int best = 0;
      for (int c = 1; c < k; ++c)
        if (Distance(v, centres[c]) < Distance(v, centres[best])) best = c;
      members[best].push_back(&v);
    }
    bool changed = false;
    for (int c = 0; c < k; ++c) {
      // A centre that attracted no vector stays where it is; averaging its empty list would divide
      // by zero.
      if (members[c].empty()) continue;
      const Prototype next = RoundedMean(members[c]);
      changed |= next != centres[c];
      centres[c] = next;
    }
    // Unmoved centres would give the same assignment again, so further passes change nothing.
    if (!changed) break;
  }
  return centres;
}

std::size_t LeastUsedPrototype(const std::vector<Prototype>& vectors, const std::vector<Prototype>& prototypes) {
  std::vector<int> members(prototypes.size(), 0);
  if (prototypes.empty()) return 0;
  for (const Prototype& v : vectors) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < prototypes.size(); ++k)
      if (Distance(v, prototypes[k]) < Distance(v, prototypes[best])) best = k;
    ++members[best];
  }
  // A prototype no vector chose counts 0 and wins: counts 3, 0, 0 return index 1.
  std::size_t fewest = 0;
  for (std::size_t k = 1; k < members.size(); ++k)
    if (members[k] < members[fewest]) fewest = k;
  return fewest;
}

}  // namespace mirrit::modelgen
