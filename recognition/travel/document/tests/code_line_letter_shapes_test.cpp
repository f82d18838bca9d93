// The letters soft print or thin horizontal strokes confuse, told apart
// by their telling strokes: each drawn from OCR-B's outline, clean,
// emboldened and blurred as soft print leaves it, or with its horizontal
// strokes thinned as some printers print them, is judged as itself against
// the letter print makes it into or from.
#include "recognition/travel/document/code_line_letter_shapes.h"

#include <gtest/gtest.h>

#include "recognition/travel/document/code_line_stem_bars.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/fonts/font_face.h"

namespace mirrit::travel {
namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 40;

// How a letter is printed: OCR-B at an em of `size` pixels emboldened by
// `embolden_64`, blurred by `blur` pixels (0: not) and scaled by `gain`
// (soft print is heavy: its blurred strokes saturate near their middle).
// Print swollen further than the real pictures were may leave a letter
// unjudged (an H's bar and stems filling the space above the bar), never
// judged as the other letter.
struct Print {
  const char* name;
  int size;
  int embolden_64;
  double blur;
  double gain;
  bool judged;  // every letter judged as itself
  int thin = 0;  // rows every stroke's height is thinned by before the blur
};
constexpr Print kPrints[] = {{"clean", 36, 0, 0, 1, true},
                             {"soft", 34, 40, 1.5, 1.6, true},
                             {"swollen", 34, 64, 2.0, 1.8, false},
                             {"thin bars", 36, 0, 1.0, 1.0, true, 1},
                             {"thin bars heavy", 36, 24, 1.2, 1.2, true, 2}};

// The letter drawn from OCR-B's outline in the middle of the cell as ink
// weights; empty when the font cannot be opened.
std::vector<float> DrawLetter(char letter, const Print& print) {
  const fonts::FontSpec spec = fonts::DigitFont();
  const auto face = fonts::FontFace::Open(spec.path, spec.index);
  if (!face) return {};
  const auto glyph = face->Render(static_cast<char32_t>(letter), {print.size, print.embolden_64, 0, 0});
  if (!glyph || glyph->width > kWidth || glyph->height > kHeight) return {};
  std::vector<float> ink(static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
  const int left = (kWidth - glyph->width) / 2, top = (kHeight - glyph->height) / 2;
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x)
      ink[static_cast<std::size_t>(y + top) * kWidth + x + left] =
          glyph->pixels[static_cast<std::size_t>(y) * glyph->width + x] / 255.0f;
  if (print.thin > 0) {
    // Each pixel as light as the lightest within half the thinning above
    // or below it.
    const std::vector<float> drawn = ink;
    const int above = print.thin / 2, below = print.thin - above;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int dy = -above; dy <= below; ++dy) {
          const int sy = std::clamp(y + dy, 0, kHeight - 1);
          float& v = ink[static_cast<std::size_t>(y) * kWidth + x];
          v = std::min(v, drawn[static_cast<std::size_t>(sy) * kWidth + x]);
        }
  }
  if (print.blur <= 0) return ink;
  const int radius = static_cast<int>(std::ceil(3 * print.blur));
  std::vector<float> out(ink.size(), 0.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double sum = 0, weights = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const double w = std::exp(-0.5 * (dx * dx + dy * dy) / (print.blur * print.blur));
          const int sx = x + dx, sy = y + dy;
          weights += w;
          if (sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight)
            sum += w * ink[static_cast<std::size_t>(sy) * kWidth + sx];
        }
      out[static_cast<std::size_t>(y) * kWidth + x] = static_cast<float>(std::min(1.0, print.gain * sum / weights));
    }
  return out;
}

struct PairCase {
  char letter;   // drawn
  char against;  // the other letter of the pair
};
constexpr PairCase kCases[] = {
    {'T', 'Y'}, {'Y', 'T'}, {'N', 'M'}, {'M', 'N'}, {'H', 'M'},
    {'M', 'H'}, {'K', 'X'}, {'X', 'K'}, {'U', 'O'}, {'O', 'U'},
    {'E', 'F'}, {'F', 'E'},
};

TEST(CodeLineLetterShapesTest, EachLetterOfAPairShowsItsTellingStroke) {
  for (const Print& print : kPrints)
    for (const PairCase& c : kCases) {
      const std::vector<float> ink = DrawLetter(c.letter, print);
      ASSERT_FALSE(ink.empty()) << "OCR-B cannot draw " << c.letter;
      const InkCell cell{&ink, kWidth, kHeight};
      const char judged = LetterOfPairByShape(cell, c.letter, c.against);
      EXPECT_EQ(LetterOfPairByShape(cell, c.against, c.letter), judged) << "the pair asked the other way";
      if (print.judged)
        EXPECT_EQ(judged, c.letter) << print.name << " " << c.letter << " against " << c.against;
      else
        EXPECT_NE(judged, c.against) << print.name << " " << c.letter << " against " << c.against;
    }
}

