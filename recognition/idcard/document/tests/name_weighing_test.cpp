// A kind-1 front's name weighed by its cells' next candidates: what takes
// a candidate's place and what stays as read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/kind1/name_weighing.h"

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

}  // namespace
}  // namespace mirrit::idcard
