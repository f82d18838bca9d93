// Code lines of rendered strips and cards read through segmentation, the
// line core and the Latin classifier of a freshly generated model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "recognition/travel/ocr/region_recognisers.h"
#include "tools/model_generator/testing/small_travel_model.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::Variant;

// Adds nothing to its base, whose set-up both tests of this suite share; the RecogFieldRegion test
// further down is a plain TEST and runs without it.
class RenderedCodeLinesTest : public mirrit::testing::SmallTravelModelTest {};

// The strip of one code line (its ink box with a margin), binarised.
std::vector<int16_t> LineStrip(const cardrender::EngineImage& image, const cardrender::PixelBox& box, int* width,
                               int* height) {
  // Rows of the rendered image are padded to a multiple of four bytes, so a width of 61 gives a
  // stride of 64. Indexing by the width instead would shear the strip.
  const int stride = (image.width + 3) / 4 * 4;
  // The margins are cut at the image's edges, so the strip can be narrower than the box plus 24
  // columns. Both ends are inclusive, hence the + 1 in the sizes.
  const int left = std::max(0, box.left - 12), right = std::min(image.width - 1, box.right + 12);
  const int top = std::max(0, box.top - 8), bottom = std::min(image.height - 1, box.bottom + 8);
  *width = right - left + 1;
  *height = bottom - top + 1;
  std::vector<int16_t> strip(static_cast<std::size_t>(*width) * *height, 0);
  // The box counts rows from the top while the image stores its lowest row first, so row y is read
  // at height - 1 - y. The strip comes out with its top row first, ink 1 and paper 0.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      strip[(y - top) * *width + (x - left)] = image.pixels[(image.height - 1 - y) * stride + x] < 128 ? 1 : 0;
  return strip;
}

// The line mode the region reader gives each code line: the names line 1,
// the second line of two 2; of three lines the first 4 and the second 3.
int LineMode(std::size_t lines, std::size_t line) {
  if (lines == 2) return line == 0 ? 1 : 2;
  return line == 0 ? 4 : line == 1 ? 3 : 1;
}

// Renders each document in six variants, cuts every code line out by its true box and reads it
// with RecogStripLine alone. Only the summed character accuracy is judged at the end, so a single
// misread line does not fail the test by itself.
TEST_F(RenderedCodeLinesTest, LineCoreReadsCodeLinesOfUnseenPrints) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  std::vector<travelrender::TravelDocument> docs = travelrender::IcaoSpecimens();
  // Fixed seeds keep the set the same from run to run; the 24 random documents join the specimens.
  // The region test below starts at seed 200, so the two tests share no seed.
  for (std::uint64_t seed = 100; seed < 112; ++seed) {
    docs.push_back(travelrender::RandomDocument(DocKind::kTd3Strip, seed));
    docs.push_back(travelrender::RandomDocument(DocKind::kPermitCode, seed));
  }
  const Variant variants[] = {Variant::kStraight,  Variant::kNoise,    Variant::kBlur,
                              Variant::kSmallFont, Variant::kBoldFont, Variant::kContrast};
  int chars = 0, exact = 0, lines = 0, exact_lines = 0;
  std::vector<std::string> misses;
  // Input and output are fingerprinted apart, so that when the score moves the printout shows
  // whether the rendering changed or only the reading.
  korvan::testing::Fingerprint rendered, results;
  for (std::size_t i = 0; i < docs.size(); ++i)
    for (Variant v : variants) {
      const auto doc = travelrender::RenderDocument(*drawer, docs[i], v, 500 + i);
      for (std::size_t l = 0; l < docs[i].lines.size(); ++l) {
        int w = 0, h = 0;
        auto strip = LineStrip(doc.image, doc.truth.line_boxes[l], &w, &h);
        const std::string& want = docs[i].lines[l];
        rendered.Add(strip.data(), strip.size() * sizeof strip[0]).Add(want);
        auto result = std::make_unique<LineResult>();
        // The returned count sets the length of the text, so the comparison does not rely on a
        // terminator in the result.
        const int n = RecogStripLine(strip.data(), w, h, result.get(), LineMode(docs[i].lines.size(), l), 0);
        const std::string got(result->text, n);
        results.Add(got);
        ++lines;
        exact_lines += got == want;
        chars += static_cast<int>(want.size());
        // Characters are compared place by place, without realignment: for "ABCD" read as "ACD"
        // only the A counts, 1 of 4. Missing characters count as wrong because the total is taken
        // from the wanted text, while extra ones at the end show only in the count of exact lines.
        for (std::size_t k = 0; k < want.size() && k < got.size(); ++k) exact += got[k] == want[k];
        if (got != want && misses.size() < 8) misses.push_back(want + " > " + got + " (" + VariantName(v) + ")");
      }
    }
  std::printf("code-line characters exact: %d of %d (%.2f%%), lines exact %d of %d\n", exact, chars,
              100.0 * exact / chars, exact_lines, lines);
  for (const auto& m : misses) std::printf("  %s\n", m.c_str());
  std::string error;
  korvan::testing::PrintFolderFingerprints("model", mirrit::testing::SmallTravelModelFolder(&error));
  rendered.Print("code lines rendered");
  results.Print("code lines results");
  // Measured: 14409 of 14412 characters exact.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("code-line characters", exact, chars, {14409, 14412}));
}

