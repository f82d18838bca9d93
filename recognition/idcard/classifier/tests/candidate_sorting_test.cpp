#include "recognition/shared/candidate_sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "recognition/idcard/classifier/prototype_distances.h"
#include "recognition/shared/vector_distance.h"

namespace mirrit::idcard {
using shared::DistanceBucket;
using shared::kDistanceBucketCount;
using shared::KeepUpToBucket;
using shared::SelectByBucket;
using shared::SortByDistance;
using shared::SortCandidatesByScore;
using shared::VectorDistance;

namespace {

TEST(VectorDistanceTest, SumsSquares) {
  const std::uint8_t a[] = {0, 255, 10, 7};
  const std::uint8_t b[] = {255, 0, 13, 7};
  EXPECT_EQ(VectorDistance(a, b, 4), 65025 * 2 + 9);
  EXPECT_EQ(VectorDistance(a, b, 2), 65025 * 2);
  EXPECT_EQ(VectorDistance(a, a, 4), 0);
}

// Lengths and offsets around the 16-byte blocks, extreme bytes included,
// against a plain sum; the prototype table pass against single distances.
TEST(VectorDistanceTest, BlocksAgreeWithAPlainSum) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> a(200), b(200);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = i % 7 == 0 ? 255 : static_cast<std::uint8_t>(rng());
    b[i] = i % 5 == 0 ? 0 : static_cast<std::uint8_t>(rng());
  }
  for (std::size_t offset : {0, 1, 3}) {
    for (std::size_t n = 0; n <= 80; ++n) {
      int plain = 0;
      for (std::size_t i = 0; i < n; ++i) plain += (a[offset + i] - b[i]) * (a[offset + i] - b[i]);
      EXPECT_EQ(VectorDistance(a.data() + offset, b.data(), n), plain) << offset << " " << n;
    }
  }
  int heads[9], classes_of[9], counts[kDistanceBucketCount];
  const std::int8_t priors[9] = {0, 3, -100, 0, 0, 5, 0, 0, -100};
  CoarseDistances(a.data() + 1, b.data() + 2, 20, 9, priors, 156, 777777, 9, heads, classes_of, counts);
  int expected_counts[kDistanceBucketCount] = {};
  for (int i = 0; i < 9; ++i) {
    const int expected = priors[i] == -100 ? 777777 : VectorDistance(a.data() + 1, b.data() + 2 + 20 * i, 16);
    EXPECT_EQ(heads[i], expected) << i;
    EXPECT_EQ(classes_of[i], i);
    ++expected_counts[DistanceBucket(expected, 9)];
  }
  for (int k = 0; k < kDistanceBucketCount; ++k) EXPECT_EQ(counts[k], expected_counts[k]) << k;
  const int classes[] = {1, 0, 2};
  int partial[] = {5, 6, 7};  // the prototypes 40 bytes apart
  AddPartialDistances(a.data(), b.data(), 40, classes, 3, 3, 38, partial);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(partial[i], 5 + i + VectorDistance(a.data() + 3, b.data() + 40 * classes[i] + 3, 35)) << i;
  int nearest = VectorDistance(a.data(), b.data(), 64);
  for (int k = 1; k < 2; ++k) nearest = std::min(nearest, VectorDistance(a.data(), b.data() + 64 * k, 64));
  EXPECT_EQ(NearestOfConsecutive(a.data(), b.data(), 2), nearest);
  // The nearest after a nearer first half, and one whose first half alone
  // is already as far as the best.
  std::vector<std::uint8_t> three(b.begin(), b.begin() + 192);
  std::copy(a.begin(), a.begin() + 32, three.begin() + 64);
  std::copy(a.begin(), a.begin() + 64, three.begin() + 128);
  EXPECT_EQ(NearestOfConsecutive(a.data(), three.data(), 3), 0);
  std::copy(a.begin(), a.begin() + 64, three.begin());
  EXPECT_EQ(NearestOfConsecutive(a.data(), three.data(), 3), 0);
}

