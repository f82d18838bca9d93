// Code lines with a specimen's stamp across the first: the real-print
// held-out styles (grey print on grey paper, soft, marks above) with a
// stamp's double ring, at 45 to 65 % of the print's contrast, centred on
// the first line at 30 to 70 % of its width, as stamps cross the lines of
// published specimens. The ring joins the glyphs it crosses; read again at
// the code's pitch and at thresholds darker than the ring, the cells part
// them, and fillers after the names stay fillers. Each document is saved
// and read back as the file export reads it; one counts when the answer is
// 0 and every code line is exact. Without the reading at the pitch 37 and
// 33 of these 60 strips and cards were exact; 49 and 47 with it before a
// cell the ring crosses was read only at the thresholds at which its glyph
// lies near a class (cards 52). The shares are held to the floor of the
// figures measured on these seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;

constexpr std::uint64_t kFirstSeed = 1370000;  // reserved for this test
constexpr int kDocuments = 60;

class StampedCodeLinesTest : public StyledDocumentTest {
 protected:
  // The real-print held-out style of document `seed` with a stamp.
  static travelrender::ScanStyle StampedStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    style.stamp_ink = style.paper - (0.45f + 0.05f * static_cast<float>(seed % 5)) * (style.paper - style.ink);
    style.stamp_at = 0.3 + 0.05 * static_cast<double>(seed % 9);
    return style;
  }

  void Judge(DocKind kind, korvan::testing::MeasuredFigure measured) {
    JudgeCodeLinesRead(*drawer_, kind, StampedStyle, kFirstSeed, kDocuments, files_, "stamped code lines", measured);
  }

  korvan::testing::TempDir files_{"travel-stamped-code-lines"};
};

TEST_F(StampedCodeLinesTest, CodeStrips) { Judge(DocKind::kTd3Strip, {49, 60}); }
TEST_F(StampedCodeLinesTest, Td1Cards) { Judge(DocKind::kTd1Card, {52, 60}); }

}  // namespace
}  // namespace mirrit::travel