// Whole code regions of 8-bit scans through the region reader and the
// code-line decoding, with the line boxes the truth gives (in the order a
// locator hands them: bottom line first, rows as the engine stores them).
TEST_F(RenderedCodeLinesTest, CodeRegionsDecodeWithTheirChecks) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  std::vector<travelrender::TravelDocument> docs;
  for (std::uint64_t seed = 200; seed < 210; ++seed) {
    docs.push_back(travelrender::RandomDocument(DocKind::kTd3Strip, seed));
    docs.push_back(travelrender::RandomDocument(DocKind::kPermitCode, seed));
  }
  int read = 0, exact = 0;
  korvan::testing::Fingerprint rendered, results;
  for (std::size_t i = 0; i < docs.size(); ++i)
    for (Variant v : {Variant::kStraight, Variant::kNoise, Variant::kContrast}) {
      const auto doc = travelrender::RenderDocument(*drawer, docs[i], v, 900 + i);
      rendered.Add(doc.image.pixels.data(), doc.image.pixels.size());
      for (const std::string& line : docs[i].lines) rendered.Add(line);
      const int h = doc.image.height;
      const int n = static_cast<int>(docs[i].lines.size());
      std::vector<CodeLineBox> boxes;
      // Goes from the last line to the first and flips the rows, so a box's bottom edge becomes
      // its smaller row. With h = 100 and ink rows 60 to 79, the box runs from 99 - 85 = 14 to 99
      // - 54 = 45.
      for (int l = n - 1; l >= 0; --l) {
        const auto& b = doc.truth.line_boxes[l];
        boxes.push_back({b.left - 10, b.right + 10, h - 1 - (b.bottom + 6), h - 1 - (b.top - 6)});
      }
      // Value-initialised because the whole struct enters the results fingerprint, including slots
      // that the reader may leave untouched.
      TravelDocSlots slots{};
      ReadCodeRegionLines(doc.image.pixels.data(), doc.image.width, h, &slots, boxes.data(), n);
      results.Add(&slots, sizeof slots);
      // The last code line lands in slot 15 either way: two lines use 14 and 15, three use 13 to
      // 15. The slots run from the top line down, although the boxes were handed over bottom line
      // first.
      const int first_slot = n == 2 ? 14 : 13;
      bool all = true;
      for (int l = 0; l < n; ++l) all = all && docs[i].lines[l] == slots.slot[first_slot + l].text;
      ++read;
      exact += all;
      // A misread region already lowers the score; checking its derived fields too would fail the
      // test outright for an error that the floor may tolerate.
      if (!all) continue;
      EXPECT_STREQ(slots.slot[12].text, "A") << docs[i].lines[1];
      EXPECT_EQ(slots.slot[4].text, docs[i].birth.Iso());
      if (n == 3) {
        // In three-line codes slot 7 repeats ten characters of the second line, counted from 0 as
        // columns 15 to 24.
        EXPECT_EQ(slots.slot[7].text, docs[i].lines[1].substr(15, 10));
      }
    }
  std::printf("code regions read exactly: %d of %d\n", exact, read);
  std::string error;
  korvan::testing::PrintFolderFingerprints("model", mirrit::testing::SmallTravelModelFolder(&error));
  rendered.Print("code regions rendered");
  results.Print("code regions results");
  // Measured: 60 of 60 regions exact.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("code regions exact", exact, read, {60, 60}));
}

// Box corners are inclusive, so on this 40 by 20 image the last valid column is 39 and the last
// row 19. The refused boxes reach column 40, start and end on the same row 10, and reach row 25.
TEST(RecogFieldRegion, RefusesBoxesOutsideTheImageAndSetsTheFieldFlag) {
  std::vector<uint8_t> image(40 * 20, 255);
  RegionTextLines lines{};
  ResetTravelEngineState();
  EXPECT_EQ(RecogFieldRegion(image.data(), 40, 20, RegionBox{0, 0, 40, 10, 0}, &lines, 1, 0), -1);
  EXPECT_EQ(RecogFieldRegion(image.data(), 40, 20, RegionBox{0, 10, 5, 10, 0}, &lines, 1, 0), -1);
  EXPECT_EQ(RecogFieldRegion(image.data(), 40, 20, RegionBox{5, 0, 39, 25, 0}, &lines, 1, 0), -1);
  EXPECT_EQ(RecogFieldRegion(image.data(), 40, 20, RegionBox{0, 0, 39, 19, 0}, &lines, -105, 0), 0);
  EXPECT_EQ(EngineFlags().FieldRegionFlag, 1);  // -105 reads as -5
  EXPECT_EQ(RecogFieldRegion(image.data(), 40, 20, RegionBox{0, 0, 39, 19, 0}, &lines, 2, 0), 0);
  EXPECT_EQ(EngineFlags().FieldRegionFlag, 0);
  // Both accepted calls used the same `lines`, yet one line is counted, not two. On an all-white
  // image that line is stored without characters.
  EXPECT_EQ(lines.slot[0].line_count, 1);
  EXPECT_EQ(lines.slot[0].char_count, 0);
}

}  // namespace
}  // namespace mirrit::travel
