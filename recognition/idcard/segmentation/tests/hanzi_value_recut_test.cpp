#include "recognition/idcard/segmentation/hanzi_value_recut.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {

constexpr int kLabel = 200;  // the smaller label's record
constexpr int kTop = 5, kBottom = 40;
constexpr int kValue[] = {30, 70, 110};  // the name's three hanzi, 36 columns wide

// A name line: a label hanzi 19 columns wide and 24 high at column 2, then
// three hanzi 36 columns wide and high, each its own segment drawn as a
// frame, which cut at their gaps read as 301-303 at `cell_score`. Shifted
// by `shift` columns, with a hanzi of the value's size (the sex) before
// the label when `sex`.
struct Fixture {
  explicit Fixture(int cell_score, int shift = 0, bool sex = false) : line(300, 50) {
    line.Attach(ctx, classifier);
    if (sex) {
      Frame(2, kTop, 37, kBottom);
      AddRecord(2, 37, kTop, kBottom, kSex, 30);
    }
    Frame(shift + 2, 16, shift + 20, kBottom);
    AddRecord(shift + 2, shift + 20, 16, kBottom, kLabel, 60);
    for (int k = 0; k < 3; ++k) {
      Frame(shift + kValue[k], kTop, shift + kValue[k] + 35, kBottom);
      classifier.Answer(shift + kValue[k], shift + kValue[k] + 35, {{301 + k}, {cell_score}});
    }
  }
  static constexpr int kSex = 210;
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  void Frame(int l, int t, int r, int b) { line.FramedSegment(ctx, segments++, l, t, r, b); }
  void AddRecord(int l, int r, int t, int b, int cls, int score) {
    testing::AddRecord(ctx.line.records, l, t, r, b, cls, score);
  }
  std::vector<std::pair<int, int>> Read() const { return ClassesAndLefts(ctx.line.records, 0); }
};

using Records = std::vector<std::pair<int, int>>;
const Records kName = {{kLabel, 2}, {301, 30}, {302, 70}, {303, 110}};

// Records of the name's value as the line reader left them: left, right,
// top, bottom, class.
struct Rec {
  int l, r, t, b, cls;
};

// A name's hanzi broken into pieces read as 1s (陆 read 1111 beside 融), a
// narrow piece and its rest joined to the next hanzi (邹琳 read 刍随), or a
// low stroke read alone above the rest (兰 read 一 over 骛): the value is cut
// again into hanzi alone, the smaller label before it left as it is. A
// value read as whole hanzi, or whose cells read poorly, stays.
TEST(HanziValueRecutTest, AValueReadAsPiecesIsCutAgainIntoHanzi) {
  const int one = DigitClass(1);
  struct Case {
    std::string what;
    std::vector<Rec> records;
    int cell_score;
    bool cut;
  } cases[] = {
      {"a hanzi read as four 1s",
       {{30, 36, kTop, kBottom, one},
        {38, 44, kTop, kBottom, one},
        {46, 52, kTop, kBottom, one},
        {54, 65, kTop, kBottom, one},
        {70, 105, kTop, kBottom, 402},
        {110, 145, kTop, kBottom, 403}},
       80,
       true},
      {"a narrow piece, its rest joined to the next hanzi",
       {{30, 45, kTop, kBottom, 401}, {46, 105, kTop, kBottom, 402}, {110, 145, kTop, kBottom, 403}},
       80,
       true},
      {"a low stroke read alone above the rest",
       {{30, 65, kTop, kBottom, 401},
        {70, 105, kTop, kTop + 5, 404},
        {70, 105, kTop, kBottom, 402},
        {110, 145, kTop, kBottom, 403}},
       80,
       true},
      {"pieces whose cells read poorly",
       {{30, 45, kTop, kBottom, 401}, {46, 105, kTop, kBottom, 402}, {110, 145, kTop, kBottom, 403}},
       200,
       false},
      {"every record a whole hanzi",
       {{30, 65, kTop, kBottom, 401}, {70, 105, kTop, kBottom, 402}, {110, 145, kTop, kBottom, 403}},
       80,
       false},
  };
  for (const Case& c : cases) {
    Fixture f(c.cell_score);
    Records before = {{kLabel, 2}};
    for (const Rec& r : c.records) {
      f.AddRecord(r.l, r.r, r.t, r.b, r.cls, 120);
      before.emplace_back(r.cls, r.l);
    }
    EXPECT_EQ(RecutNameValue(f.ctx, f.segments), c.cut) << c.what;
    EXPECT_EQ(f.Read(), c.cut ? kName : before) << c.what;
  }
}

