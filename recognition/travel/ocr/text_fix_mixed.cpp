// The second pass of the character fixes: Latin characters beside hanzi
// that are really small Chinese punctuation, brackets of bracketed words,
// and letters whose case their neighbours tell.
#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using namespace fix;

constexpr uint16_t kChineseOne = Gbk(0xD2BB);  // 一
constexpr uint16_t kHome = Gbk(0xD5AC);        // 宅

// The bracket counts as a 1 in two settings: between hanzi when the following one is marked apart,
// or between a hanzi marked apart and a digit or l.
RuleAnswer LensBracketIsOne(LineUnits& u, int i) {
  if (!u.Is(i, kRightLens)) return RuleAnswer::kNotMine;
  if ((u.Chinese(i + 1) && u.Chinese(i - 1) && u.M(i + 1) == kMarkApartUnit) ||
      ((PairDigit(u, i + 1) || u.PairIs(i + 1, 'l')) && u.Chinese(i - 1) && u.M(i - 1) == kMarkApartUnit)) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer NarrowChineseOneIsDash(LineUnits& u, int i) {
  // A real 一 is about as wide as its neighbours. After a hanzi 24 wide, anything up to 14 wide is
  // taken as a dash.
  if (u.Is(i, kChineseOne) && u.Chinese(i - 1) && u.W(i) <= u.W(i - 1) / 2 + 2) {
    u.SetAscii(i, '-');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// A barrier in the table: it ends the work on every Chinese unit, so the rules for 】 and 一 must
// stand above it, and the rules below deal only with other units.
RuleAnswer OtherChineseStay(LineUnits& u, int i) { return u.Chinese(i) ? RuleAnswer::kDone : RuleAnswer::kNotMine; }

bool IsLowSmallZero(const LineUnits& u, int i) {
  return SelfIs(u, i, "0") && u.H(i) <= u.H(i - 1) / 3 && u.H(i) <= 10 && u.B(i - 1) - u.B(i) > u.LineHeight() / 2;
}

RuleAnswer LowZeroIsStop(LineUnits& u, int i) {
  if (IsLowSmallZero(u, i)) {
    u.SetCode(i, kStop);
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer OneClosesBracketedWord(LineUnits& u, int i) {
  if (!SelfIs(u, i, "1I")) return RuleAnswer::kNotMine;
  if (i > 3 && u.Chinese(i - 1) && u.Chinese(i - 2) && u.PairIs(i - 3, '(')) {
    if (u.M(i - 1) == kMarkContact && u.M(i - 2) == kMarkContact) u.SetAscii(i, ')');
  } else if (i > 2 && u.Is(i - 1, kHome) && u.PairIs(i - 2, '(')) {
    u.SetAscii(i, ')');
  }
  return RuleAnswer::kDone;
}

RuleAnswer SmallAfterHanziIsStop(LineUnits& u, int i) {
  // Size alone decides here, not position. After a hanzi 24 wide and 25 high the cell may be at
  // most 12 wide and 10 high.
  if (SelfIs(u, i, "0Dnc(r") && u.Chinese(i - 1) && u.W(i) <= u.W(i - 1) / 2 && u.H(i) <= 10 &&
      u.H(i) <= (u.H(i - 1) + 2) / 3 + 1) {
    u.SetCode(i, kStop);
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Digits and capitals are tried before the full stop, so an o after a hanzi that lines up with a
// following digit becomes 0 even when it is small. With a line height of 30, an o left over after
// a hanzi becomes a stop if it is at most 12 wide and 12 high.
RuleAnswer SmallO(LineUnits& u, int i) {
  if (!SelfIs(u, i, "o")) return RuleAnswer::kNotMine;
  const int lh = u.LineHeight();
  if (AsciiPrevDigit(u, i - 1) && Abs(u.B(i) - u.B(i - 1)) <= 1 && Abs(u.T(i) - u.T(i - 1)) <= 1) {
    u.SetAscii(i, '0');
  } else if (AsciiNextDigit(u, i + 1) && Abs(u.B(i) - u.B(i + 1)) <= 1 && Abs(u.T(i) - u.T(i + 1)) <= 1 &&
             u.Chinese(i - 1)) {
    u.SetAscii(i, '0');
  } else if (AsciiUpper(u, i - 1, true) && AsciiUpper(u, i + 1, false) && Abs(u.T(i) - u.T(i - 1)) <= 1) {
    u.SetAscii(i, 'O');
  } else if (u.Chinese(i - 1) && u.W(i) <= 2 * lh / 5 && u.H(i) <= 2 * lh / 5) {
    u.SetCode(i, kStop);
  } else {
    return RuleAnswer::kNotMine;
  }
  return RuleAnswer::kDone;
}

RuleAnswer SmallLBetweenCapitals(LineUnits& u, int i) {
  if (SelfIs(u, i, "l") && PairUpper(u, i - 1) && PairUpper(u, i + 1)) {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Like the capital-before-small rule of the first pass: the two cells must
// stand on the same upper row.
RuleAnswer CapitalAfterSmall(LineUnits& u, int i) {
  const int c = Self(u, i);
  // An l before is no evidence of small letters, as it may be a misread I. Since the change is
  // visible to the next unit, a lowered letter can in turn lower the capital after it.
  if (u.Ascii(i) && (IsCapLikeSmall(c) || c == 'K') && PairLower(u, i - 1) && u.First(i - 1) != 'l' &&
      u.L(i) - u.R(i - 1) < 3 && Abs(u.B(i) - u.B(i - 1)) <= 1) {
    u.SetAscii(i, ToLowerChar(c));
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// A bracket in the last place opens nothing, so "N(" at the end of a line is read as "NC".
RuleAnswer LastBracketAfterN(LineUnits& u, int i) {
  if (SelfIs(u, i, "(") && i == u.Count() - 1 && PrevIs(u, i - 1, "N")) {
    u.SetAscii(i, 'C');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer HighDotIsQuote(LineUnits& u, int i) {
  // A full stop would sit low beside the hanzi; this dot's upper edge is within one row of the
  // hanzi's, so it is a quote.
  if (SelfIs(u, i, ".") && u.Chinese(i - 1) && u.H(i) <= u.H(i - 1) / 3 && Abs(u.B(i) - u.B(i - 1)) <= 1) {
    u.SetAscii(i, '"');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer ColonAfterOmegaIsI(LineUnits& u, int i) {
  if (SelfIs(u, i, ":") && u.Is(i - 1, kOmega) && u.H(i) >= u.H(i - 1) - 3 && u.B(i - 1) - u.B(i) >= u.H(i - 1) / 3) {
    u.SetAscii(i, 'i');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer LowBracketIsComma(LineUnits& u, int i) {
  const int lh = u.LineHeight();
  if (SelfIs(u, i, ")") && u.H(i) <= 13 && u.H(i) <= 2 * lh / 5 && u.B(i) - u.LineTop() < 2 * lh / 3) {
    u.SetAscii(i, ',');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

constexpr UnitRule kMixedRules[] = {
    {.name = "lens bracket is a one", .apply = LensBracketIsOne},
    {.name = "narrow Chinese one is a dash", .apply = NarrowChineseOneIsDash},
    {.name = "other Chinese units stay", .apply = OtherChineseStay},
    {.name = "low zero is a full stop", .apply = LowZeroIsStop},
    {.name = "one closes a bracketed word", .apply = OneClosesBracketedWord},
    {.name = "small cell after hanzi is a full stop", .apply = SmallAfterHanziIsStop},
    {.name = "small o", .apply = SmallO},
    {.name = "small l between capitals", .apply = SmallLBetweenCapitals},
    {.name = "capital after a small letter", .apply = CapitalAfterSmall},
    {.name = "last bracket after N", .apply = LastBracketAfterN},
    {.name = "high dot is a quote", .apply = HighDotIsQuote},
    {.name = "colon after omega is i", .apply = ColonAfterOmegaIsI},
    {.name = "low bracket is a comma", .apply = LowBracketIsComma},
};

}  // namespace

// Starts at 1 because the rules look back at i - 1, and includes the last unit because
// LastBracketAfterN applies only there.
void FixMixedChars(LineUnits& u) {
  for (int i = 1; i < u.Count(); ++i) RunRules(kMixedRules, u, i);
}

}  // namespace mirrit::travel
