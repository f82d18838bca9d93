// Names of E's and F's on code strips and cards printed as printers whose
// horizontal strokes come out thinner than their stems print OCR-B, in the
// held-out real-print styles (grey print on textured grey paper, a scan
// enlarged from a low resolution) with the held-out thinning. An E whose
// bottom bar went faint reads as an F, and no check digit covers a name,
// so a reading whose every check holds vouches for none of its letters;
// the glyph read again at the code's pitch, its faint bar weighed in the
// grey, gives the E back, while an F stays an F; fainter bars leave an
// E's, an L's or a T's stem read as an I, which the faint strokes beside
// it give back. Each document is saved and read back as the file export
// reads it; one counts when the answer is 0 and every code line is exact.
// The share is held to the floor of the figure measured on these seeds
// (111 strips and 115 cards of the 150 were exact before an F among the
// names was read again once every check held; 119 cards before a card's
// two lines found without their third were looked for again in the print
// alone).
#include <gtest/gtest.h>

#include <cstdint>

#include "recognition/travel/document/tests/name_letters_fixture.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;

// Names of E's beside F's and other letters.
constexpr const char* kSurnames[] = {"PEREZ", "FERREIRA", "ESTEVES", "MEYER", "DE FEO", "REESE", "FENWICK", "ESPE"};
constexpr const char* kGivenNames[] = {"ELENA", "FELIPE", "RENEE", "EVE", "JEFFERSON", "ESTELLE", "EFE", "SEREN"};

travelrender::ScanStyle Style(DocKind kind, std::uint64_t seed) {
  return travelrender::WithThinBars(travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed),
                                    StyleSet::kRealHeldOut, seed);
}

constexpr NameLetterSet kThinBarSet{
    "thin-bar name letters", 1420000, 150, kSurnames, kGivenNames, Style};  // seeds reserved for this test

using ThinBarNameLettersTest = NameLettersTest;

TEST_F(ThinBarNameLettersTest, CodeStrips) { Judge(kThinBarSet, DocKind::kTd3Strip, {117, 150}); }
TEST_F(ThinBarNameLettersTest, Cards) { Judge(kThinBarSet, DocKind::kTd1Card, {123, 150}); }

}  // namespace
}  // namespace mirrit::travel
