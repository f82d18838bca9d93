// The last fixes of a text region's lines, on what is left after the drop
// of unreadable characters (capitals, digits, "/", "<" and spaces beside
// Chinese): circles and dashes, I and O beside digits, lens brackets, small
// full stops and plus signs, and the pairing of double quotes.
#include <algorithm>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/region_text_steps.h"
#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using namespace fix;

constexpr uint16_t kCircle = Gbk(0xA1F0);       // ○
constexpr uint16_t kChineseOne = Gbk(0xD2BB);   // 一
constexpr uint16_t kWideBracket = Gbk(0xA3A9);  // ）
constexpr uint16_t kWideComma = Gbk(0xA3AC);    // ，
constexpr uint16_t kTen = Gbk(0xCAAE);          // 十
constexpr uint16_t kOpenQuote = Gbk(0xA1B0);    // “
constexpr uint16_t kCloseQuote = Gbk(0xA1B1);   // ”

// GBK keeps the Greek letters under lead byte A6.
bool AsciiOrGreek(const LineUnits& u, int k) { return u.Ascii(k) || (u.In(k) && u.First(k) == 0xA6); }
bool SpaceOrChinese(const LineUnits& u, int k) { return u.AsciiIs(k, ' ') || u.Chinese(k); }
bool NoLetter(int c) { return !IsLetterChar(c); }

void CirclesAndDashes(LineUnits& u) {
  const int n = u.Count();
  if (u.AsciiIs(0, 'O') && u.Chinese(1) && Abs(u.H(0) - u.H(1)) <= 3 && u.H(0) >= 3 * u.LineHeight() / 4 &&
      Abs(u.H(0) - u.W(0)) <= 2)
    u.SetCode(0, kCircle);
  // Both neighbours must be Latin or Greek, so two 一 in a row protect each other and stay.
  for (int k = 1; k + 1 < n; ++k)
    if (u.Is(k, kChineseOne) && AsciiOrGreek(u, k - 1) && AsciiOrGreek(u, k + 1)) u.SetAscii(k, '-');
}

void LettersBesideDigits(LineUnits& u) {
  const int n = u.Count(), lh = u.LineHeight();
  // The first and last units are handled outside the loop, which reads a neighbour on both sides.
  if (u.AsciiIs(0, 'I') && AsciiNextDigit(u, 1)) u.SetAscii(0, '1');
  for (int k = 1; k + 1 < n; ++k) {
    if (u.AsciiIs(k, 'I')) {
      const bool after_digit = AsciiPrevDigit(u, k - 1) && (NoLetter(u.After(k + 1)) || u.After(k + 1) == 'I');
      // Before returns the second byte, which in a hanzi can fall in the letter range, so hanzi
      // need their own test. A Latin letter before blocks the change: "AI5" stays.
      const bool before_digit =
          AsciiNextDigit(u, k + 1) && (NoLetter(u.Before(k - 1)) || u.Before(k - 1) == 'I' || u.Chinese(k - 1));
      const bool high_before_digit =
          k < n - 2 && u.H(k) / 2 >= u.H(k + 1) && AsciiNextDigit(u, k + 2) && u.Chinese(k - 1) && u.Chinese(k + 1);
      if (after_digit || before_digit || high_before_digit) {
        u.SetAscii(k, '1');
      } else if (u.Chinese(k - 1) && u.Chinese(k + 1) && u.H(k) <= u.H(k - 1) / 3 && u.H(k) <= u.H(k + 1) / 3 &&
                 u.B(k - 1) - u.B(k) >= lh / 2) {
        u.SetCode(k, kWideComma);
      }
    } else if (u.AsciiIs(k, 'O')) {
      // Works through a row of zeros from the left: in "1OO" before a hanzi, the first O changes
      // because an O follows, the second because a 0 now precedes it.
      if ((u.Chinese(k - 1) && AsciiNextDigit(u, k + 1)) ||
          (AsciiPrevDigit(u, k - 1) && (u.Chinese(k + 1) || NextDigit(u, k + 1) || u.After(k + 1) == 'O')))
        u.SetAscii(k, '0');
    }
  }
  if (n > 1 && u.AsciiIs(n - 1, 'I') && AsciiPrevDigit(u, n - 2)) u.SetAscii(n - 1, '1');
}

