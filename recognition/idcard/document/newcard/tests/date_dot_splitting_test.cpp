// Dots and the dash of a dotted date line cleared from the digits they
// touch, on small drawn label images: only near the cells read as no
// digit, only pieces of a dot's width or more, nothing past the first
// hanzi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/document/newcard/date_dot_splitting.h"

namespace mirrit::idcard {
namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 50;
constexpr int32_t kBase = 40;  // the last row of the digits
constexpr int32_t kDigitTop = 15;

// A label image of `kWidth` x `kHeight`, row 0 at the top.
struct Drawing {
  std::vector<int16_t> labels = std::vector<int16_t>(static_cast<std::size_t>(kWidth * kHeight), 0);

  void Box(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = left; x <= right; ++x) labels[static_cast<std::size_t>(y * kWidth + x)] = 1;
  }
  // A "1" of stem columns left..right with a foot reaching `foot` columns
  // past the stem on its right (none on its left).
  void One(int32_t left, int32_t right, int32_t foot = 0) {
    Box(left, right, kDigitTop, kBase);
    if (foot > 0) Box(right + 1, right + foot, kBase - 4, kBase);
  }
  // A "0" as a ring.
  void Zero(int32_t left, int32_t right) {
    Box(left, right, kDigitTop, kDigitTop + 4);
    Box(left, right, kBase - 4, kBase);
    Box(left, left + 4, kDigitTop, kBase);
    Box(right - 4, right, kDigitTop, kBase);
  }
  void Dot(int32_t left) { Box(left, left + 5, kBase - 5, kBase); }
  // A "4": its crossbar from `left`, the slant rising from the crossbar's
  // left part to the top of the stem, the stem at left + 13 .. left + 17.
  void Four(int32_t left) {
    Box(left, left + 20, kBase - 12, kBase - 9);
    for (int32_t x = left + 4; x <= left + 12; ++x) {
      const int32_t top = kBase - 12 - (x - left - 4) * 13 / 8;
      Box(x, x, top, top + 3);
    }
    Box(left + 13, left + 17, kDigitTop, kBase);
  }
  bool Ink(int32_t x, int32_t y) const { return labels[static_cast<std::size_t>(y * kWidth + x)] != 0; }
  bool ColumnInked(int32_t x) const {
    for (int32_t y = 0; y < kHeight; ++y)
      if (Ink(x, y)) return true;
    return false;
  }
};

// Digits on either side so that the line's baseline and digit height are
// those of the digits.
Drawing Line() {
  Drawing d;
  d.Zero(2, 20);
  d.Zero(24, 42);
  d.Zero(150, 168);
  return d;
}

struct Case {
  const char* what;
  void (*draw)(Drawing&);
  std::vector<ColumnSpan> spans;
  std::vector<int32_t> cleared;  // columns that lose their ink
  std::vector<int32_t> kept;     // columns that keep it
};

TEST(DateDotSplittingTest, CutsDotsAndDashOnlyWhereACellWasReadAsNoDigit) {
  const std::vector<Case> cases = {
      {"a dot joined to the foot of the 1 before it", [](Drawing& d) {
         d.One(60, 65, 6);
         d.Dot(72);
       },
       {{58, 78}}, {68, 73, 76}, {60, 65}},
      {"a dot joined to the side of the 0 after it", [](Drawing& d) {
         d.Dot(60);
         d.Zero(66, 84);
       },
       {{58, 86}}, {61, 64}, {67, 75, 83}},
      {"a dot standing free by a digit", [](Drawing& d) {
         d.Zero(50, 68);
         d.Dot(72);
       },
       {{48, 80}}, {72, 77}, {55, 66}},
      {"a dash joined to a 1", [](Drawing& d) {
         d.One(60, 65);
         d.Box(71, 85, 24, 28);
       },
       {{58, 86}}, {74, 82}, {60, 62, 65}},
      {"a dot where every cell was read as a digit", [](Drawing& d) {
         d.One(60, 65, 6);
         d.Dot(72);
       },
       {{150, 168}}, {}, {72, 75, 77}},
      {"a bar end shorter than a dot", [](Drawing& d) { d.One(60, 65, 2); }, {{58, 74}}, {}, {66, 67}},
      {"the crossbar of a 4 joined to the dash after it", [](Drawing& d) {
         d.Four(60);
         d.Box(81, 95, 24, 28);
       },
       {{58, 96}}, {84, 92}, {60, 63, 66, 75}},
  };
  for (const Case& c : cases) {
    Drawing d = Line();
    c.draw(d);
    SplitDotsFromDigits(d.labels.data(), kWidth, kHeight, c.spans);
    for (int32_t x : c.cleared) EXPECT_FALSE(d.ColumnInked(x)) << c.what << ": column " << x;
    for (int32_t x : c.kept) EXPECT_TRUE(d.ColumnInked(x)) << c.what << ": column " << x;
  }
}

TEST(DateDotSplittingTest, LeavesTheWordAfterTheDatesAlone) {
  Drawing d = Line();
  // A hanzi taller than the digits in the line's right half, with a low
  // stroke end that looks like a dot joined to it.
  d.Box(120, 124, kDigitTop - 8, kBase);
  d.Box(125, 131, kBase - 5, kBase);
  SplitDotsFromDigits(d.labels.data(), kWidth, kHeight, {{118, 133}});
  for (int32_t x = 125; x <= 131; ++x) EXPECT_TRUE(d.ColumnInked(x)) << x;
}

TEST(DateDotSplittingTest, EmptyAndFlatImagesAreLeftAlone) {
  std::vector<int16_t> empty(static_cast<std::size_t>(kWidth * kHeight), 0);
  EXPECT_EQ(SplitDotsFromDigits(empty.data(), kWidth, kHeight, {{0, kWidth - 1}}), 0);
  EXPECT_EQ(SplitDotsFromDigits(nullptr, kWidth, kHeight, {{0, kWidth - 1}}), 0);
  Drawing flat;
  flat.Box(10, 190, 38, 40);  // no digit height
  EXPECT_EQ(SplitDotsFromDigits(flat.labels.data(), kWidth, kHeight, {{0, kWidth - 1}}), 0);
}

}  // namespace
}  // namespace mirrit::idcard
