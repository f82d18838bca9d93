// The newer card's back from line records built cell by cell: the
// authority's words and city, and the validity slots.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"
#include "recognition/idcard/document/newcard/tests/newcard_fields_support.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

using korvan::text::Gbk;
using testing::Char;
using testing::Field;
using testing::Line;
using testing::Text;

TEST(AuthorityWordsTest, TheBureauAndItsBranch) {
  struct Case {
    std::string read, printed;
  } cases[] = {
      {"三明市公安周", "三明市公安局"},
      {"重庆市公安周巴南分局", "重庆市公安局巴南分局"},
      {"北京市公安局朝阳分16", "北京市公安局朝阳分局"},
      {"呼和浩特市公安局新城分1", "呼和浩特市公安局新城分局"},
      {"上海市公安局静安分局", "上海市公安局静安分局"},  // as printed: unchanged
      {"公安", "公安"},                                  // nothing after 公安
      {"深1111市公安局", "深1111市公安局"},              // digits not after 分
      {"分1", "分局"},
      // 局 cut into digits and pieces after 公安.
      {"济南市公安76", "济南市公安局"},
      {"沂南县公安166", "沂南县公安局"},
      {"重庆市公安16寺", "重庆市公安局"},
      {"兰州市公安1赫真关分局", "兰州市公安局赫真关分局"},  // the digits only: the branch follows
      // What is left of the branch's 局.
      {"银川市公安局兴庆分16寺", "银川市公安局兴庆分局"},
      {"呼和浩特市公安局新城分层", "呼和浩特市公安局新城分局"},
      {"乌鲁木齐市公安局天山分后", "乌鲁木齐市公安局天山分局"},
      {"北京市公安局海淀分局中关村派出所", "北京市公安局海淀分局中关村派出所"},  // more than three: left
      // 市 before 公安.
      {"北京心公安局海淀分局", "北京市公安局海淀分局"},
      {"太原巾公安局", "太原市公安局"},
      {"茂名童公安局城东分局", "茂名市公安局城东分局"},
      {"沂南县公安局", "沂南县公安局"},
      {"心公安", "市公安"},
      // A bureau cut by the card's edge after its 公.
      {"内蒙古阿拉善高新技术产业开发区公1", "内蒙古阿拉善高新技术产业开发区公安局"},
      {"内蒙古阿拉善高新技术产业开发区公", "内蒙古阿拉善高新技术产业开发区公安局"},
      {"公主岭市", "公主岭市"},
  };
  for (const Case& c : cases) {
    std::string text = Gbk(c.read);
    RestoreAuthorityWords(&text);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(text), c.printed) << c.read;
  }
}

// The city before 市 and 公安 put right from its cells' candidates.
TEST(AuthorityCityTest, ListedCityFromTheCandidates) {
  struct Case {
    std::string what, read;
    std::vector<std::string> first_candidates;  // of the first cell, best first
    std::string want;
  } cases[] = {
      {"保 read 探", "探定市公安局", {"探", "深", "保", "撩"}, "保定市公安局"},
      {"太 read 人, 市 read 巾", "人原巾公安局", {"人", "太", "素"}, "太原巾公安局"},
      {"a municipality", "瞩庆市公安局", {"瞩", "雌", "曛", "量", "重"}, "重庆市公安局"},
      {"right one past the fifth candidate", "瞩庆市公安局", {"瞩", "雌", "曛", "量", "疆", "重"}, "瞩庆市公安局"},
      {"a listed name read as printed stays", "南安市公安局", {"南", "两", "雨", "西"}, "南安市公安局"},
      {"no 市 before 公安", "探定县公安局", {"探", "保"}, "探定县公安局"},
      {"a city of one character", "探市公安局", {"探", "保"}, "探市公安局"},
      {"no 公安", "探定市", {"探", "保"}, "探定市"},
  };
  for (const Case& k : cases) {
    NewLineRecord record{};
    const std::string g = Gbk(k.read);
    std::memcpy(record.line.text.data(), g.data(), g.size());
    // Every cell's own reading is its first candidate.
    for (std::size_t i = 0; 2 * i < g.size(); ++i) {
      const auto own = shared::ClassesOfText(korvan::text::GbkToUtf8Lossy(g.substr(2 * i, 2)));
      ASSERT_TRUE(own && own->size() == 1) << k.what;
      record.candidates[i].classes[0] = static_cast<int16_t>((*own)[0]);
      record.candidates[i].count = 1;
    }
    CellCandidates& first = record.candidates[0];
    first.count = 0;
    for (const std::string& c : k.first_candidates) {
      const auto cls = shared::ClassesOfText(c);
      ASSERT_TRUE(cls && cls->size() == 1) << c;
      first.classes[static_cast<std::size_t>(first.count++)] = static_cast<int16_t>((*cls)[0]);
    }
    RestoreAuthorityCity(record);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(record.line.text.data()), k.want) << k.what;
  }
}

