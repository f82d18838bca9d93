#include "recognition/travel/document/code_lines/code_line_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_steps.h"
#include "recognition/travel/document/code_lines/code_line_window_steps.h"
#include "recognition/travel/document/image_prep.h"

namespace mirrit::travel {
namespace {

// A grey engine image (stored rows) with dark 12 x 26 blocks for glyphs.
struct GreyPage {
  int width, height;
  std::vector<uint8_t> pixels;
  GreyPage(int w, int h, uint8_t paper = 230) : width(w), height(h), pixels(ImageBytes(w, h, 8), paper) {}
  void Line(int first_row, int glyphs, int left = 80) {
    const int stride = ImageStride(width, 8);
    for (int g = 0; g < glyphs; ++g)
      for (int y = first_row; y < first_row + 26; ++y)
        for (int x = left + 30 * g; x < left + 30 * g + 18; ++x) pixels[static_cast<std::size_t>(y) * stride + x] = 20;
  }
  uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * ImageStride(width, 8) + x]; }
};

TEST(TrimCodeBand, SmallImagesStayAndAPageIsCutToItsPaper) {
  GreyPage narrow(99, 500);
  int w = 99, h = 500, left, first, right, last;
  TrimCodeBand(narrow.pixels.data(), &w, &h, &left, &first, &right, &last);
  EXPECT_EQ(w, 99);
  EXPECT_EQ(h, 500);
  // A page of paper (230) on scanner white (255) from column 100 and row 50.
  GreyPage scan(1000, 400, 255);
  const int stride = ImageStride(1000, 8);
  for (int y = 50; y < 400; ++y)
    for (int x = 100; x < 1000; ++x) scan.pixels[static_cast<std::size_t>(y) * stride + x] = 230;
  w = 1000;
  h = 400;
  TrimCodeBand(scan.pixels.data(), &w, &h, &left, &first, &right, &last);
  EXPECT_EQ(left, 99);
  EXPECT_EQ(first, 49);
  EXPECT_EQ(w, 901);
  EXPECT_EQ(h, 351);
  EXPECT_EQ(scan.At(0, 0), 255);
  EXPECT_EQ(scan.At(1, 1), 230);
}

// On paper as white as the glass nothing tells the paper's edge: blank rows
// between and above the lines are paper and the image stays whole. Tinted
// paper on white glass is cut to the paper whatever its level.
TEST(TrimCodeBand, ThePaperLevelDecidesWhatIsGlass) {
  for (const uint8_t paper : {uint8_t{255}, uint8_t{250}}) {
    GreyPage strip(1500, 270, paper);
    strip.Line(40, 44);
    strip.Line(100, 44);
    int w = 1500, h = 270, left, first, right, last;
    TrimCodeBand(strip.pixels.data(), &w, &h, &left, &first, &right, &last);
    EXPECT_EQ(first, 0) << int{paper};
    EXPECT_EQ(h, 270) << int{paper};
    EXPECT_EQ(strip.At(80, 40), 20) << int{paper};
  }
  for (const uint8_t paper : {uint8_t{160}, uint8_t{200}, uint8_t{236}}) {
    GreyPage scan(1000, 400, 255);
    const int stride = ImageStride(1000, 8);
    for (int y = 50; y < 400; ++y)
      for (int x = 100; x < 1000; ++x) scan.pixels[static_cast<std::size_t>(y) * stride + x] = paper;
    int w = 1000, h = 400, left, first, right, last;
    TrimCodeBand(scan.pixels.data(), &w, &h, &left, &first, &right, &last);
    EXPECT_EQ(left, 99) << int{paper};
    EXPECT_EQ(first, 49) << int{paper};
  }
}

