#include "recognition/travel/ocr/mixed_cell_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/field_candidate_sort.h"
#include "recognition/travel/ocr/glyph_run_measures.h"
#include "recognition/travel/model/glyph_feature_memo.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "recognition/travel/ocr/mixed_cell_fixes.h"
#include "recognition/travel/ocr/mixed_classifier.h"

namespace mirrit::travel {
namespace {

constexpr int L(int c) { return kLatinClassBase + c; }

// A hand-built model: the projection is zero, so every glyph's vector is
// 128 in each byte. One cluster near that vector holds the member classes;
// every other prototype is all zeros (far: saturated scores), unless a test
// places it at a chosen distance.
class MixedModel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
    ResetTravelEngineState();
    OcrTables& t = MutableOcrTables();
    std::memset(t.cluster_centres[0], 128, 64);
    SetMembers({200, 4000, 100, 7000, 200, 300});
  }
  void TearDown() override {
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
    ResetTravelEngineState();
  }
  static void SetMembers(const std::vector<int>& classes) {
    OcrTables& t = MutableOcrTables();
    t.trained.cluster_start[0] = 0;
    for (int k = 1; k < kClusterStartEntries; ++k) t.trained.cluster_start[k] = static_cast<uint16_t>(classes.size());
    for (std::size_t m = 0; m < classes.size(); ++m) {
      t.trained.cluster_members[m] = static_cast<uint16_t>(classes[m]);
      std::memset(t.cluster_prototypes[m], 128, 64);
    }
  }
  // 128s with byte 0 moved by a and byte 1 by b: distance a² + b².
  static std::array<uint8_t, 64> Near(int a, int b = 0) {
    std::array<uint8_t, 64> v;
    v.fill(128);
    v[0] = static_cast<uint8_t>(128 + a);
    v[1] = static_cast<uint8_t>(128 + b);
    return v;
  }
  static void SetHanziSub(int cls, int index, const std::array<uint8_t, 64>& v) {
    std::memcpy(MutableOcrTables().hanzi_sub_prototypes[cls * kHanziSubPerClass + index], v.data(), 64);
  }
  static void SetLatin(int latin, const std::array<uint8_t, 64>& v) {
    OcrTables& t = MutableOcrTables();
    std::memcpy(t.latin_prototypes[latin], v.data(), 64);
    for (int s = 0; s < kLatinSubPerClass; ++s)
      std::memcpy(t.latin_sub_prototypes[latin * kLatinSubPerClass + s], v.data(), 64);
  }
};

// A strip image whose ink (label 0, pixel value 1) is drawn by a function.
struct Strip {
  int width;
  int height;
  std::vector<int16_t> pixels;
  Strip(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  void Fill(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) pixels[y * width + x] = 1;
  }
  void Frame(int left, int top, int right, int bottom) {
    Fill(left, top, right, top);
    Fill(left, bottom, right, bottom);
    Fill(left, top, left, bottom);
    Fill(right, top, right, bottom);
  }
  MixedCellResult Read(int left, int top, int right, int bottom, const FieldLineStats* stats = nullptr) {
    MixedCellResult r{};
    RecogMixedCell(pixels.data(), width, height, 0, 0, left, top, right, bottom, stats, &r, 1);
    return r;
  }
};

TEST_F(MixedModel, HanziClassifierRanksSubPrototypesWithLevelTwoAndFixedClasses) {
  SetHanziSub(200, 3, Near(27));   // 729 / 16 = 45
  SetHanziSub(4000, 1, Near(26));  // 676 / 16 = 42, a level-2 class: 46
  SetHanziSub(100, 0, Near(40));   // 100
  int32_t cls[10];
  int32_t dist[10];
  EXPECT_EQ(ClassifyHanziGlyph(Near(0).data(), cls, dist), 3);
  EXPECT_EQ(cls[0], 200);
  EXPECT_EQ(dist[0], 45);
  EXPECT_EQ(cls[1], 4000);
  EXPECT_EQ(dist[1], 46);
  EXPECT_EQ(cls[2], 100);
  // Each class once; classes above the hanzi range never appear.
  for (int k = 0; k < 10; ++k) {
    EXPECT_NE(cls[k], 7000);
    for (int j = 0; j < k; ++j)
      if (cls[k] >= 0) {
        EXPECT_NE(cls[j], cls[k]);
      }
  }
  // 其 is examined though no cluster holds it.
  SetHanziSub(2135, 4, Near(8));
  EXPECT_EQ(ClassifyHanziGlyph(Near(0).data(), cls, dist), 4);
  EXPECT_EQ(cls[0], 2135);
  EXPECT_EQ(dist[0], 4);
}

