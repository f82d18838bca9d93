/*
 * Picks the parts of a text region that look Latin, has them read again from the label image and
 * splices the new characters into the line slots. RereadLatinLines runs the chain: selection fills
 * a box list, RecogLineBoxes may widen or split those boxes and answers a new count, and
 * MergeLatinLines matches each result to lines by rows and columns. Within a line,
 * SelectLatinSegments counts runs of confident hanzi and marked units, marks Latin units in a walk
 * from left to right and turns long enough runs of marks into boxes. All steps change the same
 * slots, and the region's work slot serves as scratch space while characters are replaced.
 */
#include "recognition/travel/ocr/latin_reread.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "recognition/shared/run_lengths.h"
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/field_cell_marks.h"
#include "recognition/travel/ocr/known_words.h"
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {
using shared::FillRunLengths;

namespace {

constexpr uint16_t kCall = Gbk(0xBAF4);    // 呼
constexpr uint16_t kPostal = Gbk(0xA893);  // 〒
constexpr uint16_t kOne = Gbk(0xD2BB);     // 一
constexpr uint16_t kWideColon = Gbk(0xA3BA);
constexpr uint16_t kLeftLens = Gbk(0xA1BE);  // 【
constexpr uint16_t kBar = Gbk(0xA84F);       // ∣
constexpr uint16_t kLambda = Gbk(0xA6CB);
constexpr uint16_t kOmega = Gbk(0xA6D8);
constexpr uint16_t kDelta = Gbk(0xA6C4);
constexpr uint16_t kTurn = Gbk(0xD7AA);  // 转

bool IsAnyOf(const LineUnits& u, int k, std::initializer_list<unsigned> written) {
  for (unsigned w : written)
    if (u.Is(k, Gbk(w))) return true;
  return false;
}

// strchr also finds the terminator of a string, so without the test for 0 a missing character
// would belong to every set.
bool CharIn(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

bool AsciiIn(const LineUnits& u, int k, const char* set, bool before) {
  return u.Ascii(k) && CharIn(before ? u.Before(k) : u.After(k), set);
}

// The nine GBK numerals 一 to 九. 〇 and 十 are not among them, so LooksLatinRun treats those as
// ordinary hanzi.
bool IsChineseNumeral(const LineUnits& u, int k) {
  return IsAnyOf(u, k, {0xD2BB, 0xB6FE, 0xC8FD, 0xCBC4, 0xCEE5, 0xC1F9, 0xC6DF, 0xB0CB, 0xBEC5});
}

// Units a..b all ASCII / all Chinese (an empty or outside range is not).
bool IsAsciiRange(const LineUnits& u, int a, int b) {
  if (a > b || !u.In(a) || !u.In(b)) return false;
  for (int k = a; k <= b; ++k)
    if (!u.Ascii(k)) return false;
  return true;
}

bool IsGbkRange(const LineUnits& u, int a, int b) {
  if (a > b || !u.In(a) || !u.In(b)) return false;
  for (int k = a; k <= b; ++k)
    if (!u.Chinese(k)) return false;
  return true;
}

// The units from `from` to the line's end are digits, dashes or spaces (at
// least one digit): a telephone number after its label.
bool IsNumberRun(const LineUnits& u, int from) {
  if (!u.In(from)) return false;
  int digits = 0;
  for (int k = from; k < u.Count(); ++k) {
    if (!u.Ascii(k)) return false;
    const int c = u.First(k);
    if (IsDigitChar(c))
      ++digits;
    else if (c != '-' && c != ' ')
      return false;
  }
  return digits > 0;
}

// The count falls back to 0 at each miss, so hits of yes, yes, no, yes answer 2. `member` is a
// plain function pointer, so a lambda passed here cannot capture anything.
int LongestRun(const LineUnits& u, bool (*member)(const LineUnits&, int)) {
  int best = 0, run = 0;
  for (int k = 0; k < u.Count(); ++k) {
    run = member(u, k) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The three look-alike strokes count as one class: "1Il1" is a run of 4.
int LongestOneRun(const LineUnits& u) {
  return LongestRun(u, [](const LineUnits& v, int k) { return AsciiIn(v, k, "1Il", false); });
}

int LongestAsciiRun(const LineUnits& u) {
  return LongestRun(u, [](const LineUnits& v, int k) { return v.Ascii(k); });
}

// The smallest character top of the line, at least 0.
int LineTopMin(const LineUnits& u) {
  // An empty line would answer 32767; SelectLatinLines skips such lines before it asks.
  int top = 32767;
  for (int k = 0; k < u.Count(); ++k) top = std::min(top, u.T(k));
  return std::max(top, 0);
}

// Each doubtful count is a part of the count it is named after and covers the units of kind 'D'.
// `clean` turns false as soon as one unit carries a contact, network or known-word mark or is 呼.
struct CharStats {
  int chinese = 0, digits = 0, letters = 0, others = 0;
  int doubtful_chinese = 0, doubtful_digits = 0, doubtful_letters = 0, doubtful_others = 0;
  bool clean = true;
};

CharStats LineCharStats(const LineUnits& u) {
  CharStats s;
  for (int k = 0; k < u.Count(); ++k) {
    const bool doubtful = u.Kind(k) == 'D';
    if (u.Chinese(k)) {
      ++s.chinese;
      s.doubtful_chinese += doubtful;
    } else if (IsDigitChar(u.First(k))) {
      ++s.digits;
      s.doubtful_digits += doubtful;
    } else if (IsLetterChar(u.First(k))) {
      ++s.letters;
      s.doubtful_letters += doubtful;
    } else {
      ++s.others;
      s.doubtful_others += doubtful;
    }
    if ((u.M(k) & (kMarkContactWord | kMarkNetworkWord | kMarkKnownWord)) != 0 || u.Is(k, kCall)) s.clean = false;
  }
  if (LongestOneRun(u) > 4 && (s.chinese < 6 || s.doubtful_chinese > 0)) s.doubtful_chinese = s.chinese;
  return s;
}

// The decision whether a line is looked at as Latin text at all.
bool SkipLine(const LineUnits& u, const CharStats& s) {
  const int n = u.Count(), g = s.chinese, f = s.doubtful_chinese, d = s.letters, e = s.digits;
  // At most one unit is not a hanzi and fewer than half of the hanzi are doubtful. With 10 units
  // and 9 hanzi, 4 doubtful ones skip the line (8 < 9) and 5 do not.
  if (n - 2 < g && 2 * f < g) return true;
  // Four ASCII units in a row or one marked unit protect the line from the next two tests, but not
  // from the last one.
  const bool flag = LongestAsciiRun(u) < 4 && s.clean;
  // Confident hanzi must clearly outweigh letters and digits. With 8 hanzi, 1 of them doubtful, 4
  // letters or digits skip the line (12 < 14); with 2 doubtful they do not (12 < 12).
  if (3 * (d + e) < 2 * (g - f) && d + e < 5 && flag) return true;
  const bool none_confident = d - s.doubtful_letters == 0 && e - s.doubtful_digits == 0;
  // No letter or digit is confident here and the hanzi outnumber them. A line that opens with five
  // ASCII units is still looked at; a line shorter than five units cannot claim that exception.
  if (none_confident && g > 2 && d < 8 && e < 8 && flag && d + e < g && (n - g < 7 || 2 * g - n > 1) &&
      !IsAsciiRange(u, 0, 4))
    return true;
  return g > 20 && e == 0 && d <= 3;
}

}  // namespace

int LooksLatinRun(const LineUnits& u, int a, int b) {
  // This is one less than the number of units, so each test below still answers 0 when a single
  // unit does not fit.
  const int n = b - a;
  int numerals = 0, confident = 0, punctuation = 0, digits = 0;
  for (int k = a; k <= b; ++k) {
    if (IsChineseNumeral(u, k)) {
      ++numerals;
    } else if (u.Chinese(k)) {
      // A hanzi that is not of kind 'A' adds to no counter, so doubtful hanzi speak for a Latin
      // reading.
      confident += u.Kind(k) == 'A';
    } else if (u.Ascii(k)) {
      const int c = u.First(k);
      if (CharIn(c, "\"#(),.:")) ++punctuation;
      if (IsDigitChar(c) || c == 'O' || c == 'o') ++digits;
    }
  }
  // Three Chinese numerals are required, so a run of ASCII digits alone still counts as Latin.
  // Five units with 3 numerals, 1 digit and 1 letter answer 0, since 4 >= 4.
  if (digits + numerals >= n && numerals >= 3) return 0;
  if (numerals >= n) return 0;
  if (punctuation + confident >= n) return 0;
  return 1;
}

namespace {

// The walk's state over one line: kinds as the walk sees them, the run
// lengths of confident hanzi (A) and of marked units (C), and the Latin
// marks (X).
struct SegmentWalk {
  explicit SegmentWalk(LineUnits& line) : u(line), n(line.Count()) {}
  // Held by reference because JudgeRest corrects a character of the line during the walk.
  LineUnits& u;
  int n;
  uint8_t kind[kTextLineCharRoom] = {};
  int16_t a[kTextLineCharRoom] = {};
  int16_t c[kTextLineCharRoom] = {};
  int16_t x[kTextLineCharRoom] = {};
  // The three readers answer 0 outside the line, so the rules may ask for h - 2 or h + 3 without a
  // range check.
  int A(int k) const { return k >= 0 && k < n ? a[k] : 0; }
  int C(int k) const { return k >= 0 && k < n ? c[k] : 0; }
  int X(int k) const { return k >= 0 && k < n ? x[k] : 0; }
  void Mark(int k) {
    if (k >= 0 && k < n) x[k] = 1;
  }
  void Clear(int from, int to) {
    for (int k = std::max(from, 0); k <= to && k < n; ++k) x[k] = 0;
  }
};

// Sets one flag for confident and one for marked hanzi and then turns the flags into run lengths.
// Other units, and hanzi lowered to 'D' by the tests below, keep 0 and so break a run.
void CountRuns(SegmentWalk& w) {
  LineUnits& u = w.u;
  for (int k = 0; k < w.n; ++k) w.kind[k] = static_cast<uint8_t>(u.Kind(k));
  for (int i = 0; i < w.n; ++i) {
    if (!u.Chinese(i)) continue;
    // Both tests that use the gap require i < n - 1, so the value for the last unit has no effect.
    const int gap = u.L(i + 1) - u.R(i);
    // Two 一 in a row before an unmarked unit are treated as doubtful. The second one is visited on
    // the next pass and finds the kind set here, so it gets no confident flag either.
    if (i <= w.n - 3 && u.Is(i, kOne) && u.Is(i + 1, kOne) && u.M(i + 2) == 0) {
      w.kind[i] = w.kind[i + 1] = 'D';
    } else if ((i < w.n - 1 && gap > 119 && IsAnyOf(u, i, {0xB9AD, 0xD5BC, 0xA1ED, 0xB6FE})) || u.Is(i, kWideColon) ||
               (i < w.n - 1 && gap > 40 && u.Is(i, kLeftLens))) {
      w.kind[i] = 'D';
    } else {
      w.a[i] = w.kind[i] == 'A';
      w.c[i] = u.M(i) > 0;
    }
  }
  // From here on a[] and c[] hold lengths instead of flags: A(h) == 2 means that h belongs to a
  // pair of confident hanzi.
  FillRunLengths(w.a, w.n);
  FillRunLengths(w.c, w.n);
}

// What a rule answers to the walk. kGoOn hands the unit to the next rule and, after the last one,
// to marking. kPassOver leaves it unmarked and steps over a whole pair, kStays moves on by one
// unit and kDone by three. kEnd stops the walk and keeps the marks made so far.
enum class Step { kNext, kPassOver, kStays, kDone, kEnd, kGoOn };

// Rule 6: a pair of confident hanzi among Latin text.
Step JudgeHanziPair(SegmentWalk& w, int h) {
  LineUnits& u = w.u;
  const int n = w.n;
  // The pair is examined only when it has a unit on each side, no confident pair ends at h - 2 and
  // no confident hanzi stands at h + 3. Otherwise it stays Chinese.
  if (!(h > 0 && h + 2 < n && (h < 2 || w.A(h - 2) < 2) && (h >= n - 3 || w.A(h + 3) == 0))) return Step::kPassOver;
  // i and j become the nearest ASCII units left and right of the pair; whatever lies between is
  // stepped over.
  int i = h - 1;
  while (i >= 0 && !u.Ascii(i)) --i;
  int j = h + 2;
  while (j < n && !u.Ascii(j)) ++j;
  // Without ASCII on the left, the marks made so far sit on other units only, so they are taken
  // back.
  if (i < 0) {
    w.Clear(0, h - 1);
    return Step::kPassOver;
  }
  // No ASCII follows the pair, so the rest of the line has nothing to re-read.
  if (j >= n) return Step::kEnd;
  if (i == 0 && AsciiIn(u, 0, "(.<[", true)) {
    w.Clear(1, h - 1);
    return Step::kPassOver;
  }
  if (j == n - 1 && AsciiIn(u, j, ").>]", false)) return Step::kPassOver;
  if (i >= 1 && AsciiIn(u, i, "(<", true) && AsciiIn(u, i - 1, "<(", true)) return Step::kPassOver;
  // The pair lies between an opening and a closing sign. If it touches one of them it stays
  // Chinese; if one unit separates it from the opening sign, that unit loses its mark as well.
  // With a larger distance the later tests decide.
  if (AsciiIn(u, i, "(.<[", true) && AsciiIn(u, j, ").>]", false)) {
    if (i == h - 1 || j == h + 2) return Step::kPassOver;
    if (i == h - 2) {
      w.Clear(h - 1, h - 1);
      return Step::kPassOver;
    }
  }
  // A colon after a marked Chinese opening or a confident hanzi makes the pair the value behind a
  // label; the next test covers a pair that is itself followed by a colon.
  if (h > 2 && AsciiIn(u, h - 1, ":", true) && ((u.M(h - 2) > 0 && IsGbkRange(u, 0, h - 2)) || w.A(h - 2) > 0))
    return Step::kPassOver;
  if (h < n - 2 && AsciiIn(u, h + 2, ":", false)) return Step::kPassOver;
  if (AsciiIn(u, h - 1, ")", true) || u.Is(h, kPostal) || u.Is(h + 1, kPostal) || u.Is(h, kBar) || u.Is(h + 1, kLambda))
    return Step::kPassOver;
  return Step::kGoOn;
}

// Rule 7: a marked unit.
Step JudgeMarked(SegmentWalk& w, int h) {
  LineUnits& u = w.u;
  // The walk has already stepped over runs of two or more marked hanzi. This also catches a marked
  // neighbour that CountRuns left out, such as an ASCII unit.
  if ((h > 0 && u.M(h - 1) > 0) || u.M(h + 1) > 0) return Step::kPassOver;
  if (h == w.n - 1) return Step::kStays;
  // Hanzi, sign, hanzi: all three units are stepped over together, so the sign gets no mark.
  if (w.A(h) == 1 && w.A(h + 2) == 1 && u.Ascii(h + 1) && !IsAlnumChar(u.After(h + 1))) return Step::kDone;
  return Step::kGoOn;
}

// Rule 8: signs and labels before numbers.
bool IsLabelSign(SegmentWalk& w, int h) {
  LineUnits& u = w.u;
  if (u.Is(h, kPostal) || u.Is(h, kOmega) || u.Is(h, kLambda)) return true;
  // 呼 is a label only between six ASCII units and a number that fills the rest of the line. For h
  // = 7 the units 1 to 6 are tested.
  if (u.Is(h, kCall) && IsNumberRun(u, h + 1) && h > 6 && IsAsciiRange(u, h - 6, h - 1)) return true;
  return h == 0 && u.Is(0, kTurn) && u.Ascii(1) && IsDigitChar(u.After(1));
}

// Rule 9: an address unit or bracketed word beside numbers.
bool IsWordBesideNumber(SegmentWalk& w, int h) {
  LineUnits& u = w.u;
  if (u.M(h) != kMarkContactWord && u.M(h) != kMarkApart) return false;
  if (h == w.n - 1 || w.A(h + 1) > 0) return true;
  // h + 1 exists from here on, because the test above has answered for the last unit.
  const int gap = u.L(h + 1) - u.R(h);
  if (h == 0) {
    // At the line start a gap of 15 is enough, while later in the line it takes 100. The letter l
    // stands beside the digits in these sets because it is easily confused with 1.
    if (gap >= 15 || AsciiIn(u, 1, "0123456789l)]>", false)) return true;
  } else {
    if (AsciiIn(u, h - 1, "0123456789l([<", true)) return true;
    if (IsAlnumChar(u.Before(h - 1))) return true;
    if (CharIn(u.After(h + 1), ")(:l") || IsDigitChar(u.After(h + 1))) return true;
    if (gap >= 100) return true;
    if (h > 2 && AsciiIn(u, h - 1, ":", true) && u.M(h - 2) > 0 && IsGbkRange(u, 0, h - 2)) return true;
  }
  const int next = u.After(h + 1);
  return IsDigitChar(next) || CharIn(next, "l([<") || gap >= 100;
}

// Rule 10: the last tests before a unit is taken as Latin.
Step JudgeRest(SegmentWalk& w, int h) {
  LineUnits& u = w.u;
  const int n = w.n;
  if (h < n - 2 && w.A(h + 1) >= 2) return Step::kStays;
  // The unit follows a confident pair and one more hanzi. It stays if a confident hanzi comes next
  // or if its bottom is less than 4 rows above the bottom of the unit at h - 2.
  if (h > 2 && w.A(h - 2) > 1 && u.Chinese(h - 1) && (w.A(h + 1) > 0 || u.B(h - 2) - u.B(h) < 4)) return Step::kStays;
  if (h > 2 && IsAnyOf(u, h, {0xA1A2, 0xBCB4}) &&
      ((u.Ascii(h - 1) && u.Chinese(h - 2)) ||
       (u.In(h + 1) && IsDigitChar(u.After(h + 1)) && AsciiIn(u, h - 1, "0123456789l", true) && u.Ascii(h - 2) &&
        !IsAlnumChar(u.Before(h - 2)))))
    return Step::kStays;
  // The hanzi for month, day, minute and year stay Chinese after a digit. An O or o before them is
  // rewritten as 0 in the line itself, so "1O月" becomes "10月" even if nothing is re-read; an l is
  // accepted but left as it is.
  if (h > 2 && IsAnyOf(u, h, {0xD4C2, 0xC8D5, 0xB7D6, 0xC4EA}) && w.kind[h] == 'A' &&
      AsciiIn(u, h - 1, "0123456789Olo", true)) {
    if (AsciiIn(u, h - 1, "Oo", true)) u.SetAscii(h - 1, '0');
    return Step::kStays;
  }
  // A full stop or comma before the hanzi is enough. Otherwise its bottom must lie a third of the
  // line height below that of the unit before, 10 rows for a height of 30.
  if (h > 2 && IsAnyOf(u, h, {0xBACD, 0xBCCD, 0xC7D2}) && w.kind[h] == 'A' &&
      (AsciiIn(u, h - 1, ".,", true) || u.B(h) - u.B(h - 1) >= u.LineHeight() / 3))
    return Step::kStays;
  if (IsAnyOf(u, h, {0xA7B6, 0xA6C4, 0xA1C8, 0xA1C9, 0xA1CA, 0xA1D9, 0xA1DC, 0xA1DD})) return Step::kPassOver;
  if (h > 0 && u.Is(h, Gbk(0xB8F6)) && u.Ascii(h - 1) && IsDigitChar(u.Before(h - 1)) && w.A(0) > 0)
    return Step::kStays;
  // The distance runs from unit 0 to unit 2 and so includes the width of unit 1.
  if (h == 0 && n > 2 && u.L(2) - u.R(0) > 99 && w.A(0) > 0) return Step::kStays;
  return Step::kGoOn;
}

// ASCII is marked at once, long hanzi runs and marked words are stepped over, and only the
// remaining units meet the Judge rules, in their fixed order. A rule may clear earlier marks, so x
// is final only after the walk.
void MarkLatinUnits(SegmentWalk& w) {
  LineUnits& u = w.u;
  int h = 0;
  while (h < w.n) {
    const int over = w.A(h) == 2 ? 2 : 1;
    if (u.Ascii(h)) {
      // An ASCII unit marked as lowered gets no Latin mark here, which can cut a run in two.
      if (u.M(h) != kMarkLowered) w.Mark(h);
      ++h;
      continue;
    }
    // GBK codes A2F2 to A2F8 are the Roman numerals II to VIII. Such a sign continues Latin text
    // but does not start it, hence the test of the mark before it.
    if (u.First(h) == 0xA2 && u.Second(h) >= 0xF2 && u.Second(h) <= 0xF8 && w.X(h - 1) == 1) {
      w.Mark(h);
      ++h;
      continue;
    }
    if (w.A(h) >= 3) {
      while (h < w.n && w.A(h) > 0) ++h;
      continue;
    }
    if (w.C(h) >= 2 || u.M(h) == kMarkRegular) {
      h += over;
      continue;
    }
    // A unit directly before a slash stays unmarked, without asking the rules.
    if (h < w.n - 1 && AsciiIn(u, h + 1, "/", false)) {
      ++h;
      continue;
    }
    Step step = Step::kGoOn;
    // Both lengths must be 2, so h is the first unit of the pair and not the second.
    if (w.A(h) == 2 && w.A(h + 1) == 2 && u.Chinese(h + 1)) step = JudgeHanziPair(w, h);
    if (step == Step::kGoOn && w.C(h) > 0) step = JudgeMarked(w, h);
    if (step == Step::kGoOn && (IsLabelSign(w, h) || IsWordBesideNumber(w, h))) step = Step::kPassOver;
    if (step == Step::kGoOn) step = JudgeRest(w, h);
    switch (step) {
      case Step::kEnd: return;
      case Step::kPassOver: h += over; break;
      case Step::kDone: h += 3; break;
      case Step::kStays:
      case Step::kNext: ++h; break;
      case Step::kGoOn:
        w.Mark(h);
        if (w.A(h) == 2) {
          w.Mark(h + 1);
          h += 2;
        } else {
          ++h;
        }
        break;
    }
  }
}

// Takes back a run that passed the length tests: up to 10 units that open with "(" after kDelta,
// or two forms of four units. One is two capitals, a letter and a confident hanzi; the other
// starts and ends with a sign, as "(12)" does when its last unit is of kind 'A'.
bool DropsRun(const LineUnits& u, int h, int o, int m) {
  if (h > 0 && u.Is(h - 1, kDelta) && AsciiIn(u, h, "(", false) && m <= 10) return true;
  if (m != 4 || u.Kind(o) != 'A' || !u.Ascii(h)) return false;
  const int first = u.First(h);
  if (IsUpperChar(first) && u.Chinese(o) && u.Ascii(h + 1) && IsUpperChar(u.After(h + 1)) && u.Ascii(h + 2) &&
      IsLetterChar(u.After(h + 2)))
    return true;
  return !IsAlnumChar(first) && u.Ascii(o) && !IsAlnumChar(u.First(o));
}

// At the line's end three units are enough if the last one is ASCII. Elsewhere they must read as a
// number, with a few letters let through in the first two places: "1z5" passes, "a15" does not.
bool ThreeUnitRun(const LineUnits& u, int h, int o) {
  if (o == u.Count() - 1 && (u.Ascii(o) || u.Is(o, Gbk(0xB0BC)))) return true;
  const int first = u.First(h), mid = u.After(h + 1), last = u.After(o);
  return (IsDigitChar(first) || first == 'L' || first == 'g' || first == 't') && IsDigitChar(last) &&
         (IsDigitChar(mid) || mid == 'L' || mid == 'z');
}

// The first and last unit of a run's box.
void RunBounds(const LineUnits& u, int h, int o, int* first, int* last) {
  int g = h;
  if (h == 0 && IsAnyOf(u, 0, {0xA893, 0xD8A1, 0xA1EE, 0xA1F6, 0xB4FA})) g = 1;
  // This needs an ASCII unit at h and the test above a sign that is not ASCII, so only one of
  // these steps moves g.
  if (AsciiIn(u, h, "',./", false) && (u.Is(h + 1, kPostal) || u.Is(h + 1, Gbk(0xBDCC))))
    g += 2;
  else if (u.Ascii(h) && u.Ascii(h + 1) && IsWideCapChar(u.First(h)) && IsWideCapChar(u.After(h + 1)) &&
           u.Is(g + 2, kPostal))
    g += 3;
  // An opening 【 just before the box is taken in again.
  if (g > 0 && u.Is(g - 1, kLeftLens)) --g;
  int e = o;
  if (o == u.Count() - 1 && u.Kind(o) == 'A' && IsAnyOf(u, o, {0xB2BF, 0xB4FA})) --e;
  // An opening bracket more than 50 pixels after the text is left out of the box.
  if (AsciiIn(u, o, "(", false) && u.L(o) - u.R(o - 1) > 50) --e;
  *first = g;
  *last = e;
}

}  // namespace

// After FillRunLengths the value at the first unit of a run gives its end: h = 4 and m = 5 cover
// the units 4 to 8. Runs of one or two units make no box.
void SelectLatinSegments(LineUnits& u, LineBox* boxes, int* count) {
  auto walk = std::make_unique<SegmentWalk>(u);
  SegmentWalk& w = *walk;
  CountRuns(w);
  MarkLatinUnits(w);
  FillRunLengths(w.x, w.n);
  const TextLineSlot& slot = u.Slot();
  int line_box = -1;
  // A count of 60 may still enter, so `boxes` needs room for 61.
  for (int h = 0; h < w.n && *count <= kMostRereadBoxes;) {
    const int m = w.x[h];
    if (m == 0) {
      ++h;
      continue;
    }
    const int o = h + m - 1;
    const bool makes = (m > 3 && LooksLatinRun(u, h, o)) || (m == 3 && ThreeUnitRun(u, h, o));
    if (makes && !DropsRun(u, h, o, m)) {
      int g = 0, e = 0;
      RunBounds(u, h, o, &g, &e);
      // RunBounds moves both ends independently, so they are tested before use.
      if (u.In(g) && u.In(e) && g <= e) {
        // Pieces less than 3 pixels apart share one box: a right edge of 120 and a next left edge
        // of 122 are joined. line_box starts at -1 for each line, so boxes of different lines are
        // not joined.
        if (line_box >= 0 && u.L(g) - boxes[line_box].right < 3) {
          boxes[line_box].right = u.R(e);
        } else {
          line_box = *count;
          boxes[(*count)++] = LineBox{u.L(g), u.R(e), slot.top, slot.bottom};
        }
      }
    }
    h = o + 1;
  }
}

void SelectLatinLines(RegionTextLines* lines, int region_width, LineBox* boxes, int* count) {
  // Slot 0 carries the line count of the whole region; it is clamped because it limits the slot
  // index.
  const int line_count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < line_count && *count < kMostRereadBoxes; ++l) {
    LineUnits u(lines->slot[l]);
    if (u.Count() == 0) continue;
    const CharStats s = LineCharStats(u);
    if (SkipLine(u, s)) continue;
    const bool flag = LongestAsciiRun(u) < 4 && s.clean;
    // A line with few, partly doubtful hanzi is boxed whole. A line without hanzi fails this test,
    // as it has no doubtful ones, and goes piece by piece unless the region is wide.
    if ((4 * s.chinese < s.letters && s.chinese < 3 && flag && s.doubtful_chinese > 0) ||
        region_width > kWideTextWidth) {
      const TextLineSlot& slot = u.Slot();
      const int left = u.Is(0, kPostal) && u.In(1) ? u.L(1) : slot.left;
      const int lowest = LineTopMin(u);
      // The box starts at the highest character when that lies more than 5 rows below the slot's
      // top. For a slot top of 100, a character top of 108 is used and one of 104 is not.
      boxes[(*count)++] = LineBox{left, slot.right, lowest - slot.top > 5 ? lowest : slot.top, slot.bottom};
    } else {
      SelectLatinSegments(u, boxes, count);
    }
  }
}

namespace {

// The first character of the line that the re-read box starts at; -1 when
// none does.
int FirstMatch(const LineUnits& u, const LineBoxResult& r) {
  // Box 1 is read without a check, so the caller must pass a result with at least two characters;
  // MergeLatinLines skips anything up to two.
  const int l0 = r.box[0].left, r0 = r.box[0].right, l1 = r.box[1].left, r1 = r.box[1].right;
  const int c0 = static_cast<uint8_t>(r.text[0]);
  for (int k = 0; k < u.Count() - 1; ++k) {
    const int left = u.L(k), right = u.R(k), wide = u.W(k);
    // A narrow character that ends exactly where the box starts is still replaced if it is the
    // line's first or both readings agree on it.
    if (l0 == right && wide <= 10 && (k == 0 || (u.Ascii(k) && u.First(k) == c0))) return k;
    if (l0 == right - 1 && AsciiIn(u, k, ":", false) && wide < 5 && CharIn(c0, ",.:")) return k;
    if (l0 <= right - 3 || (l0 == right - 2 && wide < 15)) {
      // The usual match is left < r0: the old character begins before the first new one ends. The
      // first test covers a box that starts in a gap: with left 100, previous right edge 70 and l0
      // = 88, the differences are -12 and 18.
      if ((k > 0 && l0 - left < -9 && l0 - u.R(k - 1) > 14) || (left == l1 && right == r1) ||
          (left == l0 + 1 && r0 == l0 + 1 && wide > 1 && wide < 4) || left < r0 || (left == r0 && r0 == l0))
        return k;
    }
  }
  return -1;
}

// The end (exclusive) of the characters the box replaces from k on.
int ReplacedEnd(const LineUnits& u, int k, int right_end) {
  const int n = u.Count();
  // If character k already starts at or after the box's end, d normally stays at k and the new
  // characters are inserted without removing any.
  int d = k;
  while (d < n && u.L(d) < right_end) {
    // A wider character that only touches the box's end is kept. For right_end 200, one of width
    // 20 starting at 198 stays and one starting at 195 is replaced.
    if (u.L(d) >= right_end - 2 && u.W(d) > 8) break;
    ++d;
  }
  // A last character at most 3 pixels wide and 3 pixels away goes with the replaced ones.
  if (d == n - 1 && u.L(d) >= right_end && u.W(d) <= 3 && u.L(d) - right_end <= 3) ++d;
  return d;
}

// Characters 0..k-1, the box's characters, then d..n-1, rebuilt in the work
// slot and copied back; the line holds at most its room of entries.
void ReplaceChars(RegionTextLines* lines, int line, int k, int d, const LineBoxResult& r) {
  TextLineSlot& slot = lines->slot[line];
  // The new characters may outnumber the replaced ones, so writing straight into the slot could
  // overwrite its tail before that is copied.
  TextLineSlot& work = lines->slot[kRegionWorkSlot];
  const int n = SlotCharCount(slot);
  int out = 0;
  for (int i = 0; i < k && out < kTextLineCharRoom; ++i) work.ch[out++] = slot.ch[i];
  for (int i = 0; i < r.count && i < kLineBoxCharRoom && out < kTextLineCharRoom; ++i) {
    const LineBoxChar& b = r.box[i];
    TextLineChar c{};
    c.left = b.left;
    c.right = b.right;
    c.top = b.top;
    c.bottom = b.bottom;
    c.width = static_cast<int16_t>(b.right - b.left + 1);
    c.height = static_cast<int16_t>(b.bottom - b.top + 1);
    c.code[0] = static_cast<int16_t>(AsciiCode(static_cast<uint8_t>(r.text[i])));
    // Re-read characters count as confident in whatever looks at the line afterwards.
    c.kind = 'A';
    work.ch[out++] = c;
  }
  // When the room is full, the characters at the line's end are dropped.
  for (int i = d; i < n && out < kTextLineCharRoom; ++i) work.ch[out++] = slot.ch[i];
  std::copy(work.ch, work.ch + out, slot.ch);
  slot.char_count = static_cast<int16_t>(out);
}

}  // namespace

void MergeLatinLines(RegionTextLines* lines, const LineBoxResult* results, int count) {
  const int line_count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int b = 0; b < count; ++b) {
    const LineBoxResult& r = results[b];
    const int chars = std::min<int>(r.count, kLineBoxCharRoom);
    if (chars <= 2) continue;
    TextLineSlot& first = lines->slot[0];
    if (first.line_width >= 750 && (chars < 31 || chars > 49)) {
      first.char_count = 0;
      return;
    }
    const int right_end = r.box[chars - 1].right;
    for (int l = 0; l < line_count; ++l) {
      TextLineSlot& slot = lines->slot[l];
      // Line and box must overlap by more than 4 rows. For a box from 100 to 130, a line from 70
      // to 105 passes here, but the next test drops it as lying mostly above: 30 > 15 and 105 <=
      // 106.
      if (!(slot.top < r.bottom - 4 && slot.bottom > r.top + 4)) continue;
      if (r.top - slot.top > 15 && slot.bottom <= r.top + 6) continue;
      // Built anew for each result, so a line changed by an earlier result is matched in its new
      // state.
      LineUnits u(slot);
      LineBoxResult clipped = r;
      clipped.count = static_cast<int16_t>(chars);
      // A line this wide is replaced from its first to its last character without matching
      // columns.
      if (slot.line_width > kWideTextWidth) {
        ReplaceChars(lines, l, 0, u.Count(), clipped);
        continue;
      }
      const int k = FirstMatch(u, clipped);
      if (k < 0) continue;
      ReplaceChars(lines, l, k, ReplacedEnd(u, k, right_end), clipped);
    }
  }
}

int RereadLatinLines(int16_t* labels, int width, int height, RegionTextLines* lines, int line_mode, int caller_value,
                     int option) {
  if (lines == nullptr) return 0;
  LineBox boxes[kLineBoxRoom64];
  int count = 0;
  // Without a label image no box is chosen, but the two clean-up steps at the end still run.
  if (labels != nullptr) SelectLatinLines(lines, width, boxes, &count);
  if (count > 0) {
    // If this allocation fails, the lines keep their first reading.
    const std::unique_ptr<LineBoxResult[]> results(new (std::nothrow) LineBoxResult[kLineBoxRoom64]);
    if (results) {
      // The count is taken over from the call because splitting can add boxes.
      count = RecogLineBoxes(labels, width, height, boxes, count, results.get(), line_mode, caller_value, option);
      MergeLatinLines(lines, results.get(), count);
    }
  }
  FixLineChars(lines);
  MergeEllipsis(lines);
  return std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
}

}  // namespace mirrit::travel
