// Names of E's and F's on code strips and cards printed as printers whose
// horizontal strokes come out thinner than their stems print OCR-B, in the
// held-out real-print styles (grey print on textured grey paper, a scan
// enlarged from a low resolution) with the held-out thinning. An E whose
// bottom bar went faint reads as an F, and no check digit covers a name,
// so a reading whose every check holds vouches for none of its letters;
// the glyph read again at the code's pitch, its faint bar weighed in the
// grey, gives the E back, while an F stays an F. Each document is saved
// and read back as the file export reads it; one counts when the answer is
// 0 and every code line is exact. The share is held to the floor of the
// figure measured on these seeds (111 strips and 115 cards of the 150 were
// exact before an F among the names was read again once every check held).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;
using travelrender::TravelDocument;

constexpr std::uint64_t kFirstSeed = 1420000;  // reserved for this test
constexpr int kDocuments = 150;

// Names of E's beside F's and other letters.
constexpr const char* kSurnames[] = {"PEREZ", "FERREIRA", "ESTEVES", "MEYER", "DE FEO", "REESE", "FENWICK", "ESPE"};
constexpr const char* kGivenNames[] = {"ELENA", "FELIPE", "RENEE", "EVE", "JEFFERSON", "ESTELLE", "EFE", "SEREN"};

class ThinBarNameLettersTest : public StyledDocumentTest {
 protected:
  static TravelDocument NamedDocument(DocKind kind, std::uint64_t seed) {
    TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    doc.surname = kSurnames[seed % std::size(kSurnames)];
    doc.given_names = kGivenNames[seed / std::size(kSurnames) % std::size(kGivenNames)];
    travelrender::BuildCodeLines(doc);
    return doc;
  }

  void Judge(DocKind kind, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < kDocuments; ++i) {
      const std::uint64_t seed = kFirstSeed + static_cast<std::uint64_t>(i);
      const TravelDocument doc = NamedDocument(kind, seed);
      const travelrender::ScanStyle style = travelrender::WithThinBars(
          travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed), StyleSet::kRealHeldOut, seed);
      TravelDocSlots slots{};
      const int result = RenderSaveAndRead(*drawer_, doc, style, seed, files_.File("doc" + std::to_string(seed)),
                                           &slots, &fingerprint);
      bool read = result == 0;
      const int first = doc.lines.size() == 3 ? 13 : 14;
      for (std::size_t l = 0; l < doc.lines.size() && read; ++l) read = slots.slot[first + l].text == doc.lines[l];
      if (!read)
        std::printf("  %s %llu: answer %d, %s / %s\n", travelrender::DocKindName(kind),
                    static_cast<unsigned long long>(seed), result, slots.slot[first].text,
                    slots.slot[first + doc.lines.size() - 1].text);
      exact += read;
    }
    fingerprint.Print(std::string("thin-bar name letters ") + travelrender::DocKindName(kind));
    std::printf("thin-bar name letters, %s: %d of %d exact\n", travelrender::DocKindName(kind), exact, kDocuments);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("thin-bar name letters, code lines exact", exact, kDocuments,
                                                    measured));
  }

  korvan::testing::TempDir files_{"travel-thin-bar-name-letters"};
};

TEST_F(ThinBarNameLettersTest, CodeStrips) { Judge(DocKind::kTd3Strip, {117, 150}); }
TEST_F(ThinBarNameLettersTest, Cards) { Judge(DocKind::kTd1Card, {119, 150}); }

}  // namespace
}  // namespace mirrit::travel