// A hanzi joined to a piece of the next one, the records no narrower or
// wider than a hanzi may be (怡波 read 崮皮: 崮 49 columns wide at 334, 皮 33
// beside hanzi 47 high): records at 30-75 and 76-105, 1.28 and 0.83 of the
// value's hanzi. The value is cut again where one of its records reads no
// better than a record that may hold more than one character; read well,
// it stays.
TEST(HanziValueRecutTest, AValueWithARecordReadPoorlyIsCutAgainIntoHanzi) {
  struct Case {
    std::string what;
    int joined_score;
    bool cut;
  } cases[] = {
      {"the joined record read poorly", 334, true},
      {"the joined record read well", 120, false},
  };
  for (const Case& c : cases) {
    Fixture f(80);
    f.AddRecord(30, 75, kTop, kBottom, 401, c.joined_score);
    f.AddRecord(76, 105, kTop, kBottom, 402, 120);
    f.AddRecord(110, 145, kTop, kBottom, 403, 120);
    EXPECT_EQ(RecutNameValue(f.ctx, f.segments), c.cut) << c.what;
    EXPECT_EQ(f.Read(), c.cut ? kName : (Records{{kLabel, 2}, {401, 30}, {402, 76}, {403, 110}})) << c.what;
  }
}

// A kind-1 front's name line: the label's two hanzi at columns 2 and 22,
// rows `label_top` to 40, then after a gap of 39 columns three hanzi 36
// columns wide and high at 80, 120 and 160, each its own segment drawn as
// a frame, which cut at their gaps read as 301-303.
struct LabelledNameFixture {
  explicit LabelledNameFixture(int label_top) : line(300, 50) {
    line.Attach(ctx, classifier);
    for (const int left : {2, 22}) {
      Frame(left, label_top, left + 18, kBottom);
      AddRecord(ctx.line.records, left, label_top, left + 18, kBottom, kLabel + left, 60);
    }
    for (int k = 0; k < 3; ++k) {
      const int left = 80 + 40 * k;
      Frame(left, kTop, left + 35, kBottom);
      classifier.Answer(left, left + 35, {{301 + k}, {80}});
    }
  }
  void Frame(int l, int t, int r, int b) { line.FramedSegment(ctx, segments++, l, t, r, b); }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;
};

// A name whose first hanzi broke into a short piece and the rest (邓 read
// 买 25 rows high beside the 阝 joined to 兰, 闫 read 1 and 司), behind a
// label as high as the name or lower: everything after the label's gap is
// cut again into hanzi, the label left alone. Taken by height alone, the
// short piece stood out of the value and the high label in it. A name
// read as whole hanzi stays.
TEST(HanziValueRecutTest, ANameBehindItsLabelIsCutAgainFromTheLabelsGap) {
  const int one = DigitClass(1);
  struct Case {
    std::string what;
    int label_top;
    std::vector<Rec> records;
    bool cut;
  } cases[] = {
      {"a short piece and the rest joined to the next hanzi, a low label",
       16,
       {{80, 92, 15, kBottom, 401}, {93, 155, kTop, kBottom, 402}, {160, 195, kTop, kBottom, 403}},
       true},
      {"a short piece read as 1 and the rest, a label as high as the name",
       10,
       {{80, 84, 15, kBottom, one},
        {86, 115, kTop, kBottom, 402},
        {120, 155, kTop, kBottom, 403},
        {160, 195, kTop, kBottom, 404}},
       true},
      {"every record a whole hanzi",
       10,
       {{80, 115, kTop, kBottom, 401}, {120, 155, kTop, kBottom, 402}, {160, 195, kTop, kBottom, 403}},
       false},
  };
  for (const Case& c : cases) {
    LabelledNameFixture f(c.label_top);
    const Records label = {{kLabel + 2, 2}, {kLabel + 22, 22}};
    Records before = label, cut = label;
    for (const Rec& r : c.records) {
      AddRecord(f.ctx.line.records, r.l, r.t, r.r, r.b, r.cls, 120);
      before.emplace_back(r.cls, r.l);
    }
    for (int k = 0; k < 3; ++k) cut.emplace_back(301 + k, 80 + 40 * k);
    EXPECT_EQ(RecutNameAfterLabel(f.ctx, f.segments), c.cut) << c.what;
    EXPECT_EQ(ClassesAndLefts(f.ctx.line.records, 0), c.cut ? cut : before) << c.what;
  }
}