// A strip lying on a glass almost twice as wide, off to one side: its lines
// cover less than two thirds of the image and are not located there, but
// the window found around them shows them as a scanner's window would.
TEST(FindCodeLineWindows, AStripSmallerThanTheGlassIsFoundAnywhere) {
  for (const int offset : {0, 1300}) {
    GreyPage glass(2900, 600, 255);
    const int stride = ImageStride(2900, 8);
    for (int y = 200; y < 470; ++y)
      for (int x = offset; x < offset + 1500; ++x) glass.pixels[static_cast<std::size_t>(y) * stride + x] = 200;
    glass.Line(240, 44, offset + 90);
    glass.Line(300, 44, offset + 90);
    CodeLineBox boxes[3] = {};
    int count = 0;
    std::vector<uint8_t> copy = glass.pixels;
    EXPECT_NE(LocateCodeLines(copy.data(), 2900, 600, boxes, &count), 0) << offset;
    CodeLineWindow windows[kMostCodeLineWindows];
    ASSERT_GE(FindCodeLineWindows(glass.pixels.data(), 2900, 600, windows, kMostCodeLineWindows), 1) << offset;
    const CodeLineWindow& window = windows[0];
    EXPECT_LE(window.left, offset + 90);
    EXPECT_GE(window.right, offset + 90 + 30 * 43 + 18);
    EXPECT_LE(window.first_row, 240);
    EXPECT_GE(window.last_row, 326);
    EXPECT_LT(window.right - window.left, 1600);
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(CropImage(glass.pixels.data(), 2900, 600, window, &pixels, &w, &h));
    std::unique_ptr<uint8_t, void (*)(void*)> cropped(pixels, FreeBuffer);
    EXPECT_EQ(LocateCodeLines(cropped.get(), w, h, boxes, &count), 0) << offset;
    EXPECT_EQ(count, 2);
  }
  // Rows of a few glyphs, or none, give no window.
  GreyPage sparse(2900, 600, 255);
  sparse.Line(240, 12, 200);
  sparse.Line(300, 12, 200);
  CodeLineWindow windows[kMostCodeLineWindows];
  EXPECT_EQ(FindCodeLineWindows(sparse.pixels.data(), 2900, 600, windows, kMostCodeLineWindows), 0);
  GreyPage blank(2900, 600, 255);
  EXPECT_EQ(FindCodeLineWindows(blank.pixels.data(), 2900, 600, windows, kMostCodeLineWindows), 0);
}

// The other side of a card scanned beside it, its print at the code
// lines' rows, joins them into one run of rows across the whole width, and
// lines lying askew (2 to 4.6 degrees) cross each other's rows: no two row
// runs are found.
// As chains of glyphs the lines are found all the same, and the window
// shows them and none of the print beside them.
TEST(FindCodeLineWindows, LinesAmongPrintAtTheirRowsOrAskewAreFoundAsChainsOfGlyphs) {
  const struct {
    bool print_beside;
    double slope;  // rows per column
  } cases[] = {{true, 0.0}, {true, 0.035}, {false, 0.035}, {false, -0.035}, {false, 0.08}};
  for (const auto& c : cases) {
    GreyPage page(2200, 700, 225);
    const int stride = ImageStride(page.width, 8);
    auto ink = [&](int x, int y) { page.pixels[static_cast<std::size_t>(y) * stride + x] = 40; };
    if (c.print_beside)
      // Rows of words of narrow, unevenly wide letters, touching, from row
      // 150 to 480 and from column 60 to 950.
      for (int y = 150; y < 480; ++y)
        for (int x = 60, letter = 0; x < 950; ++letter) {
          const int w = 6 + (letter * 7) % 9;
          for (int k = 0; k < w && x + k < 950; ++k) ink(x + k, y);
          x += w + (letter % 6 == 5 ? 14 : 3);
        }
    // Three lines of 30 glyphs (18 x 26 at a 30-column pitch) from column
    // 1150, 50 rows apart, among the print's rows.
    for (int line = 0; line < 3; ++line)
      for (int g = 0; g < 30; ++g) {
        const int left = 1150 + 30 * g;
        const int top = 200 + 50 * line + static_cast<int>(c.slope * 30 * g) + (c.slope < 0 ? 40 : 0);
        for (int y = top; y < top + 26; ++y)
          for (int x = left; x < left + 18; ++x) ink(x, y);
      }
    std::vector<uint8_t> map;
    ASSERT_TRUE(InkMap(page.pixels.data(), page.width, page.height, &map));
    EXPECT_LT(RowRunLines(map, page.width, page.height).size(), 2u) << c.print_beside << c.slope;
    CodeLineWindow windows[kMostCodeLineWindows];
    ASSERT_GE(FindCodeLineWindows(page.pixels.data(), page.width, page.height, windows, kMostCodeLineWindows), 1)
        << c.print_beside << c.slope;
    EXPECT_GT(windows[0].left, 950) << c.print_beside << c.slope;
    EXPECT_LE(windows[0].left, 1150) << c.print_beside << c.slope;
    EXPECT_GE(windows[0].right, 1150 + 30 * 29 + 18) << c.print_beside << c.slope;
    EXPECT_LE(windows[0].first_row, 200) << c.print_beside << c.slope;
    EXPECT_GE(windows[0].last_row, 200 + 100 + 26 + 70) << c.print_beside << c.slope;
  }
}