// The table pass over tables of several sizes (whole blocks of eight and
// a remainder), packed and spaced prototypes, extreme bytes and blocked
// classes, against single distances: each class's distance, its place and
// the bucket counts.
TEST(VectorDistanceTest, TablePassAgreesWithSingleDistances) {
  std::mt19937 rng(29);
  std::vector<std::uint8_t> vector(16), table(21 * 203);
  for (std::uint8_t& v : vector) v = static_cast<std::uint8_t>(rng());
  vector[3] = 255;
  vector[9] = 0;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = i % 11 == 0 ? 0 : i % 13 == 0 ? 255 : static_cast<std::uint8_t>(rng());
  std::vector<std::int8_t> priors(203);
  for (std::size_t i = 0; i < priors.size(); ++i) priors[i] = rng() % 4 == 0 ? std::int8_t{-100} : static_cast<std::int8_t>(rng() % 50);
  for (const std::size_t stride : {std::size_t{16}, std::size_t{21}}) {
    for (const int count : {7, 8, 16, 203}) {
      for (const int shift : {6, 9}) {
        std::vector<int> distances(static_cast<std::size_t>(count)), classes(distances.size());
        int counts[kDistanceBucketCount], expected_counts[kDistanceBucketCount] = {};
        CoarseDistances(vector.data(), table.data(), stride, count, priors.data(), 156, 1000000, shift, distances.data(),
                        classes.data(), counts);
        for (int i = 0; i < count; ++i) {
          const int expected = priors[static_cast<std::size_t>(i)] == -100
                                   ? 1000000
                                   : VectorDistance(vector.data(), table.data() + stride * static_cast<std::size_t>(i), 16);
          ASSERT_EQ(distances[static_cast<std::size_t>(i)], expected) << stride << " " << count << " " << i;
          ASSERT_EQ(classes[static_cast<std::size_t>(i)], i);
          ++expected_counts[DistanceBucket(expected, shift)];
        }
        for (int k = 0; k < kDistanceBucketCount; ++k) EXPECT_EQ(counts[k], expected_counts[k]) << count << " " << k;
      }
    }
  }
}

// The kept entries and what the arrays hold past them, against the plain
// loop, for lengths around the blocks of eight, thresholds keeping none,
// some and all, and runs of kept and dropped entries.
TEST(SelectByBucketTest, KeepUpToBucketLeavesTheArraysAsThePlainLoop) {
  std::mt19937 rng(41);
  for (const int n : {1, 7, 8, 9, 16, 23, 64, 203}) {
    for (const int threshold : {-1, 0, 3, 10, 127}) {
      for (const int pattern : {0, 1, 2}) {
        std::vector<int> distances(static_cast<std::size_t>(n)), classes(distances.size());
        for (int i = 0; i < n; ++i) {
          const bool near = pattern == 0 ? rng() % 2 == 0 : pattern == 1 ? (i / 8) % 2 == 0 : i % 9 == 0;
          distances[static_cast<std::size_t>(i)] = near ? static_cast<int>(rng() % 3000) : 3000 + static_cast<int>(rng() % 90000);
          classes[static_cast<std::size_t>(i)] = 5000 + i;
        }
        std::vector<int> want_d = distances, want_c = classes;
        int want = 0;
        for (int i = 0; i < n; ++i) {
          const int d = want_d[static_cast<std::size_t>(i)], c = want_c[static_cast<std::size_t>(i)];
          want_d[static_cast<std::size_t>(want)] = d;
          want_c[static_cast<std::size_t>(want)] = c;
          want += DistanceBucket(d, 9) <= threshold ? 1 : 0;
        }
        EXPECT_EQ(KeepUpToBucket(distances.data(), classes.data(), n, threshold, 9), want) << n << " " << threshold;
        EXPECT_EQ(distances, want_d) << n << " " << threshold << " " << pattern;
        EXPECT_EQ(classes, want_c) << n << " " << threshold << " " << pattern;
      }
    }
  }
}

