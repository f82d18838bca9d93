// Code lines and Latin field lines drawn with touching characters (a pitch
// or spacing tighter than print) and eroded strokes, decided end to end
// through segmentation, the line chain and the Latin classifier of a freshly
// generated model.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/model_generator/testing/small_travel_model.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travel::testing {
namespace {

using travelrender::DocKind;

class TouchingLinesTest : public mirrit::testing::SmallTravelModelTest {};

// One line drawn in OCR-B on paper and binarised, rows top first.
struct Strip {
  std::vector<int16_t> pixels;
  int width = 0;
  int height = 0;
};

Strip DrawLine(cardrender::TextDrawer& drawer, const std::string& text, const cardrender::TextStyle& style) {
  cardrender::Canvas probe(8, 8, 228.0f);
  const int width = drawer.Draw(probe, text, 12, 60, style, /*dry_run=*/true).end_x + 24;
  cardrender::Canvas canvas(width, 90, 228.0f);
  const cardrender::DrawnText drawn = drawer.Draw(canvas, text, 12, 60, style);
  Strip s;
  const int top = std::max(0, drawn.box.top - 8), bottom = std::min(canvas.height() - 1, drawn.box.bottom + 8);
  s.width = width;
  s.height = bottom - top + 1;
  s.pixels.assign(static_cast<std::size_t>(s.width) * s.height, 0);
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < width; ++x) s.pixels[(y - top) * width + x] = canvas.At(x, y) < 128.0f ? 1 : 0;
  }
  return s;
}

// Takes away, with the given chance, each ink pixel that has background
// beside it: strokes thin and some break.
void Erode(Strip& s, double chance, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::bernoulli_distribution take(chance);
  const std::vector<int16_t> before = s.pixels;
  auto ink = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < s.width && y < s.height && before[y * s.width + x] != 0;
  };
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (!ink(x, y)) continue;
      const bool edge = !ink(x - 1, y) || !ink(x + 1, y) || !ink(x, y - 1) || !ink(x, y + 1);
      if (edge && take(rng)) s.pixels[y * s.width + x] = 0;
    }
  }
}

// Characters right: the length of the truth less the edits that turn the
// reading into it.
int CharactersRight(const std::string& want, const std::string& got) {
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

// The letter O and the digit 0 as one character: which of the two a code
// field holds is decided after the line decision, from the field's place
// (the code-line finishing step), and names take O by the word rules.
std::string FoldO(std::string s) {
  std::replace(s.begin(), s.end(), 'O', '0');
  return s;
}

struct Tally {
  int chars = 0;
  int right = 0;  // with O and 0 as one
  int right_as_read = 0;
  int lines = 0;
  double seconds = 0;
  std::vector<std::string> misses;

  void Add(const std::string& want, const std::string& got, double took) {
    chars += static_cast<int>(want.size());
    right += CharactersRight(FoldO(want), FoldO(got));
    right_as_read += CharactersRight(want, got);
    ++lines;
    seconds += took;
    if (got != want && misses.size() < 4) misses.push_back(want + " > " + got);
  }
  double Share(int n) const { return chars == 0 ? 0 : 100.0 * n / chars; }
};

std::string ReadStrip(Strip& s, int line_mode, double* seconds) {
  auto result = std::make_unique<LineResult>();
  const auto start = std::chrono::steady_clock::now();
  const int n = RecogStripLine(s.pixels.data(), s.width, s.height, result.get(), line_mode, 0);
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return std::string(result->text, std::max(0, n));
}

// The line mode the region reader gives each code line (see the code-line
// decoding): of two lines 1 and 2, of three 4, 3 and 1.
int CodeLineMode(std::size_t lines, std::size_t line) {
  if (lines == 2) return line == 0 ? 1 : 2;
  return line == 0 ? 4 : line == 1 ? 3 : 1;
}

void Print(const char* kind, const Tally& t) {
  std::printf("%-28s %4d lines: %.2f%% of %d characters right (%.2f%% with O and 0 apart), %.2f ms per line\n", kind,
              t.lines, t.Share(t.right), t.chars, t.Share(t.right_as_read), 1000.0 * t.seconds / std::max(1, t.lines));
  for (const auto& m : t.misses) std::printf("    %s\n", m.c_str());
}

TEST_F(TouchingLinesTest, TouchingAndErodedLinesDecidedEndToEnd) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  std::vector<travelrender::TravelDocument> docs;
  for (std::uint64_t seed = 300; seed < 312; ++seed) {
    docs.push_back(travelrender::RandomDocument(DocKind::kTd3Page, seed));
    docs.push_back(travelrender::RandomDocument(DocKind::kPermitCode, seed));
  }
  struct Kind {
    const char* name;
    int pitch;       // code lines: the fixed pitch (print: 30; at 22 most neighbours' boxes touch)
    int spacing;     // field lines: extra pixels after each character (at -10 many touch)
    double erosion;  // chance of taking an edge pixel
  };
  const Kind kinds[] = {
      {"print", 30, 0, 0.0},
      {"tight", 22, -10, 0.0},
      {"eroded", 30, 0, 0.35},
      {"tight and eroded", 22, -10, 0.35},
  };
  Tally all;
  korvan::testing::Fingerprint rendered, results;
  for (const Kind& kind : kinds) {
    Tally code, field;
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const auto& doc = docs[i];
      const cardrender::TextStyle code_style{
          .pixel_size = 44, .ascii_size = 44, .ink = 30.0f, .ascii_pitch = kind.pitch};
      for (std::size_t l = 0; l < doc.lines.size(); ++l) {
        Strip s = DrawLine(*drawer, doc.lines[l], code_style);
        if (kind.erosion > 0) Erode(s, kind.erosion, 1000 * i + l);
        rendered.Add(s.pixels.data(), s.pixels.size() * sizeof(int16_t)).Add(doc.lines[l]);
        double took = 0;
        const std::string got = ReadStrip(s, CodeLineMode(doc.lines.size(), l), &took);
        results.Add(got);
        code.Add(doc.lines[l], got, took);
      }
      const cardrender::TextStyle field_style{
          .pixel_size = 40, .ascii_size = 40, .ink = 30.0f, .spacing = kind.spacing};
      for (const std::string& text : {doc.surname, doc.given_names}) {
        if (text.empty()) continue;
        Strip s = DrawLine(*drawer, text, field_style);
        if (kind.erosion > 0) Erode(s, kind.erosion, 7000 + 1000 * i + text.size());
        double took = 0;
        // Word gaps are no characters of the decision: the words are cut
        // apart after it.
        std::string want = text;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        rendered.Add(s.pixels.data(), s.pixels.size() * sizeof(int16_t)).Add(want);
        const std::string got = ReadStrip(s, 0, &took);
        results.Add(got);
        field.Add(want, got, took);
      }
    }
    Print((std::string(kind.name) + " code lines").c_str(), code);
    Print((std::string(kind.name) + " field lines").c_str(), field);
    if (kind.pitch != 30 || kind.erosion > 0) {
      all.chars += code.chars + field.chars;
      all.right += code.right + field.right;
    }
  }
  std::printf("touching or eroded lines: %.2f%% of %d characters right\n", all.Share(all.right), all.chars);
  std::string error;
  korvan::testing::PrintFolderFingerprints("model", mirrit::testing::SmallTravelModelFolder(&error));
  rendered.Print("touching lines rendered");
  results.Print("touching lines results");
  // Measured: 6879 of 7065 characters right.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("touching or eroded line characters", all.right, all.chars,
                                                  {6879, 7065}));
}

}  // namespace
}  // namespace mirrit::travel::testing
