// Plain Latin text lines rendered in OCR-B with touching pairs, broken
// strokes and punctuation, read end to end through segmentation, the line
// decision with all its rules and the Latin classifier of a freshly
// generated model, each the way the engine reads such a line: capital lines
// as a passport page's text lines (plain mode, line rules, capitals and
// digits only among the letters), mixed-case lines as the ten-region card
// reads its name line (small-letter mode, letter case decided by height).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/model_generator/testing/small_travel_model.h"

namespace mirrit::travel {
namespace {

class RenderedLatinLinesTest : public mirrit::testing::SmallTravelModelTest {};

// How a line is printed: the OCR-B size, the pitch change after each
// character (negative: neighbours touch) and whether strokes are broken by
// a blank row through the middle of the text.
struct Print {
  const char* name;
  int size;
  int spacing;
  bool broken;
};

constexpr float kPaper = 235.0f;
// The decision option that lets every class compete, symbols included.
constexpr int kAllClasses = 1;
constexpr int kPlainMode = 0;
// The line mode of the ten-region card's name line.
constexpr int kNameLineMode = 1;

bool HasSmallLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The text as the line decision gives it: words are not separated, a mark
// no higher than a third of the capital height ("." and "-") is not
// appended, and a name line keeps only letters, digits and commas.
std::string Expected(const std::string& text, const cardrender::DrawnText& drawn) {
  int capital = 0;
  for (std::size_t k = 0; k < text.size() && k < drawn.chars.size(); ++k) {
    if (text[k] >= 'A' && text[k] <= 'Z') capital = std::max(capital, drawn.chars[k].bottom - drawn.chars[k].top);
  }
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == ' ') continue;
    if (k < drawn.chars.size() && 3 * (drawn.chars[k].bottom - drawn.chars[k].top) <= capital) continue;
    if (HasSmallLetter(text) && !std::isalnum(static_cast<unsigned char>(text[k])) && text[k] != ',') continue;
    out += text[k];
  }
  return out;
}

// The line drawn on paper and binarised into a strip with a margin.
std::vector<int16_t> RenderStrip(cardrender::TextDrawer& drawer, const std::string& text, const Print& print,
                                 int* width, int* height, std::string* expected) {
  cardrender::TextStyle style;
  style.pixel_size = print.size;
  style.ascii_size = print.size;
  style.spacing = print.spacing;
  cardrender::Canvas canvas(40 + print.size * static_cast<int>(text.size()), 3 * print.size, kPaper);
  const cardrender::DrawnText drawn = drawer.Draw(canvas, text, 20, 2 * print.size, style);
  const cardrender::PixelBox& b = drawn.box;
  *expected = Expected(text, drawn);
  if (print.broken) {
    // Every third character loses a blank row through its own box, at a
    // height that moves from character to character.
    for (std::size_t k = 0; k < drawn.chars.size(); k += 3) {
      const cardrender::PixelBox& c = drawn.chars[k];
      if (c.bottom - c.top < 8) continue;
      const int row = c.top + (c.bottom - c.top) * static_cast<int>(3 + k % 4) / 10;
      for (int x = c.left; x <= c.right; ++x) canvas.At(x, row) = kPaper;
    }
  }
  const int left = std::max(0, b.left - 10), right = std::min(canvas.width() - 1, b.right + 10);
  const int top = std::max(0, b.top - 6), bottom = std::min(canvas.height() - 1, b.bottom + 6);
  *width = right - left + 1;
  *height = bottom - top + 1;
  std::vector<int16_t> strip(static_cast<std::size_t>(*width) * *height, 0);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) strip[(y - top) * *width + (x - left)] = canvas.At(x, y) < 128 ? 1 : 0;
  return strip;
}

// Characters of `want` read right: its length less the edit distance.
int CharsRight(const std::string& want, const std::string& got) {
  std::vector<int> row(got.size() + 1);
  for (std::size_t j = 0; j <= got.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= want.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= got.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (want[i - 1] == got[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return std::max(0, static_cast<int>(want.size()) - row[got.size()]);
}

TEST_F(RenderedLatinLinesTest, TouchingBrokenAndPunctuatedLinesReadEndToEnd) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  const std::vector<std::string> lines = {
      "PLACE OF BIRTH: SHANGHAI, CHINA",
      "DATE OF ISSUE 12.03.2019 / 11.03.2029",
      "SURNAME (NOM): WANG-LI",
      "GIVEN NAMES: XIAOMING, JUN",
      "AUTHORITY: EXIT-ENTRY DEPT.",
      "ROOM 1205, TOWER B; CHECK-OUT 12:00",
      "GUEST: MARTINEZ GARCIA, MARIA",
      "NATIONALITY / NATIONALITE: ESP",
      "Place of birth: Shanghai, China",
      "Given names: Xiaoming, Jun",
  };
  const Print prints[] = {
      {"plain", 28, 0, false},
      {"touching pairs", 28, -7, false},
      {"broken strokes", 28, 0, true},
      {"small and touching", 24, -5, false},
  };
  int chars = 0, right = 0;
  std::vector<std::string> misses;
  korvan::testing::Fingerprint rendered, results;
  for (const Print& print : prints) {
    int print_chars = 0, print_right = 0;
    for (const std::string& want : lines) {
      int w = 0, h = 0;
      std::string expected;
      auto strip = RenderStrip(*drawer, want, print, &w, &h, &expected);
      rendered.Add(strip.data(), strip.size() * sizeof strip[0]).Add(expected);
      auto result = std::make_unique<LineResult>();
      int n = 0;
      if (HasSmallLetter(want)) {
        EngineFlags().MixedCaseFlag = 1;
        EngineFlags().CommaFlag = 1;
        n = RecogStripLine(strip.data(), w, h, result.get(), kNameLineMode, kAllClasses);
        EngineFlags().MixedCaseFlag = 0;
        EngineFlags().CommaFlag = 0;
      } else {
        n = RecogRegionLine(strip.data(), w, h, result.get(), kPlainMode, 0, kAllClasses);
      }
      const std::string got(result->text, std::max(0, n));
      results.Add(got);
      const int ok = CharsRight(expected, got);
      print_chars += static_cast<int>(expected.size());
      print_right += ok;
      if (got != expected && misses.size() < 30) misses.push_back(expected + " > " + got + " (" + print.name + ")");
    }
    std::printf("%-20s %d of %d characters right (%.1f%%)\n", print.name, print_right, print_chars,
                100.0 * print_right / print_chars);
    chars += print_chars;
    right += print_right;
  }
  std::printf("Latin line characters right: %d of %d (%.2f%%)\n", right, chars, 100.0 * right / chars);
  for (const auto& m : misses) std::printf("  %s\n", m.c_str());
  // The misses left are mostly a thin-bottomed "U" cut at its bottom gap, a
  // "-" split off a touching pair with the pair's rows, and broken strokes
  // read as another character.
  std::string error;
  korvan::testing::PrintFolderFingerprints("model", mirrit::testing::SmallTravelModelFolder(&error));
  rendered.Print("Latin lines rendered");
  results.Print("Latin lines results");
  // Measured: 977 of 1000 characters right.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("Latin line characters", right, chars, {977, 1000}));
}

}  // namespace
}  // namespace mirrit::travel
