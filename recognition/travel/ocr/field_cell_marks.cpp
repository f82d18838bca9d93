/*
 * Sets the marks of a field line from the classes, scores and boxes of its cells. MarkFieldCells
 * clears the marks, writes two sentinels and walks the line from left to right; in each cell a
 * matching step mostly ends the work, and totals gathered on the way may remove marks at the end.
 * Changes are made in place, so later cells see the corrected classes before them.
 * MarkRegularHanzi and MarkLoweredDigits clear nothing first and replace the marks of the cells
 * they match, so they must run after MarkFieldCells to have a lasting effect.
 */
#include "recognition/travel/ocr/field_cell_marks.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace mirrit::travel {
namespace {

// Latin classes by their character.
constexpr int L(char c) { return kLatinClassBase + (c - '!'); }

constexpr int kNone = -1;
constexpr int kLevelOneEnd = 3755;
constexpr int kLatinEnd = 9003;
constexpr int kRejectBest = 120;
constexpr int kRejectNext = 121;

// Hanzi classes the rules name.
enum Hanzi : int {
  kYi = 3222, kShi = 2457, kCeng = 254, kChang = 288, kZheng = 3570, kHua = 1047, kChuan = 383, kShu = 2523,
  kXiu = 3070, kWei = 2851, kLe = 1640, kJiao = 1269, kQi = 2131, kHao = 976, kDan = 474, kDeng = 509,
  kGuan = 905, kDang = 490, kMen = 1822, kNian = 1953, kYue = 3417, kCai = 225, kDai = 465, kJia = 1182,
  kHang = 3055, kZhu = 3645, kDi = 527, kJie = 1276, kZhi = 3585, kZhiStraight = 3588, kJi = 3756,
  kHuaSpeech = 1049, kBan = 75, kShou = 2497, kZhai = 3489, kXian = 2976, kBian = 157, kMa = 1766,
  kTong = 2744, kLi = 1591, kDian = 540, kDong = 578, kMenPlural = 1824, kQu = 2251, kXiao = 3008,
  kHu = 1023, kQuArea = 2249, kJiReach = 1143, kLou = 1696, kXiang = 2980, kGang = 810, kZhuan = 3675,
  kEr = 657, kSan = 2348, kBi = 133, kBianDistinguish = 163,
};
constexpr int kWideNumberClass = 9185;
constexpr int kRomanFirst = 8965, kRomanLast = 8968;
constexpr int kSymbolAbove1 = 9170, kSymbolAbove2 = 9173;
constexpr int kRegularSymbol = 9195;
constexpr int kPercent = 8978;

// The last two are Latin classes: 8842 is the comma and 8877 the capital O, which counts as a
// zero.
constexpr int kNumerals[] = {42, 657, 1352, 1664, 1686, 2130, 2348, 2457, 2573, 2888, 3222, 8842, 8877};
// Units and separator words of an address.
constexpr int kAddressUnits[] = {254,  392,  976,  1177, 1275, 1696, 1714, 3559, 2249, 2493, 2716, 2198, 2992,
                                 3385, 3409, 3680, 965,  926,  1840, 501,  579,  688,  609,  1143, 1983, 2125,
                                 2626, 2976, 3754, 4887, 5841, 1582, 3406, 75,   1023, 1115, 1407, 3489, 3604,
                                 3675, 669,  2802, 1366, 2887, 2723, 2687, 3514, 3393};

bool OneOf(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }
bool IsLatin(int c) { return c >= kLatinClassBase && c <= kLatinEnd; }
bool IsLatinNarrow(int c) { return c >= kLatinClassBase && c <= 9002; }
bool IsHanzi(int c) { return c >= 0 && c < kLatinClassBase; }
bool IsDigit(int c) { return c >= L('0') && c <= L('9'); }
// Besides the digits these are O, l and o, which share their shape with 0 and 1.
bool IsDigitLike(int c) { return IsDigit(c) || c == 8877 || c == 8906 || c == 8909; }
bool IsCapital(int c) { return c >= L('A') && c <= L('Z'); }
bool IsAddressUnit(int c) {
  return std::find(std::begin(kAddressUnits), std::end(kAddressUnits), c) != std::end(kAddressUnits);
}

// The cells with two sentinels after the last; cells before the first are
// absent (class -1, scores 0).
struct Line {
  FieldCell* cells;
  int n;

