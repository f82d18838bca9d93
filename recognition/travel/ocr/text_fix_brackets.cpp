// The fourth pass of the character fixes: strokes that are brackets of a
// bracketed word, dots read as letters that are really colons, and digits
// read as letters beside lowered digits.
#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using namespace fix;

// Turns misread strokes and letters inside a line into brackets, colons, 1 or 2, using the marks
// and edges of the units around them. FixBracketsAndColons offers each inner ASCII unit to
// kBracketRules in table order, and a rule that answers kDone keeps the unit from later rules. The
// colon rules compare upper edges through RiseBefore and RiseAfter, which are positive when the
// neighbour reaches higher. A unit whose mark equals kKeptStroke is exempt from StrokeIsColon.
constexpr int kKeptStroke = 100;

// Unit i's neighbours' upper edges above its own.
int RiseBefore(const LineUnits& u, int i) { return u.B(i - 1) - u.B(i); }
int RiseAfter(const LineUnits& u, int i) { return u.B(i + 1) - u.B(i); }

RuleAnswer StrokeOpensBracket(LineUnits& u, int i) {
  const int n = u.Count();
  if (!(SelfIs(u, i, "1cflt") && i <= n - 3)) return RuleAnswer::kNotMine;
  char text[kLineTextBytes];
  u.Text(text);
  // The text is split at byte 2 * i, two bytes per unit. An opening bracket before the stroke and
  // a closing one from it onwards mean the pair is already complete.
  if (ContainsCharPair(text, 2 * i, "((") && ContainsCharPair(text + 2 * i, 2 * (n - i), "))"))
    return RuleAnswer::kNotMine;
  if (u.Chinese(i + 1) && u.Chinese(i + 2) && u.M(i + 1) == kMarkKnown && u.M(i + 2) == kMarkKnown &&
      AsciiNextIs(u, i + 3, ")}")) {
    u.SetAscii(i, '(');
    // The far end is written too, so a "}" read there becomes the matching ")".
    u.SetAscii(i + 3, ')');
    return RuleAnswer::kDone;
  }
  if (i + 2 == n - 1 && u.AsciiIs(i + 2, ')') && u.Chinese(i + 1) && u.M(i + 1) == kMarkApartUnit) {
    u.SetAscii(i, '(');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

RuleAnswer LetterBetweenWordsIsColon(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "Iegs") && i > 1 && u.M(i - 1) == u.M(i - 2) && u.M(i - 1) > 0 && u.Chinese(i - 1) &&
        u.Chinese(i - 2) && (u.Chinese(i + 1) || (u.Ascii(i + 1) && IsAlnumChar(u.After(i + 1))))))
    return RuleAnswer::kNotMine;
  const int dp = RiseBefore(u, i), dn = RiseAfter(u, i), h = u.H(i);
  // The letter must sit low against both neighbours: a height of 8 with rises of 12 and 10 passes,
  // as do any two rises above 9.
  if ((h < dp && h < dn) || (dp > 9 && dn > 9)) u.SetAscii(i, ':');
  return RuleAnswer::kDone;
}

// Has to stand before StrokeIsColon, which also accepts i and j and could make these a colon.
RuleAnswer KeepTallJAndOmegaI(LineUnits& u, int i) {
  if (SelfIs(u, i, "j") && u.H(i) >= u.H(i - 1) - 5 && u.Ascii(i - 1) && IsAlnumChar(u.Before(i - 1)))
    return RuleAnswer::kDone;
  if (SelfIs(u, i, "ij") && u.Is(i - 1, kOmega)) return RuleAnswer::kDone;
  return RuleAnswer::kNotMine;
}

RuleAnswer StrokeIsColon(LineUnits& u, int i) {
  if (!(SelfIs(u, i, "15ijlt") && u.M(i) != kKeptStroke)) return RuleAnswer::kNotMine;
  const int dp = RiseBefore(u, i), dn = RiseAfter(u, i), h = u.H(i);
  const bool beside_letter = (dn <= 2 && (PairIn(u, i + 1, "i") || (u.Pair(i + 1) && IsWideCapChar(u.First(i + 1))))) ||
                             (dn <= 1 && PairLetter(u, i + 1)) || (Abs(dp) <= 2 && PairLetter(u, i - 1)) ||
                             (u.Pair(i - 1) && IsShortSmall(u.First(i - 1)) && dp < -2);
  // A stroke level with a neighbouring letter belongs to a word, so it is claimed unchanged.
  if (beside_letter) return RuleAnswer::kDone;
  const bool short_cell = h < 2 * u.H(i - 1) / 3 - 2 || h < 2 * u.H(i + 1) / 3;
  const bool near = dp > 1 || u.L(i + 1) - u.R(i) <= 80;
  const bool apart = dn > 10 || dn >= h / 2 || dp > 10 || dp >= h / 2;
  // For example, a stroke 16 high between units 30 high is short (16 < 18), and with a gap of 12
  // after it and a rise of 11 to the next unit it becomes a colon.
  if (short_cell && near && apart) u.SetAscii(i, ':');
  return RuleAnswer::kDone;
}

RuleAnswer JAfterColonIsOne(LineUnits& u, int i) {
  // The colon may have been written one step earlier in this same pass.
  if (SelfIs(u, i, "J") && PairDigit(u, i + 1) && u.First(i + 1) != '1' && u.W(i) < 6 && u.PairIs(i - 1, ':') &&
      Abs(u.B(i) - u.B(i + 1)) <= 1) {
    u.SetAscii(i, '1');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

// Matching both edges within 1 shows that the two units have the same size and position, so the z
// is a digit of the same lowered number.
bool BesideLoweredDigit(const LineUnits& u, int i, int k) {
  return u.M(k) == kMarkLoweredDigit && u.Ascii(k) && IsDigitChar(k < i ? u.Before(k) : u.After(k)) &&
         Abs(u.T(i) - u.T(k)) <= 1 && Abs(u.B(i) - u.B(k)) <= 1;
}

RuleAnswer ZIsTwo(LineUnits& u, int i) {
  if (SelfIs(u, i, "z") && (BesideLoweredDigit(u, i, i - 1) || BesideLoweredDigit(u, i, i + 1))) {
    u.SetAscii(i, '2');
    return RuleAnswer::kDone;
  }
  return RuleAnswer::kNotMine;
}

constexpr UnitRule kBracketRules[] = {
    {.name = "stroke opens a bracket", .apply = StrokeOpensBracket},
    {.name = "letter between words is a colon", .apply = LetterBetweenWordsIsColon},
    {.name = "tall j and i after omega stay", .apply = KeepTallJAndOmegaI},
    {.name = "stroke is a colon", .apply = StrokeIsColon},
    {.name = "J after a colon is one", .apply = JAfterColonIsOne},
    {.name = "z beside a lowered digit is two", .apply = ZIsTwo},
};

}  // namespace

void FixBracketsAndColons(LineUnits& u) {
  // Starts at 1 and stops before the last unit, so both neighbours exist; lines of fewer than
  // three units pass unchanged.
  for (int i = 1; i + 1 < u.Count(); ++i) {
    if (!u.Ascii(i) || u.AsciiIs(i + 1, '@')) continue;
    RunRules(kBracketRules, u, i);
  }
}

}  // namespace mirrit::travel
