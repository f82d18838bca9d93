#include "tools/model_generator/card_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tools/fonts/font_face.h"
#include "tools/model_generator/glyph_sample.h"

namespace mirrit::modelgen {
namespace {

int FeatureDistance(const shared::FeatureBlock& a, const shared::FeatureBlock& b) {
  int d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
  return d;
}

class CardPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    face_ = FontFace::Open(HanziFont().path, HanziFont().index);
    ASSERT_TRUE(face_);
  }
  GreyBitmap Draw(char32_t cp, int size = 32) { return *face_->Render(cp, {size, 0, 0, 0}); }
  std::unique_ptr<FontFace> face_;
};

// A gap through a character's only middle stroke leaves another character
// (中 a broken 口): such prints are not sampled; other gapped prints are, and
// differ from the whole print.
TEST_F(CardPrintTest, GappedPrintsWithoutTheirMiddleStrokeAreRefused) {
  const CardPrint whole{{32, 0, 0, 0}, 226, 38, false, false, 1};
  CardPrint gapped = whole;
  gapped.gap = true;
  struct Case {
    char32_t cp;
    bool sampled;
  } cases[] = {{U'中', false}, {U'王', false}, {U'明', true}, {U'霞', true}};
  for (const Case& c : cases) {
    const GreyBitmap drawing = Draw(c.cp);
    const auto full = SampleCardPrint(drawing, whole);
    ASSERT_TRUE(full) << static_cast<int>(c.cp);
    const auto cut = SampleCardPrint(drawing, gapped);
    EXPECT_EQ(cut.has_value(), c.sampled) << static_cast<int>(c.cp);
    if (cut) {
      EXPECT_GT(FeatureDistance(cut->features, full->features), 0) << static_cast<int>(c.cp);
    }
  }
}

// The printed sample keeps the drawing's place and way up: its box is the
// drawing's ink box within a pixel, and its features lie nearer to the same
// character's plain drawing than to a character that is its mirror image
// top to bottom.
TEST_F(CardPrintTest, PrintedSampleKeepsTheDrawingsBoxAndOrientation) {
  const CardPrint print{{32, 0, 0, 0}, 226, 38, false, false, 7};
  for (auto [cp, mirror] : {std::pair{U'上', U'下'}, std::pair{U'由', U'甲'}}) {
    const GreyBitmap drawing = Draw(cp);
    const auto printed = SampleCardPrint(drawing, print);
    const auto plain = SampleBitmap(drawing, 128);
    const auto other = SampleBitmap(Draw(mirror), 128);
    ASSERT_TRUE(printed && plain && other);
    EXPECT_NEAR(printed->box_width, plain->box_width, 1);
    EXPECT_NEAR(printed->box_height, plain->box_height, 1);
    EXPECT_LT(FeatureDistance(printed->features, plain->features), FeatureDistance(printed->features, other->features));
  }
}

TEST(CardPrintVariantsTest, CoverBothCardsPrintsWholeAndGapped) {
  int newer_whole = 0, newer_gapped = 0, kind1_whole = 0, kind1_gapped = 0;
  for (const CardPrint& p : CardPrintTrainingVariants()) {
    const bool kind1 = p.style.embolden_64 > 0;
    (kind1 ? (p.gap ? kind1_gapped : kind1_whole) : (p.gap ? newer_gapped : newer_whole))++;
  }
  EXPECT_GT(newer_whole, 0);
  EXPECT_GT(newer_gapped, 0);
  EXPECT_GT(kind1_whole, 0);
  EXPECT_GT(kind1_gapped, 0);
}

// The faces the engine is judged on are never trained on: the held-out
// sans face and the Ming face of the renderer's held-out sets.
TEST(CardPrintVariantsTest, NoPrintIsInAHeldOutFace) {
  const int held_out[] = {fonts::CjkFaceIndex("droid"), fonts::CjkFaceIndex("sungti")};
  for (int face : held_out) {
    ASSERT_GE(face, 0);
    for (const CardPrint& p : CardPrintTrainingVariants()) EXPECT_NE(p.face, face);
    for (int training : TrainingFaces()) EXPECT_NE(training, face);
  }
}

}  // namespace
}  // namespace mirrit::modelgen
