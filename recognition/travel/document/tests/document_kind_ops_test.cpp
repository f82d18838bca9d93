#include "recognition/travel/document/kinds/document_kind_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

TEST(FindDocumentKind, EveryKindNumberHasItsTable) {
  for (int kind = 1; kind <= 10; ++kind) {
    const DocumentKindOps* ops = FindDocumentKind(kind);
    ASSERT_NE(ops, nullptr) << kind;
    EXPECT_EQ(ops->kind, kind);
  }
  for (int kind : {0, 11, -1}) EXPECT_EQ(FindDocumentKind(kind), nullptr) << kind;
  EXPECT_EQ(FindDocumentKind(kKindPassport)->fallback, &kCodeRegionKind);
}

// A white grey page with a dark mark in its lowest left corner (stored rows
// first), so a finder can tell whether the page was turned.
struct MarkedPage {
  static constexpr int kWidth = 120, kHeight = 80;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(ImageBytes(kWidth, kHeight, 24), 255);
  MarkedPage() {
    for (int y = 2; y < 8; ++y)
      for (int x = 2; x < 8; ++x) pixels[static_cast<std::size_t>(y) * ImageStride(kWidth, 8) + x] = 0;
  }
  KindPage Page(int depth) {
    return {.pixels = pixels.data(),
            .width = kWidth,
            .height = kHeight,
            .depth = depth,
            .page_image_path = nullptr,
            .box_image_path = nullptr};
  }
};

// Hooks that record what they see and answer what the test sets.
struct Recorder {
  std::string steps;
  int upright_answer = 0;  // finder answer on the page as given
  int turned_answer = 0;   // finder answer once the mark has moved up
  int page_answers[2] = {0, 0};
  int page_calls = 0;
  bool fill_key_fields = true;
};
Recorder g_rec;

// The mark's middle stays dark through the smoothing some kinds apply.
bool MarkAtBottom(const uint8_t* grey, int width) { return grey[4 * ImageStride(width, 8) + 4] < 128; }

int RecordingFinder(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]) {
  for (int i = 0; i < kRegionBoxRoom; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(boxes[i][k], 0) << "boxes are cleared before every finder";
  const bool bottom = MarkAtBottom(grey, width);
  g_rec.steps += bottom ? "find " : "find(turned) ";
  for (int i = 0; i < kRegionBoxRoom; ++i) {
    boxes[i][0] = 10;
    boxes[i][1] = width / 2;
    boxes[i][2] = 10;
    boxes[i][3] = height / 2;
  }
  return bottom ? g_rec.upright_answer : g_rec.turned_answer;
}

int RecordingAssembly(const uint8_t*, int, int, TravelDocSlots* slots, int32_t (*)[4], int count) {
  g_rec.steps += "assemble(" + std::to_string(count) + ") ";
  if (g_rec.fill_key_fields) {
    for (int s : {0, 1, 6}) std::strcpy(slots->slot[s].text, "x");
  } else {
    std::strcpy(slots->slot[0].text, "first");
  }
  return 0;
}

int RecordingPageReader(const uint8_t* grey, int width, int, TravelDocSlots*, const char*, const char*) {
  g_rec.steps += MarkAtBottom(grey, width) ? "page " : "page(turned) ";
  return g_rec.page_answers[g_rec.page_calls++ % 2];
}

const KindHooks kRecordingHooks = {
    .find = RecordingFinder, .assemble = RecordingAssembly, .read_page = RecordingPageReader};

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_rec = Recorder{};
    std::memset(&slots, 0, sizeof slots);
  }
  MarkedPage page;
  TravelDocSlots slots;
};

