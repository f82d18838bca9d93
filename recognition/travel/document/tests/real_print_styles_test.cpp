// Code-line documents in the held-out real-print styles (scan_style.h):
// grey print on textured light grey paper, a scan enlarged from a low
// resolution, text, a frame's edge or a signature above the lines, OCR-B
// glyphs narrower or wider than the font's and heavier strokes, in ranges
// never drawn while tuning. Each is saved as its style asks and read back
// from the file as the file exports read it; a document counts when the
// answer is 0 and every code line is exact. Each kind's share is held to
// the floor of the figure measured on these seeds.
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
using travelrender::TravelDocument;

constexpr std::uint64_t kFirstSeed = 1310000;  // reserved for this test, never tuned on
constexpr std::uint64_t kFirstTraitSeed = 1320000;  // the same, with page traits
constexpr int kDocuments = 100;

class RealPrintStylesTest : public StyledDocumentTest {
 protected:

  // Renders, saves and reads document `seed`; true when the answer is 0
  // and every code line exact. `page_trait`: with a trait of whole pages
  // drawn over its style.
  bool ReadsExactly(DocKind kind, std::uint64_t seed, korvan::testing::Fingerprint* fingerprint,
                    bool page_trait = false, StyleSet set = StyleSet::kRealHeldOut) {
    const TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, set, seed);
    if (page_trait) style = travelrender::WithPageTrait(style, kind, set, seed);
    TravelDocSlots slots{};
    const int result = RenderSaveAndRead(*drawer_, doc, style, seed, files_.File("doc" + std::to_string(seed)), &slots,
                                         fingerprint);
    bool exact = result == 0;
    const int first = doc.lines.size() == 3 ? 13 : 14;
    for (std::size_t l = 0; l < doc.lines.size() && exact; ++l) exact = slots.slot[first + l].text == doc.lines[l];
    if (!exact)
      std::printf("  %s %llu%s%s: answer %d, %s / %s\n", travelrender::DocKindName(kind),
                  static_cast<unsigned long long>(seed), page_trait ? ", " : "",
                  page_trait ? travelrender::PageTraitName(style.page_trait) : "", result, slots.slot[first].text,
                  slots.slot[first + 1].text);
    return exact;
  }

  void Judge(DocKind kind, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < kDocuments; ++i)
      exact += ReadsExactly(kind, kFirstSeed + static_cast<std::uint64_t>(i), &fingerprint);
    fingerprint.Print(std::string("real-print held-out ") + travelrender::DocKindName(kind));
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(
        std::string("real-print held-out styles, ") + travelrender::DocKindName(kind) + ", code lines exact", exact,
        kDocuments, measured));
  }

  // The same with a trait of whole pages drawn over each style, on seeds of
  // their own.
  void JudgeWithPageTraits(DocKind kind, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < kDocuments; ++i)
      exact += ReadsExactly(kind, kFirstTraitSeed + static_cast<std::uint64_t>(i), &fingerprint, true);
    fingerprint.Print(std::string("real-print held-out with page traits ") + travelrender::DocKindName(kind));
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(std::string("real-print held-out styles with page traits, ") +
                                                        travelrender::DocKindName(kind) + ", code lines exact",
                                                    exact, kDocuments, measured));
  }

  korvan::testing::TempDir files_{"travel-real-print"};
};

TEST_F(RealPrintStylesTest, CodeStrips) { Judge(DocKind::kTd3Strip, {100, 100}); }
TEST_F(RealPrintStylesTest, Td1Cards) { Judge(DocKind::kTd1Card, {99, 100}); }
TEST_F(RealPrintStylesTest, PermitCodeSides) { Judge(DocKind::kPermitCode, {99, 100}); }
TEST_F(RealPrintStylesTest, PassportPagesCodeLines) { Judge(DocKind::kTd3Page, {98, 100}); }

// Code lines on a lighter band than the page above them, beside the other
// side of the card, on a document held askew over a dark desk, and in dim
// light (page_traits.h, held-out ranges).
// Most misses are documents held askew, whose lines the page's deskewing
// (led by the desk) leaves more askew, and colour photos of them.
TEST_F(RealPrintStylesTest, PassportPagesWithPageTraits) { JudgeWithPageTraits(DocKind::kTd3Page, {79, 100}); }
TEST_F(RealPrintStylesTest, Td1CardsWithPageTraits) { JudgeWithPageTraits(DocKind::kTd1Card, {82, 100}); }

// Grey documents of the tuning part whose page deskewing, led by the desk
// or the card's other side, turns the lines further askew than they came:
// their lines are not read on the deskewed copy, and are as the document
// lies.
TEST_F(RealPrintStylesTest, GreyDocumentsTheDeskewingLeadsAstrayAreReadAsTheyLie) {
  const struct {
    DocKind kind;
    std::uint64_t seed;
  } cases[] = {
      {DocKind::kTd1Card, 1100010},  // held askew over a desk
      {DocKind::kTd1Card, 1100059},  // held askew over a desk
      {DocKind::kTd3Page, 1100024},  // the card's other side scanned beside it
  };
  korvan::testing::Fingerprint fingerprint;
  for (const auto& c : cases)
    EXPECT_TRUE(ReadsExactly(c.kind, c.seed, &fingerprint, true, StyleSet::kRealTuning))
        << travelrender::DocKindName(c.kind) << " " << c.seed;
}

}  // namespace
}  // namespace mirrit::travel