TEST(SelectByBucketTest, KeepsWholeBucketsInOrder) {
  const struct {
    std::vector<int> distances;
    int keep, shift;
    std::vector<int> kept_classes;
  } cases[] = {
      // Buckets (shift 2): 2 0 1 0 3 -> reaching 3 needs bucket 1.
      {{8, 1, 4, 3, 12}, 3, 2, {1, 2, 3}},
      // Ties in the threshold bucket all stay.
      {{5, 4, 6, 4, 0}, 2, 2, {0, 1, 2, 3, 4}},
      {{0, 9, 0}, 2, 0, {0, 2}},
      // Distances beyond bucket 127 share bucket 127.
      {{1000000, 5000, 70000}, 3, 9, {0, 1, 2}},
      {{1000000, 5000, 70000}, 2, 9, {0, 1, 2}},
      {{1000000, 5000, 60000}, 2, 9, {1, 2}},
      // Fewer than keep: all stay.
      {{3, 1}, 5, 0, {0, 1}},
  };
  for (const auto& c : cases) {
    std::vector<int> d = c.distances;
    std::vector<int> cls(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) cls[i] = static_cast<int>(i);
    const int n = SelectByBucket(d.data(), cls.data(), static_cast<int>(d.size()), c.keep, c.shift);
    ASSERT_EQ(n, static_cast<int>(c.kept_classes.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(cls[i], c.kept_classes[i]);
      EXPECT_EQ(d[i], c.distances[cls[i]]);
    }
  }
}

TEST(SortByDistanceTest, SortsRangesAndCarriesClasses) {
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 40);
    std::vector<int> d(n), c(n);
    for (int i = 0; i < n; ++i) {
      d[i] = static_cast<int>(rng() % 8);  // many ties
      c[i] = 1000 + d[i];
    }
    SortByDistance(d.data(), c.data(), 0, n - 1);
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], 1000 + d[i]);
  }
}

// The plain quicksort the classifiers were tuned with: its order of equal
// distances decides which of two tied classes is read, so a faster sort
// must leave every class where this one leaves it.
void PlainQuicksort(int* d, int* c, int low, int high) {
  while (low < high) {
    const int pivot = d[low];
    int i = low + 1, j = high;
    for (;;) {
      while (i <= high && d[i] <= pivot) ++i;
      while (d[j] > pivot) --j;
      if (i >= j) break;
      std::swap(d[i], d[j]);
      std::swap(c[i], c[j]);
    }
    std::swap(d[low], d[j]);
    std::swap(c[low], c[j]);
    PlainQuicksort(d, c, low, j - 1);
    low = j + 1;
  }
}

// Ranges where many classes share the largest distance (excluded classes)
// or a few small ones, and distinct distances, in random orders.
TEST(SortByDistanceTest, LeavesTiedClassesWhereThePlainQuicksortDoes) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 180);
    const int spread = round % 3 == 0 ? 4 : round % 3 == 1 ? 1000 : 50;
    const int excluded_share = static_cast<int>(rng() % 100);
    std::vector<int> d(n), c(n);
    for (int i = 0; i < n; ++i) {
      d[i] = static_cast<int>(rng() % 100) < excluded_share ? 100000000 : static_cast<int>(rng() % spread);
      c[i] = i;
    }
    std::vector<int> want_d = d, want_c = c;
    PlainQuicksort(want_d.data(), want_c.data(), 0, n - 1);
    SortByDistance(d.data(), c.data(), 0, n - 1);
    ASSERT_EQ(d, want_d) << round;
    ASSERT_EQ(c, want_c) << round;
  }
}

