// The third pass of the character fixes: digits and letters told apart by
// their neighbours (6 and G, 1, I and l, o, O and 0, Q, g and L).
#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using namespace fix;

constexpr uint16_t kRice = Gbk(0xC3D7);  // 米

// The repair reaches back: r or f before one of these three hanzi, with ")" after it, is a misread
// opening bracket. The unit written is i - 1, so "r宅)" becomes "(宅)" and even the first unit of
// the line can change.
RuleAnswer OpeningBeforeHomeWord(LineUnits& u, int i) {
  const bool word = u.Is(i, Gbk(0xD5AC)) || u.Is(i, Gbk(0xCAD6)) || u.Is(i, Gbk(0xB0EC));
  if (word && AsciiNextIs(u, i + 1, ")") && AsciiPrevIs(u, i - 1, "rf")) {
    u.SetAscii(i - 1, '(');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer SixBeforeCapital(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "6") && AsciiUpper(u, i - 1, true) && u.Before(i - 1) != 'I' && u.Ascii(i + 1) &&
        (IsUpperChar(u.After(i + 1)) || u.After(i + 1) == ')')))
    return RuleAnswer::kNotMine;
  // The O turns into 0 when it is narrow like the 6 and not wide like the letter before. Widths
  // 20, 12 and 14 give 8 > 3 and 6 >= 4, so "A6O" becomes "A60". M and W are wide by nature, so a
  // comparison with them proves nothing.
  if (u.W(i - 1) - u.W(i) > 3 && (u.B(i) >= u.B(i + 1) - 1 || u.L(i + 1) - u.R(i) <= 10) && u.After(i + 1) == 'O' &&
      u.W(i - 1) - u.W(i + 1) >= 4 && !PrevIs(u, i - 1, "MW"))
    u.SetAscii(i + 1, '0');
  return RuleAnswer::kDone;
}

RuleAnswer SixIsG(LineUnits& u, int i) {
  if (SelfIs(u, i, "6") && PairUpper(u, i - 1) && u.AsciiIs(i + 1, 'l') && AsciiUpper(u, i + 2, false)) {
    u.SetAscii(i, 'G');
    u.SetAscii(i + 1, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer StrokeBeforeHanzi(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "Il") && u.Chinese(i + 1))) return RuleAnswer::kNotMine;
  // A digit before needs a nonzero mark on the hanzi; a letter from A to F needs positive marks on
  // three units around it, and i > 1 keeps i - 2 inside the line. The two listed hanzi are enough
  // by themselves.
  if ((PairDigit(u, i - 1) && u.M(i + 1) != 0) ||
      (i > 1 && AsciiPrevIs(u, i - 1, "ABCDEF") && u.M(i + 1) > 0 && u.M(i + 2) > 0 && u.M(i - 2) > 0) ||
      u.Is(i + 1, Gbk(0xB8F6)) || u.Is(i + 1, Gbk(0xD4C2))) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer CapitalIInWord(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "I") && u.Pair(i - 1) && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  const int prev = u.First(i - 1), next = u.First(i + 1);
  const int gap_before = u.L(i) - u.R(i - 1), gap_after = u.L(i + 1) - u.R(i);
  if (IsUpperChar(prev) && prev != 'I' && prev != 'J' && IsLowerChar(next) && gap_before < 4) u.SetAscii(i, 'l');
  // Here the stroke ends one word and the capital starts the next: gaps of 2 before and 8 after
  // make it an l, while gaps of 2 and 3 leave the I.
  if (IsUpperChar(next) && next != 'I' && next != 'J' && IsLowerChar(prev) && gap_before < 4 && gap_after > 5)
    u.SetAscii(i, 'l');
  if (IsLowerChar(prev) && (next == '.' || next == ':')) u.SetAscii(i, 'l');
  return RuleAnswer::kDone;
}

RuleAnswer SmallLBetweenPairs(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "l") && u.Pair(i - 1) && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  const int prev = u.First(i - 1), next = u.First(i + 1);
  // Between two digits the l is a 1 whatever the gaps, so "2l5" becomes "215". After a small
  // letter the digit alone is not enough: the l must also stand more than 17 columns away from
  // that letter.
  if ((IsLowerChar(prev) && IsDigitChar(next) && u.L(i) - u.R(i - 1) > 17) || (IsDigitChar(prev) && IsDigitChar(next)))
    u.SetAscii(i, '1');
  else if (IsUpperChar(prev) && IsUpperChar(next))
    u.SetAscii(i, 'I');
  return RuleAnswer::kDone;
}