TEST_F(FrontEndTest, RegionCountsDecideAndKindThreeRetriesAfterAHalfTurn) {
  const struct {
    FrontEnd front_end;
    int upright, turned;
    int result;
    const char* steps;
  } cases[] = {
      {RecogKindHkMacaoPermit, 9, 0, 0, "find assemble(8) "},
      {RecogKindHkMacaoPermit, 5, 9, 0, "find find(turned) assemble(8) "},
      {RecogKindHkMacaoPermit, -1, 8, kFrontEndNotFound, "find find(turned) "},
      {RecogKindThreeLineCode, 2, 3, kFrontEndNotFound, "find "},
      {RecogKindTenRegion, 10, 0, 0, "find assemble(9) "},
      {RecogKindTenRegion, 9, 10, kFrontEndNotFound, "find "},
      {RecogKindSevenRegion, 7, 7, 0, "find assemble(7) "},
      {RecogKindSevenRegion, 8, 8, 0, "find assemble(8) "},
      {RecogKindSevenRegion, 6, 6, kFrontEndNotFound, "find "},
      {RecogKindSixRegion, 6, 6, 0, "find assemble(6) "},
      {RecogKindSixRegion, 5, 5, kFrontEndNotFound, "find "},
  };
  for (const auto& c : cases) {
    g_rec = Recorder{.steps = {}, .upright_answer = c.upright, .turned_answer = c.turned};
    EXPECT_EQ(c.front_end(page.Page(8), &slots, kRecordingHooks), c.result) << c.steps;
    std::string steps = g_rec.steps;
    // Kinds 8 and 9 give the page a quarter turn first, so there the mark's
    // place says nothing (both answers are the same).
    if (c.upright == c.turned)
      for (auto at = steps.find("find(turned)"); at != std::string::npos; at = steps.find("find(turned)"))
        steps.replace(at, 12, "find");
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(FrontEndTest, KindEightTurnsAWidePageUpright) {
  g_rec.upright_answer = g_rec.turned_answer = 8;
  int seen_width = 0;
  static int* seen = nullptr;
  seen = &seen_width;
  const KindHooks hooks = {.find =
                               [](const uint8_t*, int width, int, int32_t(*)[4]) {
                                 *seen = width;
                                 return 8;
                               },
                           .assemble = RecordingAssembly};
  EXPECT_EQ(RecogKindEightRegion(page.Page(8), &slots, hooks), 0);
  EXPECT_EQ(seen_width, MarkedPage::kHeight);
}

TEST_F(FrontEndTest, KindFiveReadsAgainAfterAHalfTurnWhenKeyFieldsStayEmpty) {
  // The grey page is turned in place first, so the mark is found up top.
  g_rec = Recorder{.steps = {}, .upright_answer = 8, .turned_answer = 8, .fill_key_fields = false};
  EXPECT_EQ(RecogKindTaiwanPermit(page.Page(8), &slots, kRecordingHooks), 0);
  EXPECT_EQ(g_rec.steps, "find(turned) assemble(7) find assemble(7) ");
  // A second finder miss answers -12 though the first pass filled slots.
  MarkedPage fresh;
  g_rec = Recorder{.steps = {}, .upright_answer = -1, .turned_answer = 8, .fill_key_fields = false};
  EXPECT_EQ(RecogKindTaiwanPermit(fresh.Page(8), &slots, kRecordingHooks), kFrontEndNotFound);
  EXPECT_EQ(g_rec.steps, "find(turned) assemble(7) find ");
  EXPECT_STREQ(slots.slot[0].text, "first");
  // Filled key fields need no second pass.
  MarkedPage third;
  g_rec = Recorder{.steps = {}, .upright_answer = 8, .turned_answer = 8};
  EXPECT_EQ(RecogKindTaiwanPermit(third.Page(8), &slots, kRecordingHooks), 0);
  EXPECT_EQ(g_rec.steps, "find(turned) assemble(7) ");
}

TEST_F(FrontEndTest, KindTwoReadsAnUpsideDownPageAgainTurnedAndLeavesTheInputAlone) {
  const std::vector<uint8_t> before = page.pixels;
  g_rec.page_answers[0] = kFrontEndUpsideDown;
  g_rec.page_answers[1] = 0;
  EXPECT_EQ(RecogKindPassport(page.Page(8), &slots, kRecordingHooks), 0);
  EXPECT_EQ(g_rec.steps, "page page(turned) ");
  EXPECT_EQ(page.pixels, before);
  // Colour pages are read as grey; any answer but 10 ends the kind.
  g_rec = Recorder{.steps = {}, .page_answers = {kFrontEndEmptyFields, 0}};
  EXPECT_EQ(RecogKindPassport(page.Page(24), &slots, kRecordingHooks), kFrontEndEmptyFields);
  EXPECT_EQ(g_rec.page_calls, 1);
}

TEST_F(FrontEndTest, DepthCodesPerKind) {
  for (int kind : {3, 4, 6, 7, 8, 9}) {
    const DocumentKindOps& ops = *FindDocumentKind(kind);
    EXPECT_EQ(RunDocumentKind(ops, page.Page(24), &slots), kFrontEndBadDepth) << kind;
    EXPECT_EQ(ops.front_end(page.Page(24), &slots, kRecordingHooks), kFrontEndBadDepth) << kind;
  }
  for (int kind : {1, 2, 5, 10}) {
    EXPECT_EQ(RunDocumentKind(*FindDocumentKind(kind), page.Page(32), &slots), kFrontEndBadDepth) << kind;
  }
  EXPECT_EQ(RunDocumentKind(kNoneKind, page.Page(8), &slots), kFrontEndBadDepth);
  EXPECT_EQ(g_rec.steps, "");
}

TEST_F(FrontEndTest, ProductionKindsFindNothingOnAPageWithoutADocument) {
  // No kind's finder finds its layout on this small page; kind 2 falls back
  // to the code lines, which it does not hold either.
  const struct {
    int kind;
    int result;
  } cases[] = {{1, kFrontEndNoCodeLines}, {2, kFrontEndNoCodeLines}, {3, kFrontEndNotFound},
               {4, kFrontEndNotFound},    {5, kFrontEndNotFound},    {6, kFrontEndNotFound},
               {7, kFrontEndNotFound},    {8, kFrontEndNotFound},    {9, kFrontEndNotFound}};
  for (const auto& c : cases) {
    MarkedPage fresh;
    EXPECT_EQ(RunDocumentKind(*FindDocumentKind(c.kind), fresh.Page(8), &slots), c.result) << c.kind;
  }
}

// A front end that reports the flags it starts with.
RecogFlags g_flags_seen;
int FlagReadingFrontEnd(const KindPage&, TravelDocSlots*, const KindHooks&) {
  g_flags_seen = EngineFlags();
  EngineFlags().FieldRegionFlag = 1;  // as a permit's last region leaves it
  EngineFlags().DigitFieldFlag = 1;
  return kFrontEndEmptyFields;
}
const KindHooks kNoHooks = {};
constexpr DocumentKindOps kFlagKind = {
    .kind = kKindCodeRegion,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = FlagReadingFrontEnd,
    .hooks = &kNoHooks,
    .fallback = nullptr,
};
constexpr DocumentKindOps kFlagKindWithFallback = {
    .kind = kKindPassport,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 18,
    .clearing = SlotClearing::kBeforeDepthCheck,
    .front_end = FlagReadingFrontEnd,
    .hooks = &kNoHooks,
    .fallback = &kFlagKind,
};

TEST_F(FrontEndTest, EveryFrontEndStartsWithClearedFlagsFallbackIncluded) {
  EngineFlags().FieldRegionFlag = 1;
  EngineFlags().MixedCaseFlag = 1;
  RunDocumentKind(kFlagKindWithFallback, page.Page(8), &slots);
  // The fallback ran last and saw none of the flags its first run left.
  EXPECT_EQ(g_flags_seen.FieldRegionFlag, 0);
  EXPECT_EQ(g_flags_seen.DigitFieldFlag, 0);
  EXPECT_EQ(g_flags_seen.MixedCaseFlag, 0);
  EngineFlags() = RecogFlags{};
}

}  // namespace
}  // namespace mirrit::travel
