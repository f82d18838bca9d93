#include "recognition/idcard/document/kind1/address_number_cells.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard::address_cells {
namespace {

// A digit's box: at most this percent as wide as high. Glyphs widened by
// 1.08 with spread ink set a serifed 1 read 土 or 上 in a box 26-28 wide
// and 34-35 high (0.76-0.80; varied print, documents 20001-21000), where
// the line's hanzi stand about square.
constexpr int kDigitBoxPercent = 82;

// The digit a hanzi cell k stands for when it is in a digit's box
// (kDigitBoxPercent; digits stand 0.4-0.65 as wide as high, hanzi about
// square) and is one a serifed 1 is read as (土, 上, 工, 士, 卫; with spread
// ink and a thin vertical also 二, 丑, 王, 玉 as on the backs' dates; a
// heavy sans 1 touching the hanzi before it 尘, 街10号 read 街尘0号, 26
// columns by 36 rows beside a 0 of 31 by 36, documents 26001-27000) or has
// a digit among its first candidates (a 7 read 丁); else '\0'. A cell read
// as a number's unit word is that word: a serif 号 stands in a digit's box
// too (30 columns beside a height of 41) with a 0 among its candidates.
char DigitInDigitBox(const CardLineRecord& l, int k) {
  if (!l.Has(k) || !l.Wide(k) || 100 * l.W(k) > kDigitBoxPercent * l.H(k) || k >= kMaxLineCharacters) return '\0';
  for (const char* unit : {"单", "号", "室", "组", "幢", "楼"})
    if (l.Is(k, G(unit))) return '\0';
  char digit = l.line.digit[static_cast<std::size_t>(k)];
  for (const char* one : {"土", "上", "工", "士", "卫", "二", "丑", "王", "玉", "尘"})
    if (l.Is(k, G(one))) digit = '1';
  return digit;
}

// Median height of the line's digit cells, 0 when there is none.
int32_t DigitHeight(const CardLineRecord& l) {
  std::vector<int32_t> heights;
  for (int k = 0; l.Has(k); ++k)
    if (l.DigitCell(k)) heights.push_back(l.H(k));
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
  return heights[heights.size() / 2];
}

}  // namespace

// Median width of the hanzi cells before cell `end`, 0 when there is none.
int32_t HanziWidth(const CardLineRecord& l, int end) {
  std::vector<int32_t> widths;
  for (int k = 0; k < end && l.Has(k); ++k)
    if (l.Wide(k)) widths.push_back(l.W(k));
  if (widths.empty()) return 0;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  return widths[widths.size() / 2];
}

// The digit cell k of an address line stands for when it is a digit read
// as a hanzi (DigitInDigitBox), else '\0': one of a run of such cells that
// stands beside a digit, before the unit a number is printed with or last
// on its line, the unit wrapped onto the next (seen on the independently
// drawn cards of documents 1-1000 and, varied print, 20001-21000). A
// number's first two digits can both be so read (11号 read 土土号, 1133室
// read 工土33室, varied print, documents 24001-25000).
char DigitReadAsHanzi(const CardLineRecord& l, int k) {
  const char digit = DigitInDigitBox(l, k);
  if (digit == '\0') return '\0';
  int first = k, last = k;
  while (first > 0 && DigitInDigitBox(l, first - 1) != '\0') --first;
  while (DigitInDigitBox(l, last + 1) != '\0') ++last;
  bool beside = l.DigitCell(first - 1) || l.DigitCell(last + 1) || !l.Has(last + 1);
  for (const char* unit : {"单", "号", "室", "组", "幢", "楼"}) beside = beside || l.Is(last + 1, G(unit));
  return beside ? digit : '\0';
}

