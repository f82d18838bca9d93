// The name field on cards the renderer draws with names that were lost or
// misread: long names of touching print (three hanzi joined into one
// segment, a record as wide as three hanzi), surnames the card list left
// out read as a listed look-alike (牟 as 车, 邝 as 郎), a character of a
// two-character surname taken alone (曲 as the 西 of 西门), the second
// half of a two-character surname read as another character (钟离 as 钟高)
// or its first half (皇甫 as 童甫), and given-name hanzi read as look-alikes rare in given names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/card_style.h"

namespace mirrit::idcard {
namespace {

namespace cr = cardrender;

class NameFieldTest : public testing::EngineOnGeneratedModelTest {
 protected:
  // The name read from the card of `request` (UTF-8); "(not drawn)" when
  // the card cannot be drawn.
  std::string ReadName(const cr::RenderRequest& request) {
    auto drawer = cr::TextDrawer::Open();
    if (!drawer) return "(not drawn)";
    const auto card = cr::RenderCard(*drawer, request);
    if (!card) return "(not drawn)";
    const std::string path = dir_.File(std::string("card") + cr::RequestExtension(request));
    if (cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)) != 0) return "(not drawn)";
    IdCardSlots slots{};
    RecogIdCardFile(path.c_str(), card->truth.kind, nullptr, nullptr, &slots);
    return korvan::text::GbkToUtf8Lossy(
        std::string(slots.Slot(kSlotName), strnlen(slots.Slot(kSlotName), IdCardSlots::SlotSize(kSlotName))));
  }

  korvan::testing::TempDir dir_{"mirrit-name-field"};
};

TEST_F(NameFieldTest, NamesOnDrawnCardsAreReadWhole) {
  struct Case {
    cr::Face face;
    cr::StyleSet style;
    std::uint64_t seed;
    const char* name;
  } const cases[] = {
      // Touching print: one segment of three hanzi, once given up as no
      // character; a record three hanzi wide whose joins hold no gap.
      {cr::Face::kKind2Front, cr::StyleSet::kTuningTouching, 74, "东方波"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuningTouching, 161, "宇文梅"},
      // Surnames and their look-alikes among the candidates.
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 29, "牟兰海"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 32, "曲凯军"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 74, "丛娜"},
      {cr::Face::kKind1Front, cr::StyleSet::kTuning, 104, "曲晨涛"},
      {cr::Face::kKind1Front, cr::StyleSet::kTuning, 58, "邝国敏"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 5, "钟离刚杰"},
      // The first half of a two-character surname read as a surname of its
      // own (皇 read 童), the second read right.
      {cr::Face::kKind2Front, cr::StyleSet::kTuningTouching, 503, "皇甫海志"},
      // Two touching hanzi of which the taller stands low: 59 columns by 26
      // rows, between the widths of two and of three hanzi.
      {cr::Face::kKind2Front, cr::StyleSet::kTuningTouching, 24, "王飞"},
      // Given-name hanzi read as look-alikes rare in given names, the
      // common one among the cell's next candidates (宇 read 字, 国 read
      // 围 with 口 and 固 between, 刚 read 副 or 别, 峰 read 嶂).
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 13, "从清宇"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuning, 118, "端木宏国"},
      {cr::Face::kKind2Front, cr::StyleSet::kTuningTouching, 5, "钟离刚杰"},
      {cr::Face::kKind1Front, cr::StyleSet::kTuning, 48, "曲秀国"},
      {cr::Face::kKind1Front, cr::StyleSet::kTuningTouching, 5, "钟离刚杰"},
      {cr::Face::kKind1Front, cr::StyleSet::kTuningTouching, 175, "曲峰新"},
  };
  for (const Case& c : cases) {
    const bool ida3 = c.face == cr::Face::kKind2Front && c.seed % 2 == 1;
    cr::RenderRequest r = cr::StyledRequest(c.face, ida3, c.style, c.seed);
    r.content = cr::MakeVariedCardContent(c.face == cr::Face::kKind1Front ? 1 : 2, c.seed);
    r.content->name = c.name;
    EXPECT_EQ(ReadName(r), c.name) << cr::StyleSetName(c.style) << " seed " << c.seed;
  }
}

}  // namespace
}  // namespace mirrit::idcard