  // The sentinels can be read like cells and give class 0, which IsHanzi accepts; an absent cell
  // gives -1, which neither IsHanzi nor IsLatin accepts.
  const FieldCell* At(int k) const { return k >= 0 && k < n + 2 ? &cells[k] : nullptr; }
  int C(int k) const { return At(k) ? At(k)->cls[0] : kNone; }
  int C1(int k) const { return At(k) ? At(k)->cls[1] : kNone; }
  int S(int k) const { return At(k) ? At(k)->score[0] : 0; }
  int S1(int k) const { return At(k) ? At(k)->score[1] : 0; }
  // Writes without a bounds test, so k must be a real cell.
  void Reject(int k) const {
    cells[k].score[0] = kRejectBest;
    cells[k].score[1] = kRejectNext;
  }
  // Ignores places outside the line, the sentinels included, so a rule may mark a neighbour
  // without testing that it exists.
  void Mark(int k, int mark) const {
    if (k >= 0 && k < n) cells[k].marks = mark;
  }
  void Set(int k, int cls) const { cells[k].cls[0] = static_cast<int16_t>(cls); }
};

// Step 4: marks that depend on the neighbours of cells after the first.
// Answers true when a rule matched (the cell is then done); *skip_next is
// set when the next cell was marked with it.
bool ContextMark(const Line& l, int i, bool* skip_next) {
  // The class before may already have been corrected in its own turn, while the two after it are
  // still as they were read. In the returns below the comma operator sets the mark first and then
  // answers true.
  const int c = l.C(i), s = l.S(i), p = l.C(i - 1), nx = l.C(i + 1), nx2 = l.C(i + 2);
  const FieldCell& cur = l.cells[i];
  if (OneOf(c, {kDan, kDeng, kGuan}) && IsCapital(p)) return l.Mark(i, kMarkApart), true;
  if (c == kDang && s < 50) return l.Mark(i, kMarkApart), true;
  if (c == kJiao && IsDigitLike(p) && IsDigitLike(nx)) return l.Mark(i, kMarkApart), true;
  if (c == kMen && s <= 34 && p >= L('2') && p <= L('9') &&
      ((nx >= L('1') && nx <= L('9')) || (nx >= L('A') && nx <= L('G')) || OneOf(nx, {L('I'), L('l'), L('t')})))
    return l.Mark(i, kMarkApart), true;
  // Two digits are needed: with one digit at the start of the line, C(i - 2) is -1 and the rule
  // fails.
  if (OneOf(c, {kNian, kYue}) && IsDigit(p) && IsDigit(l.C(i - 2))) return l.Mark(i, kMarkApart), true;
  if (OneOf(c, {kCai, kDai, kJia, kHang, kZhu}) && p == L('(') && nx == L(')')) return l.Mark(i, kMarkApart), true;
  if (OneOf(c, {kDi, kJie}) && (IsDigit(nx) || (IsDigit(p) && IsLatin(nx)))) return l.Mark(i, kMarkApart), true;
  if (c == kZhi) {
    if (p >= L('B') && p <= L('G')) return l.Mark(i, kMarkApart), true;
    if (IsDigit(nx) && (p == kQi || nx2 == kHao)) {
      // The cell before had its own turn already, so its mark is replaced here.
      l.Mark(i - 1, kMarkApart);
      return l.Mark(i, kMarkApart), true;
    }
  }
  // The gap is measured for a real next cell only, since a sentinel's empty box has no position. A
  // left column of 140 after a right column of 104 is just enough.
  if (c == kZhiStraight && s < 60 && p >= L('2') && p <= L('9') &&
      (nx == L('.') || (i + 1 < l.n && l.cells[i + 1].left - cur.right >= 36)))
    return l.Mark(i, kMarkApart), true;
  if (c == kWideNumberClass && s <= 40 && IsDigit(nx)) return l.Mark(i, kMarkApart), true;
  if (c == kJi && p == kHuaSpeech) return l.Reject(i), true;
  // The Latin letters f and r are accepted as an opening bracket too.
  if (OneOf(c, {kBan, kShou, kZhai}) && OneOf(p, {L('('), L('<'), L('f'), L('r')}) && OneOf(nx, {L(')'), L('>')})) {
    l.Mark(i, kMarkBracketed);
    l.Mark(i + 1, kMarkBracketed);
    *skip_next = true;
    return true;
  }
  if (c == kXian && IsChineseNumeralClass(p)) {
    l.Mark(i - 1, kMarkBracketed);
    return l.Mark(i, kMarkBracketed), true;
  }
  // Answers false on purpose: the later steps then see kBan, which is an address unit, while the
  // class it replaces is not.
  if (c == kBianDistinguish && p == L('(')) l.Set(i, kBan);
  return false;
}

// Step 5, for the second cell only.
void SecondCellFix(const Line& l) {
  // These rules change the class alone; a mark the first cell got in its own turn stays.
  if (l.C(1) == kBian && l.C(0) == kYi && OneOf(l.C(2), {kHao, kMa})) l.Set(0, kTong);
  if (l.C(1) == kLi && l.C(0) == kHang && l.C(2) == kDian && l.C(3) == kHuaSpeech) l.Set(1, kDong);
}

// Step 6: hanzi that stand in for Latin text after a Latin cell.
void LatinNeighbourDoubt(const Line& l, int i) {
  const int c = l.C(i);
  if (!IsLatin(l.C(i - 1))) return;
  // These two are doubted by score, the two below by their spacing whatever their score.
  bool doubt = OneOf(c, {kChuan, kMenPlural}) && l.S(i) >= 30;
  if (OneOf(c, {kQu, kXiao})) {
    const FieldCell& cur = l.cells[i];
    const int before = cur.left - l.cells[i - 1].right;
    const bool last = i == l.n - 1;
    const int after = last ? 0 : l.cells[i + 1].left - cur.right;
    // Doubtful at the end of the line, when close to Latin on both sides, or when close to the
    // Latin before with a wide gap after: 5 columns before and 30 after qualify.
    doubt = last || (before <= 8 && after <= 8 && IsLatin(l.C(i + 1))) || (before <= 8 && after >= 25);
  }
  if (doubt) {
    // Step 2 has already weighed this cell, so the raised score doesn't add to the count of
    // doubtful hanzi.
    l.cells[i].score[0] = 86;
    l.cells[i].score[1] = 88;
  }
}

bool IsZeroLike(int c) { return OneOf(c, {8846, 8877, 8909}); }

// Step 7's tests that take the mark of an address unit away again.
bool CengUnmarks(const Line& l, int i) {
  const int s = l.S(i);
  if (l.C(i + 1) == kChuan) {
    // The scores are made worse as well as the mark removed. The next cell gets 105 before its own
    // turn, so step 2 will count it as doubtful.
    l.cells[i].score[0] = 100;
    l.cells[i].score[1] = 105;
    l.cells[i + 1].score[0] = 105;
    return true;
  }
  if (s <= 100) return false;
  // An absent neighbour scores 0, so this can't hold for the first or last cell.
  if (l.S(i - 1) > 110 && l.S(i + 1) > 110 && s > 110) return true;
  // 8865 and 8897 are C and c, so this catches the unit read after a pair such as CO.
  if (i >= 2 && IsZeroLike(l.C(i - 1)) && OneOf(l.C(i - 2), {8865, 8897})) return true;
  return IsDigitLike(l.C(i - 1)) && IsDigitLike(l.C(i - 2)) && s > 125;
}

bool UnitBetweenLatinUnmarks(const Line& l, int i) {
  // Something Latin has to follow; a hanzi, a sentinel or the class 8831 itself ends the test
  // here.
  if (l.C(i + 1) <= 8831) return false;
  const int s = l.S(i), g = l.C(i - 1);
  if (g == L('^')) return true;
  if (l.S(i - 1) > 120 && s > 135) return true;
  // The tests below look three cells back.
  if (i < 3) return false;
  const int p2 = l.C(i - 2), p3 = l.C(i - 3), n2 = l.C(i + 2);
  const int p2s = l.S(i - 2), p3s = l.S(i - 3), n2s = l.S(i + 2);
  // Class 8863 is A, so a class above it is a later letter or symbol. The tests differ in how much
  // Latin context they ask for and in how poor the unit's own score must be.
  if (s > 105 && g > 8863 && p2 > 8863 && ((IsHanzi(p3) && p3s > 105) || p3 > 8863)) return true;
  if (s > 100 && g > 8863 && n2 > 8862) return true;
  // The lowest bar, 58, asks for Latin evidence at three places, where 0 (8846) also counts for
  // the cell before and for the second cell after.
  if (s > 58 && (g > 8863 || g == 8846) && (n2 > 8863 || n2 == 8846 || n2s > 94) &&
      (p2 > 8863 || (p2 > kLevelOneEnd && p2s > 110)))
    return true;
  return p2s > 105 && s > 100 && g > 8831 && n2 > 8831;
}

bool AddressUnitUnmarks(const Line& l, int i) {
  const int c = l.C(i), s = l.S(i);
  if (c == kCeng && CengUnmarks(l, i)) return true;
  if (OneOf(c, {kCeng, kHu, kQuArea}) && UnitBetweenLatinUnmarks(l, i)) return true;
  if (c == kQuArea && i >= 3 && l.C(i - 1) > 8863 && l.C(i - 2) > 8863 && l.C(i + 1) >= 8864 &&
      l.C(i + 2) >= 8844 && s > 80)
    return true;
  if (c == kJiReach && s > 150) return true;
  // Between two Latin cells the unit loses its mark when it is less than half as high as both:
  // height 9 between heights 20 and 22 gives 18 < 20.
  if (c == kHu && s > 100 && i + 1 < l.n && IsLatinNarrow(l.C(i - 1)) && IsLatinNarrow(l.C(i + 1))) {
    const int h = l.cells[i].height;
    return 2 * h < l.cells[i - 1].height && 2 * h < l.cells[i + 1].height;
  }
  return false;
}

// Step 7.
void AddressUnitMark(const Line& l, int i) {
  const int c = l.C(i);
  // Too uncertain to act on: 160 with a runner-up at 168 leaves here, 160 with 170 goes on.
  if (l.S(i) > 150 && l.S1(i) - l.S(i) < 10) return;
  if (!IsAddressUnit(c)) return;
  // A unit beside its own double gets no mark, yet the rest of the step still runs.
  if (c != l.C(i - 1) && c != l.C(i + 1)) l.Mark(i, kMarkApart);
  for (int k : {i - 1, i + 1})
    if (k >= 0 && k < l.n && l.C(k) == L('I')) l.Set(k, L('1'));
  if (AddressUnitUnmarks(l, i)) {
    l.Mark(i, 0);
    return;
  }
  // The numeral takes over the unit's mark as it stands, which is 0 when the unit stood beside its
  // double.
  if (c == kLou && IsChineseNumeralClass(l.C(i - 1))) l.Mark(i - 1, l.cells[i].marks);
}

// Step 8, for the first cell only.
void FirstCellFix(const Line& l) {
  FieldCell& cur = l.cells[0];
  // The runner-up wins when it is at most 3 behind and the next cell supports it. The tests below
  // read the class after this exchange.
  if (cur.cls[1] == kXiang && cur.score[1] - cur.score[0] <= 3 && l.C(1) == kGang) {
    std::swap(cur.cls[0], cur.cls[1]);
    std::swap(cur.score[0], cur.score[1]);
  }
  if (l.C(1) == kHuaSpeech && l.C(2) == L(':')) l.Set(0, kDian);
  if (l.C(0) == kZhuan && IsDigitLike(l.C(1))) l.Mark(0, kMarkApart);
}

}  // namespace