// During one read a vector met again takes back its first answer (tables
// cannot change within a read: changing them here shows the answer was
// kept); another vector is classified anew, and a new read starts empty.
TEST_F(MixedModel, HanziAnswersKeptByVectorForOneReadOnly) {
  SetHanziSub(200, 3, Near(27));
  int32_t cls[10];
  int32_t dist[10];
  {
    const GlyphMemoScope scope;
    EXPECT_EQ(ClassifyHanziGlyph(Near(0).data(), cls, dist), 3);
    EXPECT_EQ(cls[0], 200);
    SetHanziSub(100, 1, Near(2));
    EXPECT_EQ(ClassifyHanziGlyph(Near(0).data(), cls, dist), 3);
    EXPECT_EQ(cls[0], 200);
    EXPECT_EQ(dist[0], 45);
    EXPECT_EQ(ClassifyHanziGlyph(Near(1).data(), cls, dist), 1);
    EXPECT_EQ(cls[0], 100);
  }
  {
    const GlyphMemoScope scope;
    EXPECT_EQ(ClassifyHanziGlyph(Near(0).data(), cls, dist), 1);
    EXPECT_EQ(cls[0], 100);
  }
}

TEST_F(MixedModel, MixedClassifierMergesScalesAndPenalises) {
  SetHanziSub(200, 0, Near(40));  // 100
  SetLatin(40, Near(36));         // "I": 1296 / 16 = 81
  int16_t cls[10];
  int16_t score[10];
  // A tall narrow cell keeps "I" in front.
  ClassifyMixedGlyph(Near(0).data(), cls, score, 10, 40, 1);
  EXPECT_EQ(cls[0], L(40));
  EXPECT_EQ(score[0], 81);
  // A wide cell (w >= 16, h < 3w) puts 300 on "I".
  ClassifyMixedGlyph(Near(0).data(), cls, score, 30, 40, 1);
  EXPECT_EQ(cls[0], 200);
  EXPECT_EQ(score[0], 100);
  // Scores come out in decision units: distance x the model scale.
  MutableOcrTables().trained.model_scale = 2000;
  ClassifyMixedGlyph(Near(0).data(), cls, score, 30, 40, 1);
  EXPECT_EQ(cls[0], 200);
  EXPECT_EQ(score[0], 200);
  // A nearer symbol shape goes in front.
  MutableOcrTables().trained.model_scale = 0;
  std::memset(MutableOcrTables().trained.symbol_prototypes[13], 128, 64);  // the double quote
  ClassifyMixedGlyph(Near(0).data(), cls, score, 30, 40, 1);
  EXPECT_EQ(cls[0], 8928);
  EXPECT_EQ(cls[1], 200);
}

TEST_F(MixedModel, FlatStrokeIsYiWithDefinedCandidates) {
  int16_t cls[10];
  int16_t score[10];
  std::memset(cls, 0x55, sizeof cls);
  std::memset(score, 0x55, sizeof score);
  EXPECT_EQ(ClassifyMixedGlyph(Near(0).data(), cls, score, 30, 5, 1), 0);
  EXPECT_EQ(cls[0], 3222);
  EXPECT_EQ(score[0], 10);
  for (int k = 1; k < 10; ++k) {
    EXPECT_EQ(cls[k], -1);
    EXPECT_EQ(score[k], 500);
  }
}

TEST_F(MixedModel, SmallCellsUseOnlyTheLatinClassifier) {
  SetHanziSub(200, 2, Near(0));  // a perfect hanzi match
  SetLatin(24, Near(20));        // "9": 400 / 16 = 25
  Strip s(60, 40);
  s.Fill(10, 5, 17, 15);  // 8 x 11: small
  MixedCellResult r = s.Read(10, 5, 17, 15);
  EXPECT_EQ(r.cls[0], L(24));
  EXPECT_EQ(r.raw_score[0], 25);
  EXPECT_EQ(r.norm_score, 5);  // Latin: / 5
  EXPECT_EQ(r.valid, 1);
  for (int k = 0; k < 10; ++k) EXPECT_NE(r.cls[k], 200);

  // A larger hollow box goes through the hanzi path.
  s.Frame(30, 5, 55, 30);
  r = s.Read(30, 5, 55, 30);
  EXPECT_EQ(r.cls[0], 200);
  EXPECT_EQ(r.raw_score[0], 0);
  EXPECT_EQ(r.extra, 2);  // the sub-prototype index
}

