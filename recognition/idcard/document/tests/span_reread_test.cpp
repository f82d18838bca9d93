// Fields read again on their own: a nation drawn beside a sex on a
// straightened page, with the misreading and the nation box the sex line
// left (its right end inside the nation's last hanzi, its rows reaching
// into the print above); a name with a hanzi the line read as digits; a
// validity start whose 年 ran into the month's digit, whose 年 or 月 ran
// into the digit before it, whose year's digits ran together behind a
// label read as digits, whose digit the line reader parted from the 年 it
// touches short of their joint, whose month's digit joined both words
// beside it, or whose month's or day's two digits ran into one hanzi.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/kind1/name_reread.h"
#include "recognition/idcard/document/kind1/nation_reread.h"
#include "recognition/idcard/document/kind1/validity_digit_between_words.h"
#include "recognition/idcard/document/kind1/validity_reread.h"
#include "recognition/idcard/document/kind1/validity_tall_digit.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"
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

// The start line drawn from three pieces (what is printed before the joint,
// after it, and the span): its cells at `boxes` read as `read`, in the
// engine's rows (counted from the picture's top), with a number line above
// it in `fields`.
CardLineRecord DrawnStartLine(const cr::EngineImage& page, const std::vector<cr::PixelBox>& boxes,
                              const std::vector<std::string>& read, const cr::DrawnText& head,
                              const cr::DrawnText& tail, const cr::DrawnText& span, IdCardFields& fields) {
  std::vector<testing::Cell> line_cells;
  for (std::size_t k = 0; k < boxes.size(); ++k)
    line_cells.push_back(
        {read[k], boxes[k].left, boxes[k].right, page.height - 1 - boxes[k].bottom, page.height - 1 - boxes[k].top});
  const int32_t top = page.height - 1 - std::max({head.box.bottom, tail.box.bottom, span.box.bottom});
  const int32_t bottom = page.height - 1 - std::min({head.box.top, tail.box.top, span.box.top});
  fields.id_number_line = {500, 1000, top - 80, top - 40};
  return testing::Line(line_cells, static_cast<int16_t>(top), static_cast<int16_t>(bottom));
}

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

