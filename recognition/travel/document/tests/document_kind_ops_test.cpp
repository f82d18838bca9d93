#include "recognition/travel/document/kinds/document_kind_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Steps that record their order and answer what the test sets.
std::string g_steps;
int g_locate_answer = 0;
int LocateStep(const KindPage&, LocatedPage* located) {
  g_steps += "locate ";
  located->box_count = 3;
  return g_locate_answer;
}
int ReadStep(const KindPage&, LocatedPage* located, TravelDocSlots* slots) {
  g_steps += "read(" + std::to_string(located->box_count) + ") ";
  std::strcpy(slots->slot[0].text, "read");
  return 0;
}
int FailingReadStep(const KindPage&, LocatedPage*, TravelDocSlots*) {
  g_steps += "fail ";
  return kFrontEndEmptyFields;
}

constexpr DocumentKindOps kReadingKind = {
    .kind = kKindCodeRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 2,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateStep,
    .read = ReadStep,
    .fallback = nullptr,
};
constexpr DocumentKindOps kFallingBackKind = {
    .kind = kKindPassport,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 18,
    .clearing = SlotClearing::kBeforeDepthCheck,
    .locate = LocateStep,
    .read = FailingReadStep,
    .fallback = &kReadingKind,
};

class RunDocumentKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_steps.clear();
    g_locate_answer = 0;
    std::memset(&slots, 'x', sizeof slots);
  }
  KindPage Page(int depth) {
    return {.pixels = nullptr,
            .width = 8,
            .height = 8,
            .depth = depth,
            .page_image_path = nullptr,
            .box_image_path = nullptr};
  }
  bool SlotCleared(int i) const { return slots.slot[i].text[0] == '\0' && slots.slot[i].bottom == 0; }

  TravelDocSlots slots;
};

TEST_F(RunDocumentKindTest, StepsRunInOrderOverTheLocatedPage) {
  EXPECT_EQ(RunDocumentKind(kReadingKind, Page(8), &slots), 0);
  EXPECT_EQ(g_steps, "locate read(3) ");
  EXPECT_STREQ(slots.slot[0].text, "read");
  EXPECT_TRUE(SlotCleared(1));
  EXPECT_FALSE(SlotCleared(2));
}

TEST_F(RunDocumentKindTest, ADepthRefusedAfterOrBeforeClearing) {
  EXPECT_EQ(RunDocumentKind(kReadingKind, Page(24), &slots), kFrontEndBadDepth);
  EXPECT_EQ(g_steps, "");
  EXPECT_FALSE(SlotCleared(0));  // cleared only after the depth check
  // The fallback kind takes no 32-bit page either; its own slots were cleared.
  EXPECT_EQ(RunDocumentKind(kFallingBackKind, Page(32), &slots), kFrontEndBadDepth);
  EXPECT_EQ(g_steps, "");
  EXPECT_TRUE(SlotCleared(17));
}

TEST_F(RunDocumentKindTest, AFailureHandsThePageToTheFallbackAndALocateMissSkipsReading) {
  EXPECT_EQ(RunDocumentKind(kFallingBackKind, Page(8), &slots), 0);
  EXPECT_EQ(g_steps, "locate fail locate read(3) ");
  g_steps.clear();
  g_locate_answer = kFrontEndNotFound;
  EXPECT_EQ(RunDocumentKind(kReadingKind, Page(8), &slots), kFrontEndNotFound);
  EXPECT_EQ(g_steps, "locate ");
}

}  // namespace
}  // namespace mirrit::travel