int IsChineseNumeralClass(int cls) {
  return std::find(std::begin(kNumerals), std::end(kNumerals), cls) != std::end(kNumerals) ? 1 : 0;
}

void MarkFieldCells(FieldCell* cells, int n) {
  if (cells == nullptr || n <= 0) return;
  // Two sentinels, so that next and next2 of the last cell read class 0.
  for (int k = n; k < n + 2; ++k) {
    cells[k] = FieldCell{};
    std::fill(std::begin(cells[k].cls), std::end(cells[k].cls), int16_t{0});
  }
  const Line l{cells, n};
  for (int i = 0; i < n; ++i) cells[i].marks = 0;

  // Totals for step 9, which clears the marks of poorly read kCeng and kHao cells when two kCeng
  // scored above 70, when a single cell was counted, or when one kCeng stands among more than
  // three counted cells of which at most one is not doubtful, as with 4 doubtful out of 5.
  int doubtful = 0, counted = 0, ceng = 0, ceng_high = 0;
  for (int i = 0; i < n; ++i) {
    const int c = l.C(i), s = l.S(i);
    // Step 1: Latin cells.
    if (c == L('+') && IsChineseNumeralClass(l.C(i + 1)) && l.C(i + 1) < kLevelOneEnd) {
      // A plus sign before a Chinese numeral becomes ten, and the next cell then finds a numeral
      // before it. The class limit keeps out the comma and the O of kNumerals.
      l.Set(i, kShi);
      continue;
    }
    // Must come before the Latin test below, since these classes lie inside the Latin range and
    // would leave unrejected.
    if (c >= kRomanFirst && c <= kRomanLast) {
      l.Reject(i);
      continue;
    }
    // Special classes above the Latin range go on and are counted along with the hanzi.
    if (IsLatin(c) || c < 0) continue;
    // Step 2: what the last step weighs.
    ++counted;
    // A cell counts once however many conditions hold. Scores of 62 and 66 count as a near tie, 62
    // and 70 do not.
    doubtful += s > 85 || c == kChang || (l.S1(i) - s <= 5 && s > 60);
    ceng += c == kCeng;
    ceng_high += c == kCeng && s > 70;
    // Step 3: rejected shapes.
    if ((c == kZheng && s >= 80) || (c == kHua && l.C(i + 1) == kChuan) || c == kShu || c == kXiu ||
        (c == kWei && l.C(i + 1) == kLe)) {
      l.Reject(i);
      continue;
    }
    // Without a lead of 4 and a score of at most 85 this class gets none of the later steps.
    if (c == kJiao && !(l.S1(i) - s >= 4 && s <= 85)) continue;
    // The first cell skips steps 4 to 7, so it is not marked as an address unit; rules of the
    // second cell may still change it.
    if (i == 0) {
      FirstCellFix(l);
      continue;
    }
    bool skip_next = false;
    if (ContextMark(l, i, &skip_next)) {
      // The marked next cell gets no turn of its own and isn't counted for step 9.
      if (skip_next) ++i;
      continue;
    }
    // Reached when ContextMark matched nothing for the second cell. The fix may change classes, so
    // the steps after it read them again instead of using c.
    if (i == 1) SecondCellFix(l);
    LatinNeighbourDoubt(l, i);
    AddressUnitMark(l, i);
  }
  // Step 9: a line of many doubtful hanzi or several 层 is not an address.
  if (ceng_high > 1 || counted == 1 || (ceng == 1 && counted > 3 && doubtful >= counted - 1))
    for (int i = 0; i < n; ++i)
      if ((l.C(i) == kCeng && l.S(i) > 30) || (l.C(i) == kHao && l.S(i) > 45)) cells[i].marks = 0;
}