TEST_F(SpanRereadTest, StartWhoseYearMarkRanIntoTheMonthIsReadAgainCutApart) {
  struct Case {
    const char* what;
    int overlap;       // columns the month's digit is drawn into the 年
    const char* read;  // the start the line's cells gave
    const char* want;
  } cases[] = {
      {"the month's digit joined to 年, the start a day of the calendar", 3, "2004/1/10", "2004/8/10"},
      {"the month's digit joined to 年, the start no day", 3, "2004/0/10", "2004/8/10"},
      {"年 apart from the month's digit: a start of the calendar stays", -8, "2004/3/10", "2004/3/10"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const int baseline = 300;
    const cr::DrawnText year = drawer->Draw(canvas, "2004年", 560, baseline, style);
    const cr::DrawnText date = drawer->Draw(canvas, "8月10日", year.box.right + 1 - c.overlap, baseline, style);
    const cr::DrawnText span = drawer->Draw(canvas, "20年", date.box.right + 40, baseline, style);
    ASSERT_EQ(year.chars.size(), 5u);
    ASSERT_EQ(date.chars.size(), 5u);
    ASSERT_EQ(span.chars.size(), 3u);
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    // The cells as the line reader left them: the 年 and the month's digit
    // one cell read 疆 where they touch.
    std::vector<testing::Cell> cells;
    const auto add = [&](const char* utf8, const cr::PixelBox& box) {
      cells.push_back({utf8, box.left, box.right, page.height - 1 - box.bottom, page.height - 1 - box.top});
    };
    for (std::size_t k = 0; k < 4; ++k) add(std::string(1, "2004"[k]).c_str(), year.chars[k]);
    if (c.overlap > 0) {
      cr::PixelBox joined = year.chars[4];
      joined.right = date.chars[0].right;
      joined.top = std::min(joined.top, date.chars[0].top);
      joined.bottom = std::max(joined.bottom, date.chars[0].bottom);
      add("疆", joined);
    } else {
      add("年", year.chars[4]);
      add("3", date.chars[0]);
    }
    const char* rest[] = {"月", "1", "0", "日"};
    for (std::size_t k = 0; k < 4; ++k) add(rest[k], date.chars[k + 1]);
    const char* span_cells[] = {"2", "0", "年"};
    for (std::size_t k = 0; k < 3; ++k) add(span_cells[k], span.chars[k]);
    const int32_t top = page.height - 1 - std::max(date.box.bottom, span.box.bottom);
    const int32_t bottom = page.height - 1 - std::min(year.box.top, span.box.top);
    const CardLineRecord line = testing::Line(cells, static_cast<int16_t>(top), static_cast<int16_t>(bottom));
    IdCardFields fields{};
    Store(fields.valid_from, c.read);
    fields.id_number_line = {500, 1000, top - 80, top - 40};
    RereadJoinedValidity(IdCardEngine().context, page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

// A start of the 年月日 form whose 年 or 月 ran into the digit in front of
// it, the two read as one hanzi (1999年9月2日 read 1999年明2日, 1987年
// read 198 and 阵): the line read again joins them once more, the pieces
// parted where the digit ends are read each on their own. The line reader
// may also have cut the two into two hanzi elsewhere than at their joint
// (2003年1月20日 read 2003年川弓20日, the 1 and 月's stem one of them).
TEST_F(SpanRereadTest, WordJoinedToTheDigitBeforeItIsReadFromItsPieces) {
  struct Case {
    const char* what;
    const char* head;   // printed before the joint, UTF-8
    const char* tail;   // printed from the joint's word on, UTF-8
    int overlap;        // columns the word is drawn into the digit
    const char* cells;  // the line's cells as read, the joint one hanzi, UTF-8
    const char* read;   // the start those cells gave
    const char* want;
    bool cut_in_two = false;  // the joint's cell cut at its middle into two
  } cases[] = {
      {"the month's digit joined to 月", "1999年9", "月2日", 4, "1999年明2日", "1999/2/20", "1999/9/2"},
      {"the year's last digit joined to 年", "1987", "年8月12日", 4, "198阵8月12日", "1987/8/2", "1987/8/12"},
      {"月 apart from its digit: the start stays", "1999年9", "月2日", -6, "1999年9月2日", "1999/9/2", "1999/9/2"},
      {"a 1 joined to 月, cut elsewhere", "2003年1", "月20日", 2, "2003年川弓20日", "2003/10/20", "2003/1/20", true},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const int baseline = 300;
    const cr::DrawnText head = drawer->Draw(canvas, c.head, 560, baseline, style);
    const cr::DrawnText tail = drawer->Draw(canvas, c.tail, head.box.right + 1 - c.overlap, baseline, style);
    const cr::DrawnText span = drawer->Draw(canvas, "20年", tail.box.right + 40, baseline, style);
    std::vector<cr::PixelBox> boxes = head.chars;
    if (c.overlap > 0) {
      boxes.back().right = tail.chars[0].right;
      boxes.back().top = std::min(boxes.back().top, tail.chars[0].top);
      boxes.back().bottom = std::max(boxes.back().bottom, tail.chars[0].bottom);
      if (c.cut_in_two) {
        cr::PixelBox right = boxes.back();
        boxes.back().right = (right.left + right.right) / 2;
        right.left = boxes.back().right + 1;
        boxes.push_back(right);
      }
      boxes.insert(boxes.end(), tail.chars.begin() + 1, tail.chars.end());
    } else {
      boxes.insert(boxes.end(), tail.chars.begin(), tail.chars.end());
    }
    boxes.insert(boxes.end(), span.chars.begin(), span.chars.end());
    const std::vector<std::string> read = testing::Utf8Characters(std::string(c.cells) + "20年");
    ASSERT_EQ(boxes.size(), read.size()) << c.what;
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    const CardLineRecord line = DrawnStartLine(page, boxes, read, head, tail, span, fields);
    Store(fields.valid_from, c.read);
    RereadJoinedValidity(IdCardEngine().context, page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

// A start of the 年月日 form whose year's first digits ran together into one
// cell read as a hanzi, behind a label read as digits: the widest gap after
// the line's first digit is the label's, and the date's joined digits
// stood past where the span was taken to begin. The span begins after the
// start's 日.
TEST_F(SpanRereadTest, JoinedYearBehindALabelReadAsDigitsIsCutApart) {
  struct Case {
    const char* what;
    bool label_digits;  // the label's hanzi read as digits
    const char* want;
  } cases[] = {
      {"the label read as digits", true, "1997/1/26"},
      {"the label read as its hanzi", false, "1997/1/26"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    cr::TextStyle tight = style;
    tight.spacing = -7;
    const int baseline = 300;
    const cr::DrawnText label = drawer->Draw(canvas, "有效期限", 380, baseline, style);
    const cr::DrawnText run = drawer->Draw(canvas, "199", label.box.right + 40, baseline, tight);
    const cr::DrawnText date = drawer->Draw(canvas, "7年1月26日", run.box.right + 2, baseline, style);
    const cr::DrawnText span = drawer->Draw(canvas, "20年", date.box.right + 30, baseline, style);
    ASSERT_EQ(label.chars.size(), 4u);
    ASSERT_EQ(run.chars.size(), 3u);
    ASSERT_EQ(date.chars.size(), 7u);
    ASSERT_EQ(span.chars.size(), 3u);
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    // The cells as the line reader left them: the year's 199 one cell read
    // 蠲.
    std::vector<testing::Cell> cells;
    const auto add = [&](const char* utf8, const cr::PixelBox& box) {
      cells.push_back({utf8, box.left, box.right, page.height - 1 - box.bottom, page.height - 1 - box.top});
    };
    const char* label_cells[] = {"有", "效", "期", "限"};
    const char* label_digits[] = {"1", "0", "8", "1"};
    for (std::size_t k = 0; k < 4; ++k) add(c.label_digits ? label_digits[k] : label_cells[k], label.chars[k]);
    add("蠲", run.box);
    const char* date_cells[] = {"7", "年", "1", "月", "2", "6", "日"};
    for (std::size_t k = 0; k < 7; ++k) add(date_cells[k], date.chars[k]);
    const char* span_cells[] = {"2", "0", "年"};
    for (std::size_t k = 0; k < 3; ++k) add(span_cells[k], span.chars[k]);
    const int32_t top = page.height - 1 - std::max({label.box.bottom, date.box.bottom, span.box.bottom});
    const int32_t bottom = page.height - 1 - std::min({label.box.top, date.box.top, span.box.top});
    const CardLineRecord line = testing::Line(cells, static_cast<int16_t>(top), static_cast<int16_t>(bottom));
    IdCardFields fields{};
    // The start the cells gave, no day of the calendar.
    Store(fields.valid_from, "17/1/26");
    fields.id_number_line = {500, 1000, top - 80, top - 40};
    RereadJoinedValidity(IdCardEngine().context, page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

// A start of the 年月日 form whose month's or day's two digits ran together
// into one cell read as a hanzi two digits wide (1994年12月1日 with 12 read
// 丘, 2003年10月18日 with 18 read 篇): the date parses took the cell for a
// pair of 1s so read, and the start for the 11th. Its halves read alone
// give its digits; a pair of 1s so read stays 11.
TEST_F(SpanRereadTest, TwoDigitsReadAsOneHanziAreNoPairOfOnesByWidthAlone) {
  struct Case {
    const char* what;
    const char* head;  // printed before the pair
    const char* pair;  // the two digits, set close
    const char* tail;  // printed after the pair
    const char* cell;  // what the pair's one cell read as
    const char* read;  // the start the cells gave
    const char* want;
  } cases[] = {
      {"a month 12 read 丘", "1994年", "12", "月1日", "丘", "1994/11/1", "1994/12/1"},
      {"a day 18 read 篇", "2003年10月", "18", "日", "篇", "2003/10/11", "2003/10/18"},
      {"a month 11 read 且 stays", "1994年", "11", "月1日", "且", "1994/11/1", "1994/11/1"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    cr::TextStyle tight = style;
    tight.spacing = -10;
    const int baseline = 300;
    const cr::DrawnText head = drawer->Draw(canvas, c.head, 560, baseline, style);
    const cr::DrawnText pair = drawer->Draw(canvas, c.pair, head.box.right + 8, baseline, tight);
    const cr::DrawnText tail = drawer->Draw(canvas, c.tail, pair.box.right + 8, baseline, style);
    const cr::DrawnText span = drawer->Draw(canvas, "20年", tail.box.right + 40, baseline, style);
    ASSERT_EQ(pair.chars.size(), 2u);
    std::vector<cr::PixelBox> boxes = head.chars;
    boxes.push_back(pair.box);
    boxes.insert(boxes.end(), tail.chars.begin(), tail.chars.end());
    boxes.insert(boxes.end(), span.chars.begin(), span.chars.end());
    const std::vector<std::string> read = testing::Utf8Characters(std::string(c.head) + c.cell + c.tail + "20年");
    ASSERT_EQ(boxes.size(), read.size()) << c.what;
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    const CardLineRecord line = DrawnStartLine(page, boxes, read, head, tail, span, fields);
    // The width the date parses weigh the pair by: a quarter wider than a
    // year digit (the third narrowest) at least, two of them at most.
    std::vector<int32_t> year;
    for (std::size_t k = 0; k < 4; ++k) year.push_back(head.chars[k].right - head.chars[k].left);
    std::sort(year.begin(), year.end());
    const int32_t pair_width = pair.box.right - pair.box.left, digit = year[2];
    ASSERT_TRUE(4 * pair_width >= 5 * digit && pair_width <= 2 * digit)
        << c.what << ": " << pair_width << " beside " << digit;
    Store(fields.valid_from, c.read);
    RereadJoinedValidity(IdCardEngine().context, page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

// A start of the 年月日 form whose year's last digit heavy print joined to
// the 年 after it, the line reader parting them short of the joint: the
// digit's cell keeps 年's first stroke and the word's rows, and was read
// as another digit (the 6 of 1986 read 0). Its own ink read again gives
// the digit; a digit so joined that was read right stays.
TEST_F(SpanRereadTest, DigitJoinedToTheWordAfterItIsReadFromItsOwnInk) {
  struct Case {
    const char* what;
    const char* year;  // printed before 年
    const char* last;  // what the line reader read for the year's last digit
    const char* read;  // the start those cells gave
    const char* want;
  } cases[] = {
      {"a 6 joined to 年 read 0", "1986", "0", "1980/6/6", "1986/6/6"},
      {"a 0 joined to 年 read right", "1990", "0", "1990/6/6", "1990/6/6"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const int baseline = 300;
    const cr::DrawnText head = drawer->Draw(canvas, c.year, 560, baseline, style);
    // 年 drawn into the digit before it, so that the two are one blot, and
    // standing above and below the digits as a hanzi of the heavy faces does.
    cr::TextStyle word = style;
    word.pixel_size = 52;
    const cr::DrawnText year_word = drawer->Draw(canvas, "年", head.box.right - 4, baseline + 4, word);
    const cr::DrawnText rest = drawer->Draw(canvas, "6月6日", year_word.box.right + 4, baseline, style);
    cr::DrawnText tail = year_word;
    tail.chars.insert(tail.chars.end(), rest.chars.begin(), rest.chars.end());
    tail.box.right = rest.box.right;
    tail.box.top = std::min(year_word.box.top, rest.box.top);
    tail.box.bottom = std::max(year_word.box.bottom, rest.box.bottom);
    const cr::DrawnText span = drawer->Draw(canvas, "长期", tail.box.right + 40, baseline, style);
    std::vector<cr::PixelBox> boxes = head.chars;
    // The digit's cell holds 年's rows; 年's cell begins where the digit's
    // ink ends and the word's is read whole.
    cr::PixelBox& joined = boxes.back();
    joined.top = std::min(joined.top, tail.chars[0].top);
    joined.bottom = std::max(joined.bottom, tail.chars[0].bottom);
    joined.right = std::max(joined.right, tail.chars[0].left + 4);
    boxes.insert(boxes.end(), tail.chars.begin(), tail.chars.end());
    boxes.insert(boxes.end(), span.chars.begin(), span.chars.end());
    std::string cells = std::string(c.year).substr(0, 3) + c.last + "年6月6日长期";
    const std::vector<std::string> read = testing::Utf8Characters(cells);
    ASSERT_EQ(boxes.size(), read.size()) << c.what;
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    const CardLineRecord line = DrawnStartLine(page, boxes, read, head, tail, span, fields);
    Store(fields.valid_from, c.read);
    RereadTallDateDigits(page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

// A start of the 年月日 form whose month's one digit heavy print joined to
// both words beside it, the line reader cutting the three into two hanzi
// at the digit's middle (1990年2月6日 read 1990笔嗣6日): the words and the
// digit are found where each piece reads as itself. A piece between the
// words that reads as no digit, or as one only poorly, leaves the start as
// it was.
TEST_F(SpanRereadTest, DigitJoinedToBothWordsIsFoundWhereThePiecesReadWell) {
  struct Case {
    const char* what;
    const char* middle;  // printed between 年 and 月
    const char* want;
  } cases[] = {
      {"a 2 joined to 年 and 月", "2", "1990/2/6"},
      {"a 7 joined to 年 and 月", "7", "1990/7/6"},
      {"an X between the words, read as a digit only poorly: the start stays", "X", "1990/06/0"},
      {"a K between the words, read as a digit only poorly: the start stays", "K", "1990/06/0"},
      {"a W between the words, read as a digit only poorly: the start stays", "W", "1990/06/0"},
      {"a hanzi between the words, read as no digit: the start stays", "十", "1990/06/0"},
  };
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  for (const Case& c : cases) {
    cr::Canvas canvas(1100, 640, 235.0f);
    const cr::TextStyle style = HeavyValueStyle();
    const int baseline = 300;
    const cr::DrawnText head = drawer->Draw(canvas, "1990年", 560, baseline, style);
    const cr::DrawnText middle = drawer->Draw(canvas, c.middle, head.box.right - 3, baseline, style);
    const cr::DrawnText tail = drawer->Draw(canvas, "月6日", middle.box.right - 3, baseline, style);
    const cr::DrawnText span = drawer->Draw(canvas, "长期", tail.box.right + 40, baseline, style);
    ASSERT_EQ(head.chars.size(), 5u);
    ASSERT_EQ(middle.chars.size(), 1u);
    ASSERT_EQ(tail.chars.size(), 3u);
    // The cells as the line reader left them: 年 and the digit's left half
    // one cell, the digit's right half and 月 the next.
    std::vector<cr::PixelBox> boxes(head.chars.begin(), head.chars.begin() + 4);
    const int32_t half = (middle.box.left + middle.box.right) / 2;
    cr::PixelBox first = head.chars[4], second = tail.chars[0];
    first.right = half;
    second.left = half + 1;
    for (cr::PixelBox* joined : {&first, &second}) {
      joined->top = std::min(joined->top, middle.box.top);
      joined->bottom = std::max(joined->bottom, middle.box.bottom);
    }
    boxes.push_back(first);
    boxes.push_back(second);
    boxes.insert(boxes.end(), tail.chars.begin() + 1, tail.chars.end());
    boxes.insert(boxes.end(), span.chars.begin(), span.chars.end());
    const std::vector<std::string> read = testing::Utf8Characters("1990笔嗣6日长期");
    ASSERT_EQ(boxes.size(), read.size()) << c.what;
    cr::DrawnText joined_tail = tail;
    joined_tail.box.top = std::min(tail.box.top, middle.box.top);
    joined_tail.box.bottom = std::max(tail.box.bottom, middle.box.bottom);
    const cr::EngineImage page = cr::ToEngineImage(canvas);
    IdCardFields fields{};
    const CardLineRecord line = DrawnStartLine(page, boxes, read, head, joined_tail, span, fields);
    // The start the cells gave, no day of the calendar.
    Store(fields.valid_from, "1990/06/0");
    RereadDigitBetweenWords(page.pixels.data(), page.width, page.height, &line, 1, fields);
    EXPECT_EQ(Load(fields.valid_from), c.want) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard
