/*
 * Runs short made-up lines of character boxes through CorrectLineConfusions and compares the text
 * that is left with the text expected. A case pairs a function that builds the line with the
 * line's place on the card, and one helper builds it, corrects it and turns the best classes into
 * UTF-8. Several cases come in twos that differ in a single thing, such as a score, a width or the
 * line index, so that together they pin one limit of a rule. The test of the trailing mark checks
 * the character count alone.
 */
#include "recognition/idcard/postprocess/confusion_corrections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/test_line.h"

namespace mirrit::testing {
namespace {

using idcard::CharRecord;
using idcard::LinePostState;

// The heights and widths are the sizes that boxes are judged against: with hanzi 32 high, a box 16
// wide is half a hanzi. The index counts together with the last index, so the same characters can
// be corrected on one line and kept on another.
LinePostState Line(int index, int last = 5) {
  LinePostState s;
  s.line_index = index;
  s.last_line_index = last;
  s.reference_size = 32;
  s.last_alnum_width = 16;
  s.last_alnum_height = 30;
  s.last_hanzi_height = 32;
  return s;
}

struct Case {
  const char* name;
  // A function and not a ready line, because the correction rewrites the records it is given; a
  // call builds a fresh copy.
  std::function<std::vector<CharRecord>()> line;
  LinePostState state;
  std::string expected;  // best classes afterwards, UTF-8
};

// The correction gets a bare pointer and a count, so it can't shrink the vector itself. The resize
// to the returned count has to come before the loop, or dropped boxes would still show up in the
// text. A class with no UTF-8 form becomes "?", which makes the comparison fail visibly instead of
// shortening the text.
std::string Corrected(const Case& c) {
  std::vector<CharRecord> line = c.line();
  int count = static_cast<int>(line.size());
  idcard::CorrectLineConfusions(line.data(), &count, c.state);
  line.resize(static_cast<std::size_t>(count));
  std::string utf8;
  for (const CharRecord& r : line) {
    const std::string text = shared::ClassText(r.classes[0]);
    const auto converted = korvan::text::GbkToUtf8(text);
    utf8 += converted ? *converted : "?";
  }
  return utf8;
}

// The qualified name is needed: the Line above, which makes a state, hides the one from
// test_line.h that makes records. Text gives its characters a score of 10 and one candidate
// apiece, so a changed character can't have come from the candidate list.
std::vector<CharRecord> Text(std::vector<std::string_view> chars, int pitch = 34) {
  return testing::Line(std::move(chars), 10, pitch);
}

TEST(CorrectLineConfusionsTest, CasesOfTheFirstPass) {
  const Case cases[] = {
      {"习 before 年 after 2 0 0 is 4",
       [] {
         return Text({"2", "0", "0", "习", "年"});
       },
       Line(2), "2004年"},
      {"习 before 年 after 2 0 1 stays",
       [] {
         return Text({"2", "0", "1", "习", "年"});
       },
       Line(2), "201习年"},
      {"a surname among the first four after 姓名",
       [] {
         auto l = Text({"姓", "名"});
         // 张 is only third and 4 points behind 涨, yet it is taken.
         l.push_back(Char({"涨", "帐", "张"}, {10, 12, 14}, 90));
         return l;
       },
       Line(0), "姓名张"},
      {"no surname among them: unchanged",
       [] {
         auto l = Text({"姓", "名"});
         l.push_back(Char({"涨", "帐", "账"}, {10, 12, 14}, 90));
         return l;
       },
       Line(0), "姓名涨"},
      {"a unit within 9 points after a house number",
       [] {
         auto l = Text({"1", "2"});
         // 19 - 10 = 9 points behind, the largest gap still accepted; the next case has 20 - 10 =
         // 10 and keeps 搂.
         l.push_back(Char({"搂", "楼"}, {10, 19}, 80));
         l.push_back(Char({"东"}, {10}, 114));
         return l;
       },
       Line(3), "12楼东"},
      {"a unit 10 points behind is not taken",
       [] {
         auto l = Text({"1", "2"});
         l.push_back(Char({"搂", "楼"}, {10, 20}, 80));
         l.push_back(Char({"东"}, {10}, 114));
         return l;
       },
       Line(3), "12搂东"},
      {"一 before a digit is a dash",
       [] {
         return Text({"A", "一", "7"});
       },
       Line(2), "A-7"},
      {"一 at the end stays",
       [] {
         return Text({"A", "7", "一"});
       },
       Line(2), "A7一"},
      {"a wide 1 is its hanzi candidate",
       [] {
         auto l = Text({"大"});
         l.push_back(Char({"1", "川"}, {10, 14}, 44, 28));
         return l;
       },
       Line(2), "大川"},
      {"男 tied with the best among the first three",
       [] {
         auto l = Text({"性"});
         // Both score 10 and 努 is listed first, so a tie is enough for 男 to win on this line.
         l.push_back(Char({"努", "男"}, {10, 10}, 44));
         return l;
       },
       Line(1), "性男"},
  };
  // EXPECT_EQ lets the loop go on after a failure, and the name tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(Corrected(c), c.expected) << c.name;
}

// A "1" of heavy or serifed print read as a hanzi of straight strokes: half
// a hanzi wide among house numbers it is the digit; a full-width one, or one
// with neither a digit nor a numbered unit beside it, stays.
TEST(CorrectLineConfusionsTest, NarrowLookalikeAmongHouseNumbersIsOne) {
  // 16 columns are exactly half of the hanzi height of 32 set in the line state.
  const auto narrow = [](const char* ch, int left) { return Char({ch}, {10}, left, 16); };
  const Case cases[] = {
      {"土 after a digit, before 号",
       [&] {
         auto l = Text({"6"});
         l.push_back(narrow("土", 44));
         l.push_back(Char({"号"}, {10}, 78));
         return l;
       },
       Line(3), "61号"},
      {"王 before digits",
       [&] {
         auto l = Text({"元"});
         l.push_back(narrow("王", 44));
         for (int i = 0; i < 3; ++i) l.push_back(Char({i == 0 ? "8" : "0"}, {10}, 78 + 34 * i, 16));
         return l;
       },
       Line(4), "元1800"},
      {"工 between 楼 and 单",
       [&] {
         auto l = Text({"楼"});
         l.push_back(narrow("工", 44));
         l.push_back(Char({"单"}, {10}, 78));
         l.push_back(Char({"元"}, {10}, 112));
         return l;
       },
       Line(3), "楼1单元"},
      {"止 after a digit on a card whose lines are not numbered",
       [&] {
         // Index 0 is the name line on a numbered card. Here the last index is 0 as well, and the
         // digit rule applies all the same.
         auto l = Text({"村", "1"});
         l.push_back(narrow("止", 78));
         l.push_back(Char({"组"}, {10}, 112));
         return l;
       },
       Line(0, 0), "村11组"},
      {"a full-width 王 before a digit stays",
       [] {
         // Text keeps the default box width, so the digit 8 next to 王 is not enough without the
         // narrow box.
         return Text({"元", "王", "8"});
       },
       Line(3), "元王8"},
      {"a narrow 王 with no number beside it stays",
       [&] {
         auto l = Text({"区"});
         l.push_back(narrow("王", 44));
         l.push_back(Char({"庄"}, {10}, 78));
         return l;
       },
       Line(3), "区王庄"},
      {"the birth line of a numbered card is left alone",
       [&] {
         // As in the first case, a narrow 土 follows a digit; the birth line's index is what keeps
         // it.
         auto l = Text({"年", "6"});
         l.push_back(narrow("土", 78));
         return l;
       },
       Line(2), "年6土"},
  };
  for (const Case& c : cases) EXPECT_EQ(Corrected(c), c.expected) << c.name;
}

// A "1" wider than a 1 stands with a hanzi next among its candidates is
// that hanzi (川), unless it stands between two digits narrower than three
// quarters of the line's hanzi: a number's 1 on a wide foot (111号 read
// 1土1号, 31 columns beside hanzi 45 high).
TEST(CorrectLineConfusionsTest, AWideOneBetweenDigitsStaysANumbersOne) {
  const auto heavy = [](int hanzi_height) {
    LinePostState s = Line(3);
    s.last_hanzi_height = hanzi_height;
    return s;
  };
  // The inner lambda outlives this call inside a Case, so it must capture before and after by
  // copy.
  const auto with_wide_one = [](const char* before, const char* after) {
    return [=] {
      auto l = Text({before});
      // The box is 31 wide. Three quarters of 45 is 33.75, so it is narrower and stays 1; three
      // quarters of 40 is 30, so it is wider and becomes 土.
      l.push_back(Char({"1", "土"}, {10, 14}, 44, 31));
      l.push_back(Char({after}, {10}, 78, 21));
      return l;
    };
  };
  // The last two cases keep the height of 45 that saved the 1 in the first, and put a hanzi on one
  // side: both neighbours must be digits.
  const Case cases[] = {
      {"between two 1s beside hanzi 45 high", with_wide_one("1", "1"), heavy(45), "111"},
      {"between two 1s beside hanzi 40 high", with_wide_one("1", "1"), heavy(40), "1土1"},
      {"after a hanzi, before a digit", with_wide_one("街", "1"), heavy(45), "街土1"},
      {"after a digit, before a hanzi", with_wide_one("1", "号"), heavy(45), "1土号"},
  };
  for (const Case& c : cases) EXPECT_EQ(Corrected(c), c.expected) << c.name;
}

TEST(CorrectLineConfusionsTest, LaterPasses) {
  const Case cases[] = {
      {"( without ) is 1",
       [] {
         return Text({"1", "(", "2"});
       },
       Line(2), "112"},
      {"( with ) stays",
       [] {
         return Text({"1", "(", "2", ")"});
       },
       Line(2), "1(2)"},
      {"a pair that changes the first",
       [] {
         // 工 is no candidate of the first box; it comes from the pair of characters.
         return Text({"二", "业"});
       },
       Line(1), "工业"},
      {"a pair that changes the second",
       [] {
         return Text({"沙", "摊"});
       },
       Line(2), "沙滩"},
      {"越 after 姓名 read poorly is 赵",
       [] {
         auto l = Text({"姓", "名"});
         // The poor score of 25 matters here, and 赵 is not among the candidates.
         l.push_back(Char({"越"}, {25}, 90));
         return l;
       },
       Line(0), "姓名赵"},
      {"利 before the end of an address line is 村",
       [] {
         auto l = Text({"住", "址", "王"});
         l.push_back(Char({"利", "村"}, {10, 15}, 120));
         return l;
       },
       Line(3), "住址王村"},
      {"the same line elsewhere on the card stays",
       [] {
         auto l = Text({"住", "址", "王"});
         // Same boxes and scores as the case before; only the line's place on the card differs.
         l.push_back(Char({"利", "村"}, {10, 15}, 120));
         return l;
       },
       Line(1, 8), "住址王利"},
      {"a wide last box after a name is dropped",
       [] {
         auto l = Text({"姓", "名", "王", "小", "明"});
         // The box is 110 wide where characters stand 34 apart, and its score of 60 is far worse
         // than the 10 of the name.
         l.push_back(Char({"川"}, {60}, 200, 110));
         return l;
       },
       Line(0), "姓名王小明"},
  };
  for (const Case& c : cases) EXPECT_EQ(Corrected(c), c.expected) << c.name;
}

// A tall "1" far after the address's last character is a mark, not text.
TEST(CorrectLineConfusionsTest, TrailingMarkIsDropped) {
  std::vector<CharRecord> line = Text({"住", "址", "村"});
  // The box is 60 high, twice the alphanumeric height of 30 in the line state, and starts at 200,
  // well clear of 村.
  line.push_back(Char({"1"}, {10}, 200, 8, 0, 60));
  int count = 4;
  idcard::CorrectLineConfusions(line.data(), &count, Line(3));
  EXPECT_EQ(count, 3);
  // The first call wrote 3 into count, so it is set back to 4. The vector still holds four
  // records, since only the count was lowered.
  count = 4;
  idcard::CorrectLineConfusions(line.data(), &count, Line(2, 8));
  EXPECT_EQ(count, 4);  // not an address line
}

}  // namespace
}  // namespace mirrit::testing