// Long ranges as the classifiers sort them (some hundreds of members, a
// thousand and more), with many ties, few ties and many excluded classes.
TEST(SortByDistanceTest, LeavesLongRangesWhereThePlainQuicksortDoes) {
  std::mt19937 rng(17);
  for (int round = 0; round < 300; ++round) {
    const int n = 20 + static_cast<int>(rng() % 1300);
    const int spread = round % 3 == 0 ? 5 : round % 3 == 1 ? 1000000 : 300;
    const int excluded_share = round % 4 == 0 ? 60 : static_cast<int>(rng() % 10);
    std::vector<int> d(n), c(n);
    for (int i = 0; i < n; ++i) {
      d[i] = static_cast<int>(rng() % 100) < excluded_share ? 100000000 : static_cast<int>(rng() % spread);
      c[i] = i;
    }
    if (round % 5 == 1) std::sort(d.begin(), d.end());  // already in order
    if (round % 5 == 2) std::sort(d.rbegin(), d.rend());  // in the reverse order
    std::vector<int> want_d = d, want_c = c;
    PlainQuicksort(want_d.data(), want_c.data(), 0, n - 1);
    SortByDistance(d.data(), c.data(), 0, n - 1);
    ASSERT_EQ(d, want_d) << round;
    ASSERT_EQ(c, want_c) << round;
  }
}

// The first entries as the full sort leaves them at once, the rest after
// SortRestByDistance, classes renamed in between included; prefixes from
// none to the whole range.
TEST(SortByDistanceTest, PrefixThenRestLeavesTheFullSortsOrder) {
  std::mt19937 rng(9);
  for (int round = 0; round < 2000; ++round) {
    const int n = 2 + static_cast<int>(rng() % 180);
    const int prefix = static_cast<int>(rng() % (n + 1));
    std::vector<int> d(n), c(n);
    for (int i = 0; i < n; ++i) {
      d[i] = rng() % 3 == 0 ? 100000000 : static_cast<int>(rng() % (round % 2 == 0 ? 6 : 100000));
      c[i] = i;
    }
    std::vector<int> want_d = d, want_c = c;
    PlainQuicksort(want_d.data(), want_c.data(), 0, n - 1);
    shared::SortRest rest;
    shared::SortPrefixByDistance(d.data(), c.data(), 0, n - 1, prefix, &rest);
    for (int i = 0; i < prefix; ++i) {
      ASSERT_EQ(d[i], want_d[i]) << round << " " << i;
      ASSERT_EQ(c[i], want_c[i]) << round << " " << i;
    }
    for (int& cls : c) cls += 1000;
    shared::SortRestByDistance(d.data(), c.data(), &rest);
    for (int& cls : want_c) cls += 1000;
    ASSERT_EQ(d, want_d) << round;
    ASSERT_EQ(c, want_c) << round;
  }
}

// The prefix picked out by one pass and the rest sorted from the entries
// as they came, against the plain quicksort: distances tied often (the
// pass declines them), seldom and never, prefixes from none to the most
// the pass takes, ranges past the most it keeps. A class renamed class by
// class in between (one classes' second shape read as the first) is
// renamed again past the prefix after the rest is sorted.
TEST(PrefixSortTest, LeavesThePrefixAndTheRestAsThePlainQuicksort) {
  std::mt19937 rng(23);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 700 : 200));
    const int prefix = static_cast<int>(rng() % (shared::PrefixSort::kMostPrefix + 1));
    if (prefix > n) continue;
    const int spread = round % 3 == 0 ? 8 : round % 3 == 1 ? 400000 : 4000;
    std::vector<int> d(n), c(n);
    for (int i = 0; i < n; ++i) {
      d[i] = rng() % 4 == 0 ? 100000000 : static_cast<int>(rng() % spread);
      c[i] = i;
    }
    std::vector<int> want_d = d, want_c = c;
    PlainQuicksort(want_d.data(), want_c.data(), 0, n - 1);
    shared::PrefixSort order;
    order.SortPrefix(d.data(), c.data(), n, prefix);
    for (int i = 0; i < prefix; ++i) {
      ASSERT_EQ(d[i], want_d[i]) << round << " " << i;
      ASSERT_EQ(c[i], want_c[i]) << round << " " << i;
    }
    const auto rename = [](std::vector<int>& classes, int from) {
      for (std::size_t i = static_cast<std::size_t>(from); i < classes.size(); ++i)
        if (classes[i] % 7 == 3) classes[i] = 1000 + classes[i];
    };
    rename(c, 0);
    order.SortRest(d.data(), c.data());
    rename(c, prefix);
    rename(want_c, 0);
    ASSERT_EQ(d, want_d) << round;
    ASSERT_EQ(c, want_c) << round;
  }
}