// Whether cell k is a house number's two serifed 1s read as one hanzi (直,
// 且, 萁, 置, 重, as the dates' pairs are): beside a digit, no higher than
// that digit and its tenth (a 直 of 36 rows beside a 2 of 37 on the
// independently drawn cards of documents 1-1000, where the line's hanzi
// stand 42-44), and no wider than two such digits and their gap; or, the
// whole number, right before its 号 and lower than that 号 by a tenth at
// least (a 且 of 39 rows before a 号 of 45, varied print, documents
// 20001-21000), no wider than the line's hanzi; or the number's first
// digits last on their line, the number going on at the next line's start
// (和平路11 | 6号 read 和平路笪 | 6号: 35 rows beside a 路 of 45, 47 columns
// beside hanzi of 40-44, varied print, documents 20001-21000), lower than
// the hanzi before them by a tenth at least and no wider than 1.2 of the
// line's hanzi. Heavy serif print joins them into 竹 (友谊小区11号楼 read
// 小区竹号楼: 37 rows before a 号 of 41, as high as the line's digits of
// 36-37, documents 26001-27000 of the varied cards): before its 号 the
// whole number is also taken when no higher than the line's digits and
// their tenth, where the line's hanzi stand 41-44. The number's last
// digits wrapped onto the next line's start with its 号, after a digit
// ending the line before (中山路3 | 11号 read 中山路3 | 复号: 50 columns by 34
// rows beside a 号 of 46 by 41, 笪 among its candidates; varied print,
// documents 30001-31000), are taken by the 号 alone: lower than it by a
// tenth at least and no wider than a quarter over it, a look-alike of the
// pair read or among the cell's candidates. An address sets nothing but a
// number's digits between a digit and its 号.
bool PairOfOnes(const CardLineRecord& l, int k, bool next_starts_digit, bool first_after_digit) {
  if (!l.Wide(k)) return false;
  bool look_alike = false, among_candidates = false;
  for (const char* pair : {"直", "且", "萁", "置", "重", "笪", "竹"}) {
    look_alike = look_alike || l.Is(k, G(pair));
    among_candidates = among_candidates || l.Alternative(k, G(pair));
  }
  if (first_after_digit && l.Is(k + 1, G("号")) && (look_alike || among_candidates) && 10 * l.H(k) <= 9 * l.H(k + 1) &&
      4 * l.W(k) <= 5 * l.W(k + 1))
    return true;
  if (!look_alike) return false;
  if (next_starts_digit && !l.Has(k + 1) && l.Wide(k - 1) && 10 * l.H(k) <= 9 * l.H(k - 1) &&
      5 * l.W(k) <= 6 * HanziWidth(l, k))
    return true;
  for (const int d : {k - 1, k + 1}) {
    if (!l.DigitCell(d)) continue;
    if (10 * l.H(k) <= 11 * l.H(d) && l.W(k) <= 2 * l.W(d) + 10) return true;
  }
  const int32_t digits = DigitHeight(l);
  const bool low = 10 * l.H(k) <= 9 * l.H(k + 1) || (digits > 0 && 10 * l.H(k) <= 11 * digits);
  return l.Is(k + 1, G("号")) && low && 10 * l.W(k) <= 11 * HanziWidth(l, k);
}

// A village's group number ends the line ("村11组"): a serifed 1 joined to
// the 纟 of 组 is read as 丝 before a 且, or the 1 and the whole 组 as one
// hanzi a third wider than the line's others at least (盥, 瑚: 1.51 times
// the middle width of the hanzi before them on the independently drawn
// cards of documents 1-1000, where a 组 read whole stands at most 1.08).
// Answers the first
// cell to be read "1组" (behind 村 and the group's other digits), -1 when
// the line ends otherwise.
int VillageGroupOne(const CardLineRecord& l) {
  const int m = l.Cells();
  int k = -1;
  if (m >= 3 && l.Is(m - 2, G("丝")) && l.Is(m - 1, G("且")))
    k = m - 2;
  else if (m >= 2 && l.Wide(m - 1) && !l.Is(m - 1, G("组")) && 3 * l.W(m - 1) >= 4 * HanziWidth(l, m - 1))
    k = m - 1;
  if (k < 0) return -1;
  int before = k - 1;
  while (l.DigitCell(before)) --before;
  return l.Is(before, G("村")) ? k : -1;
}

// Whether cell k is a digit read from a speck between two characters: a
// third as high as the lower of them or less (a 1 of 5 rows between a 4
// and a 号 of 41 and 47 on the independently drawn cards of documents
// 1-1000, where a digit of an address stands at least half as high as
// those beside it).
bool SpeckDigit(const CardLineRecord& l, int k) {
  return k > 0 && l.DigitCell(k) && l.Has(k + 1) && 3 * l.H(k) <= std::min(l.H(k - 1), l.H(k + 1));
}

// Whether cell k is a sliver cut from the right edge of the digit before
// it and read "1": touching that digit, a quarter of its width or less and
// shorter than it by a fifth at least (3 columns of 28 rows behind a 3 of
// 23 by 40, varied print, documents 20001-21000), where a printed 1 stands
// as high as its number's digits and at least half as wide.
bool DigitSliver(const CardLineRecord& l, int k) {
  return l.Is(k, "1") && l.DigitCell(k - 1) && l.L(k) <= l.R(k - 1) && 4 * l.W(k) <= l.W(k - 1) &&
         5 * l.H(k) <= 4 * l.H(k - 1);
}

// Whether cell k is a sliver cut from the right edge of the hanzi before
// a number and read "1": touching that hanzi, before a digit and a quarter
// of its width or less (区2 touching read 区12: 3 columns of 37 rows
// before a 2 of 20 by 32, varied print, documents 26001-27000), where a
// printed 1 stands at least half as wide as its number's other digits.
bool HanziSliver(const CardLineRecord& l, int k) {
  return l.Is(k, "1") && l.Wide(k - 1) && l.DigitCell(k + 1) && l.L(k) <= l.R(k - 1) && 4 * l.W(k) <= l.W(k + 1);
}

