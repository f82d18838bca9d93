/*
 * Replaces the leading classes of a strip's cells where size, position or neighbours make another
 * class likelier. The first pass goes from the second cell to the last and tries ShapeRule,
 * PairRule and Fallback until one settles the cell. Three shorter passes then tidy Latin shapes, a
 * final comma and known pairs of hanzi. Everything is done in place, so a rule sees corrected
 * classes to its left and, mostly, unchanged ones to its right. The scores are read but not
 * altered, and the candidate lists must arrive sorted with the best first.
 */
#include "recognition/travel/ocr/field_substitutions.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/latin_class_codes.h"

namespace mirrit::travel {
namespace {

constexpr int kNone = -1;

bool OneOf(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }
// Latin classes follow the ASCII order from 8831 for the exclamation mark, so a class is the
// character code plus 8798: 8846 is 0, 8863 is A and 8895 is a. Small letters lie 32 above their
// capitals.
bool IsDigit(int c) { return c >= 8846 && c <= 8855; }
// The three extra classes are O, l and o.
bool IsDigitLike(int c) { return IsDigit(c) || c == 8877 || c == 8906 || c == 8909; }
bool IsCapital(int c) { return c >= 8863 && c <= 8888; }
bool IsSmall(int c) { return c >= 8895 && c <= 8920; }
bool IsLatin(int c) { return c >= 8831 && c <= 9003; }
// The narrower Latin range some rules test (up to 9002).
bool IsLatinRange(int c) { return c >= 8831 && c <= 9002; }
bool IsHanzi(int c) { return c >= 0 && c < 8831; }
bool IsLatinOrNone(int c) { return c < 0 || IsLatin(c); }
int CodeOf(int c) { return LatinClassCode(c - kLatinClassBase); }

// One strip's cells and what the rules know of the strip. A cell outside
// 0..n-1 is absent: classes -1, scores 0, an empty box.
struct Strip {
  FieldCell* cells;
  int n;
  int H;   // strip height
  int S2;  // mean height of the strip's cells
  // Set from the engine's field flag; Fallback and LatinShapes then lean towards digits.
  bool numeric;

