#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/production_classifier_ops.h"
#include "recognition/travel/decision/tests/line_harness.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel::testing {
namespace {

TEST(LineDecisionModelScale, DistancesScaleRoundedAndSaturated) {
  struct Case {
    int raw;
    uint32_t scale;
    int scaled;
  };
  const Case cases[] = {
      {30, 1000, 30}, {30, 2100, 63}, {15, 500, 8}, {13, 500, 7}, {20000, 2100, 32767}, {0, 2100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleModelDistance(c.raw, c.scale), c.scaled) << c.raw << " x " << c.scale;
  }
  int16_t classes[3] = {0, 0, 0};
  int16_t distances[3] = {100, 40, 500};
  ScaleCandidateDistances(classes, distances, 3, 2000);
  EXPECT_EQ(distances[0], 100);  // a rejected Latin reading
  EXPECT_EQ(distances[1], 80);
  EXPECT_EQ(distances[2], 500);  // a rejected mixed reading
  int16_t read_classes[2] = {8831 + 32, 8831 + 33};
  int16_t read_distances[2] = {100, 120};
  ScaleCandidateDistances(read_classes, read_distances, 2, 2000);
  EXPECT_EQ(read_distances[0], 200);
  EXPECT_EQ(read_distances[1], 240);
  EXPECT_EQ(ModelScale(), 1000u);  // not loaded
}

TEST(LineDecisionModelScale, ProductionTableReadsWithTheLatinClassifier) {
  ResetTravelEngineState();
  EXPECT_EQ(&ActiveClassifierOps(), &kProductionClassifierOps);
  CandidateList list;
  EXPECT_EQ(kProductionClassifierOps.recog_latin_cell(nullptr, 0, 1, 0, 0, 5, 5, &list, 0), 0);
  EXPECT_EQ(list.score[0], 100);  // no glyph: a reject
  // The mixed cell reader: an empty box is examined and rejected, a box
  // over 400 columns wide rejected without being marked examined.
  SpanResult span{};
  kProductionClassifierOps.recog_mixed_cell(nullptr, 0, 0, 0, 0, 5, 0, 4, 5, nullptr, &span, 0);
  EXPECT_EQ(span.norm_score, 500);
  EXPECT_EQ(span.valid, 1);
  SpanResult wide{};
  kProductionClassifierOps.recog_mixed_cell(nullptr, 0, 0, 0, 0, 0, 0, 401, 5, nullptr, &wide, 0);
  EXPECT_EQ(wide.norm_score, 500);
  EXPECT_EQ(wide.valid, 0);

  // With a model whose "I" is every glyph (the projection is zero, so every
  // vector is 128s) a code line of one bar reads "I".
  OcrTables& tables = MutableOcrTables();
  std::memset(&tables, 0, sizeof(OcrTables));
  std::memset(tables.latin_prototypes[40], 128, 64);
  for (int s = 0; s < kLatinSubPerClass; ++s)
    std::memset(tables.latin_sub_prototypes[40 * kLatinSubPerClass + s], 128, 64);
  std::vector<int16_t> band(40 * 20, 0);
  for (int y = 1; y <= 18; ++y) {
    for (int x = 2; x <= 9; ++x) band[y * 40 + x] = 1;
  }
  std::vector<CharCell> cells(4, CharCell{});
  cells[0] = CharCell{2, 9, 1, 18, 8, 18, 0, 0, {1}};
  auto result = std::make_unique<LineResult>();
  result->band_bottom = 19;
  result->line_mode = 2;
  std::vector<GapMemoEntry> memo(kGapMemoEntries);
  result->gap_memo = memo.data();
  std::vector<uint8_t> margins(4 * 40);
  auto cache = std::make_unique<ClassCache>();
  LineWorkState work{};
  work.top_row = margins.data();
  work.bottom_gap = margins.data() + 40;
  work.cache = cache.get();
  DecideLineCells(band.data(), 40, 20, cells.data(), 1, result.get(), &work, 0);
  std::memset(&tables, 0, sizeof(OcrTables));
  ASSERT_EQ(result->count, 1);
  EXPECT_STREQ(result->text, "I");
}

}  // namespace
}  // namespace mirrit::travel::testing