// A validity line of 32-column cells from column 200, read as `cells`: the
// spans `pick` gives must be those of the cells listed by place.
struct CellSpanCase {
  std::string cells;
  bool long_term;
  std::vector<int> spans;  // the cells given, by their place in the line
};

template <std::size_t N, typename Pick>
void ExpectCellSpans(const CellSpanCase (&cases)[N], Pick pick) {
  for (const CellSpanCase& k : cases) {
    NewLineRecord r;
    r.line = Text(k.cells, 100);
    r.box = {199, 900, 90, 140};
    std::vector<ColumnSpan> want;
    for (int i : k.spans) want.push_back({200 + 32 * i - 199 + 1, 228 + 32 * i - 199 + 1});
    const std::vector<ColumnSpan> got = pick(r, k.long_term);
    ASSERT_EQ(got.size(), want.size()) << k.cells;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first) << k.cells;
      EXPECT_EQ(got[i].last, want[i].last) << k.cells;
    }
  }
}

TEST(CellsOfNoDigitTest, OnlyCellsThatMayHoldADatesDigits) {
  const CellSpanCase cases[] = {
      {"20150312-20250312", false, {}},  {"2015出0312-2025出0312", false, {4, 14}},
      {"20150312一20250312", false, {}},  // the dash read as 一
      {"2015出0312一长期", true, {4}},   {"20150312一长期", true, {}},
      {"20150312张期", true, {}},      // "-长" read as one character
      {"20150312一氏期", true, {}},    // 长 read as 氏
      {"2015031出一氏期", true, {7}},  // a digit of the start still missing
      {"20150312氏期", false, {8}},    // not known for long-term: the end may hold digits
  };
  ExpectCellSpans(cases, CellsOfNoDigit);
}

TEST(CellsToSplitTest, TheStartsLastDigitWhenNoDashWasRead) {
  const CellSpanCase cases[] = {
      {"20150312-20250312", false, {}},
      {"20150312一20250312", false, {}},
      {"2015出0312-2025出0312", false, {4, 14}},
      // "16-" read "0": the dash joined to the start's last digit.
      {"2016121020211216", false, {7}},
      {"20141010长期", true, {7}},
      {"2015出031020250310", false, {4, 8}},
      {"2015031", false, {}},  // no eighth digit
  };
  ExpectCellSpans(cases, CellsToSplit);
}

// A validity line of cells 18 columns wide and 27 rows high, 2 apart; a
// cell marked "wide:" is 28 wide, one marked "wNN:" NN.
NewLineRecord ValidityLine(const std::vector<std::string>& cells) {
  std::vector<Char> chars;
  int32_t x = 400;
  for (std::string cell : cells) {
    int32_t width = 18;
    if (cell.rfind("wide:", 0) == 0) {
      width = 28;
      cell = cell.substr(5);
    } else if (cell.size() > 4 && cell[0] == 'w' && cell[3] == ':') {  // "w19:0": 19 columns wide
      width = std::stoi(cell.substr(1, 2));
      cell = cell.substr(4);
    }
    chars.push_back({cell, x, x + width, 68, 95});
    x += width + 2;
  }
  NewLineRecord r;
  r.line = Line(chars);
  return r;
}

