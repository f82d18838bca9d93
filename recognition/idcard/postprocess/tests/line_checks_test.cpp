#include "recognition/idcard/postprocess/line_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/postprocess/tests/test_line.h"

namespace mirrit::testing {
namespace {

using idcard::CharRecord;
using idcard::LinePostState;

std::vector<std::string_view> Chars(std::string_view ascii) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < ascii.size(); ++i) out.push_back(ascii.substr(i, 1));
  return out;
}

LinePostState At(int line, int last) {
  LinePostState s;
  s.line_index = line;
  s.last_line_index = last;
  s.last_alnum_height = 30;
  return s;
}

TEST(IsNumberLineTest, LineKinds) {
  struct Case {
    const char* name;
    std::vector<CharRecord> line;
    LinePostState state;
    int expected;
  };
  std::vector<CharRecord> birth = Line(Chars("19800101"));
  birth.push_back(Char({"年"}, {20}, 400));
  const Case cases[] = {
      {"18 digits on the last line", Line(Chars("110101198001011234")), At(5, 5), 1},
      {"18 digits on the line above the last", Line(Chars("110101198001011234")), At(4, 5), 1},
      {"1 9 8 above the last line is a date", Line(Chars("198001011234567890")), At(4, 5), 0},
      {"2 0 0 above the last line is a date", Line(Chars("200001011234567890")), At(4, 5), 0},
      {"1 9 8 on the last line", Line(Chars("198001011234567890")), At(5, 5), 1},
      {"a line ending in 年", birth, At(5, 5), 0},
      {"an early line of a card with many lines", Line(Chars("110101198001011234")), At(3, 7), 0},
      {"look-alikes count as digits",
       [] {
         auto l = Line(Chars("1101011980010112"));
         l[3] = Char({"口"}, {30}, l[3].left);
         l[8] = Char({"号"}, {30}, l[8].left);
         return l;
       }(),
       At(5, 5), 1},
      {"few digits on a middle line", Line(Chars("1234")), At(2, 5), 0},
      {"a short last line whose second reads 号", Line({"1", "号"}), At(5, 5), 1},
      // The second and third boxes are read only when they exist.
      {"a one-character last line", Line({"3"}), At(5, 5), 0},
      // Validity lines of cards valid for good whose pale label is read as
      // "1"s: digits enough for a number, but ending in 长期 or holding the
      // marks of a date printed with words.
      {"a dotted validity line ending in 长期",
       Line({"1", "1", "1", "1", "1", "1", "1", "1", "1", "9", "9", "8", "1", "0", "0", "4", "长", "期"}), At(5, 6),
       0},
      {"a validity line with 年, 月 and 日",
       Line({"1", "1", "1", "1", "1", "1", "1", "1", "1", "9", "9", "5", "年", "1", "0", "月", "1", "9", "日", "长",
             "期"}),
       At(5, 6), 0},
      {"18 digits after a word on the line above the last",
       Line({"1", "1", "1", "1", "1", "1", "1", "1", "1", "9", "9", "8", "1", "0", "0", "4", "2", "1", "期"}), At(5, 6),
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idcard::IsNumberLine(c.line, c.state), c.expected) << c.name;
  }
}

