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

#include "recognition/travel/document/tests/name_letters_fixture.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;

// Names made of the letters soft print confuses, beside others.
constexpr const char* kSurnames[] = {"HUNTER", "KNUTH", "TUNKEL", "NUTHATCH", "THUNBERG", "KUHN", "TUTTLE", "HANK"};
constexpr const char* kGivenNames[] = {"KENT", "HUNT", "TANYA", "NINA", "UTE", "KNUT", "HENNIE", "TITUS"};

travelrender::ScanStyle Style(DocKind kind, std::uint64_t seed) {
  return travelrender::WithSoftSpread(travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed),
                                      StyleSet::kRealHeldOut, seed);
}

constexpr NameLetterSet kSoftSet{"soft name letters", 1390000,     150,
                                 kSurnames,           kGivenNames, Style};  // seeds reserved for this test

using SoftNameLettersTest = NameLettersTest;

TEST_F(SoftNameLettersTest, CodeStrips) { Judge(kSoftSet, DocKind::kTd3Strip, {138, 150}); }

}  // namespace
}  // namespace mirrit::travel
