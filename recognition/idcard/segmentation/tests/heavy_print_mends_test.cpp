#include "recognition/idcard/segmentation/heavy_print_mends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {

constexpr int kHanzi = 100;  // a hanzi of the line read well
constexpr int kTop = 5, kBottom = 40;

// A line whose records are set as the hub would leave them: three hanzi 36
// columns wide (the line's hanzi width) from column 5, then the records of
// the case, each over its own segment drawn as a frame.
struct Fixture {
  explicit Fixture(int width = 260) : line(width, 50) {
    line.Attach(ctx, classifier);
    for (int k = 0; k < 3; ++k) Add(5 + 40 * k, 5 + 40 * k + 35, kHanzi, 50);
  }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  void Frame(int l, int r) { line.FramedSegment(ctx, segments++, l, kTop, r, kBottom); }
  // A record over one new segment.
  void Add(int l, int r, int cls, int score, int top = kTop) {
    Frame(l, r);
    AddRecord(l, r, cls, score, top);
  }
  // A record rows top..kBottom (a digit stands lower than a hanzi).
  void AddRecord(int l, int r, int cls, int score, int top = kTop) {
    testing::AddRecord(ctx.line.records, l, top, r, kBottom, cls, score);
  }
  // The records after the three hanzi: class and left column.
  std::vector<std::pair<int, int>> Tail() const { return ClassesAndLefts(ctx.line.records, 3); }
};

using Tail = std::vector<std::pair<int, int>>;

