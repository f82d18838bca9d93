#include "recognition/idcard/segmentation/touching_print_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
namespace {

constexpr int kHanzi = 100;  // a hanzi of the line read well
constexpr int kTop = 5, kBottom = 40;
constexpr int kHanziWidth = 36;

// Three hanzi 36 columns wide and high read well from column 5, then four
// hanzi drawn as frames at 125, 164, 203 and 242, joined along their foot
// by spread ink (one segment, 125-277).
struct Fixture {
  Fixture() : line(320, 50) {
    line.Attach(ctx, classifier);
    for (int k = 0; k < 3; ++k) {
      Frame(segments, 5 + 40 * k);
      AddRecord(5 + 40 * k, 5 + 40 * k + 35, kHanzi, 50);
      Enter(segments++, 5 + 40 * k, 5 + 40 * k + 35);
    }
    for (const int l : kJoined) Frame(segments, l);
    for (const int gap : {161, 200, 239}) line.Box(segments, gap, kBottom, gap + 2, kBottom);
    Enter(segments++, 125, 277);
  }
  static constexpr int kJoined[] = {125, 164, 203, 242};
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  void Frame(int s, int l) { line.Frame(s, l, kTop, l + 35, kBottom); }
  void Enter(int s, int l, int r) { LabelLine::Enter(ctx, s, l, kTop, r, kBottom); }
  void AddRecord(int l, int r, int cls, int score) {
    testing::AddRecord(ctx.line.records, l, kTop, r, kBottom, cls, score);
  }
  // Each joined hanzi, cut at the middle of the gaps, reads as 301-304.
  void AnswerHanzi(int score) {
    const int cells[4][2] = {{125, 161}, {162, 200}, {201, 239}, {240, 277}};
    for (int k = 0; k < 4; ++k) classifier.Answer(cells[k][0], cells[k][1], {{301 + k}, {score}});
  }
  std::vector<std::pair<int, int>> Tail() const { return ClassesAndLefts(ctx.line.records, 3); }
};

using Tail = std::vector<std::pair<int, int>>;
const Tail kCut = {{301, 125}, {302, 162}, {303, 201}, {304, 240}};

// Four hanzi read as three records out of step with them (each holding
// parts of two, 渝北区南山街道文 read 谰臣攀…), or left unread: the run is cut
// again as a whole where its cells read well on the whole and clearly
// better than the records.
TEST(TouchingPrintRunsTest, RunOutOfStepOrUnreadIsCutAgainAsAWhole) {
  struct Case {
    std::string what;
    int records;  // 0: the joined ink left unread; else records out of step
    int record_score, cell_score;
    bool cut;
  } cases[] = {
      {"three records out of step", 3, 250, 100, true},
      {"cells each fair, on average poor", 3, 250, 200, false},
      {"records read as well as the cells", 3, 130, 100, false},
      {"two poor records of a narrower run", 2, 250, 100, true},
      {"the joined ink unread", 0, 0, 100, true},
      {"the joined ink unread, cells poor", 0, 0, 255, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.AnswerHanzi(c.cell_score);
    Tail before;
    for (int k = 0; k < c.records; ++k) {
      const int l = 125 + k * 153 / c.records, r = 125 + (k + 1) * 153 / c.records - 1;
      f.AddRecord(l, r, 200 + k, c.record_score);
      before.emplace_back(200 + k, l);
    }
    EXPECT_EQ(RecutPoorRuns(f.ctx, f.segments, kHanziWidth), c.cut ? 1 : 0) << c.what;
    EXPECT_EQ(f.Tail(), c.cut ? kCut : before) << c.what;
  }
}

// A run is cut again only between records read well; one poor record alone
// is left to the regrouping of a few records.
TEST(TouchingPrintRunsTest, OnePoorRecordIsNoRun) {
  Fixture f;
  f.AnswerHanzi(100);
  f.AddRecord(125, 277, 200, 300);
  EXPECT_EQ(RecutPoorRuns(f.ctx, f.segments, kHanziWidth), 0);
  EXPECT_EQ(f.Tail(), (Tail{{200, 125}}));
}

// On an address line a lone digit between hanzi, before what no number
// ends with, is a hanzi's stem however well it reads (镇幸福小区 read 钉冒鞭1讴,
// the 1 at 190): it joins the poor records beside it into one run. The four
// joined hanzi read as a poor record at 125-175, a 1 at 176-187 read at
// 150 and a poor record at 188-277 after it.
TEST(TouchingPrintRunsTest, ALoneDigitAmidPoorHanziOfAnAddressJoinsTheirRun) {
  const int hao = (*shared::ClassesOfText("号"))[0];
  struct Case {
    std::string what;
    bool address_line;
    int after;  // the class of the record after the digit
    bool cut;
  } cases[] = {
      {"amid an address's hanzi", true, 201, true},
      {"not an address line", false, 201, false},
      {"before 号, a number", true, hao, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.AnswerHanzi(100);
    f.AddRecord(125, 175, 200, 250);
    f.AddRecord(176, 187, shared::DigitClass(1), 150);
    f.AddRecord(188, 277, c.after, 250);
    const Tail before = {{200, 125}, {shared::DigitClass(1), 176}, {c.after, 188}};
    EXPECT_EQ(RecutPoorRuns(f.ctx, f.segments, kHanziWidth), c.cut ? 1 : 0) << c.what;
    EXPECT_EQ(f.Tail(), c.cut ? kCut : before) << c.what;
  }
}

// On a line of places a run is also cut at the line's hanzi pitch (40
// columns, the fixture's first three hanzi) from its ends: four hanzi
// whose gaps spread ink filled, the last narrower (frames at 125-160,
// 165-200, 205-240 and 245-270, the gaps inked; 十八里店社区71 read
// 十7钥瞩壶登1), read as two poor records out of step, are cut where the
// pitch from the run's left falls, at 164, 204 and 244; their even cuts
// and least ink fall inside the frames. Other lines keep the records.
TEST(TouchingPrintRunsTest, ARunOnALineOfPlacesIsCutAtTheLinesPitch) {
  for (const bool address_line : {true, false}) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(320, 50);
    line.Attach(ctx, classifier);
    ctx.line.address_line = address_line;
    int segments = 0;
    for (int k = 0; k < 3; ++k) {
      line.Frame(segments, 5 + 40 * k, kTop, 5 + 40 * k + 35, kBottom);
      AddRecord(ctx.line.records, 5 + 40 * k, kTop, 5 + 40 * k + 35, kBottom, kHanzi, 50);
      LabelLine::Enter(ctx, segments++, 5 + 40 * k, kTop, 5 + 40 * k + 35, kBottom);
    }
    for (const int l : {125, 165, 205}) line.Frame(segments, l, kTop, l + 35, kBottom);
    line.Frame(segments, 245, kTop, 270, kBottom);
    for (const int gap : {161, 201, 241}) line.Box(segments, gap, kTop, gap + 3, kBottom);
    LabelLine::Enter(ctx, segments++, 125, kTop, 270, kBottom);
    AddRecord(ctx.line.records, 125, kTop, 190, kBottom, 200, 250);
    AddRecord(ctx.line.records, 191, kTop, 270, kBottom, 201, 250);
    classifier.Answer(125, 164, {{301}, {100}});
    classifier.Answer(165, 204, {{302}, {100}});
    classifier.Answer(205, 244, {{303}, {100}});
    classifier.Answer(245, 270, {{304}, {100}});
    EXPECT_EQ(RecutPoorRuns(ctx, segments, kHanziWidth), address_line ? 1 : 0) << address_line;
    const Tail expected =
        address_line ? Tail{{301, 125}, {302, 165}, {303, 205}, {304, 245}} : Tail{{200, 125}, {201, 191}};
    EXPECT_EQ(ClassesAndLefts(ctx.line.records, 3), expected) << address_line;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