// In dim light the print is darker than the paper by its share of the
// light, by fewer levels than the ink map's step: found by the share.
TEST(FindCodeLineWindows, LinesInDimLightAreFoundByTheirShareOfTheLight) {
  GreyPage page(1600, 500, 100);
  const int stride = ImageStride(page.width, 8);
  for (int line = 0; line < 2; ++line)
    for (int g = 0; g < 44; ++g)
      for (int y = 200 + 50 * line; y < 226 + 50 * line; ++y)
        for (int x = 90 + 30 * g; x < 108 + 30 * g; ++x) page.pixels[static_cast<std::size_t>(y) * stride + x] = 62;
  std::vector<uint8_t> step, share;
  ASSERT_TRUE(InkMap(page.pixels.data(), page.width, page.height, &step, InkContrast::kStep));
  ASSERT_TRUE(InkMap(page.pixels.data(), page.width, page.height, &share, InkContrast::kShare));
  EXPECT_EQ(std::count(step.begin(), step.end(), 1), 0);
  EXPECT_EQ(RowRunLines(share, page.width, page.height).size(), 2u);
  CodeLineWindow windows[kMostCodeLineWindows];
  ASSERT_GE(FindCodeLineWindows(page.pixels.data(), page.width, page.height, windows, kMostCodeLineWindows), 1);
  EXPECT_LE(windows[0].left, 90);
  EXPECT_GE(windows[0].right, 90 + 30 * 43 + 18);
}

TEST(LocateCodeLines, LinesNarrowerThanTheImageByBothThresholdsAreLeftAsTheyLie) {
  // Paper barely darker than the glass, the lines of a strip covering less
  // than two thirds of the width in the middle window and in the whole
  // image: too narrow, and neither turned nor looked for again.
  for (const int offset : {0, 1300}) {
    GreyPage glass(2900, 600, 246);
    const int stride = ImageStride(2900, 8);
    for (int y = 60; y < 330; ++y)
      for (int x = offset; x < offset + 1500; ++x) glass.pixels[static_cast<std::size_t>(y) * stride + x] = 238;
    glass.Line(140, 44, offset + 90);
    glass.Line(200, 44, offset + 90);
    std::vector<uint8_t> copy = glass.pixels;
    CodeLineBox boxes[3] = {};
    int count = 0;
    EXPECT_EQ(LocateCodeLines(copy.data(), 2900, 600, boxes, &count), kCodeLinesNarrow) << offset;
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(copy == glass.pixels) << offset;
    // Cut to the strip, they are located.
    CodeLineWindow windows[kMostCodeLineWindows];
    ASSERT_GE(FindCodeLineWindows(glass.pixels.data(), 2900, 600, windows, kMostCodeLineWindows), 1) << offset;
    const CodeLineWindow& window = windows[0];
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(CropImage(glass.pixels.data(), 2900, 600, window, &pixels, &w, &h));
    std::unique_ptr<uint8_t, void (*)(void*)> cropped(pixels, FreeBuffer);
    EXPECT_EQ(LocateCodeLines(cropped.get(), w, h, boxes, &count), 0) << offset;
  }
}

