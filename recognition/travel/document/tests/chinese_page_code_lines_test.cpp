// A Chinese data page's code lines are read once, by the code-line reader
// and its check digits, before the page pass: when every check holds, the
// page pass takes those lines for its own code-line boxes. The pages below
// (tuning styles) print a J right after the digits of code line 2's
// optional data, which the page pass's own reading of the line takes for a
// 1; the lines read first hold it as a J.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/styled_chinese_page.h"

namespace mirrit::travel {
namespace {

constexpr int kCodeLine2Slot = 16;

class ChinesePageCodeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
    ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
    ASSERT_EQ(InitTravelDocEngine(folder), 0);
    drawer_ = cardrender::TextDrawer::Open();
    ASSERT_NE(drawer_, nullptr);
  }

  std::unique_ptr<cardrender::TextDrawer> drawer_;
  korvan::testing::TempDir files_{"chinese-page-code-lines"};
};

TEST_F(ChinesePageCodeLinesTest, LinesWhoseChecksHoldStandForThePagePassReading) {
  for (const std::uint64_t seed : {700006ULL, 700032ULL}) {
    const travelrender::ChinesePageStyle style =
        travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
    const travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    std::string expected;
    for (const travelrender::PassportPageField& field : page.fields)
      if (field.slot == kCodeLine2Slot) expected = field.expected;
    ASSERT_EQ(expected.size(), 44U) << seed;
    ASSERT_NE(expected.find('J', 28), std::string::npos) << seed;
    std::string path;
    ASSERT_EQ(travelrender::SaveStyledChinesePage(page, style, files_.File("page" + std::to_string(seed)), &path), 0);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &width, &height, &depth), 0);
    TravelDocSlots slots{};
    const int type = depth == 24 ? kImageTypeColour : kImageTypeGrey;
    const int result = RecogTravelDocImage(pixels, width, height, type, kKindPassport, &slots, nullptr, nullptr);
    FreeBuffer(pixels);
    EXPECT_EQ(result, 0) << seed;
    EXPECT_EQ(std::string(slots.slot[kCodeLine2Slot].text), expected) << seed;
  }
}

}  // namespace
}  // namespace mirrit::travel
