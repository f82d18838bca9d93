/*
 * Repairs typical misreadings in a line after recognition, working in place on the records' best
 * classes. A first pass tries ordered rule tables on each character, a second applies name or
 * address rules according to the line index, and a third mends misread pairs. Rules see the line
 * through a cursor and report an outcome that steers the pass. Because changes are made at once,
 * later characters and later passes see the corrected neighbours, so the order of rules and passes
 * matters. The record count may shrink when a trailing record is dropped.
 */
#include "recognition/idcard/postprocess/confusion_corrections.h"

#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>

#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/idcard/postprocess/surname_weighing.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kCloseBracketClass;
using shared::kDashClass;
using shared::kFirstDigitClass;
using shared::kOpenBracketClass;

namespace {

// One character of the line being corrected, with its neighbours.
struct LineCursor {
  CharRecord* records;
  // Copied from the count when the cursor is built, so a cursor must not be used after a record is
  // dropped.
  int n;
  int m;
  const LinePostState& state;
  // Lets a rule holding a const cursor tell the third pass that a close bracket was met.
  bool* holds_close_bracket;

  CharRecord& self() const { return records[m]; }
  int t() const { return self().classes[0]; }
  int u() const { return self().classes[1]; }
  // Margin of the best candidate over the second; small means doubtful. It changes sign after
  // exchange().
  int d() const { return self().scores[1] - self().scores[0]; }
  bool has(int k) const { return k >= 0 && k < n; }
  // Best class of the character at offset k from this one, -1 when absent.
  int at(int k) const { return has(m + k) ? records[m + k].classes[0] : -1; }
  int prev() const { return at(-1); }
  int next() const { return at(1); }
  // No bounds check: the caller must know that m > 0. gap() has the same need.
  const CharRecord& prev_record() const { return records[m - 1]; }
  // Needs m + 1 < n, which callers test with has() or by a next() that cannot match when absent.
  const CharRecord& next_record() const { return records[m + 1]; }
  // Gap between the previous box and this one.
  int gap() const { return self().left - prev_record().left - prev_record().width; }
  // Changes the class alone. The score stays that of the old reading, and the new class may also
  // remain further down the list.
  void set_t(int c) const { self().classes[0] = static_cast<std::int16_t>(c); }
  // Class and score move together, so the old best stays available as the second candidate.
  void exchange() const {
    std::swap(self().classes[0], self().classes[1]);
    std::swap(self().scores[0], self().scores[1]);
  }
};

enum class Outcome {
  kNoMatch,   // the next rule is tried
  kDecided,   // nothing more for this character
  kEndPass,   // the pass stops here
  kDropLast,  // the last character is dropped and the pass stops
};

int Digit(int d) { return DigitClass(d); }

bool IsAnyOf(int c, std::initializer_list<const char*> chars) {
  for (const char* ch : chars)
    if (IsChar(c, ch)) return true;
  return false;
}

// Whether one of the first k candidates of a record is the character.
bool AmongFirst(const CharRecord& r, int k, const char* ch) {
  for (int j = 0; j < k; ++j)
    if (IsChar(r.classes[static_cast<std::size_t>(j)], ch)) return true;
  return false;
}

// Candidate 1, or else candidate 2, is the character within 2 of the best.
bool SecondOrThirdWithinTwo(const CharRecord& r, const char* ch) {
  return (IsChar(r.classes[1], ch) && r.scores[1] - r.scores[0] <= 2) ||
         (IsChar(r.classes[2], ch) && r.scores[2] - r.scores[0] <= 2);
}

// ---- Pass 1, rules 1-19: the first matching rule decides. ----

Outcome OpenBracket(const LineCursor& x) { return x.t() == kOpenBracketClass ? Outcome::kDecided : Outcome::kNoMatch; }

// Mends 200习年 to 2004年, and just at the start of the line, where the four year digits fill places
// 0 to 3.
Outcome FourBeforeYear(const LineCursor& x) {
  if (!IsChar(x.t(), "习") || !IsChar(x.next(), "年") || x.m != 3) return Outcome::kNoMatch;
  if (x.at(-3) != Digit(2) || x.at(-2) != Digit(0) || x.at(-1) != Digit(0)) return Outcome::kNoMatch;
  x.set_t(Digit(4));
  return Outcome::kDecided;
}

Outcome CloseBracket(const LineCursor& x) {
  if (x.t() != kCloseBracketClass) return Outcome::kNoMatch;
  *x.holds_close_bracket = true;
  return Outcome::kDecided;
}

Outcome LetterY(const LineCursor& x) {
  if (!IsChar(x.t(), "丫")) return Outcome::kNoMatch;
  // Compares class numbers, so an absent neighbour (-1) or a 0 fails. The rule decides for 丫 even
  // when it leaves it alone.
  if (x.m >= 2 && x.prev() > Digit(0) && x.at(-2) > Digit(0)) x.set_t(CharClass("Y"));
  return Outcome::kDecided;
}

void NumberSignAfterDigits(const LineCursor& x) {
  CharRecord& self = x.self();
  const CharRecord& prev = x.prev_record();
  const int ref = x.state.reference_size;
  // A 号 stands taller than the digit before it: top at least 5 higher and box at least 7 taller.
  // The 9 is kept as second candidate.
  if (prev.top - self.top >= 5 && self.height - prev.height >= 7) {
    x.set_t(CharClass("号"));
    self.classes[1] = static_cast<std::int16_t>(Digit(9));
  }
  // Width alone can also prove it: with reference size 40 and a digit 24 wide, a box of 33 or more
  // counts as 号.
  if (self.width - prev.width > 8 && self.width >= ref - 7 && ref >= 30) x.set_t(CharClass("号"));
}

// Once the opening conditions hold, the pass ends whether or not a branch changed something. The
// character is the last one, so what is skipped is the remaining rules for it.
Outcome LastAfterNumber(const LineCursor& x) {
  if (x.m != x.n - 1 || x.m == 0 || !IsAlnumNotOne(x.prev()) || x.self().height < x.state.last_hanzi_height - 2 ||
      x.state.number_line_mode)
    return Outcome::kNoMatch;
  CharRecord& self = x.self();
  const CharRecord& prev = x.prev_record();
  const bool sign_like = x.t() == Digit(9) || IsAnyOf(x.t(), {"弓", "习"});
  if (sign_like &&
      (IsChar(x.u(), "号") || (IsChar(x.t(), "习") && x.u() == Digit(9) && IsChar(self.classes[2], "号")))) {
    NumberSignAfterDigits(x);
  } else if (x.u() == Digit(0) && std::abs(self.width - x.state.last_alnum_width) <= 1 &&
             std::abs(self.top - prev.top) <= 1 && std::abs(self.height - prev.height) <= 2 &&
             2 * self.width < self.height + 2) {
    x.exchange();
  } else if (IsChar(x.t(), "镇") && IsChar(x.u(), "习") && IsChar(self.classes[2], "号") &&
             self.scores[1] == self.scores[2]) {
    // 镇 takes the slot 号 leaves, so neither candidate is lost or doubled.
    self.classes[2] = static_cast<std::int16_t>(x.t());
    x.set_t(CharClass("号"));
  }
  return Outcome::kEndPass;
}

// Five records with the name label in the first two places leave a name of three characters; this
// is its last.
Outcome NameLastPi(const LineCursor& x) {
  if (x.state.line_index != 0 || x.m != 4 || x.n != 5 || !IsChar(x.t(), "皮") || !IsHanziClass(x.u()) || x.d() > 3)
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome NameQiZang(const LineCursor& x) {
  if (x.state.line_index != 0 || (x.n != 4 && x.n != 5) || x.d() > 3) return Outcome::kNoMatch;
  // Place 2 is the first character after the label, where 臧 may replace 戚; 建 may replace 镇 one
  // place later, with a margin of up to 3.
  const bool qi = x.m == 2 && IsChar(x.t(), "戚") && IsChar(x.u(), "臧") && x.d() <= 2;
  const bool jian = x.m == 3 && IsChar(x.t(), "镇") && IsChar(x.u(), "建");
  if (!qi && !jian) return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome WideZero(const LineCursor& x) {
  if (x.t() != Digit(0) || !x.has(x.m + 1) || !IsAlnumNotOne(x.next_record().classes[1]) || !IsHanziClass(x.u()))
    return Outcome::kNoMatch;
  const int ref = x.state.reference_size;
  const int width = x.self().width;
  // A zero as wide as a hanzi gives way to the hanzi: with reference size 40 and a neighbour 20
  // wide, 38 is enough. A narrower one stays 0 but is still decided.
  if (width >= ref - 2 && width + 2 >= 2 * x.next_record().width && ref > 30) x.exchange();
  return Outcome::kDecided;
}

// The following 鸡 is the evidence, so 宝 replaces whatever reading came first if it is within 2.
Outcome BaojiCity(const LineCursor& x) {
  if (!IsChar(x.u(), "宝") || x.d() > 2 || !IsChar(x.next(), "鸡")) return Outcome::kNoMatch;
  x.set_t(x.u());
  return Outcome::kDecided;
}

// Lines of eight or more characters prefer 吴 when the two are nearly level; shorter lines keep 昊.
Outcome WuOnLongLine(const LineCursor& x) {
  if (!IsChar(x.u(), "吴") || !IsChar(x.t(), "昊") || x.n < 8 || x.d() > 2) return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome ZeroTouchingDigits(const LineCursor& x) {
  if (x.u() != Digit(0) || !IsChar(x.t(), "口") || x.d() > 2 || x.m < 2 || !x.has(x.m + 1)) return Outcome::kNoMatch;
  if (!IsAlnumNotOne(x.prev()) || !IsAlnumNotOne(x.at(-2))) return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  const CharRecord& prev = x.prev_record();
  // The box must start exactly where the digit before it ends and have over 50 free columns after
  // it. With that digit at 100 and 20 wide, a 20-wide box starts at 120 and the next must lie past
  // 190.
  if (self.left != prev.left + prev.width || x.next_record().left - self.left - self.width <= 50)
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome MaleTie(const LineCursor& x) {
  // An exact tie is required, and just in the first three places; MaleThird later allows a small
  // margin at place 2.
  if (!IsChar(x.u(), "男") || x.self().scores[0] != x.self().scores[1] || x.m > 2) return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome StrokeBeforeNumber(const LineCursor& x) {
  if (!IsChar(x.t(), "一")) return Outcome::kNoMatch;
  // A 一 before a class above that of 0 becomes a dash. The rule decides for 一 in either case, so
  // later rules do not see it.
  if (x.m < x.n - 1 && x.next() > Digit(0)) x.set_t(kDashClass);
  return Outcome::kDecided;
}

Outcome CourtesyName(const LineCursor& x) {
  if (!IsChar(x.t(), "字") || !IsChar(x.u(), "宇") || x.self().scores[0] != x.self().scores[1] || x.m == 0)
    return Outcome::kNoMatch;
  // In a tie 宇 wins just after a one-character surname on the first two lines; elsewhere 字 stands.
  if (x.state.line_index <= 1 && IsOneCharacterSurname(x.prev())) x.exchange();
  return Outcome::kDecided;
}

// A "1" wider than a 1 stands is a hanzi of one upright stroke read as it
// (川 read 1): its hanzi candidate. Between two digits and narrower than
// three quarters of the line's hanzi it is a number's own 1 on a wide foot
// (111号 read 1土1号: the middle 1 31 columns wide beside hanzi 45 high);
// a hanzi there stands as wide as the line's others.
Outcome WideOne(const LineCursor& x) {
  if (x.t() != Digit(1) || !IsHanziClass(x.u()) || x.self().width <= 25) return Outcome::kNoMatch;
  // For the example, 4 * 31 = 124 is below 3 * 45 = 135, so the 1 stays; at width 34 the product
  // is 136 and the hanzi is taken.
  if (IsDigitClass(x.prev()) && IsDigitClass(x.next()) && 4 * x.self().width < 3 * x.state.last_hanzi_height)
    return Outcome::kNoMatch;
  x.set_t(x.u());
  return Outcome::kDecided;
}

Outcome LeadingFour(const LineCursor& x) {
  if (x.t() != Digit(1) || x.m != 0 || x.next() != Digit(1) || x.u() != Digit(4)) return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  const CharRecord& next = x.next_record();
  // The neighbour must be a far surer and thinner 1: with scores 40 here and 20 there, 20 < 25
  // passes. Otherwise later rules still get the character.
  if (next.scores[0] < self.scores[0] - 15 && next.width <= 10 && self.width >= 16 && x.state.last_alnum_width <= 20 &&
      next.scores[1] - self.scores[0] <= 6) {
    x.set_t(x.u());
    return Outcome::kDecided;
  }
  return Outcome::kNoMatch;
}

Outcome TrailingMark(const LineCursor& x) {
  if (x.t() != Digit(1) || x.m != x.n - 1 || x.m == 0) return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  const CharRecord& prev = x.prev_record();
  const bool address_start =
      IsChar(x.records[0].classes[0], "住") || (x.n > 1 && IsChar(x.records[1].classes[0], "址"));
  // A last 1 much taller than the line's hanzi, starting well above a surely read character and
  // set off by over 30 columns, is treated as no part of the address. The rule just reports it;
  // RunFirstPass lowers the count.
  if (self.height > 50 && self.height > x.state.last_hanzi_height + 5 && prev.top - self.top >= 10 &&
      IsLevel1Class(prev.classes[0]) && prev.scores[0] < 15 && x.gap() > 30 && x.state.line_index > 2 && address_start)
    return Outcome::kDropLast;
  return Outcome::kNoMatch;
}

Outcome DigitAfterDigit(const LineCursor& x) {
  // 日 is exempt because it properly follows a day's digits.
  if (x.m == 0 || !IsDigitClass(x.prev()) || !IsHanziClass(x.t()) || IsChar(x.t(), "日")) return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  if (self.width >= 20 || !IsAlnumNotOne(x.u()) || std::abs(self.width - x.prev_record().width) > 2)
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome GlassLi(const LineCursor& x) {
  // 璃 belongs after 玻 or 琉. Without them the second candidate is taken, whatever it is, if within
  // 8.
  if (x.m == 0 || x.d() > 8 || !IsChar(x.t(), "璃") || IsAnyOf(x.prev(), {"玻", "琉"})) return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

using Rule = Outcome (*)(const LineCursor&);

// Order is part of the logic. LastAfterNumber, for example, ends the pass before WideOne or
// TrailingMark can judge a last character that meets its conditions.
constexpr Rule kFirstRules[] = {
    OpenBracket,        FourBeforeYear, CloseBracket,       LetterY,      LastAfterNumber,
    NameLastPi,         NameQiZang,     WideZero,           BaojiCity,    WuOnLongLine,
    ZeroTouchingDigits, MaleTie,        StrokeBeforeNumber, CourtesyName, WideOne,
    LeadingFour,        TrailingMark,   DigitAfterDigit,    GlassLi,
};

// ---- Pass 1, rules 20-21: they may change the best class, and go on. ----

void SurnameAfterLabel(const LineCursor& x) {
  // Place 2 after 名 is where the surname starts. The next character is passed along to the surname
  // test, and the first of candidates 1 to 3 that passes is taken.
  if (x.m != 2 || !IsChar(x.prev(), "名") || !IsHanziClass(x.t()) || IsSurnameClass(x.t())) return;
  for (int j = 1; j < 4; ++j) {
    const int c = x.self().classes[static_cast<std::size_t>(j)];
    if (CandidateMayBeSurname(c, x.next())) {
      x.set_t(c);
      return;
    }
  }
}

void UnitAfterNumber(const LineCursor& x) {
  // The test on the left neighbour is a range of class numbers from the first digit to the dash. A
  // gap of 40 columns or more counts as a break between number and unit.
  if (x.m < 1 || x.prev() < kFirstDigitClass || x.prev() > kDashClass || !IsLevel1Class(x.t()) || x.gap() >= 40) return;
  const CharRecord& self = x.self();
  // Starts at the best candidate, so a reading that is already a unit word is left as it is. The
  // search stops at the first entry that is no hanzi or is 10 or more behind.
  for (int j = 0; j < 3; ++j) {
    const auto k = static_cast<std::size_t>(j);
    if (!IsHanziClass(self.classes[k]) || self.scores[k] - self.scores[0] >= 10) return;
    if (TextHoldsClass(AddressUnitWords(), self.classes[k])) {
      x.set_t(self.classes[k]);
      return;
    }
  }
}

using Adjustment = void (*)(const LineCursor&);
constexpr Adjustment kAdjustments[] = {SurnameAfterLabel, UnitAfterNumber};

// ---- Pass 1, rules 22-23: they end the work on the character when they fire. ----

Outcome NarrowGongIsOne(const LineCursor& x) {
  if (!IsChar(x.t(), "工")) return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  const int width = self.width;
  // Opening a line, 工 needs 1 as second or third candidate and two followers whose classes are not
  // below 0's; at() answers -1 past the end, so short lines fail.
  const bool start = (x.u() == Digit(1) || self.classes[2] == Digit(1)) && x.m == 0 && x.state.reference_size > 25 &&
                     width < 20 && x.at(1) >= Digit(0) && x.at(2) >= Digit(0);
  // Beside a digit or letter, the shape suffices: under 20 wide and narrower than that neighbour.
  const bool after = x.m > 0 && IsAlnumNotOne(x.prev()) && width < 20 && width < x.prev_record().width;
  const bool before = x.has(x.m + 1) && IsAlnumNotOne(x.next()) && width < 20 && width < x.next_record().width;
  if (!start && !after && !before) return Outcome::kNoMatch;
  x.set_t(Digit(1));
  return Outcome::kDecided;
}

Outcome SpacedErIsOne(const LineCursor& x) {
  if (!IsChar(x.t(), "二") || x.m <= 1 || !IsAlnumNotOne(x.next())) return Outcome::kNoMatch;
  const int width = x.self().width;
  // The follower must be more than 5 wider, so a 二 of width 18 needs one of at least 24, and the
  // mark must stand 35 or more columns clear of the character before it.
  if (width >= 25 || x.next_record().width <= width + 5 || x.gap() < 35) return Outcome::kNoMatch;
  x.set_t(Digit(1));
  return Outcome::kDecided;
}

// In an address, heavy or serifed print turns a "1" into a hanzi of a few
// straight strokes. Such a reading half a hanzi wide, among the house
// numbers (a digit on either side, or a numbered unit next), is the digit.
Outcome NarrowLookalikeIsOne(const LineCursor& x) {
  // Card lines after the birth line and before the number; a reader that
  // numbers no lines (last index 0) leaves the test to the width and context.
  const bool numbered = x.state.last_line_index > 0;
  if (x.state.number_line_mode ||
      (numbered && (x.state.line_index < 3 || x.state.line_index >= x.state.last_line_index)))
    return Outcome::kNoMatch;
  if (!IsAnyOf(x.t(), {"工", "土", "士", "王", "上", "止", "卫", "互", "干"})) return Outcome::kNoMatch;
  const int hanzi_height = x.state.last_hanzi_height;
  // Three fifths of the hanzi height is the limit: at height 45, width 27 passes and 28 fails.
  // Heights under 20, zero included, give no usable measure.
  if (hanzi_height < 20 || 5 * x.self().width > 3 * hanzi_height) return Outcome::kNoMatch;
  const bool after_digit = x.m > 0 && IsDigitClass(x.prev());
  const bool before_digit = x.has(x.m + 1) && IsDigitClass(x.next());
  const bool before_unit = x.has(x.m + 1) && IsAnyOf(x.next(), {"号", "室", "组", "单", "幢", "栋", "层"});
  if (!after_digit && !before_digit && !before_unit) return Outcome::kNoMatch;
  x.set_t(Digit(1));
  return Outcome::kDecided;
}

constexpr Rule kStrokeRules[] = {NarrowGongIsOne, SpacedErIsOne, NarrowLookalikeIsOne};

// ---- Pass 1, rules 24-28: the first match decides. ----

Outcome DayAfterMonthDigit(const LineCursor& x) {
  if (x.m <= 2 || !IsChar(x.at(-2), "月") || !IsDigitClass(x.prev()) ||
      (x.t() != Digit(9) && x.t() != Digit(8) && x.t() != Digit(6)))
    return Outcome::kNoMatch;
  const CharRecord& self = x.self();
  // A 日 read as a digit sits lower and is smaller than the digits: top at least 4 below its
  // neighbour's, and under 26 high when the last digit or letter was 30.
  if (AmongFirst(self, 8, "日") && self.top - x.prev_record().top >= 4 && IsHanziClass(x.next()) &&
      self.height < x.state.last_alnum_height - 4)
    x.set_t(CharClass("日"));
  return Outcome::kDecided;
}

Outcome ThreeAfterMonth(const LineCursor& x) {
  // After 月, an 8 or 9 followed by 0 or 1 cannot start a day, while 3 gives 30 or 31. Another
  // character must still follow the pair.
  if (x.m <= 1 || !IsChar(x.prev(), "月") || (x.t() != Digit(8) && x.t() != Digit(9)) || x.u() != Digit(3) ||
      x.m >= x.n - 2 || (x.next() != Digit(0) && x.next() != Digit(1)))
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome MaleThird(const LineCursor& x) {
  if (x.m != 2) return Outcome::kNoMatch;
  // Place 2 is decided here even without an exchange.
  if (IsChar(x.u(), "男") && x.state.line_index > 0 && x.d() < 3) x.exchange();
  return Outcome::kDecided;
}

Outcome CityAfterProvince(const LineCursor& x) {
  // Expects a city name of two characters, as in 江苏省南京市: 省 stands three before 市. A 市 already
  // found in between rules the change out.
  if (x.m <= 5 || !IsChar(x.u(), "市") || x.d() > 2 || !IsChar(x.at(-3), "省") || IsChar(x.at(-1), "市") ||
      IsChar(x.at(-2), "市"))
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

Outcome DistrictAfterCity(const LineCursor& x) {
  // As in 江苏省南京市玄武区, 市 must stand three before and 省 six before. With both landmarks present the
  // margin may reach 8.
  if (x.m <= 8 || !IsChar(x.u(), "区") || x.d() > 8 || !IsChar(x.at(-3), "市") || !IsChar(x.at(-6), "省") ||
      IsChar(x.prev(), "区") || IsChar(x.next(), "区"))
    return Outcome::kNoMatch;
  x.exchange();
  return Outcome::kDecided;
}

constexpr Rule kLastRules[] = {DayAfterMonthDigit, ThreeAfterMonth, MaleThird, CityAfterProvince, DistrictAfterCity};

Outcome FirstMatch(std::span<const Rule> rules, const LineCursor& x) {
  for (const Rule rule : rules)
    if (const Outcome o = rule(x); o != Outcome::kNoMatch) return o;
  return Outcome::kNoMatch;
}

void RunFirstPass(CharRecord* records, int* count, const LinePostState& state, bool* holds_close_bracket) {
  for (int m = 0; m < *count; ++m) {
    // Built anew for each character, so it picks up the current count.
    const LineCursor x{records, *count, m, state, holds_close_bracket};
    const Outcome first = FirstMatch(kFirstRules, x);
    if (first == Outcome::kDropLast) --*count;
    if (first == Outcome::kEndPass || first == Outcome::kDropLast) return;
    if (first == Outcome::kDecided) continue;
    // Adjustments decide nothing; the stroke rules after them judge the class they may have set.
    for (const Adjustment adjust : kAdjustments) adjust(x);
    if (FirstMatch(kStrokeRules, x) != Outcome::kNoMatch) continue;
    // The answer can be ignored, as this is the last step for the character and none of these
    // rules ends the pass.
    FirstMatch(kLastRules, x);
  }
}

// ---- Pass 2 on address lines, inner characters: the first match decides. ----

void SetClass(CharRecord& r, int c) { r.classes[0] = static_cast<std::int16_t>(c); }

Outcome HuaiAfterProvince(const LineCursor& x) {
  // 省 and 阳 on both sides point to 淮, which needs to be just one of the first five candidates.
  if (!IsChar(x.prev(), "省") || !IsChar(x.next(), "阳") || !IsAnyOf(x.t(), {"难", "准", "雅"}) ||
      !AmongFirst(x.self(), 5, "淮"))
    return Outcome::kNoMatch;
  x.set_t(CharClass("淮"));
  return Outcome::kDecided;
}

Outcome JinAfterMeng(const LineCursor& x) {
  if (!IsChar(x.prev(), "省") || !IsChar(x.t(), "孟") || IsChar(x.next(), "津")) return Outcome::kNoMatch;
  // The error lies in the next record, not in this one: 省孟 is completed to 省孟津.
  CharRecord& next = x.records[x.m + 1];
  if (!IsChar(next.classes[1], "津") || next.scores[1] - next.scores[0] > 5) return Outcome::kNoMatch;
  SetClass(next, CharClass("津"));
  return Outcome::kDecided;
}

// Shields the character right after 省 from the rules below; just the two above may change it or
// its neighbour.
Outcome AfterProvince(const LineCursor& x) { return IsChar(x.prev(), "省") ? Outcome::kDecided : Outcome::kNoMatch; }

Outcome SlopeVillage(const LineCursor& x) {
  // The margin measures how sure 破 is against the second candidate, not how near 坡 comes.
  if (!IsChar(x.next(), "村") || !IsChar(x.t(), "破") || !AmongFirst(x.self(), 5, "坡") || x.d() > 5)
    return Outcome::kNoMatch;
  x.set_t(CharClass("坡"));
  return Outcome::kDecided;
}

Outcome LeekGarden(const LineCursor& x) {
  // Any best reading before 园 can give way to 韭 here, so the margin is held to 2.
  if (!IsChar(x.next(), "园") || !AmongFirst(x.self(), 5, "韭") || x.d() > 2) return Outcome::kNoMatch;
  x.set_t(CharClass("韭"));
  return Outcome::kDecided;
}

Outcome TownAfterCounty(const LineCursor& x) {
  // Looks for 县 or 市, two characters, then the line's last one, which becomes 镇 if that is close
  // enough. Later rules are skipped even when it is not.
  if (x.m != x.n - 2 || x.m <= 5 || !IsAnyOf(x.at(-2), {"县", "市"})) return Outcome::kNoMatch;
  CharRecord& next = x.records[x.m + 1];
  if (SecondOrThirdWithinTwo(next, "镇")) SetClass(next, CharClass("镇"));
  return Outcome::kDecided;
}

Outcome GardenVillage(const LineCursor& x) {
  if (x.m != x.n - 2 || !IsChar(x.next(), "村") || !IsChar(x.t(), "固")) return Outcome::kNoMatch;
  if (SecondOrThirdWithinTwo(x.self(), "园")) x.set_t(CharClass("园"));
  return Outcome::kDecided;
}

Outcome KingAfterSize(const LineCursor& x) {
  if (!IsAnyOf(x.prev(), {"大", "小"}) || !IsChar(x.t(), "五") || !IsChar(x.u(), "王") || x.d() > 1)
    return Outcome::kNoMatch;
  x.set_t(x.u());
  return Outcome::kDecided;
}

Outcome WestPass(const LineCursor& x) {
  // Works backwards: 关 is right, and the 两 before it is changed to 西.
  if (!IsChar(x.t(), "关") || !IsChar(x.prev(), "两")) return Outcome::kNoMatch;
  CharRecord& prev = x.records[x.m - 1];
  if (!IsChar(prev.classes[1], "西") || prev.scores[1] - prev.scores[0] > 8) return Outcome::kNoMatch;
  SetClass(prev, CharClass("西"));
  return Outcome::kDecided;
}

constexpr Rule kAddressRules[] = {
    HuaiAfterProvince, JinAfterMeng,  AfterProvince, SlopeVillage, LeekGarden,
    TownAfterCounty,   GardenVillage, KingAfterSize, WestPass,
};

bool IsAddressLine(const LinePostState& state) {
  const int last = state.last_line_index;
  return state.line_index == 3 || state.line_index == last - 2 || state.line_index == last - 3;
}

void RunAddressPass(CharRecord* records, int count, const LinePostState& state) {
  bool unused = false;
  // Stays off both ends, so the rules may touch the records on either side without checking.
  for (int m = 1; m <= count - 2; ++m) FirstMatch(kAddressRules, LineCursor{records, count, m, state, &unused});
  const LineCursor last{records, count, count - 1, state, &unused};
  if (IsChar(last.t(), "利") && IsChar(last.u(), "村") && last.d() <= 5) last.set_t(last.u());
}

// ---- Pass 2 on the name line. ----

void RunNamePass(CharRecord* records, int* count) {
  const int n = *count;
  for (int m = 1; m <= n - 2; ++m) {
    CharRecord& r = records[m];
    if (IsChar(r.classes[0], "板") && IsChar(r.classes[1], "根") && r.scores[1] - r.scores[0] < 5)
      SetClass(r, r.classes[1]);
  }
  // 越 after the label becomes 赵 if its score is above 20, a poor match since lower scores are
  // better.
  if (n >= 3 && IsChar(records[0].classes[0], "姓") && IsChar(records[1].classes[0], "名") &&
      IsChar(records[2].classes[0], "越") && records[2].scores[0] > 20)
    SetClass(records[2], CharClass("赵"));
  if (n == 6) {
    const int w2 = records[2].width, w3 = records[3].width, w4 = records[4].width;
    const int last = records[5].width;
    // Three even widths followed by one very wide record mean that the sixth is no part of the
    // name. Widths 40, 42, 38 and 100 pass, as 100 > 84, and the count becomes 5.
    if (std::abs(w2 - w3) <= 10 && std::abs(w4 - w3) <= 10 && last >= 100 && last > 2 * w3) *count = n - 1;
  }
}

// ---- Pass 3, every line: pairs misread together. ----

enum class Fix { kPrevious, kCurrent };

// The two best classes that must stand side by side, which of them is wrong, and what it becomes.
struct PairFix {
  const char* before;
  const char* after;
  Fix which;
  const char* becomes;
};

constexpr PairFix kPairFixes[] = {
    {.before = "二", .after = "业", .which = Fix::kPrevious, .becomes = "工"},
    {.before = "寸", .after = "八", .which = Fix::kPrevious, .becomes = "十"},
    {.before = "舍", .after = "杭", .which = Fix::kPrevious, .becomes = "余"},
    {.before = "扬", .after = "家", .which = Fix::kPrevious, .becomes = "杨"},
    {.before = "沙", .after = "摊", .which = Fix::kCurrent, .becomes = "滩"},
    {.before = "光", .after = "人", .which = Fix::kCurrent, .becomes = "大"},
    {.before = "警", .after = "较", .which = Fix::kCurrent, .becomes = "校"},
    {.before = "警", .after = "营", .which = Fix::kCurrent, .becomes = "官"},
    {.before = "余", .after = "航", .which = Fix::kCurrent, .becomes = "杭"},
};

void RunPairPass(CharRecord* records, int count, bool holds_close_bracket) {
  for (int m = 1; m < count; ++m) {
    CharRecord& prev = records[m - 1];
    CharRecord& self = records[m];
    bool fixed = false;
    for (const PairFix& f : kPairFixes) {
      if (!IsChar(prev.classes[0], f.before) || !IsChar(self.classes[0], f.after)) continue;
      SetClass(f.which == Fix::kPrevious ? prev : self, CharClass(f.becomes));
      fixed = true;
      // One fix per position. A corrected record is then the left half of the next pair, so a fix
      // can lead to another.
      break;
    }
    // An open bracket on a line where the first pass met no close bracket is taken for a 1. The
    // line's first record is not tested, as the loop starts at 1.
    if (!fixed && self.classes[0] == kOpenBracketClass && !holds_close_bracket) SetClass(self, DigitClass(1));
  }
}

}  // namespace

void CorrectLineConfusions(CharRecord* records, int* count, const LinePostState& state) {
  if (*count <= 0) return;
  bool holds_close_bracket = false;
  RunFirstPass(records, count, state, &holds_close_bracket);
  if (state.line_index == 0) {
    RunNamePass(records, count);
  } else if (IsAddressLine(state) && *count > 0) {
    RunAddressPass(records, *count, state);
  }
  // Comes last so that pairs are matched on corrected classes and within the possibly shortened
  // count.
  RunPairPass(records, *count, holds_close_bracket);
}

}  // namespace mirrit::idcard