TEST_F(MixedModel, SizeLimitsAndEmptyBoxes) {
  SetHanziSub(200, 0, Near(40));
  Strip s(420, 30);
  s.Frame(0, 2, 401, 25);
  MixedCellResult r = s.Read(0, 2, 401, 25);  // 402 columns: right - left = 401
  EXPECT_EQ(r.norm_score, 500);
  EXPECT_EQ(r.raw_score[0], 500);
  EXPECT_EQ(r.valid, 0);
  r = s.Read(0, 2, 400, 25);  // right - left = 400 is read
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(r.cls[0], 200);
  r = s.Read(10, 20, 9, 25);  // no glyph
  EXPECT_EQ(r.norm_score, 500);
  EXPECT_EQ(r.valid, 1);
}

TEST_F(MixedModel, SolidSquareBecomesTheBlockClass) {
  SetHanziSub(200, 0, Near(30, 12));  // 1044 / 16 = 65
  Strip s(40, 40);
  s.Fill(5, 5, 24, 24);  // 20 x 20
  MixedCellResult r = s.Read(5, 5, 24, 24);
  EXPECT_EQ(r.cls[0], 9195);
  EXPECT_EQ(r.raw_score[0], 32);
  EXPECT_EQ(r.norm_score, 8);
  // The same box as a frame is no block.
  Strip f(40, 40);
  f.Frame(5, 5, 24, 24);
  EXPECT_EQ(f.Read(5, 5, 24, 24).cls[0], 200);
}

TEST(MixedCellScore, BarsAndDivisors) {
  struct Case {
    int cls, score, w, h, want_cls, want_norm;
  } cases[] = {
      {8922, 100, 25, 5, 8893, 20},                                    // "|" as flat as a dash: the low dash
      {8922, 100, 20, 10, 8922, 500},                                  // wider than high
      {8922, 100, 3, 5, 8922, 500},                                    // under 6 rows
      {8922, 100, 3, 20, 8922, 20},   {200, 100, 20, 20, 200, 25},     // hanzi: / 4
      {9195, 100, 20, 20, 9195, 25},  {L(40), 100, 5, 20, L(40), 20},  // Latin: / 5
  };
  for (const Case& c : cases) {
    int16_t cls = static_cast<int16_t>(c.cls);
    EXPECT_EQ(FinalMixedScore(&cls, c.score, c.w, c.h), c.want_norm) << c.cls << " " << c.w << "x" << c.h;
    EXPECT_EQ(cls, c.want_cls);
  }
}

TEST(MixedCellSize, SmallGlyphTable) {
  struct Case {
    int w, h;
    bool small;
  } cases[] = {{8, 11, true},  {9, 7, true},   {30, 5, true}, {10, 8, false}, {9, 12, false},
               {7, 13, false}, {6, 21, false}, {5, 40, true}, {8, 12, false}, {20, 20, false}};
  for (const Case& c : cases) EXPECT_EQ(IsSmallMixedCell(c.w, c.h), c.small) << c.w << "x" << c.h;
}

TEST(MixedCellRuns, TopSplitAndRunColumns) {
  // A dot over a bar: the main part starts at row 6 (empty rows 3-5).
  std::vector<int16_t> px(20 * 30, 0);
  auto fill = [&](int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) px[y * 20 + x] = 1;
  };
  fill(8, 0, 10, 2);
  fill(2, 6, 17, 29);
  const LabelImage image{px.data(), 20, 30};
  EXPECT_EQ(FindTopSplit(image, 0, 0, 0, 0, 19, 29), 6);
  EXPECT_EQ(FindTopSplit(image, 0, 0, 0, 6, 19, 29), 0);  // one part
  EXPECT_EQ(FindTopSplit(image, 0, 0, 0, 0, 1, 29), 0);   // 2 columns wide

  uint8_t glyph[kGlyphBytes] = {};
  // Three horizontal strokes across columns 10-40.
  for (int row : {10, 30, 50})
    for (int x = 10; x <= 40; ++x) glyph[row * kGlyphSide + x] = 1;
  EXPECT_EQ(HasManyThreeRunColumns(glyph), 1);
  // Strokes at rows 20 and 40 cross the counted band twice: 4 entries and exits.
  uint8_t two[kGlyphBytes] = {};
  for (int row : {20, 40})
    for (int x = 1; x <= 12; ++x) two[row * kGlyphSide + x] = 1;
  EXPECT_EQ(CountMultiRunColumns(two), 12);
  EXPECT_EQ(HasManyThreeRunColumns(two), 0);
}