TEST(StartInDoubtTest, ACellOfNoDigitOrADashJoinedToTheStartsLastDigit) {
  struct Case {
    std::string what;
    std::vector<std::string> cells;
    bool doubt;
  } cases[] = {
      {"every cell a digit, the dash read", {"2", "0", "1", "7", "1", "2", "2", "4", "-", "长", "期"}, false},
      {"a cell of no digit", {"2", "0", "1", "7", "wide:崖", "4", "长", "期"}, true},
      {"no dash, the eighth digit wide", {"2", "0", "1", "7", "1", "2", "2", "wide:0", "长", "期"}, true},
      {"no dash, the eighth digit as wide as the others", {"2", "0", "1", "7", "1", "2", "2", "4", "长", "期"}, false},
      // A dash of spread print joined to a 6 widens it only a little (read
      // 0, 23 columns beside digits of 20-21).
      {"no dash, the eighth digit a twentieth wider", {"2", "0", "1", "7", "1", "0", "2", "w19:0", "长", "期"}, true},
      {"the dash read, the eighth digit a twentieth wider", {"2", "0", "1", "7", "1", "0", "2", "w19:0", "-", "长", "期"}, false},
      {"the dash read, the eighth digit wide", {"2", "0", "1", "7", "1", "2", "2", "wide:0", "-", "长", "期"}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(StartInDoubt(ValidityLine(k.cells)), k.doubt) << k.what;
}

TEST(ValidityNarrowOnesTest, HanziOfAVerticalAndBarsAsNarrowAsADigitReadAsOne) {
  struct Case {
    std::vector<std::string> cells;
    std::string from, to;
  } cases[] = {
      // A serifed 1 of heavy sans print read 王 (Noto Sans CJK Bold).
      {{"2", "0", "王", "4", "0", "9", "1", "5", "-", "2", "0", "2", "4", "0", "9", "1", "5"},
       "2014-09-15",
       "2024-09-15"},
      {{"2", "0", "1", "6", "王", "wide:震", "1", "2", "2", "0", "2", "wide:震", "工", "1", "王", "2"},
       "2016-11-12",
       "2021-11-12"},
      {{"2", "0", "上", "4", "0", "9", "1", "5", "-", "长", "期"}, "2014-09-15", "长期"},
      // Its foot and head serifs spread into bars, the vertical thinned
      // (varied print): read 二 or 丑.
      {{"2", "0", "1", "9", "0", "5", "二", "4", "-", "长", "期"}, "2019-05-14", "长期"},
      {{"2", "0", "丑", "9", "1", "0", "二", "0", "-", "长", "期"}, "2019-10-10", "长期"},
      // Its dot joined at its foot, its serifs spread: read 儿.
      {{"2", "0", "1", "6", "1", "儿", "1", "0", "长", "期"}, "2016-11-10", "长期"},
      // As wide as a hanzi: not a digit's place (the start left open).
      {{"2", "0", "wide:王", "4", "0", "9", "1", "5", "-", "2", "0", "2", "4", "0", "9", "1", "5"}, "", "2024-09-15"},
  };
  for (const Case& k : cases) {
    NewLineRecord r = ValidityLine(k.cells);
    ValidityNarrowOnes(r);
    IdCardSlots slots{};
    FillValiditySlots(r.line.text.data(), &slots);
    EXPECT_EQ(Field(slots.Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom)), k.from) << k.cells[2];
    EXPECT_EQ(Field(slots.Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo)), k.to) << k.cells[2];
  }
}

TEST(RereadTakenTest, TheSecondReadingWhenItGuessesLessAndKeepsTheSpan) {
  struct Case {
    std::string what;
    std::string from1, to1;
    int unread1;
    std::string from2, to2;
    int unread2;
    bool taken;
    bool mended2 = false;  // the second's end had its month and day from its start
  } cases[] = {
      {"the first left a date open", "", "2025-03-12", 1, "2015-03-12", "2025-03-12", 1, true},
      {"every cell of the second a digit", "2015-03-12", "2025-03-12", 1, "2015-03-12", "2025-03-12", 0, true},
      {"fewer cells read as no digit", "2021-10-26", "2041-10-26", 4, "2021-07-26", "2041-07-26", 1, true},
      {"as many cells read as no digit", "2021-10-26", "2041-10-26", 1, "2021-07-26", "2041-07-26", 1, false},
      {"the second not whole", "2015-03-12", "2025-03-12", 2, "2015-03-12", "", 0, false},
      {"the second breaks the span the first keeps", "2011-02-01", "2021-02-01", 1, "2013-02-01", "2021-02-01", 0,
       false},
      {"the second parts month and day", "2011-02-01", "2021-02-01", 1, "2011-02-01", "2021-02-07", 0, false},
      {"the first keeps no span either", "2011-02-01", "2022-02-01", 1, "2013-02-01", "2021-02-01", 0, true},
      {"a long-term card keeps its span", "2011-02-01", "长期", 1, "2011-02-07", "长期", 0, true},
      // A first reading of nothing but digits that keeps a span stays.
      {"every cell of the first a digit", "2016-04-04", "长期", 0, "2016-04-01", "长期", 0, false},
      {"every cell of the first a digit, no span", "2016-04-04", "2020-04-04", 0, "2016-04-04", "2026-04-04", 0, true},
      {"the second's span mended", "2010-02-04", "2020-02-04", 1, "2010-02-01", "2020-02-01", 0, false, true},
      {"the second's span as read", "2010-02-04", "2020-02-04", 1, "2010-02-01", "2020-02-01", 0, true, false},
      {"the second's span mended, the first's open", "2010-02-04", "", 1, "2010-02-01", "2020-02-01", 0, true, true},
  };
  for (const Case& k : cases) {
    IdCardSlots first{}, again{};
    korvan::text::CopyGbkField(first.Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom), Gbk(k.from1));
    korvan::text::CopyGbkField(first.Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo), Gbk(k.to1));
    korvan::text::CopyGbkField(again.Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom), Gbk(k.from2));
    korvan::text::CopyGbkField(again.Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo), Gbk(k.to2));
    EXPECT_EQ(RereadTaken(ValidityReadingOf(first, k.unread1), ValidityReadingOf(again, k.unread2, k.mended2)), k.taken)
        << k.what;
  }
}

