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
#include "common/testing/fingerprint.h"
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
  } cases[] = {{DocKind::kTd3Strip, {63, 80}}, {DocKind::kTd1Card, {63, 80}}};
  for (const auto& c : cases)
    JudgeCodeLinesRead(*drawer_, c.kind, RealHeldOutStyle, kFirstSeed, kDocuments, files_,
                       "another face, real-print held-out styles", c.measured);
}

// Cards of the tuning styles in Liberation Mono, a tuning face, whose J
// (its hook reaching under the filler before it) the first reading loses
// from the names, which then stand a cell early and end on one filler
// more; no check covers them. Read at the pitch, the names hold the J.
TEST_F(OtherCodeFacesTest, NamesReadAGlyphShortAreReadAtThePitch) {
  const int face = fonts::CodeLineFaceIndex("liberation-mono");
  ASSERT_GT(face, 0);
  korvan::testing::Fingerprint fingerprint;
  for (const std::uint64_t seed : {700007u, 700008u, 700044u, 700047u, 700055u, 700091u}) {
    const travelrender::TravelDocument doc =
        travelrender::RandomVariedDocument(DocKind::kTd1Card, seed, travelrender::TodayYear());
    travelrender::ScanStyle style = travelrender::RandomScanStyle(DocKind::kTd1Card, StyleSet::kTuning, seed);
    style.code_face = face;
    TravelDocSlots slots{};
    ASSERT_EQ(RenderSaveAndRead(*drawer_, doc, style, seed, files_.File("names" + std::to_string(seed)), &slots,
                                &fingerprint),
              0)
        << seed;
    EXPECT_EQ(std::string(slots.slot[15].text), doc.lines[2]) << seed;
  }
}

// A strip of the tuning styles in OCR-B whose names' fillers hold a speck
// the first reading takes for an I: the line then holds a glyph more than
// its 44, and the reader's room leaves out its last filler. No check covers
// the names; read at the pitch, the speck's cell is a filler again.
TEST_F(OtherCodeFacesTest, NamesReadAGlyphLongAreReadAtThePitch) {
  constexpr std::uint64_t kSeed = 700199;
  const travelrender::TravelDocument doc =
      travelrender::RandomVariedDocument(DocKind::kTd3Strip, kSeed, travelrender::TodayYear());
  const travelrender::ScanStyle style = travelrender::RandomScanStyle(DocKind::kTd3Strip, StyleSet::kTuning, kSeed);
  korvan::testing::Fingerprint fingerprint;
  TravelDocSlots slots{};
  ASSERT_EQ(RenderSaveAndRead(*drawer_, doc, style, kSeed, files_.File("long"), &slots, &fingerprint), 0);
  EXPECT_EQ(std::string(slots.slot[14].text), doc.lines[0]);
  EXPECT_EQ(std::string(slots.slot[15].text), doc.lines[1]);
}

// A card of the tuning styles in OCR-B whose first reading loses the last
// glyph of lines 1 and 2: the check digits counted hold, but line 2 lacks
// its composite check. Lines whose composite check fails are read at the
// pitch, and a reading holding it, every other check too, is taken.
TEST_F(OtherCodeFacesTest, LinesFailingTheirCompositeAreReadAtThePitch) {
  constexpr std::uint64_t kSeed = 700035;
  const travelrender::TravelDocument doc =
      travelrender::RandomVariedDocument(DocKind::kTd1Card, kSeed, travelrender::TodayYear());
  const travelrender::ScanStyle style = travelrender::RandomScanStyle(DocKind::kTd1Card, StyleSet::kTuning, kSeed);
  korvan::testing::Fingerprint fingerprint;
  TravelDocSlots slots{};
  ASSERT_EQ(RenderSaveAndRead(*drawer_, doc, style, kSeed, files_.File("composite"), &slots, &fingerprint), 0);
  EXPECT_EQ(std::string(slots.slot[13].text), doc.lines[0]);
  EXPECT_EQ(std::string(slots.slot[14].text), doc.lines[1]);
}

}  // namespace
}  // namespace mirrit::travel
