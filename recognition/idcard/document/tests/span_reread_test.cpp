// Fields read again on their own: a nation drawn beside a sex on a
// straightened page, with the misreading and the nation box the sex line
// left (its right end inside the nation's last hanzi, its rows reaching
// into the print above); a name with a hanzi the line read as digits.
#include <gtest/gtest.h>

#include <string>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/kind1/name_reread.h"
#include "recognition/idcard/document/kind1/nation_reread.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::idcard {
namespace {

namespace cr = cardrender;

// The values' heavy black print, at a card scan's size.
cr::TextStyle HeavyValueStyle() {
  cr::TextStyle style;
  style.pixel_size = 44;
  style.ink = 20.0f;
  style.embolden_64 = 48;
  return style;
}

class SpanRereadTest : public testing::EngineOnGeneratedModelTest {};

TEST_F(SpanRereadTest, NationOutsideTheListIsReadAgainInTheSexRows) {
  struct Case {
    const char* what;
    const char* printed;  // UTF-8
    const char* read;     // what the sex line left, UTF-8
    int cut;              // columns the nation box ends short of the ink
    int above;            // rows the line box reaches above the sex
    const char* want;     // UTF-8
  } cases[] = {
      {"box ending inside the last hanzi", "布朗", "布1", 24, 0, "布朗"},
      {"box reaching into the label rows", "傈僳", "臁", -20, 36, "傈僳"},
      {"three hanzi, one broken in the line", "鄂温克", "铡11晨克", -20, 0, "鄂温克"},
      {"listed nation left alone", "鄂温克", "赫哲", -20, 0, "赫哲"},
      {"nothing listed read again", "", "铡晨", -20, 0, "铡晨"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1000, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const int baseline = 240;
    const cr::DrawnText sex = drawer->Draw(canvas, "女", 520, baseline, style);
    const cr::DrawnText nation = drawer->Draw(canvas, c.printed, 796, baseline, style);
    if (c.above > 0) {
      // The foot of the print above reaching into the line box.
      cr::TextStyle above = style;
      above.ink = 120.0f;
      drawer->Draw(canvas, "出生日期", 780, baseline - 44, above);
    }
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    Store(fields.nation, korvan::text::Utf8ToGbkLossy(c.read));
    const int nation_right = nation.box.Empty() ? 900 : nation.box.right;
    // Rows of the engine's page, the picture's last row first.
    const int top = page.height - 1 - sex.box.bottom, bottom = page.height - 1 - sex.box.top;
    fields.sex_character = {sex.box.left, sex.box.right + 1, top, bottom};
    fields.nation_box = {796, nation_right - c.cut, top, bottom + c.above};
    RereadNation(IdCardEngine().context, page.pixels.data(), page.width, page.height, fields);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(Load(fields.nation)), c.want) << c.what;
  }
}

TEST_F(SpanRereadTest, NameWithOneByteCharactersIsReadAgainAlone) {
  struct Case {
    const char* what;
    const char* printed;  // UTF-8
    const char* read;     // what the name line left, UTF-8
    const char* want;     // UTF-8
  } cases[] = {
      {"hanzi read as three digits", "覃凯", "覃291", "覃凯"},
      {"hanzi read as a hanzi and a digit", "覃泽", "瑶2泽", "覃泽"},
      {"hanzi only: not read again", "覃泽", "瑶泽", "瑶泽"},
      {"a digit read again is kept as read", "覃2泽", "瑶2泽", "瑶2泽"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1000, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const cr::DrawnText name = drawer->Draw(canvas, c.printed, 510, 160, style);
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    Store(fields.name, korvan::text::Utf8ToGbkLossy(c.read));
    fields.name_line = {name.box.left, name.box.right + 20, page.height - 1 - name.box.bottom,
                        page.height - 1 - name.box.top};
    RereadBrokenName(IdCardEngine().context, page.pixels.data(), page.width, page.height, fields);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(Load(fields.name)), c.want) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard
