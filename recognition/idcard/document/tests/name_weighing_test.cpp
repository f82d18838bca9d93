// A kind-1 front's name weighed by its cells' next candidates: what takes
// a candidate's place and what stays as read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/kind1/name_weighing.h"
#include "recognition/idcard/segmentation/candidate_rules.h"

namespace mirrit::idcard {
namespace {

// A line of cells read `read` (UTF-8), each cell with its next candidates
// (one string of hanzi per cell).
CardLineRecord NameLine(const std::string& read, const std::vector<std::string>& alternatives) {
  CardLineRecord r;
  const std::string text = korvan::text::Gbk(read);
  std::copy(text.begin(), text.end(), r.line.text.begin());
  for (std::size_t k = 0; k < alternatives.size(); ++k) {
    const std::string a = korvan::text::Gbk(alternatives[k]);
    std::copy_n(a.begin(), std::min<std::size_t>(a.size(), 2 * kCellAlternatives),
                r.line.alternatives.begin() + static_cast<std::ptrdiff_t>(2 * kCellAlternatives * k));
  }
  return r;
}

TEST(NameWeighingTest, CandidatesTakeTheCellsPlaceOnlyWhereTheNameTellsThem) {
  struct Case {
    const char* read;
    std::vector<std::string> alternatives;
    int first;
    const char* want;
  } const cases[] = {
      // A given name's hanzi rare in given names, its next candidate common.
      {"曲秀围", {"西", "季", "国目口日"}, 0, "曲秀国"},
      {"钟离别杰", {"", "高", "刚副瓢削", "奏"}, 0, "钟离刚杰"},
      {"曲嶂新", {"西", "峰蜂峄峥", "亲"}, 0, "曲峰新"},
      // Behind the label's cells.
      {"姓名曲秀围", {"", "", "西", "季", "国目口日"}, 2, "曲秀国"},
      // The first of its next candidates common in given names, however far
      // down; none common leaves it; a common read stays.
      {"曲秀围", {"西", "季", "口目国日"}, 0, "曲秀国"},
      {"熊峰艳目", {"", "", "", "周圃国屈"}, 0, "熊峰艳国"},
      {"曲秀围", {"西", "季", "圃屈"}, 0, "曲秀围"},
      {"王风", {"", "凤"}, 0, "王风"},
      // The surname is no given name: a rare surname stays (丛 with 从).
      {"丛秀", {"从", ""}, 0, "丛秀"},
      // The second half of a two-character surname from its candidates in a
      // name of four, and it is no given name then.
      {"端未南杰", {"", "木末", "", ""}, 0, "端木南杰"},
      {"诸葛辉", {"", "喜岳", ""}, 0, "诸葛辉"},
      {"尉迟平", {"", "退运", ""}, 0, "尉迟平"},
      {"尉退平安", {"", "迟运", "", ""}, 0, "尉迟平安"},
      {"尉退平", {"", "迟", ""}, 0, "尉退平"},
      // Its first half from the first cell's candidates, in a name of four.
      {"童甫海志", {"皇", "", "", ""}, 0, "皇甫海志"},
      {"童甫海", {"皇", "", ""}, 0, "童甫海"},
      // A first character that no surname is takes the first of its next
      // three candidates that is one; a surname read stays.
      {"昌成嘉泽", {"吕目口日", "", "", ""}, 0, "吕成嘉泽"},
      {"昌艳林", {"目晶吕出", "", ""}, 0, "吕艳林"},
      {"姓名昌艳", {"", "", "目吕", ""}, 2, "吕艳"},
      {"昌艳林", {"目口日吕", "", ""}, 0, "昌艳林"},
      {"余兰", {"佘", ""}, 0, "余兰"},
      // A cell no hanzi leaves the name as read.
      {"曲秀11围", {"", "", "", "国"}, 0, "曲秀11围"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(WeighedName(NameLine(c.read, c.alternatives), c.first)), c.want) << c.read;
}

// With the cells' glyphs (hand-made prototypes: a class's distance is the
// square of its root, the others lie far), a first cell read as no surname
// takes the candidate its glyph lies nearest as surnames are weighed, a
// core surname's distance a fifth less (龙 read 坨, 尼 before 龙 among the
// candidates); a given name's hanzi read as one rare in given names whose
// candidates hold no common one takes the common hanzi its glyph lies
// nearer than the one read (陋 read for 艳, which the classifier's coarse
// passes had dropped).
TEST(NameWeighingTest, GlyphDistancesWeighTheSurnameAndTheGivenName) {
  struct Case {
    const char* read;
    std::vector<std::string> alternatives;
    int cell;  // the cell given the glyph
    std::vector<std::pair<const char*, int>> roots;
    const char* want;
  } const cases[] = {
      {"坨佳睿", {"尼龙舵花", "", ""}, 0, {{"尼", 10}, {"龙", 11}}, "龙佳睿"},
      {"坨佳睿", {"尼龙舵花", "", ""}, 0, {{"尼", 10}, {"龙", 12}}, "尼佳睿"},
      {"坨佳睿", {"舵尼龙", "", ""}, 0, {{"尼", 12}, {"龙", 10}}, "龙佳睿"},
      {"坨佳睿", {"尼龙舵花", "", ""}, -1, {{"尼", 10}, {"龙", 11}}, "尼佳睿"},
      {"张陋", {"", "隐融隆匦"}, 1, {{"陋", 12}, {"艳", 10}, {"丽", 11}}, "张艳"},
      {"张陋", {"", "隐融隆匦"}, 1, {{"陋", 12}, {"艳", 13}}, "张陋"},
      {"张陋", {"", "隐融隆匦"}, -1, {{"陋", 12}, {"艳", 10}}, "张陋"},
      {"张丽", {"", "隐融隆匦"}, 1, {{"丽", 12}, {"艳", 10}}, "张丽"},
      {"张陋", {"", "隐国隆匦"}, 1, {{"陋", 12}, {"艳", 10}}, "张国"},
  };
  for (const Case& c : cases) {
    testing::InstallFarModel();
    for (const auto& [hanzi, root] : c.roots) testing::SetSubDistance(HanziClassOf(hanzi), root);
    CardLineRecord line = NameLine(c.read, c.alternatives);
    if (c.cell >= 0) {
      line.line.has_glyph[static_cast<std::size_t>(c.cell)] = true;
      line.line.glyphs[static_cast<std::size_t>(c.cell)] = testing::QueryVector();
    }
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(WeighedName(line, 0)), c.want) << c.read << " " << c.alternatives[0];
  }
}

}  // namespace
}  // namespace mirrit::idcard
