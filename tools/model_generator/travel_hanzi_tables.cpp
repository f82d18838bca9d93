/*
 * Chooses the hanzi classes and their drawing variants, then turns the projected drawings into the
 * byte tables of the two-stage classifier. BuildHanziTables first makes each class's
 * sub-prototypes and mean, clusters the means, and lets each class join several nearby clusters
 * until the fixed member table is full. It relies on classes and projected running in parallel,
 * and on the sub-prototypes being in place before the second shapes are picked. Slots of classes
 * without drawings stay zero.
 */
#include "tools/model_generator/travel_hanzi_tables.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "recognition/shared/class_numbers.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "tools/model_generator/glyph_sample.h"

namespace mirrit::modelgen {
using shared::VectorDistance;

namespace {

constexpr int kSpecialClasses[travel::kSpecialHanziCount] = {2230, 1544, 3632};  // 清 郎 州
// Chinese shapes the Latin reader compares Latin readings with.
constexpr int kLookAlikeClasses[] = {849,  564,  3658, 1467, 2308, 912,  976,  277,  1822, 2298,
                                     3716, 2348, 2457, 2947, 1377, 2639, 2378, 3245, 2330};

int Distance(const Prototype& a, const Prototype& b) { return mirrit::shared::VectorDistance(a.data(), b.data(), 64); }

// The index counts 64-byte vectors, not bytes, and the destination must already have its full size
// because nothing is grown here.
void Put(Bytes& bytes, std::size_t index, const Prototype& p) {
  std::copy(p.begin(), p.end(), bytes.begin() + static_cast<std::ptrdiff_t>(index * 64));
}

void PutWord(Bytes& bytes, std::size_t index, std::uint16_t v) {
  bytes[2 * index] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[2 * index + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

FontSpec HanziSecondFont() { return {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0}; }

std::vector<int> TravelHanziClasses(int limit) {
  // A limit of 100 gives classes 0 to 99 here; the special and look-alike classes are added on
  // top, whatever the limit. The set drops the repeats that a larger limit brings and keeps the
  // result ascending.
  const int count = limit > 0 ? std::min(limit, travel::kHanziClassLimit) : travel::kHanziClassLimit;
  std::set<int> classes;
  for (int c = 0; c < count; ++c) classes.insert(c);
  classes.insert(std::begin(kSpecialClasses), std::end(kSpecialClasses));
  classes.insert(std::begin(kLookAlikeClasses), std::end(kLookAlikeClasses));
  std::vector<int> out;
  for (int c : classes)
    if (CodepointOfClass(c) != 0) out.push_back(c);
  return out;
}

std::vector<CharacterSource> TravelHanziSources(const std::vector<int>& classes) {
  std::vector<CharacterSource> sources;
  for (int c : classes) sources.push_back({CodepointOfClass(c), {HanziFont(), HanziSecondFont()}});
  return sources;
}

std::vector<Variant> TravelHanziTrainingVariants() {
  std::vector<Variant> variants;
  for (int size : {22, 28, 34, 40, 48, 56})
    for (int embolden : {0, 40}) variants.push_back({{size, embolden, 0, 0}, 128});
  return variants;
}

std::vector<Variant> TravelHanziMeasurementVariants() {
  std::vector<Variant> variants;
  for (int size : {25, 37, 52})
    for (int embolden : {-12, 20}) variants.push_back({{size, embolden, 24, 40}, 120});
  return variants;
}

HanziTables BuildHanziTables(const std::vector<int>& classes, const std::vector<std::vector<Prototype>>& projected) {
  HanziTables t;
  t.sub_prototypes.assign(static_cast<std::size_t>(travel::kHanziSubPrototypeCount) * 64, 0);
  std::vector<Prototype> means;
  std::vector<int> drawn;  // classes with drawings
  for (std::size_t i = 0; i < classes.size(); ++i) {
    // A class that no font could draw gets no mean and joins no cluster. From here on, i in means
    // and drawn is no longer an index into classes, which is why drawn keeps the class number.
    if (projected[i].empty()) continue;
    const auto subs = SubPrototypes(projected[i], travel::kHanziSubPerClass);
    for (int k = 0; k < travel::kHanziSubPerClass; ++k)
      Put(t.sub_prototypes, static_cast<std::size_t>(classes[i]) * travel::kHanziSubPerClass + k, subs[k]);
    means.push_back(MeanPrototype(projected[i]));
    drawn.push_back(classes[i]);
  }

  // Cluster centres over the class means; each class joins its nearest
  // clusters, as many as the member table holds.
  const int n = static_cast<int>(drawn.size());
  const std::vector<Prototype> centres = SubPrototypes(means, travel::kClusterCentreCount);
  t.centres.assign(static_cast<std::size_t>(travel::kClusterCentreCount) * 64, 0);
  for (int k = 0; k < travel::kClusterCentreCount; ++k) Put(t.centres, k, centres[k]);

  std::vector<std::vector<int>> order(n);
  for (int i = 0; i < n; ++i) {
    order[i].resize(travel::kClusterCentreCount);
    std::iota(order[i].begin(), order[i].end(), 0);
    // Centre indices sorted from nearest to farthest; the stable sort leaves equal distances in
    // index order, so the tables come out the same on each run.
    std::stable_sort(order[i].begin(), order[i].end(), [&](int a, int b) {
      return Distance(means[i], centres[a]) < Distance(means[i], centres[b]);
    });
  }
  // Every class can join this many clusters without overfilling the table. With 31,480 places and
  // 6,721 drawn classes that is 4, which uses 26,884 places; with 327 classes or fewer it is
  // capped at all 96 centres.
  const int base = n > 0 ? std::min(travel::kClusterCentreCount, travel::kClusterPrototypeCount / n) : 0;
  std::vector<int> joins(n, base);
  if (base < travel::kClusterCentreCount) {
    // The spare places go to the classes whose next cluster is nearest.
    std::vector<int> by_next(n);
    std::iota(by_next.begin(), by_next.end(), 0);
    std::stable_sort(by_next.begin(), by_next.end(), [&](int a, int b) {
      return Distance(means[a], centres[order[a][base]]) < Distance(means[b], centres[order[b][base]]);
    });
    // The remainder is below n, so a class gains at most one extra cluster: in the example above,
    // 4,596 classes join a fifth. With no drawn classes, k < n keeps the loop from running.
    const int spare = travel::kClusterPrototypeCount - base * n;
    for (int k = 0; k < spare && k < n; ++k) ++joins[by_next[k]];
  }
  std::vector<std::vector<int>> members(travel::kClusterCentreCount);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < joins[i]; ++j) members[order[i][j]].push_back(i);

  t.cluster_prototypes.assign(static_cast<std::size_t>(travel::kClusterPrototypeCount) * 64, 0);
  t.cluster_members.assign(travel::kClusterMembersSize, 0);
  std::size_t m = 0;
  for (int k = 0; k < travel::kClusterCentreCount; ++k) {
    // A cluster's start is the count of members written before it, so prototypes and member
    // numbers must be appended in the same order, cluster by cluster.
    PutWord(t.cluster_members, k, static_cast<std::uint16_t>(m));
    for (int i : members[k]) {
      Put(t.cluster_prototypes, m, means[i]);
      PutWord(t.cluster_members, travel::kClusterStartEntries + m, static_cast<std::uint16_t>(drawn[i]));
      ++m;
    }
  }
  // The entries after the last centre hold the total, so the last cluster's end can be read like
  // any other, as the next start.
  for (int k = travel::kClusterCentreCount; k < travel::kClusterStartEntries; ++k)
    PutWord(t.cluster_members, k, static_cast<std::uint16_t>(m));

  // Second shapes: the drawing its own sub-prototypes fit worst.
  t.special.assign(static_cast<std::size_t>(travel::kSpecialHanziCount) * 64, 0);
  for (int s = 0; s < travel::kSpecialHanziCount; ++s) {
    const auto at = std::find(classes.begin(), classes.end(), kSpecialClasses[s]);
    if (at == classes.end()) continue;
    const auto& drawings = projected[static_cast<std::size_t>(at - classes.begin())];
    if (drawings.empty()) continue;
    const auto* subs = t.sub_prototypes.data() + static_cast<std::size_t>(kSpecialClasses[s]) * 5 * 64;
    std::size_t worst = 0;
    // Starting at -1 lets the first drawing win even when it matches a sub-prototype exactly;
    // later ones must be strictly worse.
    int worst_d = -1;
    for (std::size_t d = 0; d < drawings.size(); ++d) {
      int best = INT32_MAX;
      for (int k = 0; k < travel::kHanziSubPerClass; ++k)
        best = std::min(best, mirrit::shared::VectorDistance(drawings[d].data(), subs + k * 64, 64));
      if (best > worst_d) worst_d = best, worst = d;
    }
    Put(t.special, s, drawings[worst]);
  }
  return t;
}

}  // namespace mirrit::modelgen