// SmallLBetweenPairs has already ended the work on an l with pairs on both sides, so an l arrives
// here only when the unit before is not a pair, such as a hanzi.
RuleAnswer StrokeBeforeDigit(LineUnits& u, int i) {
  if (SelfIs(u, i, "l1") && PairDigit(u, i + 1) &&
      (u.M(i + 2) == kMarkApartUnit || (u.Chinese(i - 1) && PairDigit(u, i + 2)))) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer SmallLBeforeT(LineUnits& u, int i) {
  if (SelfIs(u, i, "l") && u.AsciiIs(i + 1, 'T') && (u.Chinese(i - 1) || !IsAlnumChar(u.Before(i - 1)))) {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// The reverse of the digit rules: "H1L" becomes "HIL".
RuleAnswer OneBetweenCapitals(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "1") && PairUpper(u, i - 1) && PairUpper(u, i + 1))) return RuleAnswer::kNotMine;
  u.SetAscii(i, 'I');
  return RuleAnswer::kDone;
}

// The line's reference row is 0 in every record the recognisers fill, so
// this reads the quote's height above the region's lowest row.
RuleAnswer LowQuoteIsComma(LineUnits& u, int i) {
  const int lh = u.LineHeight();
  // With a line height of 30, T must lie more than 15 rows above the reference row and less than
  // 10 from LineTop. Both can hold only in a line whose LineTop is itself at least 7 rows above
  // the reference row.
  if (SelfIs(u, i, "'") && u.T(i) - u.Slot().reference_row > lh / 2 && u.T(i) - u.LineTop() < lh / 3) {
    u.SetAscii(i, ',');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Needs a digit, or an l that is then read as 1, on the left: "1o5" gives "105", "1oo5" gives
// "1005", "1o-2" gives "10-2" and "lo5米" gives "105米". Units beside i are rewritten in the same
// step, so the loop meets them already as digits.
RuleAnswer SmallOBeforePair(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "o") && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  const int next = u.First(i + 1);
  if (IsDigitChar(next) && PairDigit(u, i - 1)) {
    u.SetAscii(i, '0');
  } else if ((next == 'o' || next == 'O') && PairDigit(u, i - 1) &&
             ((u.Chinese(i + 2) && u.M(i + 2) == kMarkApartUnit) || PairDigit(u, i + 2))) {
    u.SetAscii(i, '0');
    u.SetAscii(i + 1, '0');
  } else if (next == '-' && PairDigit(u, i + 2) && PairDigit(u, i - 1)) {
    u.SetAscii(i, '0');
  } else if (u.PairIs(i - 1, 'l') && IsDigitChar(next) && u.Is(i + 2, kRice)) {
    u.SetAscii(i, '0');
    u.SetAscii(i - 1, '1');
  } else {
    return RuleAnswer::kNotMine;
  }
  return RuleAnswer::kDone;
}

// The mark is compared as a whole value, so a hanzi that carries anything other than
// kMarkApartUnit leaves the o as it is.
RuleAnswer SmallOBeforeHanzi(LineUnits& u, int i) {
  if (SelfIs(u, i, "o") && u.Chinese(i + 1) && AsciiPrevDigit(u, i - 1) && u.M(i + 1) == kMarkApartUnit) {
    u.SetAscii(i, '0');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer CapitalOAfterPair(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "O") && u.Pair(i - 1))) return RuleAnswer::kNotMine;
  const int prev = u.First(i - 1);
  if (u.Pair(i + 1)) {
    const int next = u.First(i + 1);
    // A small o is level with the small letter before it and clearly lower than the capital after
    // it: B values of 20, 21 and 26 pass with differences of 1 and 5.
    if (IsLowerChar(prev) && IsUpperChar(next) && Abs(u.B(i) - u.B(i - 1)) < 2 && u.B(i + 1) - u.B(i) >= 4) {
      // A neighbouring 1 does not count as evidence in the next test, so "2O5" becomes "205" but
      // "1O5" is not changed here. Before 米 a 1 is accepted, and "1OO米" becomes "100米".
      u.SetAscii(i, 'o');
    } else if (IsDigitChar(prev) && prev != '1' && IsDigitChar(next) && next != '1') {
      u.SetAscii(i, '0');
    } else if (IsDigitChar(prev) && next == 'O' && u.Is(i + 2, kRice)) {
      u.SetAscii(i, '0');
      u.SetAscii(i + 1, '0');
    } else {
      return RuleAnswer::kNotMine;
    }
    return RuleAnswer::kDone;
  }
  if (IsDigitChar(prev) && u.M(i + 1) == kMarkApartUnit) {
    u.SetAscii(i, '0');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer QBetweenDigits(LineUnits& u, int i) {
  // The bound on i makes sure that unit i + 2, whose mark is read below, exists.
  if (!(SelfIs(u, i, "Q") && u.Pair(i - 1) && u.Pair(i + 1) && i < u.Count() - 2)) return RuleAnswer::kNotMine;
  if (u.Chinese(i + 2) && u.M(i + 2) == kMarkApartUnit && IsDigitChar(u.First(i - 1)) && IsDigitChar(u.First(i + 1)))
    u.SetAscii(i, '0');
  return RuleAnswer::kDone;
}

RuleAnswer QuoteBeforeHigher(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "'") && u.B(i + 1) - u.B(i) >= u.H(i + 1) / 3)) return RuleAnswer::kNotMine;
  if ((u.Ascii(i + 1) && IsAlnumChar(u.After(i + 1))) || (u.Chinese(i + 1) && u.H(i + 1) >= 3 * u.LineHeight() / 4)) {
    u.SetAscii(i, ',');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer ZeroInSmallWord(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "0") && u.Ascii(i - 1) && u.Ascii(i + 1))) return RuleAnswer::kNotMine;
  const int next = u.After(i + 1);
  // The 0 has to match the small letter before it and not the cell after it. Upper edges at 20, 20
  // and 27 make it an o; a real zero beside a digit would be level with that digit.
  if (IsSmallWithDistinctCap(u.Before(i - 1)) && ((IsDigitChar(next) && next != '1') || next == '@') &&
      Abs(u.B(i) - u.B(i - 1)) < 2 && Abs(u.B(i + 1) - u.B(i)) > 3) {
    u.SetAscii(i, 'o');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer SmallGIsNine(LineUnits& u, int i) {
  if (SelfIs(u, i, "g") && PairDigit(u, i - 1) && u.Chinese(i + 1) && u.M(i + 1) != 0) {
    u.SetAscii(i, '9');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Width decides: an L 6 wide before a 0 at least 12 wide is a 1, while an L 9 wide stays.
RuleAnswer NarrowLIsOne(LineUnits& u, int i) {
  if (SelfIs(u, i, "L") && u.PairIs(i + 1, '0') && u.W(i) <= 8 && u.W(i + 1) >= 2 * u.W(i)) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Order matters because some rules answer kDone without a change. "small l between pairs" must
// stay behind no broader l rule, and whatever it claims never reaches "stroke before a digit" or
// "small l before T".
constexpr UnitRule kDigitLetterRules[] = {
    {.name = "opening before a home word", .apply = OpeningBeforeHomeWord},
    {.name = "six before a capital", .apply = SixBeforeCapital},
    {.name = "six is G", .apply = SixIsG},
    {.name = "stroke before hanzi", .apply = StrokeBeforeHanzi},
    {.name = "capital I in a word", .apply = CapitalIInWord},
    {.name = "small l between pairs", .apply = SmallLBetweenPairs},
    {.name = "stroke before a digit", .apply = StrokeBeforeDigit},
    {.name = "small l before T", .apply = SmallLBeforeT},
    {.name = "one between capitals", .apply = OneBetweenCapitals},
    {.name = "low quote is a comma", .apply = LowQuoteIsComma},
    {.name = "small o before a pair", .apply = SmallOBeforePair},
    {.name = "small o before hanzi", .apply = SmallOBeforeHanzi},
    {.name = "capital O after a pair", .apply = CapitalOAfterPair},
    {.name = "Q between digits", .apply = QBetweenDigits},
    {.name = "quote before a higher cell", .apply = QuoteBeforeHigher},
    {.name = "zero in a small word", .apply = ZeroInSmallWord},
    {.name = "small g is nine", .apply = SmallGIsNine},
    {.name = "narrow L is one", .apply = NarrowLIsOne},
};

}  // namespace

// The first and last units are not visited, since the rules compare a unit with both neighbours;
// they change only when a rule writes to i - 1 or i + 1. Lines of fewer than three units pass
// through untouched.
void FixDigitLetterChars(LineUnits& u) {
  for (int i = 1; i + 1 < u.Count(); ++i) RunRules(kDigitLetterRules, u, i);
}

}  // namespace mirrit::travel
