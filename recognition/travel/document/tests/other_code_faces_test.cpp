// Code lines printed in a monospaced face other than OCR-B, as some
// printers print them: WenQuanYi Micro Hei Mono, a face the model
// generator never trains on, in the held-out styles and the held-out
// real-print styles (grey print on grey paper, soft, heavier strokes). The
// classes know OCR-B and DejaVu Sans; what they read of another face rests
// on the shapes these share with it, and a reading still has to hold its
// checks. The misreadings left are mostly a zero and an O taken for each
// other in document numbers and an M read as H in names, where no check
// or a check of equal value decides (a Q read as a zero is mended where
// its number's check fails). Each document is saved and read back
// as the file export reads it; one counts when the answer is 0 and every
// code line is exact. The shares are held to the floor of the figures
// measured on these seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "tools/fonts/font_face.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;

constexpr std::uint64_t kFirstSeed = 1410000;  // reserved for this test
constexpr int kDocuments = 80;

class OtherCodeFacesTest : public StyledDocumentTest {
 protected:
  static int HeldOutFace() { return fonts::CodeLineFaceIndex("microhei-mono"); }

  static travelrender::ScanStyle HeldOutStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kHeldOut, seed);
    style.code_face = HeldOutFace();
    return style;
  }
  static travelrender::ScanStyle RealHeldOutStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    style.code_face = HeldOutFace();
    return style;
  }

  void SetUp() override {
    StyledDocumentTest::SetUp();
    ASSERT_GT(HeldOutFace(), 0);
    ASSERT_TRUE(fonts::CodeLineFaces()[static_cast<std::size_t>(HeldOutFace())].held_out);
  }

  korvan::testing::TempDir files_{"travel-other-code-faces"};
};

TEST_F(OtherCodeFacesTest, HeldOutStyles) {
  const struct {
    DocKind kind;
    korvan::testing::MeasuredFigure measured;
  } cases[] = {{DocKind::kTd3Strip, {75, 80}}, {DocKind::kTd1Card, {71, 80}}};
  for (const auto& c : cases)
    JudgeCodeLinesRead(*drawer_, c.kind, HeldOutStyle, kFirstSeed, kDocuments, files_, "another face, held-out styles",
                       c.measured);
}

TEST_F(OtherCodeFacesTest, RealPrintHeldOutStyles) {
  const struct {
    DocKind kind;
    korvan::testing::MeasuredFigure measured;
  } cases[] = {{DocKind::kTd3Strip, {63, 80}}, {DocKind::kTd1Card, {58, 80}}};
  for (const auto& c : cases)
    JudgeCodeLinesRead(*drawer_, c.kind, RealHeldOutStyle, kFirstSeed, kDocuments, files_,
                       "another face, real-print held-out styles", c.measured);
}

}  // namespace
}  // namespace mirrit::travel
