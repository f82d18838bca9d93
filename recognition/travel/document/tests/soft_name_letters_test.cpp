// Names whose letters soft print swells into others (T into Y, N and H into
// M, K into X, U into O) on code strips in the held-out real-print styles
// (grey print on textured grey paper, a scan enlarged from a low
// resolution, heavier strokes), the scan blurred at its low resolution by
// 0.7-0.9 of a pixel before it is enlarged. No check digit covers a name,
// so a reading whose every check holds vouches for none of its letters;
// the glyphs such letters leave, read again at the code's pitch with their
// shapes weighed, give the letters back. Each document is saved and read
// back as the file export reads it; one counts when the answer is 0 and
// every code line is exact. The share is held to the floor of the figure
// measured on these seeds (133 of the 150 were exact before the letters
// were read again once every check held).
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

constexpr std::uint64_t kFirstSeed = 1390000;  // reserved for this test
constexpr int kDocuments = 150;

// Names made of the letters soft print confuses, beside others.
constexpr const char* kSurnames[] = {"HUNTER", "KNUTH", "TUNKEL", "NUTHATCH", "THUNBERG", "KUHN", "TUTTLE", "HANK"};
constexpr const char* kGivenNames[] = {"KENT", "HUNT", "TANYA", "NINA", "UTE", "KNUT", "HENNIE", "TITUS"};

class SoftNameLettersTest : public StyledDocumentTest {
 protected:
  // Document `seed` with names from the lists above.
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
      const travelrender::ScanStyle style = travelrender::WithSoftSpread(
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
    fingerprint.Print(std::string("soft name letters ") + travelrender::DocKindName(kind));
    std::printf("soft name letters, %s: %d of %d exact\n", travelrender::DocKindName(kind), exact, kDocuments);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("soft name letters, code lines exact", exact, kDocuments,
                                                    measured));
  }

  korvan::testing::TempDir files_{"travel-soft-name-letters"};
};

TEST_F(SoftNameLettersTest, CodeStrips) { Judge(DocKind::kTd3Strip, {138, 150}); }

}  // namespace
}  // namespace mirrit::travel