// Cells `candidates` names get their reading as their first candidate and
// the given ones after it ("wide:" and "wNN:" as in ValidityLine).
void GiveCandidates(const std::vector<std::string>& cells, const std::map<int, std::vector<std::string>>& candidates,
                    NewLineRecord& r) {
  for (const auto& [at, more] : candidates) {
    CellCandidates& c = r.candidates[static_cast<std::size_t>(at)];
    std::string read = cells[static_cast<std::size_t>(at)];
    if (read.rfind("wide:", 0) == 0)
      read = read.substr(5);
    else if (read.size() > 4 && read[0] == 'w' && read[3] == ':')
      read = read.substr(4);
    const auto own = shared::ClassesOfText(read);
    ASSERT_TRUE(own && own->size() == 1);
    c.classes[0] = static_cast<int16_t>((*own)[0]);
    c.count = 1;
    for (const std::string& m : more) {
      const auto cls = shared::ClassesOfText(m);
      ASSERT_TRUE(cls && cls->size() == 1) << m;
      c.classes[static_cast<std::size_t>(c.count++)] = static_cast<int16_t>((*cls)[0]);
    }
  }
}

// The line's text in UTF-8, each one-byte character (stored twice) once.
std::string Shown(const NewLineRecord& r) {
  const std::string got = korvan::text::GbkToUtf8Lossy(r.line.text.data());
  std::string shown;
  for (std::size_t i = 0; i < got.size();) {
    if (static_cast<unsigned char>(got[i]) < 0x80) {
      shown += got[i];
      i += 2;
    } else {
      shown += got.substr(i, 3);
      i += 3;
    }
  }
  return shown;
}

// A validity line whose cells give their own candidates after their
// reading: "wide:" as in ValidityLine.
TEST(ValidityDigitCandidatesTest, NarrowHanziWithADigitAmongTheNextCandidates) {
  struct Case {
    std::vector<std::string> cells;
    std::map<int, std::vector<std::string>> candidates;
    std::string want;
  } cases[] = {
      // A 4 whose dash was cut off read 玛, 4 its third candidate.
      {{"2", "0", "1", "9", "0", "3", "1", "玛", "长", "期"}, {{7, {"司", "4"}}}, "20190314长期"},
      {{"2", "0", "1", "9", "0", "3", "1", "玛", "长", "期"}, {{7, {"4"}}}, "20190314长期"},
      // A digit further down, a hanzi as wide as 长, a letter, the word.
      {{"2", "0", "1", "9", "0", "3", "1", "玛", "长", "期"}, {{7, {"司", "鸣", "4"}}}, "2019031玛长期"},
      {{"2", "0", "1", "9", "0", "3", "1", "wide:车", "长", "期"}, {{7, {"4"}}}, "2019031车长期"},
      {{"2", "0", "1", "9", "0", "3", "1", "4", "C", "2"}, {{8, {"4"}}}, "20190314C2"},
      {{"2", "0", "1", "9", "0", "3", "1", "4", "长", "期"}, {{8, {"4"}}, {9, {"1"}}}, "20190314长期"},
  };
  for (const Case& k : cases) {
    NewLineRecord r = ValidityLine(k.cells);
    GiveCandidates(k.cells, k.candidates, r);
    ValidityDigitCandidates(r);
    EXPECT_EQ(Shown(r), k.want) << k.want;
  }
}