// With no gap of a label's width on the line (the label 9 columns before
// the name), the value is taken by height as above: a narrow piece joined
// to the next hanzi is cut again, the smaller label left alone.
TEST(HanziValueRecutTest, ANameWithoutALabelsGapIsTakenByHeight) {
  Fixture f(80);
  f.AddRecord(30, 45, kTop, kBottom, 401, 120);
  f.AddRecord(46, 105, kTop, kBottom, 402, 120);
  f.AddRecord(110, 145, kTop, kBottom, 403, 120);
  EXPECT_TRUE(RecutNameAfterLabel(f.ctx, f.segments));
  EXPECT_EQ(f.Read(), kName);
}

// The nation at the end of the sex line, after the sex and the smaller
// label: three hanzi read as two joined records (蒙古 read 黠, 鄂温克 read
// 鄂11甓克) are cut again, the sex and the label left alone; a value read
// whole stays.
TEST(HanziValueRecutTest, TheNationAfterTheSexAndLabelIsCutAgainIntoHanzi) {
  constexpr int kShift = 60;
  const Records nation = {{Fixture::kSex, 2}, {kLabel, kShift + 2}, {301, kShift + 30}, {302, kShift + 70},
                          {303, kShift + 110}};
  struct Case {
    std::string what;
    std::vector<Rec> records;
    bool cut;
  } cases[] = {
      {"joined into two records", {{30, 95, kTop, kBottom, 401}, {96, 145, kTop, kBottom, 402}}, true},
      {"read whole",
       {{30, 65, kTop, kBottom, 401}, {70, 105, kTop, kBottom, 402}, {110, 145, kTop, kBottom, 403}},
       false},
  };
  for (const Case& c : cases) {
    Fixture f(80, kShift, true);
    Records before = {{Fixture::kSex, 2}, {kLabel, kShift + 2}};
    for (const Rec& r : c.records) {
      f.AddRecord(kShift + r.l, kShift + r.r, r.t, r.b, r.cls, 120);
      before.emplace_back(r.cls, kShift + r.l);
    }
    EXPECT_EQ(RecutNationValue(f.ctx, f.segments), c.cut) << c.what;
    EXPECT_EQ(f.Read(), c.cut ? nation : before) << c.what;
  }
}

// A nation of two dense hanzi joined into one record by close print (蒙古
// read 骷, 74 columns beside a sex 33 wide) whose hanzi, cut apart, read no
// better than 285: no cutting reads fairly, and the value is cut into the
// hanzi whose candidates spell a listed nation (here 301 302, weighed by
// their scores). A cutting that spells none, or a value without a joined
// record, stays.
int SpellsThreeHundredOneTwo(const std::vector<const BoxResult*>& cells, int& value) {
  if (cells.size() != 2 || cells[0]->classes[0] != 301 || cells[1]->classes[0] != 302) return -1;
  value = 7;
  return cells[0]->scores[0] + cells[1]->scores[0];
}
int SpellsNothing(const std::vector<const BoxResult*>& /*cells*/, int& /*value*/) { return -1; }

TEST(HanziValueRecutTest, AJoinedNationReadPoorlyIsCutIntoTheHanziOfAListedNation) {
  constexpr int kShift = 60;
  struct Case {
    std::string what;
    std::vector<Rec> records;
    ListedValueCost listed;
    bool cut;
  } cases[] = {
      {"two hanzi joined, their cells spelling a listed nation",
       {{30, 105, kTop, kBottom, 401}},
       SpellsThreeHundredOneTwo,
       true},
      {"two hanzi joined, their cells spelling none", {{30, 105, kTop, kBottom, 401}}, SpellsNothing, false},
      {"two hanzi read apart",
       {{30, 65, kTop, kBottom, 401}, {70, 105, kTop, kBottom, 402}},
       SpellsThreeHundredOneTwo,
       false},
  };
  for (const Case& c : cases) {
    Fixture f(285, kShift, true);
    Records before = {{Fixture::kSex, 2}, {kLabel, kShift + 2}};
    for (const Rec& r : c.records) {
      f.AddRecord(kShift + r.l, kShift + r.r, r.t, r.b, r.cls, 300);
      before.emplace_back(r.cls, kShift + r.l);
    }
    EXPECT_FALSE(RecutNationValue(f.ctx, f.segments)) << c.what;
    EXPECT_EQ(RecutNationByList(f.ctx, f.segments, c.listed), c.cut) << c.what;
    const Records cut = {{Fixture::kSex, 2}, {kLabel, kShift + 2}, {301, kShift + 30}, {302, kShift + 70}};
    EXPECT_EQ(f.Read(), c.cut ? cut : before) << c.what;
  }
}

