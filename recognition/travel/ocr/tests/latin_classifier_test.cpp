#include "recognition/travel/ocr/latin_classifier.h"

#include <gtest/gtest.h>

#include <cstring>

#include "recognition/shared/class_code_table.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/glyph_shape_fix.h"
#include "recognition/travel/ocr/latin_cell_reader.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
using shared::ClassesOfText;

namespace {

constexpr int L(int c) { return kLatinClassBase + c; }

// Tables in which every Latin class has its own prototype (and the same
// sixteen sub-prototypes), far from one another; the projection is zero, so
// every glyph's vector is 128 in each byte.
class LatinClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
    ResetTravelEngineState();
    for (int c = 0; c < kLatinClassCount; ++c) SetClass(c, Prototype(c));
    for (auto& extra : MutableOcrTables().trained.extra_latin) std::memset(extra, 0, 64);
  }
  void TearDown() override {
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
    ResetTravelEngineState();
  }

  // Class c's vector: 128 + 100 at byte c mod 64, plus (c / 64) x 30 at
  // byte 63 - (c mod 64): 10,000 or more from a vector of 128s, at least
  // 900 from any other class.
  static std::array<uint8_t, 64> Prototype(int c) {
    std::array<uint8_t, 64> v;
    v.fill(128);
    v[c % 64] = static_cast<uint8_t>(v[c % 64] + 100);
    v[63 - c % 64] = static_cast<uint8_t>(v[63 - c % 64] + (c / 64) * 30);
    return v;
  }
  static void SetClass(int c, const std::array<uint8_t, 64>& v) {
    OcrTables& t = MutableOcrTables();
    std::memcpy(t.latin_prototypes[c], v.data(), 64);
    for (int s = 0; s < kLatinSubPerClass; ++s)
      std::memcpy(t.latin_sub_prototypes[c * kLatinSubPerClass + s], v.data(), 64);
  }
  // A vector at `delta` from 128 in byte 0 only.
  static std::array<uint8_t, 64> Near(int delta) {
    std::array<uint8_t, 64> v;
    v.fill(128);
    v[0] = static_cast<uint8_t>(128 + delta);
    return v;
  }
};

bool IsCodeClass(int latin) { return (latin >= 15 && latin <= 24) || latin == 27 || (latin >= 32 && latin <= 58); }

TEST_F(LatinClassifierTest, CodeModeRanksOnlyDigitsCapitalsAndTheFiller) {
  int16_t classes[10];
  int16_t scores[10];
  // Glyph vectors equal to a small letter, a punctuation mark, a GBK symbol
  // and the second "%".
  for (int c : {64, 70, 89, 0, 12, 31, 60, 95, 120, 150, 171, 172}) {
    const auto v = Prototype(c);
    ClassifyLatinGlyph(v.data(), classes, scores, 20, 30, 0);
    for (int k = 0; k < 10; ++k) {
      ASSERT_TRUE(IsCodeClass(classes[k] - kLatinClassBase))
          << "vector of class " << c << " ranked " << classes[k] - kLatinClassBase << " at " << k;
    }
  }
  // Small-letter mode lets small letters compete.
  EngineFlags().MixedCaseFlag = 1;
  const auto a = Prototype(64);
  ClassifyLatinGlyph(a.data(), classes, scores, 20, 30, 0);
  EXPECT_EQ(classes[0], L(64));
  EXPECT_EQ(scores[0], 0);
}

TEST_F(LatinClassifierTest, KeepsTenDistinctCharactersBestFirst) {
  int16_t classes[10];
  int16_t scores[10];
  // "O" (class 46) and "0" (class 15) are one character: only the nearer is kept.
  SetClass(46, Near(4));
  SetClass(15, Near(8));
  SetClass(34, Near(12));
  const auto v = Near(0);
  ClassifyLatinGlyph(v.data(), classes, scores, 20, 30, 0);
  EXPECT_EQ(classes[0], L(46));
  EXPECT_EQ(scores[0], 1);  // 16 / 16
  EXPECT_EQ(classes[1], L(34));
  EXPECT_EQ(scores[1], 9);  // 144 / 16
  for (int k = 1; k < 10; ++k) {
    EXPECT_NE(classes[k], L(15));
    EXPECT_GE(scores[k], scores[k - 1]);
  }
}