TEST(MixedCellFixesTable, ClassRules) {
  struct Case {
    const char* what;
    int16_t c0, c1;
    int16_t s0, s1;
    int w, h, bottom;
    int16_t want0, want1;
  } cases[] = {
      {"small 0 without a hole is a dot", 8909, 8846, 50, 60, 20, 30, 30, 8844, 8846},
      {"1 over 7 when wide enough", 8847, 8853, 50, 55, 20, 24, 30, 8853, 8847},
      {"1 over 7 when far apart", 8847, 8853, 50, 70, 20, 24, 30, 8847, 8853},
      {"tiny capital gives way", 8863, 8895, 50, 60, 6, 6, 30, 8895, 8863},
      {"high quote before u", 8915, 8927, 50, 60, 10, 10, 10, 8927, 8915},
      {"u low in the strip stays", 8915, 8927, 50, 60, 10, 10, 30, 8915, 8927},
  };
  const uint8_t glyph[kGlyphBytes] = {};
  for (const Case& c : cases) {
    int16_t cls[10] = {c.c0, c.c1, 300, 301, 302, 303, 304, 305, 306, 307};
    int16_t score[10] = {c.s0, c.s1, 100, 110, 120, 130, 140, 150, 160, 170};
    FieldLineStats stats{};
    stats.mean_height = 30;
    MixedCellFixes(MixedCellView{.w = c.w,
                                 .h = c.h,
                                 .bottom = c.bottom,
                                 .strip_height = 40,
                                 .stats = &stats,
                                 .glyph = glyph,
                                 .cls = cls,
                                 .score = score});
    EXPECT_EQ(cls[0], c.want0) << c.what;
    EXPECT_EQ(cls[1], c.want1) << c.what;
  }
}

TEST(MixedCellFixesTable, SmallCellRules) {
  struct Case {
    const char* what;
    int16_t c0, c1;
    int w, h, bottom;
    int16_t want0, want1;
  } cases[] = {
      {"flat stroke", 8843, 8847, 20, 4, 30, 3222, 8847},
      {"low full-size quote is 6", 8974, 8852, 8, 20, 35, 8852, 8974},
      {"high quote stays", 8974, 8852, 8, 20, 20, 8974, 8852},
      {"thin 3 is 1", 8849, 8852, 3, 16, 30, 8847, 8852},
      {"small letter under a quote", 8900, 8927, 6, 8, 10, 8927, 8900},
  };
  const uint8_t glyph[kGlyphBytes] = {};
  for (const Case& c : cases) {
    int16_t cls[10] = {c.c0, c.c1, 300, 301, 302, 303, 304, 305, 306, 307};
    int16_t score[10] = {150, 160, 170, 180, 190, 200, 210, 220, 230, 240};
    FieldLineStats stats{};
    stats.mean_height = 20;
    SmallCellFixes(MixedCellView{.w = c.w,
                                 .h = c.h,
                                 .bottom = c.bottom,
                                 .strip_height = 40,
                                 .stats = &stats,
                                 .glyph = glyph,
                                 .cls = cls,
                                 .score = score});
    EXPECT_EQ(cls[0], c.want0) << c.what;
    EXPECT_EQ(cls[1], c.want1) << c.what;
  }
  // A wide dash spreads the others' scores 20 apart behind it.
  int16_t cls[10] = {8843, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  int16_t score[10] = {32760, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const uint8_t g[kGlyphBytes] = {};
  SmallCellFixes(MixedCellView{
      .w = 30, .h = 5, .bottom = 30, .strip_height = 40, .stats = nullptr, .glyph = g, .cls = cls, .score = score});
  EXPECT_EQ(score[9], 32767);  // saturated
  score[0] = 100;
  SmallCellFixes(MixedCellView{
      .w = 30, .h = 5, .bottom = 30, .strip_height = 40, .stats = nullptr, .glyph = g, .cls = cls, .score = score});
  EXPECT_EQ(score[1], 120);
  EXPECT_EQ(score[9], 280);
}

TEST(FieldCandidateSort, EqualScoresTradePlaces) {
  int16_t cls[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int16_t score[10] = {50, 50, 40, 90, 90, 90, 90, 90, 90, 10};
  SortCandidates(cls, score);
  EXPECT_EQ(cls[0], 10);
  EXPECT_EQ(cls[1], 3);
  for (int k = 1; k < 10; ++k) EXPECT_LE(score[k - 1], score[k]);
}

}  // namespace
}  // namespace mirrit::travel