TEST(LocateCodeLines, AsTurnedTheWholeImageAloneFindsWhatTheMiddleFirstFinds) {
  // Lines above the middle window: both searches fall back on the whole
  // image and give the same boxes; a blank page is found nowhere (1).
  GreyPage page(1500, 270);
  page.Line(150, 44);
  page.Line(200, 44);
  GreyPage copy = page;
  CodeLineBox boxes[3] = {}, wholly[3] = {};
  int count = 0, wholly_count = 0;
  ASSERT_EQ(LocateCodeLinesAsTurned(page.pixels.data(), page.width, page.height, boxes, &count), 0);
  ASSERT_EQ(LocateCodeLinesWhollyAsTurned(copy.pixels.data(), copy.width, copy.height, wholly, &wholly_count), 0);
  ASSERT_EQ(wholly_count, count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(wholly[i].left, boxes[i].left);
    EXPECT_EQ(wholly[i].right, boxes[i].right);
    EXPECT_EQ(wholly[i].top, boxes[i].top);
    EXPECT_EQ(wholly[i].bottom, boxes[i].bottom);
  }
  GreyPage blank(1500, 270);
  EXPECT_EQ(LocateCodeLines(blank.pixels.data(), blank.width, blank.height, boxes, &count), 1);
  EXPECT_EQ(LocateCodeLinesWhollyAsTurned(blank.pixels.data(), blank.width, blank.height, boxes, &count), 1);
}

TEST(LocateCodeLines, LinesRunningIntoADarkPhotoAreFoundByTheirPrintAlone) {
  // A photo darker than the paper (lighter than the print) covers the right
  // part of both lines and the rows around them: taken for ink with the
  // print, it would join the lines' rows into one tall run.
  for (const bool turned : {false, true}) {
    GreyPage page(1500, 400, 200);
    page.Line(150, 44);
    page.Line(200, 44);
    const int stride = ImageStride(1500, 8);
    for (int y = 100; y < 330; ++y)
      for (int x = 900; x < 1300; ++x) {
        uint8_t& p = page.pixels[static_cast<std::size_t>(y) * stride + x];
        if (p != 20) p = 120;
      }
    CodeLineBox boxes[3] = {};
    int count = 0;
    const int found = turned ? LocateCodeLinesAsTurned(page.pixels.data(), 1500, 400, boxes, &count)
                             : LocateCodeLines(page.pixels.data(), 1500, 400, boxes, &count);
    ASSERT_EQ(found, 0) << turned;
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_LE(boxes[i].bottom - boxes[i].top, 30) << turned << " line " << i;
      EXPECT_GT(boxes[i].right - boxes[i].left, 1200) << turned << " line " << i;
    }
  }
}

TEST(LocateCodeLines, LinesInsideARingLighterThanThePrintAreFoundByThePrintAlone) {
  // A ring drawn around both lines over their first and last glyphs, with a
  // label box on it, in a grey between the print and the paper; a photo's
  // greys between the ring's and the paper's below them. Taken for ink, the
  // ring's sides join the lines' rows and its arcs fill every column, and
  // the darkest class of the page, split from the photo, still holds it.
  GreyPage page(1500, 420, 200);
  page.Line(150, 44);
  page.Line(200, 44);
  const int stride = ImageStride(1500, 8);
  auto put = [&](int x, int y, uint8_t grey) {
    if (x < 0 || y < 0 || x >= 1500 || y >= 420) return;
    uint8_t& p = page.pixels[static_cast<std::size_t>(y) * stride + x];
    if (p != 20) p = grey;
  };
  constexpr double kPi = 3.14159265358979;
  for (int step = 0; step < 20000; ++step) {
    const double angle = 2 * kPi * step / 20000;
    const int x = 734 + static_cast<int>(std::lround(680 * std::cos(angle)));
    const int y = 188 + static_cast<int>(std::lround(62 * std::sin(angle)));
    for (int d = -2; d <= 2; ++d) put(x, y + d, 72);
  }
  for (int y = 240; y < 280; ++y)
    for (int x = 660; x < 810; ++x) put(x, y, 72);
  for (int y = 300; y < 410; ++y)
    for (int x = 100; x < 1400; ++x) put(x, y, static_cast<uint8_t>(100 + (x - 100) * 60 / 1300));
  CodeLineBox boxes[3] = {};
  int count = 0;
  ASSERT_EQ(LocateCodeLinesAsTurned(page.pixels.data(), page.width, page.height, boxes, &count), 0);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(boxes[i].bottom - boxes[i].top, 30) << "line " << i;
    EXPECT_GT(boxes[i].right - boxes[i].left, 1250) << "line " << i;
  }
}

