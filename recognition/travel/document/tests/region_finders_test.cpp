#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/document/regions/region_fit.h"
#include "recognition/travel/document/regions/seven_region_offset.h"

namespace mirrit::travel {
namespace {

// A white 8-bit engine page (rows as stored, filled out to 4 bytes) with
// black rectangles.
struct Page {
  int width, height, stride;
  std::vector<uint8_t> pixels;
  Page(int w, int h) : width(w), height(h), stride((w + 3) / 4 * 4), pixels(static_cast<std::size_t>(stride) * h, 255) {}
  void Fill(int left, int right, int first_row, int last_row) {
    for (int y = first_row; y <= last_row; ++y)
      for (int x = left; x <= right; ++x) pixels[static_cast<std::size_t>(y) * stride + x] = 0;
  }
};

struct Boxes {
  int32_t b[kRegionBoxRoom][4] = {};
};

// The front of a Hong Kong/Macao permit 1000 wide: the anchor block right
// of ten field lines, the photo left of them.
Page PermitFront(int anchor_left = 500) {
  Page p(1000, 700);
  p.Fill(anchor_left, anchor_left + 400, 560, 660);
  for (int k = 0; k < 10; ++k) p.Fill(350, 480, 515 - 45 * k, 539 - 45 * k);
  p.Fill(160, 220, 200, 450);
  return p;
}

TEST(RegionFinders, PermitFrontGivesItsNineBoxes) {
  Page p = PermitFront();
  Boxes out;
  ASSERT_EQ(FindHkMacaoPermitRegions(p.pixels.data(), p.width, p.height, out.b), 9);
  EXPECT_EQ(out.b[0][0], 500);  // the anchor
  EXPECT_EQ(out.b[0][2], 560);
  // Band 1, the highest line, widened by 10 columns and a row.
  EXPECT_EQ(out.b[1][0], 340);
  EXPECT_EQ(out.b[1][3], 540);
  // The sex box is band 4's first 45 columns, the date box the rest.
  EXPECT_EQ(out.b[3][1], out.b[3][0] + 45);
  EXPECT_EQ(out.b[4][0], out.b[3][0] + 50);
  // The photo is the ink left of the lines.
  EXPECT_EQ(out.b[8][0], 160);
  EXPECT_EQ(out.b[8][1], 220);
}

TEST(RegionFinders, PermitLayoutsThatAreRefused) {
  Boxes out;
  Page narrow(699, 700);
  narrow.Fill(400, 650, 500, 600);
  EXPECT_EQ(FindHkMacaoPermitRegions(narrow.pixels.data(), narrow.width, narrow.height, out.b), -1);
  Page early = PermitFront(300);  // the anchor starts at column 300
  EXPECT_EQ(FindHkMacaoPermitRegions(early.pixels.data(), early.width, early.height, out.b), -1);
  // Nine lines instead of ten.
  Page nine = PermitFront();
  nine.Fill(0, 999, 110, 134);
  for (int y = 110; y <= 134; ++y)
    for (int x = 0; x < 1000; ++x) nine.pixels[static_cast<std::size_t>(y) * nine.stride + x] = 255;
  EXPECT_EQ(FindHkMacaoPermitRegions(nine.pixels.data(), nine.width, nine.height, out.b), -1);
}

TEST(RegionFinders, TaiwanPermitNeedsTwoCodeLines) {
  // The binarisation window (the top 120 rows) holds a title.
  Page p(1200, 800);
  p.Fill(400, 800, 720, 750);
  p.Fill(150, 1100, 60, 95);  // one code line
  p.Fill(600, 1000, 500, 530);
  Boxes out;
  EXPECT_EQ(FindTaiwanPermitRegions(p.pixels.data(), p.width, p.height, out.b), -1);
  p.Fill(150, 1100, 130, 165);  // the second
  ASSERT_EQ(FindTaiwanPermitRegions(p.pixels.data(), p.width, p.height, out.b), 8);
  EXPECT_EQ(out.b[5][2], 130);  // the higher code line first
  EXPECT_EQ(out.b[6][2], 60);
  EXPECT_EQ(out.b[0][2], 720);  // the highest field band
  EXPECT_EQ(out.b[1][0], 0);    // band 4 was not found: its boxes stay zero
}

TEST(RegionFinders, TaiwanNameKeepsTheStrokesAboveAThinRow) {
  // Field bands under the title; the name (band 4) has a top part joined
  // to it only by a stroke two pixels wide, too little ink for a band row.
  Page p(1200, 800);
  p.Fill(400, 800, 720, 750);
  p.Fill(150, 1100, 60, 95);
  p.Fill(150, 1100, 130, 165);
  p.Fill(600, 1000, 650, 680);
  p.Fill(600, 1000, 580, 610);
  p.Fill(600, 700, 500, 525);
  p.Fill(650, 651, 526, 528);
  p.Fill(620, 690, 529, 538);
  p.Fill(600, 1000, 430, 460);
  Boxes out;
  ASSERT_EQ(FindTaiwanPermitRegions(p.pixels.data(), p.width, p.height, out.b), 8);
  EXPECT_EQ(out.b[1][2], 500);
  EXPECT_EQ(out.b[1][3], 538);
  EXPECT_EQ(out.b[3][2], 430);  // the band under it keeps its rows
  EXPECT_EQ(out.b[3][3], 460);
}

TEST(RegionFinders, ThreeLineCodeBoxesLowestFirst) {
  // Print in the middle third sets the binarisation threshold.
  Page p(1000, 700);
  p.Fill(400, 600, 400, 430);
  for (int k = 0; k < 3; ++k) p.Fill(120, 880, 40 + 50 * k, 70 + 50 * k);
  Boxes out;
  ASSERT_EQ(FindThreeLineCodeRegions(p.pixels.data(), p.width, p.height, out.b), 3);
  EXPECT_EQ(out.b[0][2], 40);
  EXPECT_EQ(out.b[2][2], 140);
  Page two(1000, 700);
  two.Fill(400, 600, 400, 430);
  for (int k = 0; k < 2; ++k) two.Fill(120, 880, 40 + 50 * k, 70 + 50 * k);
  EXPECT_EQ(FindThreeLineCodeRegions(two.pixels.data(), two.width, two.height, out.b), -1);
}

// An eight-region card (kind 7) upright: the number line at the top, a
// name whose rows are crossed by one thin stroke in the middle, the
// address over two touching lines, three number lines and a lower line.
Page EightRegionCard() {
  Page p(1100, 1250);
  p.Fill(380, 460, 1140, 1178);  // the number's label
  p.Fill(560, 900, 1140, 1178);  // the number
  p.Fill(300, 380, 995, 1008);
  p.Fill(340, 341, 1009, 1017);  // one thin stroke
  p.Fill(300, 380, 1018, 1031);
  p.Fill(300, 620, 885, 922);  // the address, first line
  p.Fill(300, 700, 847, 884);  // ... second line, touching it
  for (int k = 0; k < 3; ++k) p.Fill(300, 900, 741 - 100 * k, 779 - 100 * k);
  p.Fill(300, 520, 429, 452);
  return p;
}

TEST(RegionFinders, EightRegionCardSplitsItsTwoLineField) {
  Page p = EightRegionCard();
  Boxes out;
  ASSERT_EQ(FindEightRegions(p.pixels.data(), p.width, p.height, out.b), 8);
  // The number past its label and the blank after it.
  EXPECT_GT(out.b[0][0], 460);
  EXPECT_LT(out.b[0][0], 560);
  // The name whole across its thin stroke (widened by a row and two).
  EXPECT_EQ(out.b[1][2], 994);
  EXPECT_EQ(out.b[1][3], 1033);
  // The two touching lines halved: the first line, then the second.
  EXPECT_EQ(out.b[2][2], 884);
  EXPECT_EQ(out.b[2][3], 924);
  EXPECT_EQ(out.b[3][2], 846);
  EXPECT_EQ(out.b[3][3], 886);
  EXPECT_EQ(out.b[3][1], 710);
  EXPECT_EQ(out.b[7][2], 428);
  // Without the lower line the layout is not found.
  Page short_card = EightRegionCard();
  for (int y = 429; y <= 452; ++y)
    for (int x = 300; x <= 520; ++x) short_card.pixels[static_cast<std::size_t>(y) * short_card.stride + x] = 255;
  EXPECT_EQ(FindEightRegions(short_card.pixels.data(), short_card.width, short_card.height, out.b), -1);
}

// A seven-region card (kind 9) upright: a frame whose upright sides carry
// the anchor, eleven lines of labels and values; the line read as the
// name is crossed by one thin stroke in its lower rows.
TEST(RegionFinders, SevenRegionCardKeepsAFieldWholeAcrossAThinRow) {
  Page p(1040, 900);
  p.Fill(40, 960, 40, 46);
  p.Fill(40, 960, 854, 860);
  p.Fill(40, 46, 40, 860);
  p.Fill(954, 960, 40, 860);
  for (int k = 0; k < 11; ++k) {
    const int top = 780 - 62 * k;
    if (k == 4) {
      p.Fill(130, 250, top - 13, top);
      p.Fill(345, 700, top - 13, top);
      p.Fill(398, 402, top - 19, top - 14);  // one thin stroke
      p.Fill(345, 700, top - 29, top - 20);
      continue;
    }
    p.Fill(130, 250, top - 29, top);
    p.Fill(345, 700, top - 29, top);
  }
  Boxes out;
  ASSERT_EQ(FindSevenRegions(p.pixels.data(), p.width, p.height, out.b), 8);
  EXPECT_EQ(out.b[0][3], 780 - 62 * 2);  // the third line; the fourth is skipped
  EXPECT_EQ(out.b[1][3], 780 - 62 * 4);
  EXPECT_EQ(out.b[1][2], 780 - 62 * 4 - 29);
  EXPECT_EQ(out.b[1][0], 130);
  EXPECT_EQ(out.b[1][1], 700);
  EXPECT_EQ(SevenRegionLeftOffset(), 180);
}

TEST(RegionFit, EmptyAndOutsideWindows) {
  std::vector<int16_t> blank(100 * 50, 0);
  const LabelView v{blank.data(), 100, 50};
  const FinderBox empty = FitBoxToInk(v, {10, 60, 5, 40}, 1, 1, 1);
  EXPECT_EQ(empty.left, -1);
  EXPECT_EQ(empty.right, -1);
  EXPECT_EQ(empty.first, 0);
  EXPECT_EQ(empty.last, -1);
  std::vector<int16_t> ink(100 * 50, 1);
  const LabelView full{ink.data(), 100, 50};
  const FinderBox outside = FitBoxToInk(full, {-300, -10, 5, 40}, 1, 1, 1);
  EXPECT_EQ(outside.left, -1);
  EXPECT_EQ(outside.right, -1);
  // A window reaching past the image is read where it overlaps it.
  const FinderBox clipped = FitBoxToInk(full, {-50, 500, -20, 800}, 1, 1, 1);
  EXPECT_EQ(clipped.left, 0);
  EXPECT_EQ(clipped.right, 99);
  EXPECT_EQ(clipped.last, 49);
  // A band whose run starts at row 0 starts there (no row below it).
  std::vector<int16_t> low(100 * 50, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) low[y * 100 + x] = 1;
  const auto bands = FindRowBands({low.data(), 100, 50}, {0, 99, 0, 49}, 2, 10, 10, 10);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 0);
}

// Large, low, tiny and noisy pages through every finder: an answer in
// range and boxes inside the array, whatever the layout.
TEST(RegionFinders, HostilePagesThroughEveryFinder) {
  using Finder = int (*)(const uint8_t*, int, int, int32_t (*)[4]);
  const Finder finders[] = {FindHkMacaoPermitRegions, FindThreeLineCodeRegions, FindTaiwanPermitRegions,
                            FindTenRegions,           FindEightRegions,         FindSixRegions,
                            FindSevenRegions};
  std::vector<Page> pages = {Page(3300, 900), Page(900, 3300), Page(1200, 60), Page(40, 30), Page(701, 1)};
  pages[0].Fill(100, 3200, 100, 800);
  pages[1].Fill(20, 880, 100, 3200);
  uint32_t seed = 7;
  for (auto& px : pages[2].pixels) px = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  for (Page& p : pages)
    for (Finder f : finders) {
      Boxes out;
      const int n = f(p.pixels.data(), p.width, p.height, out.b);
      EXPECT_GE(n, -1);
      EXPECT_LE(n, 10);
    }
}

// Hostile pages through the front ends of kinds 3 to 9 (no model loaded:
// every field reads empty): a defined answer, the flags clear afterwards.
TEST(RegionFinders, HostilePagesThroughTheFrontEnds) {
  std::vector<Page> pages = {PermitFront(), Page(3300, 900), Page(1200, 60), Page(40, 30), Page(2000, 2400)};
  pages[1].Fill(100, 3200, 100, 800);
  uint32_t seed = 11;
  for (auto& px : pages[4].pixels) px = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  ResetTravelEngineState();
  for (int kind = 3; kind <= 9; ++kind)
    for (const Page& p : pages) {
      std::vector<uint8_t> pixels = p.pixels;
      TravelDocSlots slots{};
      const int rc = RecogTravelDocImage(pixels.data(), p.width, p.height, kImageTypeGrey, kind, &slots, nullptr,
                                         nullptr);
      EXPECT_TRUE(rc == 0 || rc == -12 || rc == -10 || rc == -15) << kind << " " << p.width << "x" << p.height;
      for (const TravelDocSlot& s : slots.slot) EXPECT_NE(std::memchr(s.text, 0, sizeof s.text), nullptr);
      EXPECT_EQ(EngineFlags().WideGapFlag, 0);
      EXPECT_EQ(EngineFlags().CommaFlag, 0);
      EXPECT_EQ(EngineFlags().MixedCaseFlag, 0);
    }
}

}  // namespace
}  // namespace mirrit::travel
