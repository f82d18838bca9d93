// The first pass of the character fixes: full-width colons, the "DID:"
// label, the readings of one-like strokes, and general fixes of Latin
// characters by their size and neighbours.
#include <algorithm>

#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using namespace fix;

constexpr uint16_t kWideColon = Gbk(0xA3BA);

// --- The line's first unit before a colon: a "DID:" label.
bool FixDidLabel(LineUnits& u) {
  // The label needs three characters and an ASCII colon at index 3, so a line of three units or
  // fewer cannot hold it.
  if (u.Count() <= 3 || !u.AsciiIs(3, ':')) return false;
  auto is = [&](const char* chars) {
    for (int k = 0; k < 3; ++k)
      if (!u.AsciiIs(k, chars[k])) return false;
    return true;
  };
  if (is("0ID")) {
    u.SetAscii(0, 'D');
    return true;
  }
  if (u.AsciiIs(0, 'D') && SelfIs(u, 1, "lI") && u.AsciiIs(2, 'a')) {
    u.SetAscii(1, 'I');
    u.SetAscii(2, 'D');
    return true;
  }
  // "010:" could be a genuine number, so it becomes the label only when the colon stands well
  // clear: with R(2) = 80, L(3) must be at least 101.
  if (is("010") && u.L(3) - u.R(2) > 20) {
    u.SetAscii(0, 'D');
    u.SetAscii(1, 'I');
    u.SetAscii(2, 'D');
    return true;
  }
  return false;
}