TEST_F(LatinClassifierTest, SecondShapeTakesItsPlaceAmongTheBest) {
  // A second shape of "3" lies nearer than every prototype.
  std::memcpy(MutableOcrTables().trained.extra_latin[0], Near(1).data(), 64);
  SetClass(40, Near(20));
  int16_t classes[10];
  int16_t scores[10];
  const auto v = Near(0);
  ClassifyLatinGlyph(v.data(), classes, scores, 20, 30, 0);
  EXPECT_EQ(classes[0], L(18));
  EXPECT_EQ(scores[0], 0);
  EXPECT_EQ(classes[1], L(40));
}

TEST_F(LatinClassifierTest, ScoresSaturateInSixteenBits) {
  // Every prototype at 255 x 64 from a zero vector: 4,161,600 / 16.
  for (int c = 0; c < kLatinClassCount; ++c) {
    std::array<uint8_t, 64> far;
    far.fill(255);
    SetClass(c, far);
  }
  for (auto& extra : MutableOcrTables().trained.extra_latin) std::memset(extra, 255, 64);
  std::array<uint8_t, 64> zero{};
  int16_t classes[10];
  int16_t scores[10];
  ClassifyLatinGlyph(zero.data(), classes, scores, 20, 30, 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(scores[k], 32767);
}

TEST_F(LatinClassifierTest, ProportionsOfTheCellPenaliseDashesAndBars) {
  int16_t classes[10];
  int16_t scores[10];
  // A square cell nearest to "-" with allow-all: the dash and the dot are
  // pushed back, and so are "I", "l", "|" and the low dash.
  SetClass(12, Near(0));
  SetClass(40, Near(2));
  SetClass(75, Near(3));
  SetClass(20, Near(8));
  const auto v = Near(0);
  ClassifyLatinGlyph(v.data(), classes, scores, 20, 21, 1);
  EXPECT_EQ(classes[0], L(20));
  // A tall narrow cell keeps the bar and drops the dash.
  ClassifyLatinGlyph(v.data(), classes, scores, 5, 30, 1);
  EXPECT_EQ(classes[0], L(40));
}

TEST(ShapeFixedClass, ProportionsDecideAmongLookAlikes) {
  const struct {
    int best, second, third, w, h, expected;
  } cases[] = {
      {L(12), 0, 0, 5, 20, L(40)},  // a tall "dash" is an "I"
      {L(12), 0, 0, 6, 10, L(6)},   // a short upright one an apostrophe
      {L(62), 0, 0, 6, 7, L(13)},   // a square one a dot
      {L(12), 0, 0, 20, 5, L(12)},  // a real dash
      {3222, 0, 0, 5, 20, L(40)},   // the hanzi "one" too
      {L(16), 0, 0, 20, 6, L(12)},  // a flat "1" is a dash
      {L(40), 0, 0, 6, 6, L(13)},   // a square bar a dot
      {L(40), 0, 0, 6, 30, L(40)},         {L(13), 0, 0, 5, 20, L(91)},         {L(13), 0, 0, 16, 6, L(12)},
      {L(43), 0, 0, 4, 24, L(91)},  // a thin tall "L"
      {L(41), 0, 0, 8, 2, L(12)},   // a flat "J"
      {3410, 0, 0, 10, 12, 2308},          {2308, 0, 0, 12, 10, 3410},          {L(98), L(27), L(90), 5, 20, L(90)},
      {L(98), L(90), L(27), 5, 20, L(90)}, {L(98), L(27), L(28), 5, 20, L(98)}, {L(132), L(40), 0, 10, 6, L(40)},
      {L(132), L(40), 0, 10, 7, L(132)},   {L(20), 0, 0, 1, 100, L(20)},
  };
  for (const auto& c : cases) {
    const int classes[3] = {c.best, c.second, c.third};
    EXPECT_EQ(ShapeFixedClass(classes, c.w, c.h), c.expected) << c.best << " " << c.w << "x" << c.h;
  }
}

// A glyph of a ring (a hole) or of a bar (none).
void Ring(uint8_t* glyph) {
  std::memset(glyph, 0, kGlyphBytes);
  for (int r = 10; r <= 50; ++r)
    for (int c = 10; c <= 50; ++c) glyph[r * kGlyphSide + c] = (r < 18 || r > 42 || c < 18 || c > 42) ? 1 : 0;
}
void Bar(uint8_t* glyph) {
  std::memset(glyph, 0, kGlyphBytes);
  for (int r = 10; r <= 50; ++r)
    for (int c = 10; c <= 30; ++c) glyph[r * kGlyphSide + c] = 1;
}

TEST_F(LatinClassifierTest, ZeroWithoutAHoleNextToACIsAC) {
  SetClass(15, Near(10));  // 100 / 16 = 6
  SetClass(34, Near(14));  // 196 / 16 = 12
  uint8_t glyph[kGlyphBytes];
  CandidateList list{};
  Ring(glyph);
  EXPECT_EQ(RecogLatinGlyph(glyph, 30, 40, &list, 0), '0');
  Bar(glyph);
  EXPECT_EQ(RecogLatinGlyph(glyph, 30, 40, &list, 0), 'C');
  EXPECT_EQ(list.cls[0], 34);
  EXPECT_EQ(list.cls[1], 15);
  EXPECT_EQ(list.score[0], 12);
  // 20 points apart the "0" stays.
  SetClass(34, Near(21));  // 441 / 16 = 27
  EXPECT_EQ(RecogLatinGlyph(glyph, 30, 40, &list, 0), '0');
}

TEST_F(LatinClassifierTest, AnswersByTheBestScore) {
  uint8_t glyph[kGlyphBytes];
  CandidateList list{};
  const struct {
    int cls, delta, width, flag, expected;
  } cases[] = {
      {32, 70, 30, 0, 'A'},                      // 4900 / 16 = 306, q = 61
      {32, 72, 30, 0, 0},                        // 5184 / 16 = 324, q = 64
      {18, 72, 30, 0, '3'},                      // digits 2-8 up to q = 80
      {18, 81, 30, 0, 0},                        // 6561 / 16 = 410, q = 82
      {64, 66, 30, 2, 'a'},                      // 4356 / 16 = 272, q = 54
      {64, 68, 30, 2, 0},                        // 4624 / 16 = 289, q = 57
      {28, 72, 3, 2, ':'},                       // a narrow "=" far off
      {28, 72, 4, 2, 0},    {132, 0, 30, 2, 0},  // the Roman two is never answered
      {4, 0, 30, 1, '%'},
  };
  for (const auto& c : cases) {
    SetUp();
    SetClass(c.cls, Near(c.delta));
    Bar(glyph);
    EXPECT_EQ(RecogLatinGlyph(glyph, c.width, 40, &list, c.flag), c.expected) << c.cls << " at " << c.delta;
    EXPECT_EQ(list.cls[0], c.cls);
  }
}

TEST_F(LatinClassifierTest, ChineseLookAlikeMakesTheCellJunk) {
  SetClass(40, Near(10));  // "I" at 6
  const auto classes = mirrit::shared::ClassesOfText("工");
  ASSERT_TRUE(classes && classes->size() == 1);
  const int gong = classes->front();
  auto& start = MutableOcrTables().trained.hanzi_sub_start;
  for (int c = gong + 1; c < kHanziStartEntries; ++c) start[c] = 1;
  uint8_t glyph[kGlyphBytes];
  CandidateList list{};
  Bar(glyph);
  // Its sub-prototype at 64 / 16 = 4: not nearer than 6 - 2.
  std::memcpy(MutableOcrTables().hanzi_sub_prototypes[0], Near(8).data(), 64);
  EXPECT_EQ(RecogLatinGlyph(glyph, 10, 40, &list, 0), 'I');
  std::memcpy(MutableOcrTables().hanzi_sub_prototypes[0], Near(7).data(), 64);  // 3
  EXPECT_EQ(RecogLatinGlyph(glyph, 10, 40, &list, 0), 0);
  EXPECT_EQ(list.cls[0], 0);
  EXPECT_EQ(list.score[0], 10000);
}

TEST_F(LatinClassifierTest, LatinCellReadsOnlyItsLabelInsideTheImage) {
  SetClass(40, Near(0));
  // Label 3 (value 4) forms a bar; label 2 (value 3) a speck to its left.
  std::vector<int16_t> pixels(40 * 30, 0);
  for (int y = 2; y <= 27; ++y)
    for (int x = 10; x <= 14; ++x) pixels[y * 40 + x] = 4;
  pixels[5 * 40 + 3] = 3;
  const LabelImage image{pixels.data(), 40, 30};
  CandidateList list{};
  EXPECT_EQ(RecogLatinCell(image, 3, 0, 2, 20, 27, &list, 0), 'I');
  // A box reaching past the image is clipped.
  EXPECT_EQ(RecogLatinCell(image, 3, 5, 0, 60, 50, &list, 0), 'I');
  EXPECT_EQ(RecogLatinCell(image, 3, 50, 40, 60, 50, &list, 0), 0);
}

}  // namespace
}  // namespace mirrit::travel