// Looks first for a reference hanzi, then compares the other cells with its box. Without a
// reference nothing is marked, not even the symbols that need no comparison.
void MarkRegularHanzi(FieldCell* cells, int n, int strip_height) {
  const FieldCell* ref = nullptr;
  for (int i = 0; i < n && ref == nullptr; ++i) {
    const FieldCell& c = cells[i];
    // One, two and three are flat or loose shapes whose boxes don't show the size of a full hanzi.
    // In a strip 30 high the reference must be at least 20 high.
    if (IsHanzi(c.cls[0]) && c.score[0] <= 24 && !OneOf(c.cls[0], {kEr, kSan, kYi}) &&
        3 * c.height >= 2 * strip_height)
      ref = &c;
  }
  if (ref == nullptr) return;
  const Line l{cells, n};
  for (int i = 0; i < n; ++i) {
    FieldCell& c = cells[i];
    const int cls = c.cls[0], s = c.score[0];
    if (cls == kRegularSymbol || (cls == kPercent && s <= 20) || (cls == kBi && s < 60)) {
      c.marks = kMarkRegular;
      continue;
    }
    if (!IsHanzi(cls) || cls == kYi || s >= 50) continue;
    // A very good score needs no Latin neighbour, just a similar width and three quarters of the
    // reference's height.
    if (s <= 15 && std::abs(c.width - ref->width) <= 3 && 4 * c.height >= 3 * ref->height) {
      c.marks = kMarkRegular;
      continue;
    }
    // A poorer score gets less room: from 35 to 49 the width may differ by 4, up to 34 by 10.
    const int width_room = s > 34 ? 4 : 10;
    if (std::abs(c.top - ref->top) > 5 || std::abs(c.height - ref->height) > 4 ||
        std::abs(c.width - ref->width) > width_room)
      continue;
    bool latin_near = false;
    // Looks two cells to either side and stays inside the line, because this method writes no
    // sentinels of its own.
    for (int k = std::max(0, i - 2); k <= std::min(n - 1, i + 2); ++k) latin_near = latin_near || (k != i && IsLatin(l.C(k)));
    if (latin_near) c.marks = kMarkRegular;
  }
}

void MarkLoweredDigits(FieldCell* cells, int n) {
  for (int i = 1; i < n; ++i) {
    FieldCell& c = cells[i];
    if (!IsDigitLike(c.cls[0])) continue;
    // Looking two cells back lets both digits after one symbol be marked.
    for (int back = 1; back <= 2 && back <= i; ++back) {
      const FieldCell& s = cells[i - back];
      // The digit must start at least half the symbol's height below the symbol's top: for a
      // symbol at top 10 and height 20, from top 20 on.
      if (OneOf(s.cls[0], {kSymbolAbove1, kSymbolAbove2}) && 2 * (c.top - s.top) >= s.height) {
        c.marks = kMarkLowered;
        break;
      }
    }
  }
}

}  // namespace mirrit::travel