bool IsSmallStop(const LineUnits& u, int k) {
  if (!(SelfIs(u, k, "0DO") && u.H(k) <= 12)) return false;
  // Beside a hanzi 25 high the mark may be at most 11 high and its upper edge must lie at least 10
  // rows lower. The hanzi two places back is also tried, for a stop that follows some other sign.
  const int h = u.H(k);
  return (u.Chinese(k - 1) && h <= 2 * u.H(k - 1) / 5 + 1 && u.B(k - 1) - u.B(k) >= 2 * u.H(k - 1) / 5) ||
         (k > 1 && u.Chinese(k - 2) && h <= 2 * u.H(k - 2) / 5 + 1 && u.B(k - 2) - u.B(k) > u.H(k - 2) / 2) ||
         (u.Chinese(k - 1) && u.Chinese(k + 1) && u.B(k) >= 2 * u.LineHeight() / 5);
}

void BracketsStopsAndPlus(LineUnits& u) {
  const int n = u.Count();
  // The closing sign is changed only at the end of the line or before a space or hanzi. The loop
  // starts at 1, so a bracket opening the line is handled here.
  if (n >= 3 && u.Is(0, kLeftLens) && u.Chinese(1) && u.Kind(1) == 'A' && u.Is(2, kWideBracket) &&
      (n == 3 || SpaceOrChinese(u, 3)))
    u.SetCode(2, kRightLens);
  for (int k = 1; k < n; ++k) {
    if (u.Is(k, kLeftLens) && k < n - 2 && u.Chinese(k + 1) && u.Kind(k + 1) == 'A' && SelfIs(u, k + 2, "1I") &&
        (k + 2 == n - 1 || SpaceOrChinese(u, k + 3))) {
      u.SetCode(k + 2, kRightLens);
    } else if (IsSmallStop(u, k)) {
      u.SetCode(k, kStop);
    } else if (u.Is(k, kTen) && k < n - 1 && u.Chinese(k - 1) && u.Chinese(k + 1) && u.H(k) <= 2 * u.H(k - 1) / 3 &&
               u.H(k) <= 2 * u.H(k + 1) / 3) {
      u.SetAscii(k, '+');
    }
  }
  // The last closing quote's partner.
  int last = n - 1;
  while (last >= 0 && !u.Is(last, kCloseQuote)) --last;
  // Walks back from the last ”. If another ” comes before any “, that nearer one must be the
  // opener, so ”abc” becomes “abc”. Earlier pairs are not examined.
  for (int k = last - 1; k >= 0 && !u.Is(k, kOpenQuote); --k)
    if (u.Is(k, kCloseQuote)) {
      u.SetCode(k, kOpenQuote);
      break;
    }
}

// The opposite case: when the last two quote signs are both “, the later one closes, so “abc“
// becomes “abc”.
void PairOpeningQuotes(LineUnits& u) {
  int last = u.Count() - 1;
  while (last >= 0 && !u.Is(last, kOpenQuote) && !u.Is(last, kCloseQuote)) --last;
  if (last < 0 || !u.Is(last, kOpenQuote)) return;
  int before = last - 1;
  while (before >= 0 && !u.Is(before, kOpenQuote) && !u.Is(before, kCloseQuote)) --before;
  if (before >= 0 && u.Is(before, kOpenQuote)) u.SetCode(last, kCloseQuote);
}

using LineStep = void (*)(LineUnits&);

constexpr LineStep kQuoteAndSignSteps[] = {CirclesAndDashes, LettersBesideDigits, BracketsStopsAndPlus,
                                           PairOpeningQuotes};

}  // namespace

void FixLineQuotesAndSigns(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l) {
    LineUnits units(lines->slot[l]);
    // A single unit has no neighbour to judge it by.
    if (units.Count() <= 1) continue;
    for (const LineStep step : kQuoteAndSignSteps) step(units);
  }
}

}  // namespace mirrit::travel
