// Strips of random cells with readings drawn from a hash of each request:
// whatever the rules decide, the loop ends, the output stays inside its
// room and every appended box lies inside the strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "recognition/travel/decision/tests/field_harness.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel::testing {
namespace {

// Unsigned arithmetic wraps, so the hash is well defined for any input, negative coordinates
// included. Each value is folded in before the multiply, which makes the order of the values
// count: swapping left and top gives another reading.
uint32_t Mix(std::initializer_list<int> values) {
  uint32_t h = 2166136261u;
  for (int v : values) {
    h ^= static_cast<uint32_t>(v);
    h *= 16777619u;
    h ^= h >> 13;
  }
  return h;
}

constexpr int16_t kMixedClasses[] = {1324, 110,  3331, 3330, 3222, 8838, 8839, 8844, 8845, 8847, 8856, 8859,
                                     8863, 8870, 8875, 8903, 8922, 2639, 383,  210,  540,  157,  1049, 0};
constexpr char kLatinChars[] = "0123456789ABDEJT|1.-:(I,=ln";

void RandomMixed(const int16_t*, int, int, int first, int last, int left, int top, int right, int bottom,
                 const FieldState*, SpanResult* out, int) {
  uint32_t h = Mix({first, last, left, top, right, bottom});
  *out = SpanResult{};
  // A hash divisible by nine gives the reject score; otherwise the score lies in 0..149, so the
  // rules meet good, poor and rejected readings.
  out->norm_score = static_cast<int16_t>(h % 9 == 0 ? kMixedRejectScore : h % 150);
  for (int k = 0; k < kCandidateCount; ++k) {
    // One generator step per candidate. The index below is taken from bits 8 and up because the
    // low bits of such a generator repeat after short cycles.
    h = h * 1103515245u + 12345u;
    out->cls[k] = kMixedClasses[(h >> 8) % std::size(kMixedClasses)];
    out->raw_score[k] = static_cast<int16_t>(out->norm_score * 4 + 10 * k);
  }
  out->valid = 1;
}

int RandomLatin(const int16_t*, int, int label, int left, int top, int right, int bottom, CandidateList* out, int) {
  const uint32_t h = Mix({label, left, top, right, bottom, 7});
  *out = CandidateList{};
  // The array's size counts the terminating zero, so one is subtracted to keep it from being drawn
  // as a character.
  const char ch = kLatinChars[h % (sizeof(kLatinChars) - 1)];
  for (int k = 0; k < kCandidateCount; ++k) {
    // Classes are character codes less 33: '0' (48) becomes 15.
    out->cls[k] = static_cast<int16_t>(ch - 33);
    out->score[k] = static_cast<int16_t>((h >> 8) % 120 + 10 * k);
  }
  // One request in five returns no character although the candidate list stays filled.
  return h % 5 == 0 ? 0 : ch;
}

int NoStackedSplit(const int16_t*, int, int, int, int, int, int, int) { return 0; }
int NoHoles(const uint8_t*, int, int, int) { return 0; }

const ClassifierOps kRandomOps = {
    .classify_latin_glyph = nullptr,
    .recog_latin_cell = RandomLatin,
    .recog_mixed_cell = RandomMixed,
    .find_stacked_split = NoStackedSplit,
    .count_glyph_holes = NoHoles,
};

// The generator is seeded once and runs on through all strips, so a strip named in a failure
// message can be reproduced only by running the loop from its start.
TEST(FieldDecisionRandomStrips, TheLoopEndsAndKeepsItsOutputInsideTheStrip) {
  std::mt19937 rng(20261214);
  long total = 0;
  for (int seed = 0; seed < 400; ++seed) {
    const int height = 20 + static_cast<int>(rng() % 40);
    const int count = 1 + static_cast<int>(rng() % 30);
    std::vector<CellRect> rects;
    int x = static_cast<int>(rng() % 20);
    for (int k = 0; k < count; ++k) {
      const int w = 1 + static_cast<int>(rng() % (k % 4 == 0 ? 160 : 60));
      // At most height - 2 rows, so height - h is at least 2 and the modulus for the top is never
      // zero.
      const int h = 1 + static_cast<int>(rng() % (height - 2));
      const int top = static_cast<int>(rng() % (height - h));
      rects.push_back({x, top, x + w - 1, top + h - 1});
      // The next cell starts between 5 columns before and 20 columns after this one's end, and at
      // least one column right of its start. Neighbours may thus overlap, but left edges strictly
      // increase.
      x += std::max(1, w + static_cast<int>(rng() % 26) - 5);
    }
    int width = 0;
    // The last cell need not reach furthest: a one-column cell can start inside its wide
    // predecessor.
    for (const CellRect& r : rects) width = std::max(width, r.right + 1);
    width += static_cast<int>(rng() % 3);
    FieldHarness harness(width, height, rects);
    TravelEngine().classifier_ops = &kRandomOps;
    // Together with the argument modulo 3 below, six successive seeds cover each pairing of flag
    // and argument.
    EngineFlags().FieldRegionFlag = seed % 2;
    harness.Decide(seed % 3);
    ASSERT_GE(harness.Count(), 0);
    total += harness.Count();
    // Checked before the loop, so that the entries read below stay inside the output array.
    ASSERT_LE(harness.Count(), kFieldCellRoom);
    for (int k = 0; k < harness.Count(); ++k) {
      const FieldCell& c = harness.out[k];
      ASSERT_TRUE(c.left >= 0 && c.left <= c.right && c.right < width) << seed << " entry " << k;
      ASSERT_TRUE(c.top >= 0 && c.top <= c.bottom && c.bottom < height) << seed << " entry " << k;
      ASSERT_EQ(c.width, c.right - c.left + 1) << seed;
    }
  }
  EXPECT_GT(total, 400);  // the rules do append
}

}  // namespace
}  // namespace mirrit::travel::testing