TEST(IsJunkLineTest, NoiseAndNameLines) {
  std::vector<CharRecord> poor = Line({"的", "是", "在", "人"}, 40, 36);
  EXPECT_EQ(idcard::IsJunkLine(poor, At(1, 6)), -1);
  // Spread apart (more than 10 pixels between boxes) they are not junk.
  EXPECT_EQ(idcard::IsJunkLine(Line({"的", "是", "在", "人"}, 40, 60), At(1, 6)), 0);
  // Well read text is not junk.
  EXPECT_EQ(idcard::IsJunkLine(Line({"的", "是", "在", "人"}, 10, 36), At(1, 6)), 0);
  // Five strokes on the name line.
  EXPECT_EQ(idcard::IsJunkLine(Line({"一", "一", "一", "一", "一", "王"}, 10, 60), At(0, 6)), -1);
  EXPECT_EQ(idcard::IsJunkLine(Line({"一", "一", "一", "一", "王"}, 10, 60), At(0, 6)), 0);
  // Near the number line nothing but the first test applies.
  EXPECT_EQ(idcard::IsJunkLine(poor, At(4, 6)), 0);
  // Long lines of poor scores anywhere but the last line.
  const auto long_poor = Line(Chars("ABCDEFGHKLMN"), 50, 60);
  EXPECT_EQ(idcard::IsJunkLine(long_poor, At(5, 7)), -1);
  EXPECT_EQ(idcard::IsJunkLine(long_poor, At(7, 7)), 0);
  EXPECT_EQ(idcard::CountScoresAbove(long_poor, 49), 12);
  EXPECT_EQ(idcard::CountScoresAbove(long_poor, 50), 0);
}

std::string Digits(const std::vector<CharRecord>& line, int count) {
  return BestText(std::vector<CharRecord>(line.begin(), line.begin() + count));
}

TEST(TrimNumberLineTest, CutsToFifteenOrEighteen) {
  // 16 characters starting with a small speck: the start is 1.
  std::vector<CharRecord> speck = Line(Chars("9110101800101123"));
  speck[0].height = 8;
  speck[0].scores[0] = 200;
  int count = 16;
  idcard::TrimNumberLine(speck.data(), &count, 16, At(5, 5));
  EXPECT_EQ(count, 15);
  EXPECT_EQ(Digits(speck, count), "110101800101123");

  // 20 characters and no qualifying start: the last 18 remain.
  std::vector<CharRecord> twenty = Line(Chars("77110101198001011234"), 200);
  for (CharRecord& c : twenty) c.height = 10;
  count = 20;
  idcard::TrimNumberLine(twenty.data(), &count, 20, At(5, 5));
  EXPECT_EQ(count, 18);
  EXPECT_EQ(Digits(twenty, count), "110101198001011234");

  // A clean 18-character number and short lines stay as they are.
  for (const int n : {18, 15, 12}) {
    std::vector<CharRecord> clean = Line(Chars(std::string("110101198001011234").substr(0, n)));
    count = n;
    idcard::TrimNumberLine(clean.data(), &count, n, At(5, 5));
    EXPECT_EQ(count, n);
  }

  // 21 characters starting at a clear first digit keep 18 from there.
  std::vector<CharRecord> long_line = Line(Chars("110101198001011234567"));
  count = 21;
  idcard::TrimNumberLine(long_line.data(), &count, 21, At(5, 5));
  EXPECT_EQ(count, 18);
  EXPECT_EQ(Digits(long_line, count), "110101198001011234");
}

// 17 characters whose first 11 are specks: 15 kept from n - 15, or, when that
// one is a poor speck too, from one later with the last character repeated.
TEST(TrimNumberLineTest, ShortRemainderKeepsFifteen) {
  std::vector<CharRecord> line = Line(Chars("12345678901234567"));
  for (int i = 0; i < 7; ++i) {
    line[static_cast<std::size_t>(i)].height = 8;
    line[static_cast<std::size_t>(i)].scores[0] = 200;
  }
  std::vector<CharRecord> copy = line;
  line[2].scores[0] = 150;  // not a start, but no poor speck either
  int count = 17;
  idcard::TrimNumberLine(line.data(), &count, 17, At(5, 5));
  EXPECT_EQ(count, 15);
  EXPECT_EQ(Digits(line, count), "345678901234567");

  copy.resize(18);
  count = 17;
  for (int i = 0; i < 7; ++i) copy[static_cast<std::size_t>(i)].classes[0] = static_cast<std::int16_t>(ClassOf("A"));
  idcard::TrimNumberLine(copy.data(), &count, 18, At(5, 5));
  EXPECT_EQ(count, 15);
  EXPECT_EQ(Digits(copy, count), "AAAA89012345677");
}

}  // namespace
}  // namespace mirrit::testing
