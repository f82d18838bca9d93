// A run of touching date digits led by a narrow 1 is cut between its
// digits: each cut is placed from the one before it, not at the run's even
// places, and runs about one digit wide are left whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/idcard/document/kind1/validity_run_cuts.h"

namespace mirrit::idcard {
namespace {

constexpr int32_t kDigit = 24;

// Column ink of a line: digits' columns 30, with `light` pairs of columns
// of less ink (the joints between touching digits, and a light place
// inside a digit).
std::vector<int32_t> Ink(const std::vector<std::pair<int32_t, int32_t>>& light) {
  std::vector<int32_t> ink(260, 0);
  for (int32_t x = 100; x <= 195; ++x) ink[static_cast<std::size_t>(x)] = 30;
  for (const auto& [x, v] : light) ink[static_cast<std::size_t>(x)] = ink[static_cast<std::size_t>(x + 1)] = v;
  return ink;
}

TEST(ValidityRunCuts, YearLedByANarrowOneIsCutAtItsJoints) {
  // "1993" on columns 100-195: a 1 of 18 columns, then 9, 9, 3 of about a
  // digit each. The joint after the first 9 lies 7 columns short of the
  // run's second even place (148), where the left of the second 9 (its
  // loop's lower half empty) holds less ink than its own columns.
  const std::vector<int32_t> ink = Ink({{118, 5}, {141, 5}, {150, 6}, {167, 5}});
  EXPECT_EQ(RunDigitCuts(ink, 100, 195, kDigit), (std::vector<int32_t>{118, 141, 167}));
}

TEST(ValidityRunCuts, EvenlySetDigitsAreCutAtTheirJoints) {
  // Four digits of 24 columns each: the joints lie at the even places.
  const std::vector<int32_t> ink = Ink({{123, 5}, {147, 5}, {171, 5}});
  EXPECT_EQ(RunDigitCuts(ink, 100, 195, kDigit), (std::vector<int32_t>{123, 147, 171}));
}

TEST(ValidityRunCuts, NarrowRunsAndNoDigitMeasureAreNotCut) {
  const std::vector<int32_t> ink = Ink({{118, 5}});
  struct Case {
    int32_t first, last, digit;
  } cases[] = {
      {100, 132, kDigit},  // 33 columns: a 1 and a digit beside a digit of 24, under 1.4 digits
      {100, 195, 0},       // no digit measured on the line
      {250, 270, kDigit},  // a run past the line's columns is not looked at
  };
  for (const Case& c : cases) EXPECT_TRUE(RunDigitCuts(ink, c.first, c.last, c.digit).empty()) << c.first << ".." << c.last;
}

}  // namespace
}  // namespace mirrit::idcard