TEST(LocateCodeLines, ACardsFirstLineTouchedByPrintAboveItIsSplitOff) {
  // Three lines of a card, a line of small print whose last row touches
  // the first line's first: three line boxes, the first without the print.
  GreyPage page(1100, 400);
  page.Line(100, 30);
  page.Line(150, 30);
  page.Line(200, 30);
  const int stride = ImageStride(1100, 8);
  for (int g = 0; g < 50; ++g)
    for (int y = 82; y < 100; ++y)
      for (int x = 84 + 16 * g; x < 92 + 16 * g; ++x) page.pixels[static_cast<std::size_t>(y) * stride + x] = 20;
  CodeLineBox boxes[3] = {};
  int count = 0;
  ASSERT_EQ(LocateCodeLinesAsTurned(page.pixels.data(), page.width, page.height, boxes, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_GE(boxes[0].top, 99);
  EXPECT_LE(boxes[0].bottom, 127);
  EXPECT_GE(boxes[1].top, 148);
  EXPECT_GE(boxes[2].top, 198);
}

TEST(LocateCodeLines, AnUpsideDownRegionIsFoundAfterAHalfTurnAndStaysTurned) {
  // The lines lie in the upper half of the stored rows, as on a region
  // turned by a half turn; line 1 (stored first) ends up in the lower half.
  GreyPage page(1500, 270);
  page.Line(150, 44);
  page.Line(200, 44);
  CodeLineBox boxes[3] = {};
  int count = 0;
  ASSERT_EQ(LocateCodeLines(page.pixels.data(), page.width, page.height, boxes, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_LT(boxes[0].bottom, 135);
  EXPECT_LT(boxes[0].top, boxes[1].top);
  EXPECT_NEAR(boxes[0].top, 270 - 1 - 225, 3);
  EXPECT_EQ(page.At(1500 - 1 - 80, 270 - 1 - 150), 20);  // the image stays turned

  GreyPage blank(1500, 270);
  EXPECT_NE(LocateCodeLines(blank.pixels.data(), blank.width, blank.height, boxes, &count), 0);
  EXPECT_EQ(count, 0);
}

// A line of `blocks` full-height glyphs followed by `chevrons` fillers
// ("<", two strokes 3 pixels thick from a point at mid-height to the top
// and bottom right corners of an 18 x 20 cell) from column 80, rows
// first_row..first_row + 25.
void DrawCodeLine(GreyPage& page, int first_row, int blocks, int chevrons) {
  const int stride = ImageStride(page.width, 8);
  auto ink = [&](int x, int y) { page.pixels[static_cast<std::size_t>(y) * stride + x] = 20; };
  for (int g = 0; g < blocks; ++g)
    for (int y = first_row; y < first_row + 26; ++y)
      for (int x = 80 + 30 * g; x < 80 + 30 * g + 18; ++x) ink(x, y);
  const int middle = first_row + 13;
  for (int g = blocks; g < blocks + chevrons; ++g)
    for (int dx = 0; dx < 18; ++dx) {
      const int rise = dx * 10 / 17;
      for (int t = -1; t <= 1; ++t) {
        ink(80 + 30 * g + dx, middle + rise + t);
        ink(80 + 30 * g + dx, middle - rise + t);
      }
    }
}

TEST(CodeLineWayUpVote, FillersOpeningRightVoteForTheWayTheLinesLie) {
  GreyPage page(1500, 270);
  DrawCodeLine(page, 60, 20, 24);
  DrawCodeLine(page, 110, 36, 8);
  const CodeLineBox boxes[2] = {{70, 1430, 56, 90}, {70, 1430, 106, 140}};
  const int upright = CodeLineWayUpVote(page.pixels.data(), page.width, page.height, boxes, 2);
  EXPECT_GT(upright, 100);
  // Turned by a half, the fillers open to the left: as strong a vote the
  // other way.
  HalfTurnImage(page.pixels.data(), page.width, page.height);
  const CodeLineBox turned[2] = {{1500 - 1 - 1430, 1500 - 1 - 70, 270 - 1 - 140, 270 - 1 - 106},
                                 {1500 - 1 - 1430, 1500 - 1 - 70, 270 - 1 - 90, 270 - 1 - 56}};
  EXPECT_EQ(CodeLineWayUpVote(page.pixels.data(), page.width, page.height, turned, 2), -upright);
  // Full-height glyphs alone, boxes outside the image or too small to
  // hold a line vote for neither way.
  GreyPage blocks(1500, 270);
  DrawCodeLine(blocks, 60, 44, 0);
  EXPECT_EQ(CodeLineWayUpVote(blocks.pixels.data(), 1500, 270, boxes, 2), 0);
  const CodeLineBox outside[2] = {{70, 1500, 56, 90}, {70, 1430, 260, 280}};
  EXPECT_EQ(CodeLineWayUpVote(page.pixels.data(), 1500, 270, outside, 2), 0);
  const CodeLineBox small[1] = {{70, 1430, 56, 60}};
  EXPECT_EQ(CodeLineWayUpVote(page.pixels.data(), 1500, 270, small, 1), 0);
}

TEST(LocateCodeLines, LinesReachingTheRightEdgeOfANarrowImageAreTrimmedInside) {
  // Narrower than the 200 columns the right-margin trim looks back over.
  GreyPage page(160, 120);
  page.Line(30, 4, 5);
  page.Line(70, 4, 5);
  CodeLineBox boxes[3] = {{0, 159, 30, 55}, {0, 159, 70, 95}};
  CodeLabels labels;
  ASSERT_TRUE(BinariseByWindow(page.pixels.data(), 160, 120, {0, 159, 0, 119}, &labels));
  TrimLineRights(labels, boxes, 2);
  EXPECT_LT(boxes[0].right, 159);
  int count = 0;
  LocateCodeLines(page.pixels.data(), page.width, page.height, boxes, &count);  // defined, no read outside
}

TEST(BinariseByWindow, StrokesTwoPixelsWideStayAndSpecksGo) {
  // A vertical and a horizontal stroke two pixels wide on paper, a lone
  // dark pixel and a dark pair beside them.
  GreyPage page(60, 40);
  const int stride = ImageStride(60, 8);
  auto dark = [&](int x, int y) { page.pixels[static_cast<std::size_t>(y) * stride + x] = 20; };
  for (int y = 5; y < 30; ++y) dark(10, y), dark(11, y);
  for (int x = 20; x < 50; ++x) dark(x, 8), dark(x, 9);
  dark(30, 25);
  dark(40, 25), dark(41, 25);
  CodeLabels labels;
  ASSERT_TRUE(BinariseByWindow(page.pixels.data(), 60, 40, {0, 59, 0, 39}, &labels));
  auto ink = [&](int x, int y) { return labels.pixels[static_cast<std::size_t>(y) * 60 + x] != 0; };
  int vertical = 0, horizontal = 0;
  for (int y = 5; y < 30; ++y) vertical += ink(10, y) + ink(11, y);
  for (int x = 20; x < 50; ++x) horizontal += ink(x, 8) + ink(x, 9);
  EXPECT_EQ(vertical, 2 * 25 - 4);  // only the corners, with three neighbours, go
  EXPECT_EQ(horizontal, 2 * 30 - 4);
  EXPECT_FALSE(ink(30, 25));
  EXPECT_FALSE(ink(40, 25) || ink(41, 25));
}

TEST(BinariseByWindow, ASharedSmoothingAndABandsRowsGiveTheSameLabels) {
  // A noisy page: the thresholds of several windows taken from one
  // smoothing, and a band binarised alone, match binarising each afresh.
  GreyPage page(300, 160);
  const int stride = ImageStride(300, 8);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 300; ++x)
      page.pixels[static_cast<std::size_t>(y) * stride + x] = static_cast<uint8_t>(120 + (x * 31 + y * 17) % 120);
  page.Line(40, 4, 5);
  const PixelWindow windows[] = {{100, 200, 32, 64}, {0, 299, 0, 159}, {20, 280, 35, 70}, {0, 299, 150, 159}};
  SmoothedGrey smooth;
  for (const PixelWindow& window : windows) {
    CodeLabels fresh, shared, rows;
    ASSERT_TRUE(BinariseByWindow(page.pixels.data(), 300, 160, window, &fresh));
    ASSERT_TRUE(BinariseByWindow(page.pixels.data(), 300, 160, window, &smooth, &shared));
    EXPECT_EQ(shared.pixels, fresh.pixels);
    ASSERT_TRUE(BinariseWindowRows(page.pixels.data(), 300, 160, window, &smooth, &rows));
    for (int y = 0; y < 160; ++y) {
      const auto row = [&](const CodeLabels& l) {
        return std::vector<int16_t>(l.pixels.begin() + y * 300, l.pixels.begin() + (y + 1) * 300);
      };
      if (y >= window.first_row && y <= window.last_row)
        EXPECT_EQ(row(rows), row(fresh)) << y;
      else
        EXPECT_EQ(row(rows), std::vector<int16_t>(300, 0)) << y;
    }
  }
}

TEST(LocatePhotoBox, WithoutCodeLinesTheBoxIsFixedByHeight) {
  const struct {
    int height;
    int32_t box[4];
  } cases[] = {
      {300, {25, 170, 85, 272}}, {400, {42, 255, 140, 405}}, {500, {60, 335, 180, 530}}, {700, {110, 480, 265, 735}}};
  for (const auto& c : cases) {
    std::vector<uint8_t> colour(ImageBytes(900, c.height, 24), 240);
    int32_t box[4] = {};
    EXPECT_EQ(LocateColourPhotoBox(colour.data(), 900, c.height, box), 1);
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), std::vector<int32_t>(c.box, c.box + 4)) << c.height;
    GreyPage grey(900, c.height);
    EXPECT_EQ(LocateGreyPhotoBox(grey.pixels.data(), 900, c.height, box), 1);
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), std::vector<int32_t>(c.box, c.box + 4)) << c.height;
  }
}

TEST(LocatePhotoBox, APhotoAboveTheCodeLinesIsPlacedFromThem) {
  // Code lines low on a 700-row page, a dark photo above their left end
  // (outlined, so its edges show on the edge map).
  GreyPage page(1500, 700);
  page.Line(60, 44);
  page.Line(110, 44);
  const int stride = ImageStride(1500, 8);
  for (int y = 230; y < 700 - 20; ++y)
    for (int x = 60; x < 450; ++x)
      page.pixels[static_cast<std::size_t>(y) * stride + x] = (x / 7 + y / 5) % 2 ? 40 : 200;
  int32_t box[4] = {};
  ASSERT_EQ(LocateGreyPhotoBox(page.pixels.data(), 1500, 700, box), 0);
  EXPECT_GT(box[1], box[0]);
  EXPECT_GT(box[3], box[2]);
  EXPECT_GT(box[2], 136);  // above the code lines
  EXPECT_LE(box[3], 700 - 2);
}

}  // namespace
}  // namespace mirrit::travel