  FieldCell* At(int k) const { return k >= 0 && k < n ? &cells[k] : nullptr; }
  int C(int k, int j) const { return At(k) ? At(k)->cls[j] : kNone; }
  int S(int k, int j) const { return At(k) ? At(k)->score[j] : 0; }
  int Top(int k) const { return At(k) ? At(k)->top : 0; }
  int Bottom(int k) const { return At(k) ? At(k)->bottom : 0; }
  int W(int k) const { return At(k) ? At(k)->width : 0; }
  int Ht(int k) const { return At(k) ? At(k)->height : 0; }
  bool Among(int k, int cls, int first, int last) const {
    for (int j = first; j <= last; ++j)
      if (C(k, j) == cls) return true;
    return false;
  }
  // The setters need a cell inside the strip. A rule that has matched a class at k has shown that,
  // since an absent cell reads -1.
  void Set(int k, int cls) const { At(k)->cls[0] = static_cast<int16_t>(cls); }
  void SetTwo(int k, int c0, int c1) const {
    At(k)->cls[0] = static_cast<int16_t>(c0);
    At(k)->cls[1] = static_cast<int16_t>(c1);
  }
  // The scores stay in place, so after an exchange score[0] belongs to the class now at place 1.
  void ExchangeTwo(int k) const { std::swap(At(k)->cls[0], At(k)->cls[1]); }
};

// The cell under way: i, and the classes on entry to ShapeRule.
struct Cur {
  const Strip& s;
  int i;
  // c is taken after ShapeRule's two size corrections; d and e are the first classes of the left
  // and right neighbours, -1 where there is none. They don't follow changes made by a rule.
  int w, h, c, d, e;
};

// --- ShapeRule steps. Each answers 1 for done, 0 to go on. -----------------

int DashOrDot(const Cur& k) {
  // Settles dash, dot and underscore by shape and height in the strip.
  const Strip& s = k.s;
  const int i = k.i;
  // At least twice as high as wide is no dash but a capital I: 6 wide and 14 high.
  if (k.h >= 2 * k.w) {
    s.Set(i, 8871);
    return 1;
  }
  // A long flat stroke after something other than Latin, and not at the very top, is the hanzi
  // one.
  if (k.w >= 21 && !IsLatin(k.d) && 2 * k.h < k.w && s.Top(i) >= s.H / 5) {
    s.Set(i, 3222);
    return 1;
  }
  // What fails this test is at most 7 by 7 and nearly square, and ends as a dot below.
  if (k.h > 7 || k.w > 7 || std::abs(k.h - k.w) > 1) {
    if (IsLatin(k.d) && IsLatin(k.e) && (2 * k.h >= k.w || s.Top(i) < s.H / 5)) {
      // Between Latin neighbours the bottom row decides. With a strip height of 40, a bottom above
      // row 10 gives an apostrophe and rows 10 to 29 a hyphen; from row 30 on the class is left to
      // the later rules, as is a dot from row 10 on.
      if (s.Bottom(i) >= s.H / 4) {
        if (s.Bottom(i) >= 3 * s.H / 4 || k.c == 8844) return 0;
        s.Set(i, 8843);
        return 1;
      }
      s.Set(i, 8837);
      return 1;
    }
    s.Set(i, 3222);
    return 1;
  }
  s.Set(i, 8844);
  return 1;
}

int ShapeByClass(const Cur& k) {
  const Strip& s = k.s;
  const int i = k.i;
  if (k.c == 8848 || k.c == 8986) {
    if (k.w < 5 && k.h > 16 && IsDigit(k.e)) {
      s.Set(i, 8847);
      return 1;
    }
    return 0;
  }
  if (OneOf(k.c, {8843, 8844, 8893})) return DashOrDot(k);
  // The letter t: a wide one gives way to the hanzi ten as runner-up, a narrow one becomes a dot
  // when tiny or a 1 when tall and followed by a digit.
  if (k.c == 8914) {
    if (k.w > 20 && s.C(i, 1) == 2457) {
      s.ExchangeTwo(i);
      return 1;
    }
    if (k.w <= 5) {
      if (k.h <= 4) {
        s.Set(i, 8844);
        return 1;
      }
      if (k.h >= 20 && IsDigitLike(k.e)) {
        s.Set(i, 8847);
        return 1;
      }
    }
    return 0;
  }
  if (k.c == 9171) {
    // Next to a capital the runner-up is taken; either way the cell counts as settled.
    if (IsCapital(k.e) || IsCapital(k.d)) s.Set(i, s.C(i, 1));
    return 1;
  }
  return 0;
}

int MarkByClass(const Cur& k) {
  const Strip& s = k.s;
  const int i = k.i;
  const int w = k.w;
  const int h = k.h;
  const int c = k.c;
  // Sets the class and answers 1, so a rule can return its result in one expression.
  auto set = [&](int cls) {
    s.Set(i, cls);
    return 1;
  };
  if (OneOf(c, {8894, 8974, 8975})) {
    if (2 * w < h && h > 18) return set(8839);
    if (w < 4 && std::abs(w - h) <= 1 && c != 8894) return set(8844);
    return 0;
  }
  if (OneOf(c, {8846, 8871, 8878, 8900, 8906, 8910, 8922})) {
    // Too small for any of these characters, so a dot. The flat case comes next: 12 wide and 3
    // high is a hyphen.
    if (h < 8 && (h >= w || w <= 5)) return set(8844);
    if (w >= 4 * h) return set(8843);
    return 0;
  }
  switch (c) {
    case 8837:
      if (h > 25 && w > 8 && w < 15) return set(8839);
      // An apostrophe that starts below two fifths of the strip is a comma: in a strip 40 high,
      // from row 17 on.
      if (s.Top(i) > 2 * s.H / 5) return set(8842);
      return 0;
    // A large plus between two hanzi is the hanzi ten.
    case 8841: return w >= 18 && h >= 18 && IsHanzi(k.d) && IsHanzi(k.e) ? set(2457) : 0;
    // A dot that fills two thirds of the strip's height is a 1.
    case 8844: return h >= 11 && h >= 2 * s.H / 3 ? set(8847) : 0;
    case 8872:
      if (w > 7) return 0;
      // A narrow J after a digit from 1 to 9 is a 1. An absent next cell passes too, as it reads
      // class -1 and score 0. The cell is settled even when the test fails.
      if (h >= 3 * w && k.d >= 8847 && k.d <= 8855 && k.e < 3755 && s.S(i + 1, 0) < 40) s.Set(i, 8847);
      return 1;
    // A capital X counts as settled, which keeps the later rules and PairRule away from it.
    case 8886: return 1;
    case 8892: return w >= 11 && h > 10 ? set(8863) : 0;
    case 8899: return w <= 6 && h < 7 ? set(8842) : 0;
    case 8901:
      // A g would reach below its neighbours, so one that ends within a row of a digit beside it
      // is a 9.
      if (s.C(i, 1) == 8855 && ((IsDigitLike(k.e) && std::abs(s.Bottom(i) - s.Bottom(i + 1)) < 2) ||
                                (IsDigitLike(k.d) && std::abs(s.Bottom(i) - s.Bottom(i - 1)) < 2)))
        return set(8855);
      return 0;
    case 8933: return w <= 6 && h < 12 ? set(8857) : 0;
    case 8934: return set(8918);
    case 8980:
      // A low mark in the upper half, at most half as high as the next cell, is an apostrophe
      // unless it is long and thin, which makes it the hanzi one.
      if (s.Ht(i + 1) / 2 >= h && h < 18 && s.Bottom(i) < s.H / 2) return set(w < 46 || h > 8 ? 8837 : 3222);
      if (h > 15 && h >= 2 * s.H / 3) return set(8839);
      if (h >= 21 && w <= 8) return set(8847);
      return 0;
    case 8998: return set(8847);
    // A T at most 6 wide is a 1; followed by a digit from 1 to 9 it may be up to 10 wide.
    case 8882: return h > 20 && (w <= 6 || (k.e >= 8847 && k.e <= 8855 && w <= 10)) ? set(8847) : 0;
    case 8941: return h >= 3 * w ? set(8856) : 0;
    default: return 0;
  }
}

// A small letter that stands as high as its capital before a capital.
int CapitalBeforeCapital(const Cur& k) {
  const Strip& s = k.s;
  const int i = k.i;
  const int code = CodeOf(k.c);
  // These letters look alike in both sizes, so height is the clue. Matching the next capital's top
  // and bottom within 2 rows turns c (8897) into C (8865).
  if (code == 0 || std::string_view("cosuvwxzp").find(static_cast<char>(code)) == std::string_view::npos) return 0;
  if (!IsCapital(k.e) || !IsCapWithDistinctSmall(CodeOf(k.e))) return 0;
  if (std::abs(s.Top(i) - s.Top(i + 1)) > 2 || std::abs(s.Bottom(i) - s.Bottom(i + 1)) > 2) return 0;
  s.Set(i, k.c - 32);
  return 1;
}

int LetterByClass(const Cur& k) {
  const Strip& s = k.s;
  const int i = k.i;
  const int c = k.c;
  if (OneOf(c, {8897, 8910, 8913}) || (c >= 8915 && c <= 8920)) {
    // After a small letter the tops must nearly agree before the capital is taken: a height of 30
    // allows 2 rows of difference.
    if (IsSmall(k.d) && k.h >= 15 * std::abs(s.Top(i) - s.Top(i - 1)) && !IsLatin(k.e)) {
      s.Set(i, c - 32);
      return 1;
    }
    // A z the size of the hanzi before it may be 3245. Unlike the cases around it, this one
    // doesn't settle the cell, so the later rules still run.
    if (c == 8920 && !IsLatin(k.d) && std::abs(s.W(i - 1) - k.w) <= 2 && std::abs(s.Ht(i - 1) - k.h) <= 3) {
      if (s.C(i, 1) == 3245 || ((s.C(i, 2) == 3245 || s.C(i, 3) == 3245) && s.C(i, 1) == 8888)) s.Set(i, 3245);
    }
  }
  if (c == 383) {
    // Tall and narrow with a Latin runner-up: at height 25 the width may be up to 10.
    if (2 * k.h / 5 >= k.w && k.w <= 12 && s.C(i, 1) > 8831) {
      s.ExchangeTwo(i);
      return 1;
    }
    return 0;
  }
  // A j where the second cell back opened a bracket is the closing bracket, if that is its
  // runner-up.
  if (c == 8904 && k.i >= 4 && k.d <= 3755 && s.C(i - 2, 0) == 8838 && s.C(i, 1) == 8839) {
    s.Set(i, 8839);
    return 1;
  }
  // An n amid hanzi yields to a hanzi runner-up less than 8 behind.
  if (c == 8908 && i > 1 && IsHanzi(s.C(i, 1)) && s.S(i, 1) - s.S(i, 0) < 8 && s.Top(i) - s.Top(i - 1) < 6 &&
      k.h > 25 && !IsLatin(k.e) && IsHanzi(s.C(i + 2, 0)) && !IsLatin(k.d) && IsHanzi(s.C(i - 2, 0))) {
    s.ExchangeTwo(i);
    return 1;
  }
  // An o before two digit-like cells is a zero.
  if (c == 8909 && IsDigitLike(k.e) && IsDigitLike(s.C(i + 2, 0))) {
    s.Set(i, 8846);
    return 1;
  }
  if (c >= 8895 && c <= 8918) return CapitalBeforeCapital(k);
  return 0;
}

// Completes words from the neighbours' classes. Among accepts a class from lower in the candidate
// list, so the expected character wins although another scored better. Several rules correct the
// cell before, which has become readable through this one.
int WordByClass(const Cur& k) {
  const Strip& s = k.s;
  const int i = k.i;
  const int c = k.c;
  const int d = k.d;
  const int e = k.e;
  if (d == 3627 && c == 3331 && s.Among(i, 540, 0, 3)) {
    s.Set(i - 1, 540);
    return 1;
  }
  if (s.Among(i, 2447, 0, 9) && d == 503 && e == 1822) {
    s.Set(i, 2447);
    return 1;
  }
  if (c == 8856 || c == 8859) {
    // Colon or equals sign by shape: tall is a colon, wide between hanzi is the hanzi two, flat
    // and low is an equals sign. Other shapes fall through to the rules below.
    if (2 * k.w < k.h || (k.w <= 5 && k.h > 8)) {
      s.Set(i, 8856);
      return 1;
    }
    if (k.w > 15 && d <= 8831 && e <= 8831) {
      s.Set(i, 657);
      return 1;
    }
    if (2 * k.h < k.w && s.S2 / 2 >= k.h) {
      s.Set(i, 8859);
      return 1;
    }
  }
  if (i > 2 && s.Among(i, 2965, 0, 3) && d == 965 && s.C(i - 2, 0) == 8838 && e == 8839) {
    s.Set(i, 2965);
    return 1;
  }
  // At the end of the strip and after a digit, this address unit wins from second place as well.
  if (i == s.n - 1 && s.Among(i, 976, 0, 1) && IsDigit(d)) {
    s.Set(i, 976);
    return 1;
  }
  // Class 8850 is 4, so the digits 4 to 9 count here.
  if (s.C(i, 1) == 2716 && s.S(i, 1) - s.S(i, 0) < 5 && d >= 8850 && d <= 8855) {
    s.Set(i, 2716);
    return 1;
  }
  if (s.n == 2 && c == 285 && s.Among(i - 1, 218, 0, 2)) {
    s.Set(i - 1, 218);
    return 1;
  }
  if (c == 3108 && d == 2298 && s.C(i - 1, 1) == 2330) {
    s.ExchangeTwo(i - 1);
    return 1;
  }
  if (c == 2298 && s.C(i, 1) == 2330 && (d == 2215 || e == 2215)) {
    s.SetTwo(i, 2330, 2298);
    return 1;
  }
  if (i == s.n - 1 && c == 3574 && (s.C(i, 1) == 218 || s.C(i, 2) == 218) && d == 3216) {
    s.Set(i, 218);
    return 1;
  }
  // A hanzi three this narrow and at least twice as high as wide is a colon.
  if (c == 2348 && k.w <= 12 && k.h / 2 >= k.w) {
    s.Set(i, 8856);
    return 1;
  }
  if (d >= 8832 && d <= 8952 && s.C(i - 1, 1) == 280 && c == 2096) {
    s.ExchangeTwo(i - 1);
    return 1;
  }
  // Repairs the first cell from the second: two digit-like cells after it speak for 9185, if that
  // stood second below 50 or third below 75.
  if (i == 1 && ((s.C(0, 1) == 9185 && s.S(0, 1) < 50) || (s.C(0, 2) == 9185 && s.S(0, 2) < 75)) &&
      OneOf(d, {792, 2168, 3755}) && IsDigitLike(c) && IsDigitLike(e)) {
    s.SetTwo(0, 9185, 3755);
    return 1;
  }
  if (c == 4594 && e == 976 && s.C(i, 1) == 669) {
    s.Set(i, 669);
    return 1;
  }
  if (d == 1413 && s.C(i - 1, 1) == 512 && c >= 0 && c < 3755 && e >= 0 && e < 3755 && i == 1 && s.n == 3 &&
      s.S(i - 1, 1) - s.S(i - 1, 0) < 15 && s.S(i - 1, 1) < 70 && s.Ht(i - 1) > 60 && s.W(i - 1) > 60) {
    s.Set(i - 1, 512);
    return 1;
  }
  if (d == 2477 && (c == 3217 || (c != 3216 && s.C(i, 1) == 3217))) {
    s.SetTwo(i, 3216, c);
    return 1;
  }
  // An 8 ends level with the digit before it, while the next cell reaches lower: bottoms of 40, 41
  // and 45 qualify.
  if (c == 2308 && IsDigitLike(d) && !IsLatin(e) && s.C(i, 1) == 8854 && std::abs(s.Bottom(i - 1) - s.Bottom(i)) <= 2 &&
      s.Bottom(i + 1) - s.Bottom(i) > 3) {
    s.SetTwo(i, 8854, 2308);
    return 1;
  }
  return 0;
}

// Runs the shape steps in a fixed order and stops at the first that answers 1. That answer can
// also mean that the class is right as it is, and it keeps PairRule and Fallback from running.
int ShapeRule(const Strip& s, int i) {
  FieldCell& cur = *s.At(i);
  const int w = cur.width;
  const int h = cur.height;
  // A thin flat mark is a hyphen whatever its class, unless it ends in the top quarter. This comes
  // before Cur is built, so the steps below start from the corrected class.
  if (w >= 2 * h && h <= 4 && cur.bottom >= s.H / 4) cur.cls[0] = 8843;
  if (IsCapital(cur.cls[0]) && w < 5 && h <= 4) cur.cls[0] = 8844;
  const Cur k{s, i, w, h, cur.cls[0], s.C(i - 1, 0), s.C(i + 1, 0)};

  bool to_six = false;
  if (k.c == 8973) {
    if (s.H - 4 < h || 2 * h >= s.H - 4 || (w > 10 && h > 10)) {
      s.Set(i, 8846);
      return 1;
    }
    // A small 8973 skips the shape steps but still goes through the neighbour and word rules.
    to_six = true;
  }
  if (!to_six) {
    // A hanzi starting well below the top of a Latin neighbour is probably Latin: beside a cell 30
    // high it must start more than 10 rows lower. The first Latin class among the top five
    // candidates is then taken, if there is one.
    if (IsHanzi(k.c) && k.c != 3222 && s.Ht(i - 1) / 3 < cur.top - s.Top(i - 1) && IsLatinRange(k.d)) {
      for (int j = 0; j < 5; ++j)
        if (IsLatinOrNone(cur.cls[j])) {
          cur.cls[0] = cur.cls[j];
          return 1;
        }
    }
    if (ShapeByClass(k)) return 1;
  }
  // Neighbours that the current cell explains.
  if ((k.d == 8865 || k.d == 8897) && k.c <= 3754 && k.e == 8839 && s.Ht(i - 1) >= 5 * s.W(i - 1)) {
    s.Set(i - 1, 8838);
    return 1;
  }
  if (k.d == 8973 && IsCapital(k.c) && s.C(i - 1, 1) == 8879 && s.Ht(i - 1) > 16 &&
      std::abs(s.Top(i - 1) - cur.top) <= 2) {
    s.Set(i - 1, 8879);
    return 1;
  }
  // A thin tall mark level with the top of the capital before it is the letter l.
  if ((k.c == 8912 || k.c == 8980) && w < 5 && h > 16 && IsCapital(k.d) && std::abs(s.Top(i - 1) - cur.top) <= 2) {
    s.Set(i, 8906);
    return 1;
  }
  // The dash before is looked at again now that its right neighbour is known: upright it is an I,
  // and long before something other than Latin it is the hanzi one.
  if (k.d == 8843 || k.d == 8893) {
    if (s.Ht(i - 1) >= 2 * s.W(i - 1)) {
      s.Set(i - 1, 8871);
      return 1;
    }
    if (s.W(i - 1) > 20 && !IsLatin(k.c)) {
      s.Set(i - 1, 3222);
      return 1;
    }
  }
  if (MarkByClass(k)) return 1;
  if (OneOf(k.d, {8856, 8859, 8976}) && s.Ht(i - 1) >= 16 && !IsLatin(k.c) && s.W(i - 1) > 10 &&
      2 * s.Ht(i - 1) < 5 * s.W(i - 1)) {
    s.Set(i - 1, 657);
    return 1;
  }
  // The pass starts at the second cell, so the first is corrected from here.
  if (k.d == 8904 && i == 1 && IsLatinRange(k.c) && s.W(i - 1) > 20 && s.C(i - 1, 1) == 8872) {
    s.Set(i - 1, 8872);
    return 1;
  }
  if (LetterByClass(k)) return 1;
  return WordByClass(k);
}

// --- PairRule ---------------------------------------------------------------

int PairRule(const Strip& s, int i) {
  // Reads the classes afresh and takes the first matching pair rule. A rule may rewrite the cell
  // before, this one or the next; the comma operator makes the change and then answers 1.
  const int p0 = s.C(i - 1, 0);
  const int p1 = s.C(i - 1, 1);
  const int c0 = s.C(i, 0);
  const int c1 = s.C(i, 1);
  if (c0 == 3035 && c1 == 254 && IsDigit(p0)) return s.Set(i, 254), 1;
  if (c0 == 2168 && s.Among(i, 3347, 0, 2) && p0 == 1122) return s.Set(i, 3347), 1;
  if (p0 >= 8847 && p0 <= 8855 && c0 == 564 && s.C(i + 1, 0) == 2308) return s.Set(i + 1, 1910), 1;
  if (c0 == 8864 && s.C(i + 1, 0) == 8875 && p0 == 8985) return s.Set(i - 1, 8871), 1;
  if (c0 == 3400 && p0 == 2729 && s.Among(i - 1, 3673, 0, 3)) return s.SetTwo(i - 1, 3673, 2729), 1;
  if ((IsDigit(p0) || p0 == 8906) && c0 == 5286 && c1 == 579 && s.S(i, 1) < 50) return s.SetTwo(i, 579, 5286), 1;
  if (p0 == 3619 && c0 == 1558 && c1 == 935) return s.SetTwo(i, 935, 1558), 1;
  if (p0 == 110 && c1 == 1324 && c0 == 574) return s.Set(i, 1324), 1;
  if (s.Among(i - 1, 2813, 0, 2) && c0 == 3594) return s.Set(i - 1, 2813), 1;
  if (s.Among(i, 3719, 0, 1) && p0 == 3027) return s.SetTwo(i, 3719, c0), 1;
  if (s.Among(i, 986, 0, 1) && p0 == 1607) return s.SetTwo(i, 986, c0), 1;
  if ((p0 == 2559 || p0 == 196) && c0 == 2758) return s.Set(i, 2474), 1;
  if ((p0 == 2491 || p0 == 912) && c0 == 2627) return s.Set(i, 282), 1;
  if (p0 == 2826 && p1 == 2753 && c0 == 2516) return s.SetTwo(i - 1, 2753, 2826), 1;
  if (p0 == 1011 && s.Among(i, 2753, 0, 1)) return s.Set(i, 2753), 1;
  if (p0 == 5443 && p1 == 2626 && c0 == 285) return s.SetTwo(i - 1, 2626, 5443), 1;
  // Round enclosures: the named classes only (the list's padding entries
  // are not members).
  if (OneOf(c0, {621, 889, 1510, 1801, 2119, 2261, 2753, 2826, 3401, 4571, 4572, 4573, 3399})) {
    // A clear 3399 is kept and settled: scores of 20 and 35 qualify.
    if (c0 == 3399 && s.S(i, 0) < 30 && s.S(i, 1) - s.S(i, 0) > 10) return 1;
    // The class before decides which enclosure is meant. When it is in none of the three groups,
    // the remaining rules still get their turn.
    if (p0 == 225 || p0 == 1142) return s.Set(i, 2762), 1;
    if (OneOf(p0, {856, 1041, 2590, 2681, 2821})) return s.Set(i, 3399), 1;
    if (OneOf(p0, {984, 1229, 3619})) return s.Set(i, 935), 1;
  }
  if (p0 >= 163 && p0 <= 165 && c0 == 2477) return s.Set(i - 1, 75), 1;
  if (p0 == 2762 && p1 == 935 && s.S(i - 1, 1) - s.S(i - 1, 0) < 10 && OneOf(c0, {1169, 1177, 1804}))
    return s.Set(i - 1, 935), 1;
  return 0;
}

// --- fallback rules of pass 1 ---------------------------------------------

void FirstCellFallbacks(const Strip& s) {
  // Runs once, when neither rule set settled the second cell, and can draw on the cells after the
  // first.
  if (s.C(1, 0) == 3547 && s.C(2, 0) == 8856) s.Set(0, 386);
  if (s.C(0, 0) == 8892 && s.Ht(0) > 15) s.Set(0, 8863);
  if (s.C(0, 0) == 8844 && s.C(1, 0) == 66) s.Set(0, 3222);
}

bool DateDay(const Strip& s, int i) {
  // Expects year sign, two characters, month sign, two characters, then this cell, which makes the
  // year sign six back and the month sign three back. A one-digit month or day therefore doesn't
  // match.
  if (s.C(i, 0) <= 8831 || i <= 5 || s.C(i - 3, 0) != 3417 || s.C(i - 6, 0) != 1953) return false;
  for (int k : {1, 2, 4, 5})
    if (s.C(i - k, 0) <= 8832) return false;
  return true;
}

void Fallback(const Strip& s, int i) {
  if (i == 1) FirstCellFallbacks(s);
  const FieldCell& cur = *s.At(i);
  const int c0 = cur.cls[0];
  const int c1 = cur.cls[1];
  const int w = cur.width;
  const int h = cur.height;
  // Square brackets become round ones; further brackets are treated in LatinShapes.
  if (c0 == 8889) return s.Set(i, 8838);
  if (c0 == 8891) return s.Set(i, 8839);
  // A hanzi this thin with an opening bracket as runner-up is the bracket: 10 wide needs at least
  // 26 high. A thin C in the last cell is treated alike.
  if (((c1 == 8889 || c1 == 8838) && c0 < 6731 && 5 * w / 2 < h) || (c0 == 8865 && 5 * w / 2 < h && i == s.n - 1))
    return s.Set(i, 8838);
  if ((c1 == 8891 || c1 == 8839) && c0 <= 6730 && 5 * w / 2 < h) return s.Set(i, 8839);
  // On equal scores the runner-up is preferred for these two classes.
  if ((c1 == 218 || c1 == 935) && cur.score[0] == cur.score[1]) return s.ExchangeTwo(i);
  auto comma = [](int c) { return c == 8894 || c == 8972; };
  // Three such marks in a row are commas, so the two cells before are rewritten along with this
  // one.
  if (i >= 4 && comma(c0) && comma(s.C(i - 1, 0)) && comma(s.C(i - 2, 0))) {
    for (int k = 0; k < 3; ++k) s.Set(i - k, 8842);
    return;
  }
  if (s.n == 2 && s.C(i - 1, 0) == 3216 && s.C(i - 1, 1) == 3217 && s.S(i - 1, 1) - s.S(i - 1, 0) <= 15 &&
      !IsLatinOrNone(c0))
    return s.SetTwo(i - 1, 3217, 3216);
  if (DateDay(s, i)) return s.Set(i, 2308);
  // The hanzi two between digits is a hyphen, as in a number range; it must not be the last or
  // next to last cell.
  if (c0 == 657 && IsDigit(s.C(i - 1, 0)) && i < s.n - 2 && IsDigit(s.C(i + 1, 0))) return s.Set(i, 8843);
  if (s.numeric && c0 <= 8832) {
    // In a numeric strip a narrow hanzi is a 1: 8 wide needs 15 high. A wider one stays, and the
    // rule below is skipped either way.
    if (h >= 5 * w / 2 - 5) s.Set(i, 8847);
    return;
  }
  if (i == s.n - 1 && c0 == 2612 && c1 == 503 && cur.score[1] - cur.score[0] <= 10) s.ExchangeTwo(i);
}

// --- passes 2-4 -------------------------------------------------------------

void LatinShapes(const Strip& s) {
  for (int i = 0; i < s.n; ++i) {
    FieldCell& cell = s.cells[i];
    const int c = cell.cls[0];
    if ((c >= 8863 && c <= 8889) || IsSmall(c)) {
      // In numeric strips O and o are zeros.
      if (s.numeric && (c == 8877 || c == 8909)) cell.cls[0] = 8846;
      // A thin J is a closing bracket: 8 wide needs 20 high.
      if (c == 8872 && cell.height >= 5 * cell.width / 2) cell.cls[0] = 8839;
    }
    // The class is read again because the lines above may have changed it. Angle and curly
    // brackets become round ones here and in the next line.
    if (OneOf(cell.cls[0], {8858, 8921, 8929})) cell.cls[0] = 8838;
    if (OneOf(cell.cls[0], {8860, 8923, 8930})) cell.cls[0] = 8839;
  }
}

void LastComma(const Strip& s) {
  // The rule compares the last cell with the one before. A final s or g after a hanzi is a comma
  // if it starts in the lower half and is at most about half as high: 16 rows beside a hanzi 30
  // high.
  if (s.n <= 1) return;
  FieldCell& last = s.cells[s.n - 1];
  const FieldCell& before = s.cells[s.n - 2];
  if ((last.cls[0] == 8913 || last.cls[0] == 8901) && before.cls[0] <= 8831 && last.top >= s.H / 2 &&
      before.height / 2 + 1 >= last.height)
    last.cls[0] = 8842;
}

struct WordPair {
  // A row applies when both first classes match; in the table either the earlier or the later cell
  // changes.
  int16_t prev;
  int16_t cur;
  int16_t new_prev;  // -1: unchanged
  int16_t new_cur;
};

constexpr WordPair kWordPairs[] = {
    {5772, 495, 2225, -1},  {1113, 990, 2707, -1},  {1181, 2301, 3463, -1}, {3067, 3594, 525, -1},
    {125, 282, 912, -1},    {928, 2301, 3463, -1},  {2957, 591, 322, -1},   {56, 2928, 2498, -1},
    {1434, 3632, 967, -1},  {1814, 2662, 1811, -1}, {2642, 1609, 458, -1},  {2298, 2948, 458, -1},
    {1113, 2948, 458, -1},  {2692, 2981, 3331, -1}, {901, 2528, 1817, -1},  {886, 117, 2421, -1},
    {1817, 3401, -1, 935},  {2799, 901, -1, 1817},  {543, 7609, -1, 2111},  {2887, 1893, -1, 965},
    {1638, 3755, -1, 1973}, {3233, 3661, -1, 578},  {1165, 132, -1, 2604},  {1419, 2455, -1, 1040},
    {849, 2667, -1, 3216},  {540, 1640, -1, 3716},  {2496, 2298, -1, 2330},
};

// (prev.c0, cur.c1): the runner-up is the word's second character.
constexpr std::pair<int, int> kRunnerUpWords[] = {{2477, 381}, {3725, 218},  {3279, 2994},
                                                  {386, 3547}, {2511, 2330}, {458, 3108}};
// (prev.c1, second): both cells become the word.
constexpr std::pair<int, int> kBothWords[] = {{3044, 2981}, {3673, 2976}, {3279, 2994}, {3575, 2270}, {814, 1149}};

// Runs from left to right over neighbouring cells, so a class corrected here is the previous class
// of the next call. The first match ends the call.
void WordPairs(const Strip& s, int i) {
  FieldCell& prev = s.cells[i - 1];
  FieldCell& cur = s.cells[i];
  for (const WordPair& p : kWordPairs)
    if (prev.cls[0] == p.prev && cur.cls[0] == p.cur) {
      if (p.new_prev >= 0) prev.cls[0] = p.new_prev;
      if (p.new_cur >= 0) cur.cls[0] = p.new_cur;
      return;
    }
  // A runner-up counts when it is less than 8 behind the best.
  if (cur.score[1] - cur.score[0] < 8)
    for (const auto& [first, second] : kRunnerUpWords)
      if (prev.cls[0] == first && cur.cls[1] == second) {
        cur.cls[0] = static_cast<int16_t>(second);
        return;
      }
  // Here the earlier cell changes to its runner-up, provided the later one already shows the
  // second class or has it tied for first place.
  if (prev.score[1] - prev.score[0] < 8)
    for (const auto& [first, second] : kBothWords)
      if (prev.cls[1] == first && (cur.cls[0] == second || (cur.cls[1] == second && cur.score[0] == cur.score[1]))) {
        prev.cls[0] = static_cast<int16_t>(first);
        cur.cls[0] = static_cast<int16_t>(second);
        return;
      }
}

}  // namespace

void SubstituteFieldClasses(FieldCell* cells, int n, const FieldLineStats& stats, int strip_height) {
  if (cells == nullptr || n <= 0) return;
  const Strip s{cells, n, strip_height, stats.mean_height, EngineFlags().FieldRegionFlag != 0};
  // The first cell has no turn of its own; rules for the cells after it correct it. A strip of one
  // cell passes through LatinShapes alone.
  for (int i = 1; i < n; ++i)
    if (!ShapeRule(s, i) && !PairRule(s, i)) Fallback(s, i);
  LatinShapes(s);
  LastComma(s);
  for (int i = 1; i < n; ++i) WordPairs(s, i);
}

}  // namespace mirrit::travel