// When the pass answers: the count + 1 smallest all different (the last
// may equal later ones), at most the most it keeps, more entries than the
// count.
TEST(PrefixSortTest, PicksOnlyDistinctSmallestDistances) {
  const struct {
    std::vector<int> distances;
    int count;
    bool picked;
    std::vector<int> classes;  // the first `count` classes when picked
  } cases[] = {
      {{50, 10, 40, 20, 30}, 2, true, {1, 3}},
      {{50, 10, 40, 20, 30, 30}, 2, true, {1, 3}},         // the third smallest may tie
      {{50, 10, 40, 20, 30, 30}, 3, false, {}},            // a tie at the fourth place read
      {{50, 10, 40, 10, 30}, 2, false, {}},                // the two smallest tie
      {{7, 3}, 2, false, {}},                              // no entry after the count
      {{7, 3, 9}, 0, true, {}},                            // nothing asked: the smallest alone
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 9, true, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {std::vector<int>(40, 5), 1, false, {}},
  };
  for (const auto& t : cases) {
    std::vector<int> classes(t.distances.size());
    for (std::size_t i = 0; i < classes.size(); ++i) classes[i] = static_cast<int>(i);
    std::vector<int> out_d(static_cast<std::size_t>(std::max(t.count, 1))), out_c(out_d.size());
    const bool picked = shared::DistinctSmallest(t.distances.data(), classes.data(), static_cast<int>(t.distances.size()),
                                                 t.count, out_d.data(), out_c.data());
    ASSERT_EQ(picked, t.picked) << t.distances.size() << " " << t.count;
    if (!picked) continue;
    EXPECT_EQ(std::vector<int>(out_c.begin(), out_c.begin() + t.count), t.classes);
    for (int k = 0; k < t.count; ++k) EXPECT_EQ(out_d[static_cast<std::size_t>(k)], t.distances[static_cast<std::size_t>(t.classes[k])]);
  }
  int many[40], cls[40], out_d[40], out_c[40];
  for (int i = 0; i < 40; ++i) many[i] = cls[i] = 40 - i;
  EXPECT_FALSE(shared::DistinctSmallest(many, cls, 40, shared::PrefixSort::kMostPrefix + 1, out_d, out_c));
  EXPECT_TRUE(shared::DistinctSmallest(many, cls, 40, shared::PrefixSort::kMostPrefix, out_d, out_c));
}

// Equal large values at the end of the range must not run past it (the
// array here has no sentinel after the last entry).
TEST(SortByDistanceTest, StaysInsideTheRange) {
  std::vector<int> d = {10000000, 5, 10000000, 3, 10000000};
  std::vector<int> c = {0, 1, 2, 3, 4};
  SortByDistance(d.data(), c.data(), 0, 4);
  EXPECT_EQ(d, (std::vector<int>{3, 5, 10000000, 10000000, 10000000}));
  EXPECT_EQ(c[0], 3);
  EXPECT_EQ(c[1], 1);
  // Only positions 1..3 move.
  std::vector<int> e = {9, 8, 7, 6, 1};
  std::vector<int> k = {0, 1, 2, 3, 4};
  SortByDistance(e.data(), k.data(), 1, 3);
  EXPECT_EQ(e, (std::vector<int>{9, 6, 7, 8, 1}));
}

TEST(SortCandidatesByScoreTest, ExchangesSmallerScoresForward) {
  int classes[] = {10, 11, 12, 13};
  int scores[] = {30, 20, 10, 20};
  SortCandidatesByScore(classes, scores, 4);
  EXPECT_EQ(std::vector<int>(scores, scores + 4), (std::vector<int>{10, 20, 20, 30}));
  // i = 0: 11 (20) then 12 (10) come forward; i = 1: 10 (30) meets 11 (20),
  // then 13 (20) is not strictly smaller.
  EXPECT_EQ(std::vector<int>(classes, classes + 4), (std::vector<int>{12, 11, 13, 10}));
}

}  // namespace
}  // namespace mirrit::idcard
