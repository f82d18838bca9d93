// The printed lines of a data page's fields area: runs of ink rows, a run
// taller than any line cut at its palest stretch when that holds next to
// no ink.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

namespace mirrit::travel::labelled {
namespace {

constexpr int kWidth = 400, kHeight = 120;

// A band of rows: `ink` pixels set in each of rows first..last.
struct Band {
  int first, last, ink;
};

std::vector<FlagRun> RunsOfBands(const std::vector<Band>& bands) {
  PageLayout layout;
  layout.width = kWidth;
  layout.height = kHeight;
  layout.work.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (const Band& b : bands)
    for (int y = b.first; y <= b.last; ++y)
      for (int x = 0; x < b.ink; ++x) layout.Work(10 + 3 * x, y) = 1;  // spread apart, as letters' strokes
  return LineRuns(layout, PageTextArea{.left = 0, .right = kWidth - 1, .first = 0, .last = kHeight - 1});
}

TEST(PageLineRuns, ARunTallerThanALineIsCutWhereItsRowsHoldNextToNoInk) {
  struct Case {
    const char* what;
    std::vector<Band> bands;
    std::vector<FlagRun> want;
  };
  const Case cases[] = {
      {"a value and its label joined by specks in the rows between (75 rows)",
       {{10, 52, 100}, {53, 57, 5}, {58, 84, 60}},
       {{10, 43}, {58, 27}}},
      {"two lines apart", {{10, 52, 100}, {60, 84, 60}}, {{10, 43}, {60, 25}}},
      {"a tall run with no pale row stays whole", {{10, 80, 100}}, {{10, 71}}},
      {"its palest rows hold too much ink to be a gap", {{10, 52, 100}, {53, 57, 20}, {58, 84, 60}}, {{10, 75}}},
      {"specks a line's height from its end are no gap between lines",
       {{10, 14, 5}, {15, 84, 100}},
       {{10, 75}}},
      {"a run no taller than a line is left whole", {{10, 40, 100}, {41, 44, 5}, {45, 60, 60}}, {{10, 51}}},
  };
  for (const Case& c : cases) {
    const std::vector<FlagRun> runs = RunsOfBands(c.bands);
    ASSERT_EQ(runs.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].start, c.want[i].start) << c.what << " run " << i;
      EXPECT_EQ(runs[i].length, c.want[i].length) << c.what << " run " << i;
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::labelled