// A 1 stands about six tenths as wide as the other digits: on a line of
// one date, a cell read as another digit no wider than seven tenths of
// them is a 1 where a 1 is among its next two candidates ("11." cut apart
// at its dot read 3 and 1, 12 and 10 columns beside digits of 18).
TEST(ValidityNarrowDigitOnesTest, ADigitAsNarrowAsAOneWithAOneAmongItsNextCandidates) {
  const std::vector<std::string> line = {"2", "0", "w12:3", "w10:1", "0", "6", "2", "1", "长", "期"};
  struct Case {
    std::vector<std::string> cells;
    std::map<int, std::vector<std::string>> candidates;
    std::string want;
  } cases[] = {
      {line, {{2, {"1"}}}, "20110621长期"},
      {line, {{2, {"8", "1"}}}, "20110621长期"},
      // A 1 further down, no 1 at all, a digit of 14 columns (78 %).
      {line, {{2, {"8", "2", "1"}}}, "20310621长期"},
      {line, {{2, {"8"}}}, "20310621长期"},
      {{"2", "0", "w14:3", "w10:1", "0", "6", "2", "1", "长", "期"}, {{2, {"1"}}}, "20310621长期"},
      // Fewer than three other digits: no width to measure by.
      {{"2", "w12:3", "w10:1", "长", "期"}, {{1, {"1"}}}, "231长期"},
      // Two dates, checked by their span.
      {{"2", "0", "w12:3", "w10:1", "0", "6", "2", "1", "2", "0", "3", "1", "0", "6", "2", "1"},
       {{2, {"1"}}},
       "2031062120310621"},
  };
  for (const Case& k : cases) {
    NewLineRecord r = ValidityLine(k.cells);
    GiveCandidates(k.cells, k.candidates, r);
    ValidityNarrowDigitOnes(r);
    EXPECT_EQ(Shown(r), k.want) << k.want;
  }
}

// Dates read whole but apart by no card's span: one digit cell's next
// candidates give the span, or the dates stay as read.
TEST(SpanByDigitCandidatesTest, OneDigitsCandidateGivesTheCardsSpan) {
  const std::vector<std::string> line = {"2", "0", "2", "2", "0", "4", "0", "6", "-",
                                         "2", "0", "8", "2", "0", "4", "0", "6"};
  struct Case {
    std::string what;
    std::map<int, std::vector<std::string>> candidates;
    std::string from, to;
  } cases[] = {
      {"the end's 3 read 8, third among its candidates", {{11, {"巳", "3"}}}, "2022-04-06", "2032-04-06"},
      {"no digit among the candidates", {{11, {"巳", "已"}}}, "2022-04-06", "2082-04-06"},
      {"the digit further down", {{11, {"巳", "已", "3"}}}, "2022-04-06", "2082-04-06"},
      {"two digits giving other spans", {{11, {"3", "4"}}}, "2022-04-06", "2082-04-06"},
  };
  for (const Case& k : cases) {
    NewLineRecord r = ValidityLine(line);
    GiveCandidates(line, k.candidates, r);
    IdCardSlots slots{};
    FillValiditySlots(r.line.text.data(), &slots);
    SpanByDigitCandidates(r, &slots);
    EXPECT_EQ(Field(slots.Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom)), k.from) << k.what;
    EXPECT_EQ(Field(slots.Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo)), k.to) << k.what;
  }
}