// The cells a 号 behind a number's digits is read as, 0 when cell k is no
// such: a hanzi in a hanzi's box that no number is printed with (考, 写, 导,
// 琴, what heavy print makes of 号), one cell; or a 号 cut down the middle
// into a "1" and 圭, the two no wider than a hanzi of the line, two cells
// (seen on the independently drawn cards of documents 1-1000).
int NumberMarkCells(const CardLineRecord& l, int k) {
  if (!l.DigitCell(k - 1) && DigitReadAsHanzi(l, k - 1) == '\0') return 0;
  if (l.Wide(k) && 4 * l.W(k) > 3 * l.H(k)) {
    for (const char* look_alike : {"考", "写", "导", "琴"})
      if (l.Is(k, G(look_alike))) return 1;
    return 0;
  }
  if (l.Is(k, "1") && l.Is(k + 1, G("圭")) && 10 * (l.R(k + 1) - l.L(k)) <= 11 * HanziWidth(l, l.Cells())) return 2;
  return 0;
}

// The cells a unit's 单 before 元 (on the line, or first on the next line
// when cell k ends it) is read as, "" when cell k is no such: heavy print
// turns 单 into hanzi no address word is (挚, 弹); behind a digit it is 单;
// behind 楼 with no digit the unit's serifed 1 joined to 单 reads as one
// hanzi, 1.5 times the middle width of the line's hanzi before it on the
// independently drawn cards of documents 1-1000, where a 单 read alone
// stands at most 1.1 times (1.3 taken).
const char* UnitWordCells(const CardLineRecord& l, int k, bool next_starts_yuan) {
  const bool yuan_next = l.Has(k + 1) ? l.Is(k + 1, G("元")) : next_starts_yuan;
  if (!l.Wide(k) || l.Is(k, G("单")) || !yuan_next) return "";
  if (l.DigitCell(k - 1)) return G("单");
  if (l.Is(k - 1, G("楼")) && 10 * l.W(k) >= 13 * HanziWidth(l, k)) {
    static const std::string one_unit = std::string("1") + G("单");
    return one_unit.c_str();
  }
  return "";
}

// Whether cell k is the left stroke of a unit's 单 cut off and read "1"
// behind the unit's number: a "1" after a digit, shorter than that digit by
// a fifth at least and reaching into the cell behind it, which is read 单
// or a look-alike of it before 元. Serif bold print cut 单 so on three of
// the independently drawn cards of documents 10001-11000: the stroke stood
// 24-25 rows beside digits of 35-37 and overlapped the rest of 单 (read 节,
// 谚) by 4 columns; a printed 1 stands as high as its number's digits.
bool UnitWordPiece(const CardLineRecord& l, int k, bool next_starts_yuan) {
  if (!l.Is(k, "1") || !l.DigitCell(k - 1) || !l.Wide(k + 1)) return false;
  if (l.R(k) <= l.L(k + 1) || 5 * l.H(k) > 4 * l.H(k - 1)) return false;
  const bool yuan_next = l.Has(k + 2) ? l.Is(k + 2, G("元")) : next_starts_yuan;
  return (l.Is(k + 1, G("单")) && yuan_next) || UnitWordCells(l, k + 1, next_starts_yuan)[0] != '\0';
}

// Whether cell k is the 元 of a unit's 单元 whose hooked right stroke was
// cut off and read "1": the address so far ends with 单 (on this line or,
// 元 wrapped to the next line's start, the line before), the cell holds 元
// among its next candidates, and the "1" after it touches it and the two
// stand no wider than a tenth over the line's other hanzi (4单 | 元372号 read
// 4单 | 天1372号: 天 36 and the stroke 10 columns, touching, beside a 号 of
// 46; varied print, documents 30001-31000). A room number's 1 behind a
// whole 元 stands the gap between characters apart from it.
bool YuanCutFromItsStroke(const std::string& last, const CardLineRecord& l, int k) {
  const std::string dan = G("单");
  if (last.size() < 2 || last.compare(last.size() - 2, 2, dan) != 0) return false;
  if (!l.Wide(k) || l.Is(k, G("元")) || !l.Alternative(k, G("元")) || !l.Is(k + 1, "1")) return false;
  std::vector<int32_t> widths;
  for (int j = 0; l.Has(j); ++j)
    if (j != k && l.Wide(j)) widths.push_back(l.W(j));
  if (widths.empty()) return false;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  const int32_t hanzi = widths[widths.size() / 2];
  return l.L(k + 1) <= l.R(k) && 10 * (l.R(k + 1) - l.L(k)) <= 11 * hanzi;
}

}  // namespace mirrit::idcard::address_cells