TEST(CodeLineLetterShapesTest, ALetterReadAsItsPartnerIsGivenBack) {
  struct Case {
    char drawn;
    char read;
    char given;  // 0: the glyph shows no other letter
  };
  constexpr Case kReadings[] = {
      {'T', 'Y', 'T'}, {'N', 'M', 'N'}, {'H', 'M', 'H'}, {'K', 'X', 'K'}, {'U', 'O', 'U'},
      {'U', '0', 'U'},  // the classes read the capital O as a zero
      {'M', 'M', 0},   {'Y', 'Y', 0},   {'O', 'O', 0},   {'T', 'T', 0},
      {'T', 'E', 0},  // no pair
      {'E', 'F', 'E'},
      {'F', 'E', 0},  // an E is never given back as an F
      {'E', 'E', 0},   {'F', 'F', 0},
  };
  for (const Print& print : {kPrints[1], kPrints[3]})
    for (const Case& c : kReadings) {
      const std::vector<float> ink = DrawLetter(c.drawn, print);
      ASSERT_FALSE(ink.empty()) << "OCR-B cannot draw " << c.drawn;
      EXPECT_EQ(OtherLetterByShape(InkCell{&ink, kWidth, kHeight}, c.read), c.given)
          << print.name << " " << c.drawn << " read as " << c.read;
    }
}

// A stem read as an I whose faint strokes beside it are a T's, an L's or
// an E's gives that letter back; an I stays an I, and none of them is
// given as one.
TEST(CodeLineLetterShapesTest, AStemReadAsAnIGivesBackItsLetter) {
  struct Case {
    char drawn;
    char read;
    char given;  // 0: the glyph shows no other letter
  };
  constexpr Case kReadings[] = {
      {'T', 'I', 'T'}, {'L', 'I', 'L'}, {'E', 'I', 'E'}, {'I', 'I', 0}, {'I', 'T', 0}, {'I', 'L', 0}, {'I', 'E', 0},
  };
  for (const Print& print : {kPrints[3], kPrints[4]})
    for (const Case& c : kReadings) {
      const std::vector<float> ink = DrawLetter(c.drawn, print);
      ASSERT_FALSE(ink.empty()) << "OCR-B cannot draw " << c.drawn;
      EXPECT_EQ(OtherLetterByShape(InkCell{&ink, kWidth, kHeight}, c.read), c.given)
          << print.name << " " << c.drawn << " read as " << c.read;
    }
}

// Where the faint strokes beside a stem lie tells an I from a T, an L and
// an E, clean or with its horizontal strokes thinned, before a scan's blur
// or under it.
TEST(CodeLineLetterShapesTest, TheStrokesBesideAStemTellTheLetter) {
  for (const Print& print : {kPrints[0], kPrints[3], kPrints[4]})
    for (const char letter : {'I', 'T', 'L', 'E'}) {
      const std::vector<float> ink = DrawLetter(letter, print);
      ASSERT_FALSE(ink.empty()) << "OCR-B cannot draw " << letter;
      EXPECT_EQ(LetterOfStemByBars(InkCell{&ink, kWidth, kHeight}), letter) << print.name << " " << letter;
    }
}

// A cell holding no stem, a stem without strokes beside it, and letters
// whose strokes beside their stems are no one of these letters' give none.
TEST(CodeLineLetterShapesTest, NoLetterOfAStemWithoutItsStrokes) {
  const std::vector<float> blank(static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
  EXPECT_EQ(LetterOfStemByBars(InkCell{&blank, kWidth, kHeight}), 0);
  std::vector<float> bare = blank;  // a stem whose every bar went
  for (int y = 6; y < 34; ++y)
    for (int x = 13; x < 17; ++x) bare[static_cast<std::size_t>(y) * kWidth + x] = 1.0f;
  EXPECT_EQ(LetterOfStemByBars(InkCell{&bare, kWidth, kHeight}), 0);
  for (const char letter : {'F', 'J', 'P'}) {
    const std::vector<float> ink = DrawLetter(letter, kPrints[3]);
    ASSERT_FALSE(ink.empty()) << "OCR-B cannot draw " << letter;
    EXPECT_EQ(LetterOfStemByBars(InkCell{&ink, kWidth, kHeight}), 0) << letter;
  }
  EXPECT_EQ(LetterOfStemByBars(InkCell{nullptr, kWidth, kHeight}), 0);
}

TEST(CodeLineLetterShapesTest, NoJudgementWithoutAPairOrAGlyph) {
  const std::vector<float> t = DrawLetter('T', kPrints[1]);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(LetterOfPairByShape(InkCell{&t, kWidth, kHeight}, 'T', 'E'), 0);
  EXPECT_EQ(LetterOfPairByShape(InkCell{&t, kWidth, kHeight}, 'N', 'H'), 0);
  const std::vector<float> blank(static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
  EXPECT_EQ(LetterOfPairByShape(InkCell{&blank, kWidth, kHeight}, 'T', 'Y'), 0);
  // A speck too small to judge.
  std::vector<float> speck = blank;
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) speck[static_cast<std::size_t>(y) * kWidth + x] = 1.0f;
  EXPECT_EQ(LetterOfPairByShape(InkCell{&speck, kWidth, kHeight}, 'N', 'M'), 0);
  // Weights fewer than the cell's size are no cell.
  const std::vector<float> short_ink(10, 1.0f);
  EXPECT_EQ(LetterOfPairByShape(InkCell{&short_ink, kWidth, kHeight}, 'T', 'Y'), 0);
  EXPECT_EQ(LetterOfPairByShape(InkCell{nullptr, kWidth, kHeight}, 'T', 'Y'), 0);
}

}  // namespace
}  // namespace mirrit::travel