// Dates whose end's month and day the line read otherwise than its
// start's, each cell reading itself at 20 unless given another score: the
// end's stand for both where its differing digits read clearly better.
TEST(MonthDayFromTheEndTest, TheEndsMonthAndDayReadClearlyBetterStandForBoth) {
  struct Case {
    std::string what;
    std::string cells;                // one byte a digit cell
    std::map<int, int> scores;        // by cell index
    std::string from, to;
    std::map<int, std::pair<std::string, int>> next = {};  // a second candidate, by cell index
  } cases[] = {
      {"the start's 3 read 6 at 55, the end's at 23",
       "20180616-20280316",
       {{5, 55}, {14, 23}},
       "2018-03-16",
       "2028-03-16"},
      {"the start's read better", "20180616-20280316", {{5, 23}, {14, 55}}, "2018-06-16", "2028-06-16"},
      {"the end's better by less than the margin",
       "20180616-20280316",
       {{5, 35}, {14, 20}},
       "2018-06-16",
       "2028-06-16"},
      {"two digits apart, the end's better in sum",
       "20180616-20280319",
       {{5, 55}, {7, 40}, {14, 23}, {16, 20}},
       "2018-03-19",
       "2028-03-19"},
      {"the end's no date", "20180616-20281316", {{5, 55}, {13, 5}, {14, 5}}, "2018-06-16", "2028-06-16"},
      {"read alike", "20180316-20280316", {}, "2018-03-16", "2028-03-16"},
      {"a start on 29 February, its end on the 28th", "20120229-20170228", {{7, 60}}, "2012-02-29", "2017-02-28"},
      // Each digit scored in both its cells: the start's 3 read 8 at 49, 3
      // next at 62; the end's 3 read at 32, 8 next at 68.
      {"the start's 3 read 8, better in both cells",
       "20220805-20270305",
       {{5, 49}, {14, 32}},
       "2022-03-05",
       "2027-03-05",
       {{5, {"3", 62}}, {14, {"8", 68}}}},
      {"the end's 3 no better in both cells",
       "20220805-20270305",
       {{5, 49}, {14, 32}},
       "2022-08-05",
       "2027-08-05",
       {{5, {"3", 90}}, {14, {"8", 68}}}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> cells;
    for (const char c : k.cells) cells.emplace_back(1, c);
    NewLineRecord r = ValidityLine(cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const auto own = shared::ClassesOfText(cells[i]);
      ASSERT_TRUE(own && own->size() == 1);
      CellCandidates& c = r.candidates[i];
      c.classes[0] = static_cast<int16_t>((*own)[0]);
      const auto score = k.scores.find(static_cast<int>(i));
      c.scores[0] = static_cast<int16_t>(score == k.scores.end() ? 20 : score->second);
      c.count = 1;
      const auto next = k.next.find(static_cast<int>(i));
      if (next == k.next.end()) continue;
      const auto second = shared::ClassesOfText(next->second.first);
      ASSERT_TRUE(second && second->size() == 1);
      c.classes[1] = static_cast<int16_t>((*second)[0]);
      c.scores[1] = static_cast<int16_t>(next->second.second);
      c.count = 2;
    }
    IdCardSlots slots{};
    FillValiditySlots(r.line.text.data(), &slots);
    MonthDayFromTheEnd(r, &slots);
    EXPECT_EQ(Field(slots.Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom)), k.from) << k.what;
    EXPECT_EQ(Field(slots.Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo)), k.to) << k.what;
  }
}