// --- "1", "I" or "l".
RuleAnswer BeforeDg(LineUnits& u, int i) {
  if (i < u.Count() - 2 && u.After(i + 1) == 'D' && u.After(i + 2) == 'G') {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Reads a stroke and two small o before a Chinese unit as a number, provided the stroke and the
// first o have upper edges within 2 of each other. Only the first o becomes 0; the second is left
// as it is.
RuleAnswer BeforeTwoSmallOs(LineUnits& u, int i) {
  if (u.AsciiIs(i + 1, 'o') && u.AsciiIs(i + 2, 'o') && u.Chinese(i + 3) && Abs(u.B(i + 1) - u.B(i)) <= 2) {
    u.SetAscii(i, '1');
    u.SetAscii(i + 1, '0');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// The closing bracket of a known word in lens brackets. The unit after it
// is left as it is: clearing its lead byte would end the line text there.
RuleAnswer ClosingAfterLensWord(LineUnits& u, int i) {
  if (i > 3 && u.Is(i - 3, kLeftLens) && u.M(i - 2) == kMarkKnown && u.M(i - 1) == kMarkKnown && u.Chinese(i - 2) &&
      u.Chinese(i - 1) && u.Chinese(i + 1) && u.Chinese(i + 2) && u.M(i + 1) > 0) {
    u.SetAscii(i, ')');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Two units with the same positive mark count as one word. A stroke directly after such a word,
// followed by Chinese or a digit, is taken as a 1.
RuleAnswer AfterMarkedWord(LineUnits& u, int i) {
  if (i >= 2 && u.M(i - 2) == u.M(i - 1) && u.M(i - 1) > 0 && u.Chinese(i - 1) &&
      (u.Chinese(i + 1) || NextDigit(u, i + 1))) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Handles only l at index 0, so "lAB" becomes "IAB". A Chinese unit may stand in for the second
// capital, but not for the first.
RuleAnswer CapitalIAtStart(LineUnits& u, int i) {
  if (i == 0 && u.AsciiIs(i, 'l') && AsciiUpper(u, 1, false) && (AsciiUpper(u, 2, false) || u.Chinese(2))) {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer BeforeNumberSign(LineUnits& u, int i) {
  if (u.AsciiIs(i + 1, '#')) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Looks one unit ahead as well: if the unit after the stroke is also l or I, both become 1 in the
// same step, so "ll" after the postal sign turns into "11".
RuleAnswer AfterPostalSign(LineUnits& u, int i) {
  if (u.Is(i - 1, kPostal) && u.Ascii(i + 1)) {
    u.SetAscii(i, '1');
    if (SelfIs(u, i + 1, "lI")) u.SetAscii(i + 1, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer InsideNumber(LineUnits& u, int i) {
  const int n = u.Count();
  // Three separate signs of a number: a digit before and a dash with a digit after, a digit and a
  // dash before, or two digits before and a gap of more than 15 columns after. In the dash cases
  // the digit across the dash must not be 1, so another possible stroke does not serve as proof.
  const bool dash_after = i > 2 && NextIs(u, i + 1, "-") && NextDigit(u, i + 2) && u.After(i + 2) != '1' &&
                          u.Ascii(i - 2) && u.Ascii(i - 1) && PrevDigit(u, i - 1);
  const bool dash_before =
      i > 2 && i < n - 3 && PrevIs(u, i - 1, "-") && AsciiPrevDigit(u, i - 2) && u.Before(i - 2) != '1';
  const bool digits_before = i > 2 && AsciiPrevDigit(u, i - 2) && AsciiPrevDigit(u, i - 1) && u.L(i + 1) - u.R(i) > 15;
  if (dash_after || dash_before || digits_before) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer BeforeZeroLikeO(LineUnits& u, int i) {
  if (!(i < u.Count() - 2 && AsciiNextIs(u, i + 1, "Oo"))) return RuleAnswer::kNotMine;
  // Case a is a three-digit number before Chinese: "lO5" becomes "105" if all three upper edges
  // agree within 1. Case b is a plain 10 between Chinese units, the right one marked
  // kMarkApartUnit. Case c has a digit in front and marked Chinese on both sides, so "2lO" becomes
  // "210".
  const bool a = u.Chinese(i + 3) && CharIn(u.After(i + 2), "23456789") && Abs(u.B(i) - u.B(i + 1)) <= 1 &&
                 Abs(u.B(i) - u.B(i + 2)) <= 1;
  const bool b =
      i >= 1 && u.M(i + 2) == kMarkApartUnit && u.Chinese(i + 2) && u.Chinese(i - 1) && Abs(u.B(i + 1) - u.B(i)) <= 1;
  const bool c = i >= 2 && AsciiPrevDigit(u, i - 1) && u.M(i - 2) > 0 && u.M(i + 2) > 0 && u.Chinese(i - 2) &&
                 u.Chinese(i + 2) && Abs(u.B(i) - u.B(i + 1)) <= 1;
  if (!(a || b || c)) return RuleAnswer::kNotMine;
  // Both characters are settled together, so the O is already a 0 when the loop reaches it.
  u.SetAscii(i, '1');
  u.SetAscii(i + 1, '0');
  return RuleAnswer::kDone;
}

// Both sides must be under 4 pixels; a 3 by 4 stroke is not a dot here.
RuleAnswer TinyIsDot(LineUnits& u, int i) {
  if (u.W(i) < 4 && u.H(i) < 4) {
    u.SetAscii(i, '.');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// After a marked word, a stroke whose upper edge lies at least three fifths of each neighbour's
// height below that neighbour's is a colon. With neighbours of height 30 and B = 40, the limit is
// 40 - 18 = 22.
RuleAnswer LowStrokeIsColon(LineUnits& u, int i) {
  if (i >= 2 && u.M(i - 1) == u.M(i - 2) && u.M(i - 1) != 0 && u.B(i) <= u.B(i - 1) - 3 * u.H(i - 1) / 5 &&
      u.B(i) <= u.B(i + 1) - 3 * u.H(i + 1) / 5) {
    u.SetAscii(i, ':');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer CapitalIBeforeSeparators(LineUnits& u, int i) {
  char next[4];
  // Two units make four bytes, since every unit is stored as a byte pair; the separator test needs
  // both following units.
  UnitBytes(u, i + 1, 2, next);
  if (i >= 1 && u.AsciiIs(i, 'l') && AreAsciiPairsSeparators(next, 4) && AsciiUpper(u, i - 1, true)) {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer HighShortIsQuote(LineUnits& u, int i) {
  const int lh = u.LineHeight();
  // All size limits must hold together. For a line height of 30 the stroke may be at most 12 high
  // and its lower edge must be at 18 or more. A unit marked kMarkLoweredDigit is exempt, so a
  // digit is not turned into a quote.
  if (i >= 1 && u.H(i) <= u.H(i - 1) / 2 && u.H(i) <= lh / 3 + 2 && u.T(i) >= 3 * lh / 5 &&
      u.M(i) != kMarkLoweredDigit) {
    u.SetAscii(i, '\'');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Order matters, because the first rule to answer kDone settles the stroke. A tiny stroke before
// "#" therefore becomes 1 and never reaches the dot rule.
constexpr UnitRule kOneRules[] = {
    {.name = "before DG", .apply = BeforeDg},
    {.name = "before two small o", .apply = BeforeTwoSmallOs},
    {.name = "closing after a lens word", .apply = ClosingAfterLensWord},
    {.name = "after a marked word", .apply = AfterMarkedWord},
    {.name = "capital I at the start", .apply = CapitalIAtStart},
    {.name = "before a number sign", .apply = BeforeNumberSign},
    {.name = "after the postal sign", .apply = AfterPostalSign},
    {.name = "inside a number", .apply = InsideNumber},
    {.name = "before an O read for a zero", .apply = BeforeZeroLikeO},
    {.name = "tiny is a dot", .apply = TinyIsDot},
    {.name = "low stroke is a colon", .apply = LowStrokeIsColon},
    {.name = "capital I before separators", .apply = CapitalIBeforeSeparators},
    {.name = "high short stroke is a quote", .apply = HighShortIsQuote},
};

// --- General rules for the Latin characters the rules above left.
RuleAnswer SmallJInNumber(LineUnits& u, int i) {
  // Once a small j has an ASCII unit after it, this rule claims it even if neither number pattern
  // fits. In case b, "5j3" before a Chinese unit marked kMarkApartUnit becomes "513".
  if (!(u.AsciiIs(i, 'j') && i >= 1 && u.Ascii(i + 1) && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  const bool a =
      u.Chinese(i - 1) && CharIn(u.After(i + 2), "23456789") && u.Chinese(i + 3) && u.M(i + 3) == kMarkApartUnit;
  const bool b = AsciiPrevDigit(u, i - 1) && CharIn(u.After(i + 1), "23456789") && u.Chinese(i + 2) &&
                 u.M(i + 2) == kMarkApartUnit;
  if (a || b) u.SetAscii(i, '1');
  return RuleAnswer::kDone;
}

RuleAnswer FlatCapitalIsDash(LineUnits& u, int i) {
  // A box 12 wide and 5 high passes, as 12 >= 10; one 9 wide and 5 high stays a capital.
  if (IsUpperChar(Self(u, i)) && u.H(i) < 6 && u.W(i) >= 2 * u.H(i)) {
    u.SetAscii(i, '-');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer NarrowEqualsIsColon(LineUnits& u, int i) {
  // An equals sign is normally wider than this, so a box narrower than its height less 2 is
  // suspect. It becomes a colon only after two units sharing a positive mark, but is claimed
  // either way.
  if (!(Self(u, i) == '=' && i >= 2 && u.W(i) < u.H(i) - 2)) return RuleAnswer::kNotMine;
  if (u.M(i - 1) > 0 && u.M(i - 1) == u.M(i - 2)) u.SetAscii(i, ':');
  return RuleAnswer::kDone;
}

RuleAnswer CapitalOInNumber(LineUnits& u, int i) {
  if (!(Self(u, i) == 'O' && i >= 1 && u.Pair(i - 1))) return RuleAnswer::kNotMine;
  const bool ff = u.After(i + 1) == 'f' && u.After(i + 2) == 'f';
  // A letter close on the right with a wide gap on the left means the O starts a word, so it is
  // kept even after a digit.
  const bool word = u.L(i + 1) - u.R(i) < 5 && u.L(i) - u.R(i - 1) > 9 && IsLetterChar(u.After(i + 1)) &&
                    !CharIn(u.After(i + 1), "lI");
  if (ff || word || !PrevDigit(u, i - 1)) return RuleAnswer::kDone;
  if (u.Pair(i + 1)) {
    // Digits 2 to 9 are the stronger evidence. In evenly spaced "1OO5" the first O becomes 0
    // because an O and then 5 follow; the second then sees 0 before it and 5 after it, giving
    // "1005".
    const bool zero = (CharIn(u.Before(i - 1), "23456789") && NextDigit(u, i + 1)) ||
                      CharIn(u.After(i + 1), "23456789") || (u.After(i + 1) == 'O' && PairIn(u, i + 2, "23456789")) ||
                      (i >= 2 && AsciiPrevDigit(u, i - 2) && Abs(u.B(i) - u.B(i - 1)) <= 1);
    if (zero) u.SetAscii(i, '0');
  }
  return RuleAnswer::kDone;
}

RuleAnswer LowSmallMarks(LineUnits& u, int i) {
  const int lh = u.LineHeight(), h = u.H(i);
  // Only a mark much smaller than the Chinese unit after it qualifies. With a line height of 36, a
  // round mark 10 high before a unit 34 high passes, and it becomes a full stop if its upper edge
  // is at least 18 below that unit's.
  if (!((lh / 3 >= h || h < 12) && u.Chinese(i + 1) && h < u.H(i + 1) / 2)) return RuleAnswer::kNotMine;
  if (Self(u, i) == '\\' && i >= 1 && u.Chinese(i - 1) && h < u.H(i - 1) / 2) {
    u.SetCode(i, kPause);
    return RuleAnswer::kDone;
  }
  if (CharIn(Self(u, i), "0Oo") && u.B(i + 1) - u.B(i) >= lh / 2) {
    u.SetCode(i, kStop);
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer QuoteOrComma(LineUnits& u, int i) {
  const int lh = u.LineHeight(), h = u.H(i);
  if (!(h <= 2 * lh / 5 && h <= 13)) return RuleAnswer::kNotMine;
  // Height on the line tells the two apart: a quote sitting low becomes a comma, and a comma whose
  // lower edge is above half its own height becomes a quote. Quotes written by HighShortIsQuote do
  // not come here, since kDone ended their visit.
  if (Self(u, i) == '\'' && ((u.B(i + 1) - u.B(i) >= lh / 2 && u.Chinese(i + 1)) || u.T(i) <= 4)) {
    u.SetAscii(i, ',');
    return RuleAnswer::kDone;
  }
  if (Self(u, i) == ',' && u.T(i) > h / 2) {
    u.SetAscii(i, '\'');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer SmallAmongCapitals(LineUnits& u, int i) {
  const int c = Self(u, i);
  if (!IsSmallLikeCap(c)) return RuleAnswer::kNotMine;
  // The comparison with slack is strict, so at height 30 edges may differ by 1, and at height 60
  // by 2.
  const int slack = std::max(u.H(i) / 20, 2);
  const bool next_cap = u.Ascii(i + 1) && IsCapWithDistinctSmall(u.After(i + 1)) && Abs(u.B(i) - u.B(i + 1)) < slack;
  // The left neighbour may itself have just been raised to a capital, so a run of lookalike
  // letters after one capital can be corrected letter by letter.
  const bool prev_cap = AsciiUpper(u, i - 1, true) && Abs(u.B(i) - u.B(i - 1)) < slack;
  const bool after_hanzi = i >= 1 && u.Chinese(i - 1) && u.Ascii(i + 1) &&
                           (NextDigit(u, i + 1) || IsUpperChar(u.After(i + 1))) && Abs(u.B(i) - u.B(i - 1)) < 2 &&
                           Abs(u.B(i) - u.B(i + 1)) < 2;
  const bool before_hanzi = i >= 1 && u.Chinese(i + 1) && PrevDigit(u, i - 1) && Abs(u.B(i) - u.B(i - 1)) < 2 &&
                            Abs(u.B(i) - u.B(i + 1)) <= 2;
  if (next_cap || prev_cap || after_hanzi || before_hanzi) {
    u.SetAscii(i, ToUpperChar(c));
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer CapitalBeforeSmall(LineUnits& u, int i) {
  const int c = Self(u, i), next = u.After(i + 1);
  if (!(IsCapLikeSmall(c) && u.Ascii(i + 1) && IsLowerChar(next) && next != 'i' && next != 't'))
    return RuleAnswer::kNotMine;
  // The capital stays if the next letter has an ascender, if their upper edges differ by more than
  // 1, or if more than 4 columns part them. Otherwise both look like small letters of one word.
  if (!(IsAscenderSmall(next) || Abs(u.B(i) - u.B(i + 1)) > 1 || u.L(i + 1) - u.R(i) > 4))
    u.SetAscii(i, ToLowerChar(c));
  return RuleAnswer::kDone;
}

RuleAnswer TinySmallIIsDot(LineUnits& u, int i) {
  if (Self(u, i) == 'i' && u.W(i) < 4 && u.H(i) < 4) {
    u.SetAscii(i, '.');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer BracketInNumber(LineUnits& u, int i) {
  const int n = u.Count();
  if (!(Self(u, i) == ')' && i >= 3 && i < n - 2)) return RuleAnswer::kNotMine;
  // A bracket is read as 1 after a single digit 2 to 9 between Chinese units marked
  // kMarkApartUnit, if both its edges match the digit's within 1. "5)" then becomes "51".
  if (PairIn(u, i - 1, "23456789") && u.Chinese(i - 2) && u.Chinese(i + 1) && u.M(i + 1) == kMarkApartUnit &&
      u.M(i - 2) == kMarkApartUnit) {
    if (Abs(u.B(i) - u.B(i - 1)) <= 1 && Abs(u.T(i) - u.T(i - 1)) <= 1) u.SetAscii(i, '1');
  } else if (u.Chinese(i - 1)) {
    const bool same = (u.M(i - 1) == kMarkApartUnit && u.M(i - 2) == kMarkApartUnit) ||
                      (u.M(i - 1) == kMarkKnown && u.M(i - 2) == kMarkKnown);
    if (u.Chinese(i + 1) && same) {
      char text[kLineTextBytes];
      u.Text(text);
      // Each ASCII character is stored as two equal bytes, so "((" is one opening bracket. If the
      // line has one, this bracket may be closing it and stays.
      if (u.T(i) >= u.T(i - 1) + 3 && u.T(i) > u.T(i + 1) - 3 && !ContainsCharPair(text, 2 * n, "(("))
        u.SetAscii(i, '1');
    } else if (u.M(i - 1) == kMarkApartUnit && AsciiNextIs(u, i + 1, "23456789") && u.M(i + 2) == kMarkApartUnit &&
               u.Chinese(i + 2)) {
      if (Abs(u.B(i) - u.B(i + 1)) <= 1 && Abs(u.T(i) - u.T(i + 1)) <= 1) u.SetAscii(i, '1');
    }
  }
  return RuleAnswer::kDone;
}

RuleAnswer NarrowTIsOne(LineUnits& u, int i) {
  // Narrow means at most 9 wide and less than half the height, so 9 by 19 passes and 9 by 18 does
  // not. A following h keeps the T, as in "Th".
  if (!(CharIn(Self(u, i), "Tt") && u.W(i) <= 9 && i >= 2 && 2 * u.W(i) < u.H(i) && u.After(i + 1) != 'h'))
    return RuleAnswer::kNotMine;
  const int n = u.Count();
  const bool a = u.Chinese(i - 1) && u.M(i - 1) == kMarkApartUnit && PairDigit(u, i + 2) && u.First(i + 2) != '1' &&
                 u.Chinese(i + 3) && u.M(i + 3) == kMarkApartUnit && i + 3 < n;
  const bool b =
      i + 2 < n && PrevDigit(u, i - 1) && PairDigit(u, i + 1) && u.Chinese(i + 2) && u.M(i + 2) == kMarkApartUnit;
  const bool c = u.Chinese(i - 1) && u.M(i - 1) > 0 && u.Ascii(i + 1) &&
                 (NextDigit(u, i + 1) || u.After(i + 1) == 'o') && u.M(i + 2) > 0 && u.Chinese(i + 2);
  // A 1 of almost the same size just before is proof enough, without any Chinese context.
  const bool d = u.PairIs(i - 1, '1') && Abs(u.H(i) - u.H(i - 1)) <= 1 && Abs(u.W(i) - u.W(i - 1)) < 2;
  if (a || b || c || d) u.SetAscii(i, '1');
  return RuleAnswer::kDone;
}

RuleAnswer CapitalJ(LineUnits& u, int i) {
  if (!(Self(u, i) == 'J' && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  // A digit must follow, with Chinese or another digit before, so "2J5" becomes "215". Between
  // capitals only a stroke at most 3 wide is changed, and then to I.
  if (NextDigit(u, i + 1) && (u.Chinese(i - 1) || PairDigit(u, i - 1))) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  if (IsUpperChar(u.After(i + 1)) && PairUpper(u, i - 1) && u.W(i) <= 3) {
    u.SetAscii(i, 'I');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer TallDotIsBullet(LineUnits& u, int i) {
  // A real full stop is short; a dot whose box nearly fills the line height, or reaches 35, is
  // stored as kBullet.
  if (Self(u, i) == '.' && (u.H(i) >= 4 * u.LineHeight() / 5 || u.H(i) >= 35)) {
    u.SetCode(i, kBullet);
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer ZeroInWord(LineUnits& u, int i) {
  if (!(Self(u, i) == '0' && u.Pair(i + 1))) return RuleAnswer::kNotMine;
  const int n = u.Count();
  char next[6];
  UnitBytes(u, i + 1, 3, next);
  const bool em = u.After(i + 1) == 'E' && u.After(i + 2) == 'M';
  const bool capitals =
      i >= 1 && u.Pair(i - 1) && IsCapWithDistinctSmall(u.First(i - 1)) && IsUpperChar(u.After(i + 1)) && u.Pair(i + 2);
  const bool bracketed = i + 1 == n - 1 && i >= 4 && u.PairIs(i - 1, '(') && u.After(i + 1) == ')';
  // A zero after a digit is taken for a letter only if it is at least 6 wider than that digit and
  // at least 16 wide, and the next three units read as a small-letter word.
  const bool small_word = i >= 1 && AsciiPrevIs(u, i - 1, "23456789") && u.W(i) - u.W(i - 1) >= 6 && u.W(i) >= 16 &&
                          IsSmallWordText(next, 6);
  if (em || capitals || bracketed || small_word) {
    u.SetAscii(i, 'O');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer SmallOBeforeDigit(LineUnits& u, int i) {
  // The percent sign counts like a digit here; both edges must match within 2, so a smaller o
  // beside a full-height digit is left alone.
  if (Self(u, i) == 'o' && u.Ascii(i + 1) && CharIn(u.After(i + 1), "23456789%") && Abs(u.T(i + 1) - u.T(i)) <= 2 &&
      Abs(u.B(i + 1) - u.B(i)) <= 2) {
    u.SetAscii(i, '0');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Several rules claim a unit without changing it, which shields it from those below. A 0 written
// by CapitalOInNumber, for instance, is not handed on to ZeroInWord, which could turn it back.
constexpr UnitRule kGeneralRules[] = {
    {.name = "small j in a number", .apply = SmallJInNumber},
    {.name = "flat capital is a dash", .apply = FlatCapitalIsDash},
    {.name = "narrow equals is a colon", .apply = NarrowEqualsIsColon},
    {.name = "capital O in a number", .apply = CapitalOInNumber},
    {.name = "low small marks", .apply = LowSmallMarks},
    {.name = "quote or comma", .apply = QuoteOrComma},
    {.name = "small letter among capitals", .apply = SmallAmongCapitals},
    {.name = "capital before a small letter", .apply = CapitalBeforeSmall},
    {.name = "tiny small i is a dot", .apply = TinySmallIIsDot},
    {.name = "bracket in a number", .apply = BracketInNumber},
    {.name = "narrow T is a one", .apply = NarrowTIsOne},
    {.name = "capital J", .apply = CapitalJ},
    {.name = "tall dot is a bullet", .apply = TallDotIsBullet},
    {.name = "zero in a word", .apply = ZeroInWord},
    {.name = "small o before a digit", .apply = SmallOBeforeDigit},
};

// Judges the final unit from its own box and the units before it. At most one branch applies:
// "hell0" ends in o, a dot nearly as tall as the line becomes a bullet, and a short quote well
// below the top of a preceding Chinese unit becomes a comma.
void FixLastUnit(LineUnits& u) {
  const int n = u.Count(), k = n - 1, lh = u.LineHeight(), h = u.H(k);
  if (u.PairIs(k, '0') && PairLower(u, k - 1)) {
    u.SetAscii(k, 'o');
  } else if (u.AsciiIs(k, '.') && h >= 4 * lh / 5) {
    u.SetCode(k, kBullet);
  } else if (u.AsciiIs(k, '\'') && h <= lh / 3 && h <= 14 && u.Chinese(k - 1) && u.B(k - 1) - u.B(k) > 2 * lh / 5) {
    u.SetAscii(k, ',');
  } else if (n >= 3 && u.Chinese(n - 3) && u.AsciiIs(n - 2, 'l') && Abs(u.B(k) - u.B(k - 1)) <= 1) {
    u.SetAscii(k, '0');
  }
}

}  // namespace

void FixAsciiChars(LineUnits& u) {
  // The rules overwrite units and neither insert nor remove any, so the count is read once. They
  // also ask about positions outside the line, such as i - 1 at the first unit, and rely on
  // LineUnits to answer.
  const int n = u.Count();
  for (int i = 0; i + 1 < n; ++i) {
    if (u.Chinese(i)) {
      if (u.Is(i, kWideColon)) u.SetAscii(i, ':');
      continue;
    }
    if (i == 0 && FixDidLabel(u)) continue;
    // A stroke that no rule claims is not finished: it falls through to the general rules below.
    if (SelfIs(u, i, "1Il") && RunRules(kOneRules, u, i) == RuleAnswer::kDone) continue;
    if (u.Ascii(i)) RunRules(kGeneralRules, u, i);
  }
  if (n > 0) FixLastUnit(u);
}

}  // namespace mirrit::travel