// An issuing authority: a place of three hanzi (a city and its 市) at
// columns 30, 70 and 110, each its own segment drawn as a frame that read
// alone reads 301-303, then 公安局 read well at columns 150, 190 and 230.
struct AuthorityFixture {
  AuthorityFixture() : line(300, 50) {
    line.Attach(ctx, classifier);
    for (int k = 0; k < 3; ++k) {
      Frame(kValue[k], kTop, kValue[k] + 35, kBottom);
      classifier.Answer(kValue[k], kValue[k] + 35, {{301 + k}, {80}});
    }
  }
  void Frame(int l, int t, int r, int b) { line.FramedSegment(ctx, segments++, l, t, r, b); }
  // The place's records as given, then the bureau's, read `bureau` (公安局
  // unless another reading is given).
  void Read(const std::vector<Rec>& place, const std::vector<int>& bureau) {
    const auto add = [&](int l, int r, int cls) { AddRecord(ctx.line.records, l, kTop, r, kBottom, cls, 120); };
    for (const Rec& r : place) add(r.l, r.r, r.cls);
    for (std::size_t k = 0; k < bureau.size(); ++k) {
      const int left = 150 + 40 * static_cast<int>(k);
      Frame(left, kTop, left + 35, kBottom);
      add(left, left + 35, bureau[k]);
    }
  }
  std::vector<int> Classes() const {
    std::vector<int> out;
    for (int i = 0; i < ctx.line.records.count; ++i) out.push_back(ctx.line.records.records[static_cast<std::size_t>(i)].classes[0]);
    return out;
  }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;
};

int ClassOf(const char* utf8) { return shared::ClassesOfText(utf8)->front(); }

// The place before the authority's 公安 read as pieces (普 read 119) or as
// one record over three hanzi (溧阳市 read 黼) is cut again into hanzi, the
// bureau's words after it left alone; a place read as whole hanzi stays,
// and so does a line with no 公安 read, whose place cannot be told apart.
TEST(HanziValueRecutTest, ThePlaceBeforeAnAuthoritysBureauIsCutAgainIntoHanzi) {
  const int one = DigitClass(1), nine = DigitClass(9);
  const int gong = ClassOf("公"), an = ClassOf("安"), ju = ClassOf("局"), shi = ClassOf("市");
  const std::vector<int> bureau = {gong, an, ju};
  struct Case {
    std::string what;
    std::vector<Rec> place;
    std::vector<int> bureau;
    bool cut;
  } cases[] = {
      {"a hanzi read as 1, 1 and 9",
       {{30, 38, kTop, kBottom, one},
        {40, 48, kTop, kBottom, one},
        {52, 65, kTop, kBottom, nine},
        {70, 105, kTop, kBottom, 402},
        {110, 145, kTop, kBottom, shi}},
       bureau,
       true},
      {"three hanzi read as one record", {{30, 145, kTop, kBottom, 401}}, bureau, true},
      {"every record a whole hanzi",
       {{30, 65, kTop, kBottom, 401}, {70, 105, kTop, kBottom, 402}, {110, 145, kTop, kBottom, shi}},
       bureau,
       false},
      {"no 公安 read",
       {{30, 38, kTop, kBottom, one}, {40, 65, kTop, kBottom, nine}, {70, 105, kTop, kBottom, 402},
        {110, 145, kTop, kBottom, shi}},
       {gong, ClassOf("女"), ju},
       false},
  };
  for (const Case& c : cases) {
    AuthorityFixture f;
    f.Read(c.place, c.bureau);
    std::vector<int> before;
    for (const Rec& r : c.place) before.push_back(r.cls);
    before.insert(before.end(), c.bureau.begin(), c.bureau.end());
    std::vector<int> cut = {301, 302, 303};
    cut.insert(cut.end(), c.bureau.begin(), c.bureau.end());
    EXPECT_EQ(RecutAuthorityPlace(f.ctx, f.segments), c.cut) << c.what;
    EXPECT_EQ(f.Classes(), c.cut ? cut : before) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