TEST(FillValiditySlotsTest, DatesAndLongTerm) {
  struct Case {
    std::string cells;  // one byte a cell: doubled when stored
    std::string from, to;
    bool mended = false;  // the end's month and day taken from the start's
  } cases[] = {
      {"20150312-20250312", "2015-03-12", "2025-03-12"},
      {"20150312-长期", "2015-03-12", "长期"},
      {"2015A312-20250312", "2015-03-12", "2025-03-12"},  // a letter for a digit: the end gives it back
      {"2015A312-2025031", "", ""},                       // nor the start nor the end then whole
      {"20150312-2025031", "2015-03-12", "2025-03-12"},   // a day short of its last digit: the start's
      {"20150312-2025039", "2015-03-12", ""},
      {"20150312-202503", "2015-03-12", ""},
      {"10150312-10250312", "2015-03-12", "2025-03-12"},  // a year 10xx is a heavy 20xx
      {"20150312-期", "2015-03-12", "长期"},              // one character of 长期 lost
      {"20150312-长", "2015-03-12", "长期"},
      {"20150312-长12", "2015-03-12", "长期"},
      {"20150312-长2025", "2015-03-12", ""},   // a date: neither 长期 nor a whole date
      {"20201018图明", "2020-10-18", "长期"},  // both characters misread, no digit after the start
      {"20201018-图明", "2020-10-18", "长期"},
      {"20201018图明了", "2020-10-18", ""},     // three characters: not the word
      {"20201018-图1", "2020-10-18", ""},       // a digit past the start
      {"20080926反1明", "2008-09-26", "长期"},  // 期 cut into a 1 and a character
      {"20080926反1明2", "2008-09-26", ""},
      {"20150312-20250317", "2015-03-12", "2025-03-12", true},    // whole years: the start's month and day
      {"20150312-20250312", "2015-03-12", "2025-03-12", false},   // read alike: nothing mended
      {"20150312-2025-03-17", "2015-03-12", "2025-03-12", true},  // dashes among the end's digits too
      {"20150312-20240317", "2015-03-12", "2024-03-17"},          // not a card's span: as read
      // A start on 29 February ends on the 28th of a year without a 29th.
      {"20120229-20170229", "2012-02-29", "2017-02-28", true},
      {"20120229-20170228", "2012-02-29", "2017-02-28", false},
      {"20120229-20320228", "2012-02-29", "2032-02-29", true},
      {"2015出0312-2025出0312", "2015-03-12", "2025-03-12"},      // dots read as characters
      {"2015出0312一长期", "2015-03-12", "长期"},
      {"1998郎17一民期", "", "长期"},                     // a month merged with its dot
      {"20151018020351018", "2015-10-18", "2035-10-18"},  // the dash read as a digit
      {"势0090210譬长期", "2009-02-10", "长期"},          // the year's 2 lost to a label piece
      {"9980517-20180517", "1998-05-17", "2018-05-17"},
      // Digits merged with a dot or with each other into one character: the
      // other date of a 5, 10 or 20 year card, the calendar or the century
      // gives them back; readings that disagree give nothing.
      {"10190624--2029出624", "2019-06-24", "2029-06-24"},
      {"19920427--2012轧27", "1992-04-27", "2012-04-27"},
      {"2019骼10--20390310", "2019-03-10", "2039-03-10"},
      {"疆000312--20100312", "2000-03-12", "2010-03-12"},
      {"睁9990911--20090911", "1999-09-11", "2009-09-11"},
      {"20170410阑0370410", "2017-04-10", "2037-04-10"},
      {"势090210譬长期", "2009-02-10", "长期"},
      {"煽060624一陡期", "2006-06-24", "长期"},
      {"200乱0616张期", "", "长期"},                        // 2000-2009: the year is open
      {"2019出624-2029出624", "2019-06-24", "2029-06-24"},  // no month 16
      {"2019061出-2029061出", "", ""},                      // a day 10-19 on both dates
      // Read as one digit the month is 03; read as two, the dates would
      // part in their days: not a reading.
      {"2019力310--20390310", "2019-03-10", "2039-03-10"},
      {"2019骼10--2039骼10", "", ""},  // month and day both open
      // Serifed 1s joined with their dots read as characters of verticals
      // and bars: read as 1s first.
      {"2007直10一长期", "2007-11-10", "长期"},
      {"2020重22-2025止22", "2020-11-22", "2025-11-22"},
      {"20土90603-20290603", "2019-06-03", "2029-06-03"},
      {"202磊0瓦08-203磊0瓦08", "2021-01-08", "2031-01-08"},
      {"20161震12202震1112", "2016-11-12", "2021-11-12"},  // "1." read 震 in heavy sans print
      {"201赢0201-20210201", "2011-02-01", "2021-02-01"},  // and 赢: not a year 2016 of a 5 year card
      // A date that is none, one digit away from the other's date 5, 10 or
      // 20 whole years on: the dash joined to the end's 2 read 4.
      {"2013110440331104", "2013-11-04", "2033-11-04"},
      {"20131104-40231104", "2013-11-04", "2023-11-04"},
      {"20171329-20371129", "2017-11-29", "2037-11-29"},
      {"20171129-20371329", "2017-11-29", "2037-11-29"},
      // Two digits away: dates of the calendar only, read cell by cell.
      {"20150312-40250313", "2015-03-12", ""},
      {"20171129-20381329", "2017-11-29", ""},
      {"20171339-20371129", "", "2037-11-29"},
  };
  for (const Case& k : cases) {
    std::string text;
    for (std::size_t i = 0; i < k.cells.size();) {
      if (static_cast<unsigned char>(k.cells[i]) >= 0x80) {
        text += Gbk(k.cells.substr(i, 3));
        i += 3;
      } else {
        text += std::string(2, k.cells[i++]);
      }
    }
    IdCardSlots slots{};
    EXPECT_EQ(FillValiditySlots(text.c_str(), &slots), k.mended) << k.cells;
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(slots.Slot(kSlotValidFrom)), k.from) << k.cells;
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(slots.Slot(kSlotValidTo)), k.to) << k.cells;
  }
}

}  // namespace
}  // namespace mirrit::idcard
