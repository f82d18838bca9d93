// Code lines taken by a camera at an angle: the real-print held-out styles
// (grey print on grey paper, soft, marks above) with the picture's plane
// turned about an upright axis, so that the right end of the lines is 6 to
// 10 % smaller than their left (the held-out keystone; the tuning part
// draws 2-6 %) and their pitch shrinks along them, as in a photo of a
// document on a desk. Each document is saved and read back as the file
// export reads it; one counts when the answer is 0 and every code line is
// exact. The shares are held to the floor of the figures measured on
// these seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/page_traits.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;
using travelrender::TravelDocument;

constexpr std::uint64_t kFirstSeed = 1380000;  // reserved for this test
constexpr int kDocuments = 60;

class KeystonedCodeLinesTest : public StyledDocumentTest {
 protected:
  // The real-print held-out style of document `seed`, taken at an angle.
  static travelrender::ScanStyle KeystonedStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    style.keystone = travelrender::RandomKeystone(true, seed);
    return style;
  }

  bool ReadsExactly(DocKind kind, std::uint64_t seed, korvan::testing::Fingerprint* fingerprint) {
    const TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    TravelDocSlots slots{};
    const int result = RenderSaveAndRead(*drawer_, doc, KeystonedStyle(kind, seed), seed,
                                         files_.File("doc" + std::to_string(seed)), &slots, fingerprint);
    bool exact = result == 0;
    const int first = doc.lines.size() == 3 ? 13 : 14;
    for (std::size_t l = 0; l < doc.lines.size() && exact; ++l) exact = slots.slot[first + l].text == doc.lines[l];
    if (!exact)
      std::printf("  %s %llu: answer %d, %s / %s\n", travelrender::DocKindName(kind),
                  static_cast<unsigned long long>(seed), result, slots.slot[first].text, slots.slot[first + 1].text);
    return exact;
  }

  void Judge(DocKind kind, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < kDocuments; ++i)
      exact += ReadsExactly(kind, kFirstSeed + static_cast<std::uint64_t>(i), &fingerprint);
    fingerprint.Print(std::string("keystoned code lines ") + travelrender::DocKindName(kind));
    std::printf("keystoned code lines, %s: %d of %d exact\n", travelrender::DocKindName(kind), exact, kDocuments);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(
        std::string("keystoned code lines, ") + travelrender::DocKindName(kind) + ", code lines exact", exact,
        kDocuments, measured));
  }

  korvan::testing::TempDir files_{"travel-keystoned-code-lines"};
};

TEST_F(KeystonedCodeLinesTest, CodeStrips) { Judge(DocKind::kTd3Strip, {59, 60}); }
TEST_F(KeystonedCodeLinesTest, Td1Cards) { Judge(DocKind::kTd1Card, {59, 60}); }

}  // namespace
}  // namespace mirrit::travel
