/*
 * Checks how a line box of a page becomes text: which boxes are read at all, how a box is cut into
 * sub-lines, and which lists of recognised characters are accepted. Most tests skip the
 * recognition and hand AcceptIdLine a made-up record list, so class, score, width and position can
 * be set one at a time. Scores are distances: the lower, the better. A rejected line may have its
 * text cleared or left in place, and the tests tell the two apart by filling the text beforehand.
 */
#include "recognition/idcard/segmentation/line_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::ClassesOfText;
using shared::ClassText;
using shared::DigitClass;
using shared::kFirstLetterClass;

namespace {

// Only the first class is taken, so pass a single character that has a class.
int Class(const char* utf8) { return ClassesOfText(utf8).value()[0]; }

struct Char {
  int cls;
  int score;
  int width = 30;
  int left = -1;  // 40 columns after the one before when not given
};

CharRecordList Records(const std::vector<Char>& chars) {
  CharRecordList list;
  for (const Char& c : chars) {
    CharRecord& r = list.records[static_cast<std::size_t>(list.count++)];
    // The count has already been raised on the line above, hence the - 1: the first character
    // starts at 10 and the second at 50, which leaves 10 blank columns between two of the default
    // width.
    r.left = static_cast<uint16_t>(c.left >= 0 ? c.left : 10 + 40 * (list.count - 1));
    r.top = 5;
    r.width = static_cast<uint16_t>(c.width);
    r.height = 30;
    r.classes[0] = static_cast<int16_t>(c.cls);
    r.scores[0] = static_cast<int16_t>(c.score);
  }
  return list;
}

TEST(ReadIdLineTest, BoxesOutOfRangeLeaveTheTextAlone) {
  // Each box breaks one limit: 1001 columns wide, 14 rows high, 200 rows high, 10 columns wide.
  // The page is large enough to hold them all, so its edges are not the cause.
  struct Case {
    int32_t left, top, right, bottom;
  } cases[] = {{0, 100, 1001, 140}, {0, 100, 300, 114}, {0, 100, 300, 300}, {0, 100, 10, 130}};
  std::vector<uint8_t> page(2000 * 400, 255);
  for (const Case& c : cases) {
    SegmentationContext ctx;
    IdLineRecord record;
    // A marker: if it is still there afterwards, the call returned before touching the text.
    record.text.fill('x');
    EXPECT_EQ(ReadIdLine(ctx, page.data(), 2000, 400, c.left, c.top, c.right, c.bottom, record), -1);
    EXPECT_EQ(record.text[0], 'x');
  }
}

TEST(ReadIdLineTest, BlankLineIsRejectedAndCleared) {
  std::vector<uint8_t> page(400 * 300, 255);
  SegmentationContext ctx;
  IdLineRecord record;
  record.text.fill('x');
  // This box, 290 by 40, is within the limits, so the line is really examined. The rejection
  // therefore clears the text, unlike that of a box out of range.
  EXPECT_EQ(ReadIdLine(ctx, page.data(), 400, 300, 10, 100, 300, 140, record), -1);
  EXPECT_EQ(record.text[0], 0);
}

// Each cell keeps the best digit among its first five candidates, for
// fields of digits only where a digit is read as a hanzi.
TEST(AcceptIdLineTest, BestDigitAmongTheFirstFiveCandidates) {
  const int ding = Class("丁"), le = Class("了"), nian = Class("年"), hua = Class("华"), wu = Class("五"),
            chou = Class("丑"), shi = Class("士");
  struct Case {
    const char* what;
    std::array<int, 6> classes;
    char digit;
  } cases[] = {
      {"a digit read as itself", {DigitClass(3), DigitClass(8), nian, hua, wu, chou}, '3'},
      {"a 7 read 丁", {ding, DigitClass(7), le, hua, wu, chou}, '7'},
      {"a serifed 1 read 五, its 1 fourth", {wu, chou, shi, DigitClass(1), ding, le}, '1'},
      {"a digit only sixth", {nian, hua, wu, chou, shi, DigitClass(4)}, '\0'},
      {"no digit", {nian, hua, wu, chou, shi, ding}, '\0'},
  };
  for (const Case& c : cases) {
    // Three characters with good scores get the line accepted whatever the middle one holds, so
    // the outcome rests on the candidates placed there.
    CharRecordList list = Records({{nian, 5}, {nian, 5}, {nian, 5}});
    for (std::size_t k = 0; k < c.classes.size(); ++k) {
      list.records[1].classes[k] = static_cast<int16_t>(c.classes[k]);
      // Scores rise from 10 to 60 in candidate order, so of two digits the earlier is the better:
      // 3 at 10 beats 8 at 20.
      list.records[1].scores[k] = static_cast<int16_t>(10 * (k + 1));
    }
    IdLineRecord record;
    ASSERT_EQ(AcceptIdLine(list, 0, 100, record), 0) << c.what;
    EXPECT_EQ(record.digit[1], c.digit) << c.what;
    EXPECT_EQ(record.digit[0], '\0') << c.what;
  }
}

TEST(AcceptIdLineTest, AcceptanceByCount) {
  const int ou = Class("欧"), ah = Class("啊"), wang = Class("王"), yi = 3222;
  // Limits are pinned from both sides where possible: 王 alone passes at 24 and fails at 25.
  // Without a surname first, a pair at 40 and 40 fails, while 35 and 40 passes. In the far-apart
  // rows the second character starts at 280, 240 columns after the first one ends, instead of at
  // 50.
  struct Case {
    const char* name;
    std::vector<Char> chars;
    int answer;
    // Separate from the answer, because the label pairs and the two strokes are rejected with
    // their text left in place.
    bool cleared;
  } cases[] = {
      {"empty", {}, -1, true},
      {"three", {{ah, 200}, {ah, 200}, {ah, 200}}, 0, false},
      {"one confident hanzi", {{wang, 24}}, 0, false},
      {"one hanzi read poorly", {{wang, 25}}, -1, true},
      {"one stroke", {{yi, 5}}, -1, true},
      {"one digit", {{DigitClass(3), 5}}, -1, true},
      {"name label", {{Class("姓"), 10}, {Class("名"), 10}}, -1, false},
      {"address label", {{Class("住"), 10}, {Class("址"), 10}}, -1, false},
      {"two strokes", {{yi, 10}, {yi, 10}}, -1, false},
      {"surname first", {{ou, 40}, {ah, 40}}, 0, false},
      {"no surname first", {{ah, 40}, {ou, 40}}, -1, true},
      {"no surname, confident", {{ah, 35}, {ou, 40}}, 0, false},
      {"narrow second", {{ou, 10}, {ah, 10, 19}}, -1, true},
      {"digit and hanzi", {{DigitClass(1), 19}, {ah, 19}}, 0, false},
      {"digit and hanzi poorly", {{DigitClass(1), 19}, {ah, 20}}, -1, true},
      {"two digits", {{DigitClass(1), 5}, {DigitClass(2), 5}}, -1, true},
      // The end of an address wrapped onto a line of its own, of heavy
      // print: its digit scores poorly beside a clear 号 or 室.
      {"heavy digit and 号", {{DigitClass(6), 50}, {Class("号"), 8}}, 0, false},
      {"heavy digit and 室", {{DigitClass(6), 23}, {Class("室"), 2}}, 0, false},
      {"heavy digit and 室 of heavy print", {{DigitClass(9), 11}, {Class("室"), 30}}, 0, false},
      {"thin 1 and 号", {{DigitClass(1), 68}, {Class("号"), 0}}, 0, false},
      {"digit and 号 read poorly", {{DigitClass(6), 23}, {Class("号"), 36}}, -1, true},
      {"group digit and 组", {{DigitClass(7), 30}, {Class("组"), 0}}, 0, false},
      {"group digit and 组 read poorly", {{DigitClass(7), 30}, {Class("组"), 36}}, -1, true},
      {"heavy digit and another hanzi", {{DigitClass(6), 23}, {ah, 2}}, -1, true},
      {"a digit read too poorly", {{DigitClass(6), 80}, {Class("号"), 0}}, -1, true},
      // A sex line whose labels are lost: 男 or 女 and the nation far apart.
      {"sex and nation far apart", {{Class("男"), 40}, {Class("羌"), 40, 30, 280}}, 0, false},
      {"sex and nation close together", {{Class("男"), 40}, {Class("羌"), 40}}, -1, true},
      {"sex and nation read too poorly", {{Class("女"), 61}, {Class("羌"), 40, 30, 280}}, -1, true},
      {"another hanzi and one far apart", {{ah, 40}, {Class("羌"), 40, 30, 280}}, -1, true},
      {"one heavy 室", {{Class("室"), 27}}, 0, false},
      {"one 号 read poorly", {{Class("号"), 35}}, -1, true},
  };
  for (const Case& c : cases) {
    IdLineRecord record;
    record.text.fill('x');
    EXPECT_EQ(AcceptIdLine(Records(c.chars), 100, 200, record), c.answer) << c.name;
    EXPECT_EQ(record.text[0] == 0, c.cleared) << c.name;
  }
}

// A lone 号 whose lower strokes are lost is read 写 in a low box: kept,
// as 号. A square 写 is judged as any lone hanzi.
TEST(AcceptIdLineTest, LoneLow写IsTheTopOfA号) {
  const int xie = Class("写");
  struct Case {
    const char* what;
    // The fields are class, score and width. With 30 rows of height, a width of 46 makes the box
    // low and 30 makes it square.
    Char read;  // 30 rows high
    int answer;
    const char* text;
  } cases[] = {
      {"a low 写 read poorly", {xie, 60, 46}, 0, "号"},
      {"a square 写 read poorly", {xie, 60, 30}, -1, ""},
      {"a low 写 read too poorly", {xie, 80, 46}, -1, ""},
      {"a square 写 read well", {xie, 20, 30}, 0, "写"},
  };
  for (const Case& c : cases) {
    IdLineRecord record;
    EXPECT_EQ(AcceptIdLine(Records({c.read}), 100, 200, record), c.answer) << c.what;
    // The record holds the class table's own text for a character, so the expected UTF-8 is
    // converted through its class. An empty text has no class to look up and is handled apart.
    const std::string want = c.text[0] == '\0' ? std::string() : ClassText(Class(c.text));
    // One character takes two bytes, so the length is capped at 2.
    EXPECT_EQ(std::string(record.text.data(), strnlen(record.text.data(), 2)), want) << c.what;
  }
}

// A lone character that ends a number, on a line read as an address's
// (a 号 wrapped below it, read whole from two pieces at 43), may read
// below 50; elsewhere below 35, and a lone hanzi that ends no number below
// 25 on both.
TEST(AcceptIdLineTest, LoneAddressEndOnALineReadAsAnAddress) {
  // 号 ends a number and 啊 does not, which is why 43 on an address line is enough for the first but
  // not for the second.
  const int hao = Class("号"), ah = Class("啊");
  struct Case {
    Char read;
    bool address_line;
    int answer;
  } cases[] = {
      {{hao, 43}, true, 0},   {{hao, 49}, true, 0}, {{hao, 50}, true, -1}, {{hao, 43}, false, -1},
      {{hao, 35}, false, -1}, {{ah, 43}, true, -1}, {{ah, 24}, true, 0},
  };
  for (const Case& c : cases) {
    IdLineRecord record;
    // The other tests leave the last argument out, and there a lone 号 at 35 is rejected, as it is
    // here with false.
    EXPECT_EQ(AcceptIdLine(Records({c.read}), 100, 200, record, c.address_line), c.answer)
        << c.read.score << " " << c.address_line;
  }
}

TEST(AcceptIdLineTest, TextAndBoxes) {
  IdLineRecord record;
  ASSERT_EQ(AcceptIdLine(Records({{Class("王"), 20}, {DigitClass(7), 20}, {kFirstLetterClass, 20}}), 100, 200, record),
            0);
  // Each character fills two bytes, so a digit or a letter is written twice.
  EXPECT_EQ(std::string(record.text.data(), 6), ClassText(Class("王")) + "77AA");
  EXPECT_EQ(record.boxes[0], 110);  // left + record left
  EXPECT_EQ(record.boxes[1], 140);  // + width
  // Rows in a record count upwards from the line's bottom: 200 - 5 - 30 = 165 is the upper edge on
  // the page and 200 - 5 = 195 the lower.
  EXPECT_EQ(record.boxes[2], 165);  // bottom - top - height
  EXPECT_EQ(record.boxes[3], 195);
}

TEST(AcceptIdLineTest, StopsAtTheRecordRoom) {
  std::vector<Char> chars(kMaxCharRecords, {Class("王"), 20});
  IdLineRecord record;
  record.boxes.fill(-7);
  ASSERT_EQ(AcceptIdLine(Records(chars), 0, 200, record), 0);
  EXPECT_NE(record.boxes[4 * kMaxLineCharacters - 1], -7);
  // The last byte belongs to a character, so a full text has no terminating zero and its readers
  // must bound the length themselves.
  EXPECT_EQ(record.text[kLineTextSize - 1], ClassText(Class("王"))[1]);
}

// A work image of ink rows.
std::vector<uint8_t> Rows(int32_t width, int32_t height, std::vector<std::pair<int, int>> bands) {
  // Ink is 1 and paper 0 here, unlike the gray pages above. Both end rows of a band are inked, in
  // every third column from 20 up to width - 40, which gives 114 pixels a row at width 400.
  std::vector<uint8_t> img(static_cast<std::size_t>(width) * height, 0);
  for (auto [a, b] : bands)
    for (int y = a; y <= b; ++y)
      for (int x = 20; x < width - 40; x += 3) img[static_cast<std::size_t>(y) * width + x] = 1;
  return img;
}

TEST(SplitLineBandsTest, TwoLinesAndShortBoxes) {
  LineReadingState line;
  line.line_index = 3;
  line.last_line_index = 6;
  SubLineBox out[kMaxSubLines];
  // Rows 39 to 49 are blank between the two bands.
  auto two = Rows(400, 90, {{2, 38}, {50, 86}});
  ASSERT_EQ(SplitLineBands(line, two.data(), 400, 90, out), 2);
  EXPECT_EQ(out[0].top, 2);
  EXPECT_EQ(out[0].bottom, 38);
  EXPECT_EQ(out[1].top, 50);
  EXPECT_EQ(out[1].bottom, 86);
  // A sub-line spans the full width of the box, although the last inked column is 359.
  EXPECT_EQ(out[1].right, 399);
  // The first lines keep a two-band box whole.
  line.line_index = 1;
  ASSERT_EQ(SplitLineBands(line, two.data(), 400, 90, out), 1);
  EXPECT_EQ(out[0].bottom, 89);
  // A 59-row box is never split.
  line.line_index = 3;
  // The 14 blank rows here are more than the 11 that separated the two lines above, yet the box
  // stays whole.
  auto short_box = Rows(400, 59, {{0, 20}, {35, 58}});
  ASSERT_EQ(SplitLineBands(line, short_box.data(), 400, 59, out), 1);
  EXPECT_EQ(out[0].top, 0);
  EXPECT_EQ(out[0].bottom, 58);
}

TEST(SplitLineBandsTest, InkBandsTouchingTheLastRowClose) {
  int32_t profile[kRowProfileSize] = {};
  // The band runs to row 99, the last one, so no blank row follows to end it; it has to be closed
  // when the rows run out.
  for (int y = 40; y < 100; ++y) profile[y] = 50;
  SubLineBox out[kMaxSubLines];
  ASSERT_EQ(FindInkBands(profile, 300, 100, out), 1);
  EXPECT_EQ(out[0].top, 40);
  EXPECT_EQ(out[0].bottom, 99);
  // No height is passed here, so the profile must be zero beyond the last row of the image.
  EXPECT_EQ(LastInkedRowPair(profile), 99);
}

TEST(SplitLineEvenlyTest, StopsAtTheSubLineRoom) {
  LineReadingState line;
  // At 16 rows a line, the 199 rows would hold twelve whole lines; the array's room sets the count
  // instead.
  line.line_height_estimate = 16;
  auto img = Rows(300, 199, {{0, 198}});
  SubLineBox out[kMaxSubLines];
  ASSERT_EQ(SplitLineEvenly(line, img.data(), 300, 199, out), kMaxSubLines);
  // The parts follow each other without a gap or a shared row.
  for (int i = 1; i < kMaxSubLines; ++i) EXPECT_EQ(out[i].top, out[i - 1].bottom + 1);
  // With an estimate this small the box is not divided.
  line.line_height_estimate = 9;
  EXPECT_EQ(SplitLineEvenly(line, img.data(), 300, 199, out), 1);
}

}  // namespace
}  // namespace mirrit::idcard::testing