TEST(HeavyPrintMendsTest, SplitHanziJoinedWhenTheUnionReadsClearlyBetter) {
  struct Case {
    std::string what;
    int right_of_second;  // the second part ends here
    int first_class, first_score, second_class, second_score;
    int union_class, union_score;
    bool joined;
    int top = kTop;  // of the two parts
  } cases[] = {
      {"元 read 了 亡", 160, 101, 328, 102, 194, 103, 155, true},
      {"union read poorly", 160, 101, 328, 102, 194, 103, 230, false},
      {"union not better than the parts", 160, 101, 150, 102, 200, 103, 180, false},
      {"two digits", 160, DigitClass(1), 300, DigitClass(7), 300, 103, 100, false, kTop + 6},
      {"two parts read as hanzi, as high as digits (11 read 工 工)", 160, 101, 250, 101, 250, 103, 150, false,
       kTop + 6},
      {"union read as a digit", 160, 101, 328, 102, 194, DigitClass(8), 100, false},
      {"union wider than a hanzi", 170, 101, 328, 102, 194, 103, 100, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Add(125, 140, c.first_class, c.first_score, c.top);
    f.Add(143, c.right_of_second, c.second_class, c.second_score, c.top);
    f.classifier.Answer(125, c.right_of_second, {{c.union_class}, {c.union_score}});
    const int joins = JoinSplitHanzi(f.ctx, f.segments);
    EXPECT_EQ(joins, c.joined ? 1 : 0) << c.what;
    if (c.joined)
      EXPECT_EQ(f.Tail(), (Tail{{c.union_class, 125}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{c.first_class, 125}, {c.second_class, 143}})) << c.what;
  }
}

// A hanzi whose flat stroke stands apart above or below the rest (豆 read
// 一昱): two records over the same columns, one of them at most a third
// as high as the line's hanzi (36 rows), together at most 1.2 of it,
// become one where their union reads as a hanzi below 210.
TEST(HeavyPrintMendsTest, PartsStackedOverTheSameColumnsJoined) {
  struct Case {
    std::string what;
    int upper_left, upper_top, upper_bottom, lower_left, lower_top, lower_bottom;
    int union_class, union_score;
    bool joined;
  } cases[] = {
      {"豆 read 一昱, the stroke above", 125, 5, 12, 126, 15, 40, 103, 64, true},
      {"the stroke below", 126, 5, 32, 125, 35, 40, 103, 64, true},
      {"union read at 210", 125, 5, 12, 126, 15, 40, 103, 210, false},
      {"union read as a digit", 125, 5, 12, 126, 15, 40, DigitClass(8), 64, false},
      {"columns five apart", 125, 5, 12, 130, 15, 40, 103, 64, false},
      {"neither part flat", 125, 5, 18, 126, 21, 40, 103, 64, false},
      {"together 1.22 of the line's hanzi", 125, 1, 4, 126, 10, 44, 103, 64, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Each part its own segment and record, ending at column 160.
    const auto part = [&f](int l, int t, int b, int cls) {
      f.line.Segment(f.ctx, f.segments++, l, t, 160, b);
      AddRecord(f.ctx.line.records, l, t, 160, b, cls, 80);
    };
    part(c.upper_left, c.upper_top, c.upper_bottom, 101);
    part(c.lower_left, c.lower_top, c.lower_bottom, 102);
    const int left = std::min(c.upper_left, c.lower_left);
    f.classifier.Answer(left, 160, {{c.union_class}, {c.union_score}});
    EXPECT_EQ(JoinStackedParts(f.ctx, f.segments), c.joined ? 1 : 0) << c.what;
    if (c.joined)
      EXPECT_EQ(f.Tail(), (Tail{{c.union_class, left}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{101, c.upper_left}, {102, c.lower_left}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, HanziBrokenIntoSeveralPiecesJoined) {
  constexpr int kDigitTop = kTop + 6;  // digits 0.83 of the hanzi's height
  struct Piece {
    int left, right, cls, score, top;
  };
  struct Case {
    std::string what;
    std::vector<Piece> pieces;
    int union_score;
    bool joined;
  } cases[] = {
      {"市 read 1 1 2",
       {{125, 132, DigitClass(1), 320, kTop}, {135, 142, DigitClass(1), 360, kTop}, {145, 158, DigitClass(2), 400, kTop}},
       270,
       true},
      {"鄂 read 9 3 1 1",
       {{125, 131, DigitClass(9), 340, kTop},
        {133, 141, DigitClass(3), 310, kTop},
        {143, 148, DigitClass(1), 290, kTop},
        {150, 156, DigitClass(1), 340, kTop}},
       150,
       true},
      {"digits only as high as digits",
       {{125, 132, DigitClass(1), 320, kDigitTop},
        {135, 142, DigitClass(1), 360, kDigitTop},
        {145, 158, DigitClass(2), 400, kDigitTop}},
       150,
       false},
      {"pieces read as digits, the union poorly",
       {{125, 132, DigitClass(1), 320, kTop}, {135, 142, DigitClass(1), 360, kTop}, {145, 158, DigitClass(2), 400, kTop}},
       310,
       false},
      {"叶 read 1 1 1, narrower than most hanzi",
       {{125, 131, DigitClass(1), 330, kTop}, {134, 140, DigitClass(1), 340, kTop}, {143, 150, DigitClass(1), 300, kTop}},
       250,
       true},
      {"a hanzi's part and pieces",
       {{125, 136, 101, 300, kTop}, {139, 146, DigitClass(1), 320, kTop}, {149, 158, DigitClass(3), 330, kTop}},
       180,
       true},
      {"号 read 1 圭, every reading poor",
       {{125, 134, DigitClass(1), 384, kTop}, {137, 155, 101, 310, kTop}},
       285,
       true},
      {"号 read 1 圭, a part read fairly",
       {{125, 134, DigitClass(1), 384, kTop}, {137, 155, 101, 280, kTop}},
       285,
       false},
      {"号 read 1 圭, the union no better than a part",
       {{125, 134, DigitClass(1), 384, kTop}, {137, 155, 101, 310, kTop}},
       315,
       false},
      {"a hanzi's part and pieces, the union read fairly",
       {{125, 136, 101, 200, kTop}, {139, 146, DigitClass(1), 320, kTop}, {149, 158, DigitClass(3), 330, kTop}},
       250,
       false},
  };
  for (const Case& c : cases) {
    Fixture f;
    Tail parts;
    for (const Piece& p : c.pieces) {
      f.Frame(p.left, p.right);
      f.AddRecord(p.left, p.right, p.cls, p.score, p.top);
      parts.emplace_back(p.cls, p.left);
    }
    f.classifier.Answer(125, c.pieces.back().right, {{103}, {c.union_score}});
    EXPECT_EQ(JoinSplitHanzi(f.ctx, f.segments), c.joined ? 1 : 0) << c.what;
    EXPECT_EQ(f.Tail(), c.joined ? (Tail{{103, 125}}) : parts) << c.what;
  }
}

// Pieces are measured by a hanzi as wide as the line's hanzi are high
// where joined records widen their median width: five records of two hanzi
// run together (54 columns, 36 rows) after the three hanzi, then the case's
// two records. A 号 (32 columns) and the 4 touching it (20) are no pieces
// of one hanzi, though their union reads as 号 well; a hanzi split into
// halves of 16 and 17 columns is joined.
TEST(HeavyPrintMendsTest, PiecesAreMeasuredByTheHanziHeightBesideJoinedRecords) {
  const int hao = 103;
  struct Case {
    std::string what;
    int first_right, second_left, second_right;
    int first_class, first_score, second_class, second_score;
    bool joined;
  } cases[] = {
      {"号 and the 4 touching it", 451, 452, 471, hao, 60, DigitClass(4), 161, false},
      {"a hanzi split into halves", 435, 438, 454, 101, 328, 102, 194, true},
  };
  for (const Case& c : cases) {
    Fixture f(500);
    Tail tail;
    for (int k = 0; k < 5; ++k) {
      f.Add(125 + 58 * k, 178 + 58 * k, 104, 100);
      tail.emplace_back(104, 125 + 58 * k);
    }
    f.Add(420, c.first_right, c.first_class, c.first_score);
    f.Add(c.second_left, c.second_right, c.second_class, c.second_score);
    f.classifier.Answer(420, c.second_right, {{hao}, {30}});
    EXPECT_EQ(JoinSplitHanzi(f.ctx, f.segments), c.joined ? 1 : 0) << c.what;
    if (c.joined) {
      tail.emplace_back(hao, 420);
    } else {
      tail.emplace_back(c.first_class, 420);
      tail.emplace_back(c.second_class, c.second_left);
    }
    EXPECT_EQ(f.Tail(), tail) << c.what;
  }
}

TEST(HeavyPrintMendsTest, TwoJoinedDigitsSplitAtTheirSegments) {
  struct Case {
    std::string what;
    int hanzi_score;
    int left_class, left_score, right_class, right_score;
    bool split;
    int top = kTop;  // a pair standing lower than the hanzi starts further down
  } cases[] = {
      {"17 read 茸", 270, DigitClass(1), 200, DigitClass(7), 152, true},
      {"a hanzi read well", 150, DigitClass(1), 200, DigitClass(7), 152, false},
      {"a part read poorly", 400, DigitClass(1), 320, DigitClass(7), 100, false},
      {"a part not a digit", 400, DigitClass(1), 100, 101, 100, false},
      {"16 read 拓, standing as low as digits: its 1 read at 304", 398, DigitClass(1), 304, DigitClass(6), 211, true,
       kTop + 6},
      {"the same reading, as high as the hanzi", 398, DigitClass(1), 304, DigitClass(6), 211, false},
      {"standing low, read fairly as a hanzi", 280, DigitClass(1), 304, DigitClass(6), 211, false, kTop + 6},
      {"standing low, a part read poorly", 398, DigitClass(1), 335, DigitClass(6), 211, false, kTop + 6},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(125, 140);
    f.Frame(143, 160);
    f.AddRecord(125, 160, 104, c.hanzi_score, c.top);
    f.classifier.Answer(125, 140, {{c.left_class}, {c.left_score}});
    f.classifier.Answer(143, 160, {{c.right_class}, {c.right_score}});
    EXPECT_EQ(SplitJoinedDigits(f.ctx, f.segments), c.split ? 1 : 0) << c.what;
    if (c.split)
      EXPECT_EQ(f.Tail(), (Tail{{c.left_class, 125}, {c.right_class, 143}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{104, 125}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, TwoTouchingDigitsCutInsideTheInk) {
  // Digits set close touch in one segment (13 read 重): a 1's stem
  // (126-135) and a wider digit (139-159) inside one frame (125-160), the
  // least ink from a quarter to three quarters of the record first at
  // column 136.
  struct Case {
    std::string what;
    int hanzi_score;
    int left_class, left_score, right_class, right_score;
    bool split;
  } cases[] = {
      {"13 read 重, its digits touching", 270, DigitClass(1), 200, DigitClass(3), 152, true},
      {"a hanzi read well", 150, DigitClass(1), 200, DigitClass(3), 152, false},
      {"a part read poorly", 400, DigitClass(1), 320, DigitClass(3), 100, false},
      {"a part not a digit", 400, DigitClass(1), 100, 101, 100, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(125, 160);
    f.line.Box(f.segments - 1, 126, kTop, 135, kBottom);
    f.line.Box(f.segments - 1, 139, kTop, 159, kBottom);
    f.AddRecord(125, 160, 104, c.hanzi_score);
    f.classifier.Answer(125, 136, {{c.left_class}, {c.left_score}});
    f.classifier.Answer(137, 160, {{c.right_class}, {c.right_score}});
    EXPECT_EQ(SplitJoinedDigits(f.ctx, f.segments), c.split ? 1 : 0) << c.what;
    if (c.split)
      EXPECT_EQ(f.Tail(), (Tail{{c.left_class, 125}, {c.right_class, 137}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{104, 125}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, TwoJoinedHanziSplitApart) {
  // A record over two segments (125-160, 164-200), 2.1 hanzi widths wide,
  // or over one segment as wide whose least ink in its middle fifth lies
  // at column 155.
  struct Case {
    std::string what;
    bool one_segment;
    int right;  // the record ends here
    int whole_score;
    int left_class, left_score, right_class, right_score;
    bool split;
  } cases[] = {
      {"傈僳 read 瓢", false, 200, 250, 101, 40, 102, 40, true},
      {"傈僳 read 瓢, one segment cut in the ink", true, 200, 250, 101, 40, 102, 40, true},
      {"a part read poorly", false, 200, 250, 101, 40, 102, 230, false},
      {"the whole read about as well", false, 200, 75, 101, 40, 102, 40, false},
      {"a part read as a digit", false, 200, 250, DigitClass(1), 40, 102, 40, false},
      {"a record 1.5 hanzi widths wide", false, 178, 250, 101, 40, 102, 40, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    int cut_left = 160, cut_right = 164;
    if (c.one_segment) {
      f.Frame(125, c.right);
      f.line.Box(f.segments - 1, 140, kTop, 141, kBottom);
      f.line.Box(f.segments - 1, 185, kTop, 186, kBottom);
      cut_left = 155;
      cut_right = 156;
    } else {
      f.Frame(125, 160);
      f.Frame(164, c.right);
    }
    f.AddRecord(125, c.right, 104, c.whole_score);
    f.classifier.Answer(125, cut_left, {{c.left_class}, {c.left_score}});
    f.classifier.Answer(cut_right, c.right, {{c.right_class}, {c.right_score}});
    EXPECT_EQ(SplitJoinedHanzi(f.ctx, f.segments), c.split ? 1 : 0) << c.what;
    if (c.split)
      EXPECT_EQ(f.Tail(), (Tail{{c.left_class, 125}, {c.right_class, cut_right}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{104, 125}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, HanziCutShortAndItsRestJoinedToTheNextAreRegrouped) {
  // 姚琳 read 如 瞰: a record over 女 (125-144) and one 53 columns wide
  // (1.5 hanzi widths) over 兆 and 琳, 76 columns together. The rest of the
  // first hanzi and the next stand apart (兆 160, 琳 from 166), or touch in
  // one segment whose least ink lies at column 162.
  struct Case {
    std::string what;
    bool one_segment;
    int first_score, second_score;  // of the two records
    int left_class, left_score, right_class, right_score;
    bool regrouped;
  } cases[] = {
      {"姚琳 read 如瞰", false, 367, 302, 101, 37, 102, 20, true},
      {"姚琳 read 如瞰, 兆 touching 琳", true, 367, 302, 101, 37, 102, 20, true},
      {"a part read poorly", false, 367, 302, 101, 37, 102, 230, false},
      {"no clearly better than the records", false, 100, 100, 101, 70, 102, 70, false},
      {"a part read as a digit", false, 367, 302, DigitClass(1), 37, 102, 20, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Add(125, 144, 104, c.first_score);
    int cut = 160;
    if (c.one_segment) {
      f.Frame(148, 200);
      f.line.Box(f.segments - 1, 150, kTop, 161, kBottom);
      f.line.Box(f.segments - 1, 163, kTop, 170, kBottom);
      cut = 162;
    } else {
      f.Frame(148, 160);
      f.Frame(166, 200);
    }
    f.AddRecord(148, 200, 105, c.second_score);
    const int right_left = c.one_segment ? cut + 1 : 166;
    f.classifier.Answer(125, cut, {{c.left_class}, {c.left_score}});
    f.classifier.Answer(right_left, 200, {{c.right_class}, {c.right_score}});
    EXPECT_EQ(RegroupHanziPairs(f.ctx, f.segments), c.regrouped ? 1 : 0) << c.what;
    if (c.regrouped)
      EXPECT_EQ(f.Tail(), (Tail{{c.left_class, 125}, {c.right_class, right_left}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{104, 125}, {105, 148}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, DigitJoinedToTheLeftPartOfAHanziReadApart) {
  struct Case {
    std::string what;
    int digit_score, hanzi_score;
    bool regrouped;
  } cases[] = {
      {"1组 read 丝 且", 141, 53, true},
      {"the digit read poorly", 320, 53, false},
      {"the hanzi read poorly", 141, 230, false},
      {"no better than the records it replaces", 200, 150, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(125, 138);  // the "1"
    f.Frame(141, 152);  // 纟
    f.AddRecord(125, 152, 106, 287);
    f.Add(155, 174, 107, 48);  // 且
    f.classifier.Answer(125, 138, {{DigitClass(1)}, {c.digit_score}});
    f.classifier.Answer(141, 174, {{108}, {c.hanzi_score}});
    EXPECT_EQ(RegroupJoinedDigits(f.ctx, f.segments), c.regrouped ? 1 : 0) << c.what;
    if (c.regrouped)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(1), 125}, {108, 141}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{106, 125}, {107, 155}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, DigitTouchingTheLeftPartOfAHanziCutInsideTheInk) {
  // The 1's foot runs into 纟: one segment, a stem (125-130), the foot's two
  // rows (131-140) and 纟 drawn as a frame (141-152). The cut leaves the
  // foot with the digit and 纟 with 且.
  struct Case {
    std::string what;
    int digit_score, hanzi_score;
    bool regrouped;
  } cases[] = {
      {"1组 read 丝 且, the 1 touching 纟", 141, 53, true},
      {"the digit read poorly", 320, 53, false},
      {"the hanzi read poorly", 141, 230, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(141, 152);
    f.ctx.segments.left[static_cast<std::size_t>(f.segments - 1)] = 125;
    f.line.Box(f.segments - 1, 125, kTop, 130, kBottom);
    f.line.Box(f.segments - 1, 131, kBottom - 1, 140, kBottom);
    f.AddRecord(125, 152, 106, 287);
    f.Add(155, 174, 107, 48);  // 且
    f.classifier.Answer(125, 140, {{DigitClass(1)}, {c.digit_score}});
    f.classifier.Answer(141, 174, {{108}, {c.hanzi_score}});
    EXPECT_EQ(RegroupJoinedDigits(f.ctx, f.segments), c.regrouped ? 1 : 0) << c.what;
    if (c.regrouped)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(1), 125}, {108, 141}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{106, 125}, {107, 155}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, NarrowHanziBesideADigitReadAsTheDigit) {
  struct Case {
    std::string what;
    int neighbour_class;
    int right;  // the narrow record ends here
    int digit_score;
    bool seven_a_candidate;  // of the hanzi reading
    bool read_as_digit;
  } cases[] = {
      {"7 read 丁 after a 5", DigitClass(5), 166, 330, true, true},
      {"digit reading much worse", DigitClass(5), 166, 410, true, false},
      {"no digit beside it", kHanzi, 166, 330, true, false},
      {"as wide as a hanzi", DigitClass(5), 176, 330, true, false},
      {"a cut hanzi whose candidates hold no 7", DigitClass(5), 166, 330, false, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Add(125, 144, c.neighbour_class, 60);
    f.Add(147, c.right, 105, 320);
    CharRecord& narrow = f.ctx.line.records.records[4];
    narrow.classes[1] = 106;
    narrow.classes[2] = static_cast<int16_t>(c.seven_a_candidate ? DigitClass(7) : 107);
    f.classifier.Answer(147, {{DigitClass(7)}, {c.digit_score}});
    EXPECT_EQ(ReadNarrowHanziAsDigits(f.ctx, f.segments), c.read_as_digit ? 1 : 0) << c.what;
    EXPECT_EQ(f.Tail(), (Tail{{c.neighbour_class, 125}, {c.read_as_digit ? DigitClass(7) : 105, 147}})) << c.what;
  }
}

TEST(HeavyPrintMendsTest, NameOfTwoHanziWhoseFirstIsBrokenJoined) {
  // 钟东 with 钟 read 9 1 1 1: one hanzi whole, the line's only measure
  // (the fixture's three hanzi taken away).
  Fixture f;
  f.ctx.line.records.Clear();
  const int pieces[][2] = {{125, 133}, {135, 142}, {144, 151}, {153, 160}};
  for (const auto& p : pieces) f.Add(p[0], p[1], DigitClass(1), 330);
  f.Add(165, 200, kHanzi, 50);
  f.classifier.Answer(125, 160, {{103}, {120}});
  EXPECT_EQ(JoinSplitHanzi(f.ctx, f.segments), 1);
  ASSERT_EQ(f.ctx.line.records.count, 2);
  EXPECT_EQ(f.ctx.line.records.records[0].classes[0], 103);
}

TEST(HeavyPrintMendsTest, LineWithoutHanziLeftAlone) {
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line(100, 50);
  line.Attach(ctx, classifier);
  EXPECT_EQ(MendHeavyPrint(ctx, 0), 0);
  EXPECT_EQ(classifier.calls, 0);
}

}  // namespace
}  // namespace mirrit::idcard::testing
