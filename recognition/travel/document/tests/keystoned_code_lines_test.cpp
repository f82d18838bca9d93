// Code lines taken by a camera at an angle: the real-print held-out styles
// (grey print on grey paper, soft, marks above) with the picture's plane
// turned about an upright axis, so that the right end of the lines is 6 to
// 10 % smaller than their left (the held-out keystone; the tuning part
// draws 2-6 %) and their pitch shrinks along them, as in a photo of a
// document on a desk. Photographed closer, the keystone is 14 to 20 %
// either way (the tuning part draws 8-14 %) and a glare off the document
// lifts the paper and print of the lines' first part by 45 to 65 levels
// (tuning: 25-45), fading out at a quarter to nearly half of the width.
// Taken in low light, the picture keeps 38 to 48 % of the light, a camera
// out of focus blurs it by 2.4 to 3 pixels and, looked at from below, its
// height is foreshortened to 62-70 % (the tuning part: 48-60 %, 1.6-2.4
// pixels, 70-80 %): the fillers' chevrons smudge into blobs.
// Each document is saved and read back as the file export reads it; one
// counts when the answer is 0 and every code line is exact. The shares are
// held to the floor of the figures measured on these seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/low_light.h"
#include "tools/travel_renderer/page_traits.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;

constexpr std::uint64_t kFirstSeed = 1380000;              // reserved for this test
constexpr std::uint64_t kFirstPhotographedSeed = 1390000;  // reserved for this test
constexpr std::uint64_t kFirstLowLightSeed = 1400000;      // reserved for this test
constexpr int kDocuments = 60;

class KeystonedCodeLinesTest : public StyledDocumentTest {
 protected:
  // The real-print held-out style of document `seed`, taken at an angle.
  static travelrender::ScanStyle KeystonedStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    style.keystone = travelrender::RandomKeystone(true, seed);
    return style;
  }

  // ... taken closer, with a glare off the document.
  static travelrender::ScanStyle PhotographedStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    const travelrender::PhotoTraits traits = travelrender::RandomPhotoTraits(true, seed);
    style.keystone = traits.keystone;
    style.glare = traits.glare;
    style.glare_reach = traits.glare_reach;
    return style;
  }

  // ... taken in low light, out of focus and foreshortened.
  static travelrender::ScanStyle LowLightStyle(DocKind kind, std::uint64_t seed) {
    travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
    const travelrender::LowLightTraits traits = travelrender::RandomLowLightTraits(true, seed);
    style.light = traits.light;
    style.camera_blur = traits.blur;
    style.height_share = traits.height_share;
    return style;
  }

  void Judge(DocKind kind, korvan::testing::MeasuredFigure measured) {
    JudgeCodeLinesRead(*drawer_, kind, KeystonedStyle, kFirstSeed, kDocuments, files_, "keystoned code lines",
                       measured);
  }
  void JudgePhotographed(DocKind kind, korvan::testing::MeasuredFigure measured) {
    JudgeCodeLinesRead(*drawer_, kind, PhotographedStyle, kFirstPhotographedSeed, kDocuments, files_,
                       "photographed code lines", measured);
  }

  void JudgeLowLight(DocKind kind, korvan::testing::MeasuredFigure measured) {
    JudgeCodeLinesRead(*drawer_, kind, LowLightStyle, kFirstLowLightSeed, kDocuments, files_, "low-light code lines",
                       measured);
  }

  korvan::testing::TempDir files_{"travel-keystoned-code-lines"};
};

TEST_F(KeystonedCodeLinesTest, CodeStrips) { Judge(DocKind::kTd3Strip, {59, 60}); }
TEST_F(KeystonedCodeLinesTest, Td1Cards) { Judge(DocKind::kTd1Card, {59, 60}); }
TEST_F(KeystonedCodeLinesTest, PhotographedCodeStrips) { JudgePhotographed(DocKind::kTd3Strip, {15, 60}); }
TEST_F(KeystonedCodeLinesTest, PhotographedTd1Cards) { JudgePhotographed(DocKind::kTd1Card, {20, 60}); }
TEST_F(KeystonedCodeLinesTest, LowLightCodeStrips) { JudgeLowLight(DocKind::kTd3Strip, {10, 60}); }
TEST_F(KeystonedCodeLinesTest, LowLightTd1Cards) { JudgeLowLight(DocKind::kTd1Card, {8, 60}); }

}  // namespace
}  // namespace mirrit::travel
