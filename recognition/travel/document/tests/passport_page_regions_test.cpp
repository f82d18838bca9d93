// The passport page locator on rendered Chinese data pages: every region
// box holds the printed field it is mapped to, upside-down pages and pages
// with too few lines are told apart, and scans are kept inside small or
// odd pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/page_regions.h"
#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/styled_chinese_page.h"

namespace mirrit::travel {
namespace {

using travelrender::ChinesePassportPage;
using travelrender::PassportPageOptions;

// The slot whose printed box each region must hold (the first of a pair).
constexpr int kSlotOfRegion[12] = {-1, 7, 6, 12, 5, 10, 4, 9, 2, 0, 15, 16};

cardrender::TextDrawer& Drawer() {
  static auto drawer = cardrender::TextDrawer::Open();
  return *drawer;
}

ChinesePassportPage Render(std::uint64_t seed, PassportPageOptions options = {}) {
  return travelrender::RenderChinesePassportPage(Drawer(), seed, options);
}

// True when the region (storage rows) holds the field's ink box (picture
// rows) within a few pixels.
bool Holds(const int32_t* region, const cardrender::PixelBox& field, int height) {
  constexpr int kSlack = 6;
  const int first = height - 1 - field.bottom, last = height - 1 - field.top;
  return region[0] <= field.left + kSlack && region[1] >= field.right - kSlack && region[2] <= first + kSlack &&
         region[3] >= last - kSlack;
}

TEST(PassportPageRegions, EveryRegionHoldsItsFieldOnRenderedPages) {
  for (std::uint64_t seed : {3u, 17u, 29u, 41u}) {
    for (int shift : {-2, 0, 2}) {
      const ChinesePassportPage page = Render(seed, {.size_shift = shift});
      PassportRegionBoxes regions;
      ASSERT_EQ(LocatePassportRegions(page.image.pixels.data(), page.image.width, page.image.height, &regions, 0), 0)
          << "seed " << seed;
      ASSERT_EQ(regions.count, 12);
      for (int r = 1; r < 12; ++r) {
        const auto field = std::find_if(page.fields.begin(), page.fields.end(),
                                        [&](const auto& f) { return f.slot == kSlotOfRegion[r]; });
        ASSERT_NE(field, page.fields.end());
        const int32_t* b = regions.box[r];
        EXPECT_TRUE(Holds(b, field->box, page.image.height))
            << "seed " << seed << " shift " << shift << " region " << r << ": " << b[0] << "," << b[1] << ","
            << b[2] << "," << b[3] << " field " << field->box.left << "," << field->box.right << ","
            << field->box.top << "," << field->box.bottom;
      }
      // The photo box spans the photo's columns.
      EXPECT_LE(regions.box[0][0], page.photo.left + 2);
      EXPECT_GE(regions.box[0][1], page.photo.right - 2);
    }
  }
}

TEST(PassportPageRegions, UpsideDownPageHasNoCodeLinesBelowItsText) {
  const ChinesePassportPage page = Render(5, {.upside_down = true});
  PassportRegionBoxes regions;
  EXPECT_EQ(LocatePassportRegions(page.image.pixels.data(), page.image.width, page.image.height, &regions, 0), 10);
}

TEST(PassportPageRegions, TooFewLinesLeaveOnlyPhotoAndCodeLines) {
  ChinesePassportPage page = Render(7);
  // Paper over the upper half of the text: fewer than 14 line boxes remain.
  const int stride = (page.image.width + 3) / 4 * 4;
  for (int y = 0; y < 380; ++y) {
    uint8_t* row = page.image.pixels.data() + static_cast<std::size_t>(page.image.height - 1 - y) * stride;
    std::fill(row + 520, row + page.image.width, 228);
  }
  PassportRegionBoxes regions;
  ASSERT_EQ(LocatePassportRegions(page.image.pixels.data(), page.image.width, page.image.height, &regions, 0), 0);
  for (int r = 1; r <= 9; ++r)
    EXPECT_EQ(std::vector<int32_t>(regions.box[r], regions.box[r] + 4), std::vector<int32_t>(4, 0)) << r;
  EXPECT_GT(regions.box[10][1] - regions.box[10][0], 900);
  EXPECT_GT(regions.box[11][1] - regions.box[11][0], 900);
}

TEST(PassportPageRegions, RetryPassKeepsPhotoAndCodeLinesOnly) {
  const ChinesePassportPage page = Render(11);
  PassportRegionBoxes regions;
  ASSERT_EQ(LocatePassportRegions(page.image.pixels.data(), page.image.width, page.image.height, &regions, 1), 0);
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(regions.box[r][1], 0) << r;
  for (int r : {10, 11}) {
    const auto field = std::find_if(page.fields.begin(), page.fields.end(),
                                    [&](const auto& f) { return f.slot == kSlotOfRegion[r]; });
    EXPECT_TRUE(Holds(regions.box[r], field->box, page.image.height)) << r;
  }
}

// Pages far smaller than a passport page: every scan stays on the page
// (the sanitizer build reads past nothing) and the answer is defined.
TEST(PassportPageRegions, SmallAndBlankPagesAnswerDefinedCodes) {
  struct Case {
    int width, height;
    uint8_t fill;
  };
  for (const Case c : {Case{40, 30, 0}, Case{120, 80, 255}, Case{299, 120, 30}, Case{2, 2, 0}, Case{400, 1200, 200}}) {
    const int stride = (c.width + 3) / 4 * 4;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(stride) * c.height, c.fill);
    for (int y = c.height / 3; y < c.height / 2; ++y)
      for (int x = c.width / 4; x < c.width / 2; ++x) pixels[static_cast<std::size_t>(y) * stride + x] = 255 - c.fill;
    for (int retry : {0, 1}) {
      PassportRegionBoxes regions;
      const int rc = LocatePassportRegions(pixels.data(), c.width, c.height, &regions, retry);
      EXPECT_TRUE(rc == 0 || rc == 10 || rc == -100) << c.width << "x" << c.height << " -> " << rc;
    }
  }
}

// Pages in the field order of the varied styles, straight: the code-line
// boxes hold the code lines, not the last row of fields right above them,
// and the text area reaches down to that row.
TEST(PassportPageRegions, CodeLinesAreTheLowestWideRowsAndTheAreaHoldsTheLastFieldRow) {
  // Styles whose lowest row of fields lies below the widest gap between rows.
  for (std::uint64_t seed : {700063u, 700079u, 5u, 6u}) {
    travelrender::ChinesePageStyle style =
        travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
    style.skew_degrees = 0;
    style.upside_down = false;
    style.blur = style.noise = 0;
    const ChinesePassportPage page = travelrender::RenderStyledChinesePage(Drawer(), seed, style);
    PassportRegionBoxes regions;
    ASSERT_EQ(LocatePassportRegions(page.image.pixels.data(), page.image.width, page.image.height, &regions, 0), 0)
        << "seed " << seed;
    const int height = page.image.height;
    for (const auto& field : page.fields) {
      if (field.slot == 15) {
        EXPECT_TRUE(Holds(regions.box[10], field.box, height)) << "seed " << seed << " line 1";
      }
      if (field.slot == 16) {
        EXPECT_TRUE(Holds(regions.box[11], field.box, height)) << "seed " << seed << " line 2";
      }
      if (field.slot == 12) {
        const int first = height - 1 - field.box.bottom;  // the expiry, in the lowest row of fields
        EXPECT_LE(regions.text_area[2], first) << "seed " << seed;
        EXPECT_GE(regions.text_area[1], field.box.right) << "seed " << seed;
      }
    }
  }
}

// The ink of every column of a window, counted eight columns at a time:
// windows reaching off the page, narrower than eight columns, and with a
// few columns left over after the last eight.
TEST(PassportPageLayout, ColumnInksCountEachColumnsInkRowsInsideThePage) {
  PageLayout page;
  page.width = 21;
  page.height = 6;
  page.work.assign(static_cast<std::size_t>(page.width) * page.height, 0);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if ((x * 7 + y * 3) % 5 < 2) page.Work(x, y) = static_cast<int16_t>(x % 3 == 0 ? -1 : 1 + x);
  const struct {
    int left, right, first, last;
  } windows[] = {{0, 20, 0, 5}, {-3, 24, -2, 9}, {2, 6, 1, 4}, {5, 20, 3, 3}, {0, 7, 0, 5}, {19, 30, 0, 5}};
  for (const auto& w : windows) {
    const std::vector<int> counts = page.ColumnInks(page.work, w.left, w.right, w.first, w.last);
    ASSERT_EQ(static_cast<int>(counts.size()), w.right - w.left + 1);
    for (int x = w.left; x <= w.right; ++x) {
      int ink = 0;
      if (x >= 0 && x < page.width)
        for (int y = std::max(w.first, 0); y <= std::min(w.last, page.height - 1); ++y) ink += page.Work(x, y) != 0;
      EXPECT_EQ(counts[static_cast<std::size_t>(x - w.left)], ink) << w.left << ".." << w.right << " column " << x;
    }
  }
}

}  // namespace
}  // namespace mirrit::travel
