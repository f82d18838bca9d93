// Check digits of the two-line codes and the repairs of misread characters
// that make them hold: a passport's second line and a visa's.
#include "recognition/travel/document/code_line_decoding.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/document/code_line_internal.h"

namespace mirrit::travel {

using namespace code_line_internal;

namespace {

// Turns every "O" at walk_from..walk_to into "0", one position after the
// other, keeping each change, until the field's check holds. On success the
// walked positions are written back into `line`.
bool CumulativeZeroWalk(char* line, int walk_from, int walk_to, int field_from, int field_length, int check) {
  char work[44];
  std::memcpy(work, line, sizeof work);
  for (int p = walk_from; p <= walk_to; ++p) {
    if (work[p] == 'O') work[p] = '0';
    if (Holds(work, field_from, field_length, check)) {
      std::memcpy(line + walk_from, work + walk_from, static_cast<std::size_t>(walk_to - walk_from + 1));
      return true;
    }
  }
  return false;
}

// The expiry's repair: one "O"/"0" exchange at a time, kept only when it
// makes the check hold.
bool SingleExchangeWalk(char* line, int from, int to, int field_from, int field_length, int check) {
  for (int p = from; p <= to; ++p) {
    const char was = line[p];
    if (was != 'O' && was != '0') continue;
    line[p] = was == 'O' ? '0' : 'O';
    if (Holds(line, field_from, field_length, check)) return true;
    line[p] = was;
  }
  return false;
}

// A passport number's leading letters, which the exchanges leave as read.
constexpr int kPassportNumberLetters = 2;

// One exchange: position and the character put there.
struct Exchange {
  int at;
  char to;
};

// The exchanges that may apply to the field from..to-1 and its check digit
// at `check` (which takes digits only), from `skipped` characters into the
// field on: a passport's number mostly begins with letters, read as such,
// while after them the reader leans to digits; a card's number has letters
// and digits anywhere.
template <std::size_t N>
std::vector<Exchange> ExchangesOf(const char* line, int from, int to, int check, int skipped,
                                  const LookAlike (&pairs)[N]) {
  std::vector<Exchange> out;
  for (int p = from + skipped; p <= check; ++p) {
    if (p >= to && p != check) continue;
    for (const LookAlike& pair : pairs) {
      if (line[p] == pair.letter) out.push_back({p, pair.digit});
      if (line[p] == pair.digit && p != check) out.push_back({p, pair.letter});
    }
  }
  return out;
}

// A Q printed with a short tail, as faces other than OCR-B print it, reads
// as a zero. OCR-B's Q is seldom taken so, and an exchange more holds a
// check by chance, so it is tried only where no single exchange of the
// common look-alikes holds, and before two of them: one misread Q is likelier
// than two O's read as zeros that hold the check together ("79R54Q006" read
// "79R540006" is that, not "79R54O0O6").
constexpr LookAlike kShortTailedQ[] = {{'0', 'Q'}};

// A field whose check fails is mended by the fewest look-alike exchanges
// that make it hold (one, else one zero read for a short-tailed Q, else
// two), none in its first `skipped`
// characters; when more than one set of that size does, the field is left
// as read, since nothing tells them apart.
// Of several single exchanges that make a number's check hold, the only
// one that turns a letter into a digit, where the reader leans to digits
// (a passport's number past its leading letters: "A204061I" is A2040611,
// not A204D61I or A20406II). False when there is no such one or more.
template <typename HoldsWith>
bool SingleLetterToDigit(char* line, const std::vector<Exchange>& options, HoldsWith holds_with) {
  const Exchange* pick = nullptr;
  for (const Exchange& e : options) {
    if (!IsDigit(e.to) || !holds_with({&e})) continue;
    if (pick != nullptr) return false;
    pick = &e;
  }
  if (pick == nullptr) return false;
  line[pick->at] = pick->to;
  return true;
}

}  // namespace

namespace code_line_internal {

bool LookAlikeExchange(char* line, int from, int length, int check, int skipped, bool prefer_digits) {
  const std::vector<Exchange> options = ExchangesOf(line, from, from + length, check, skipped, kLookAlikes);
  const std::size_t n = options.size();
  auto holds_with = [&](std::initializer_list<const Exchange*> set) {
    char work[44];
    std::memcpy(work, line, static_cast<std::size_t>(check) + 1);  // check < 44
    for (const Exchange* e : set) work[e->at] = e->to;
    return Holds(work, from, length, check);
  };
  // One exchange.
  int single = -1, singles = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (holds_with({&options[i]})) {
      single = static_cast<int>(i);
      ++singles;
    }
  if (singles == 1) {
    line[options[single].at] = options[single].to;
    return true;
  }
  if (singles > 1) return prefer_digits && SingleLetterToDigit(line, options, holds_with);
  // One zero that is a short-tailed Q.
  const std::vector<Exchange> qs = ExchangesOf(line, from, from + length, check, skipped, kShortTailedQ);
  const Exchange* q = nullptr;
  int q_singles = 0;
  for (const Exchange& e : qs)
    if (holds_with({&e})) {
      q = &e;
      ++q_singles;
    }
  if (q_singles == 1) {
    line[q->at] = q->to;
    return true;
  }
  // Two exchanges at different positions.
  int first = -1, second = -1, pairs = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      if (options[i].at == options[j].at) continue;
      if (!holds_with({&options[i], &options[j]})) continue;
      first = static_cast<int>(i);
      second = static_cast<int>(j);
      ++pairs;
    }
  if (pairs != 1) return false;
  line[options[first].at] = options[first].to;
  line[options[second].at] = options[second].to;
  return true;
}

}  // namespace code_line_internal

namespace {

// The composite check digit (43) over 0-9, 13-19 and 21-42: once every
// field's own check holds, it can only be the digit the fields give, so a
// composite read as a letter (a broken "0" reads "U") or as another digit
// (a heavy "6" reads "0", an "8" reads "6") is that digit.
void RepairCompositeCheck(char* line) {
  char composite[39];
  std::memcpy(composite, line, 10);
  std::memcpy(composite + 10, line + 13, 7);
  std::memcpy(composite + 17, line + 21, 22);
  for (char digit = '0'; digit <= '9'; ++digit)
    if (CheckDigitMatches(composite, 39, digit)) {
      line[43] = digit;
      return;
    }
}

}  // namespace

bool CheckDigitMatches(const char* text, int length, char check) { return check == CodeCheckDigit(text, length); }

int RepairPassportCodeLine(char* line, int length) {
  if (line == nullptr || length != 44) return 0;
  // Document number 0-8, check 9; letters and digits alike may stand in it.
  if (!Holds(line, 0, 9, 9) && !CumulativeZeroWalk(line, 0, 9, 0, 9, 9) &&
      !LookAlikeExchange(line, 0, 9, 9, kPassportNumberLetters, true))
    return 0;
  // Date of birth 13-18, check 19.
  if (!Holds(line, 13, 6, 19) && !CumulativeZeroWalk(line, 13, 18, 13, 6, 19)) return 0;
  // Date of expiry 21-26, check 27.
  if (!Holds(line, 21, 6, 27) && !SingleExchangeWalk(line, 21, 27, 21, 6, 27)) return 0;
  // Personal number 28-41, check 42.
  if (!Holds(line, 28, 14, 42) && !IsBlankFieldWithFillerCheck(line, 28, 14, 42) &&
      !CumulativeZeroWalk(line, 28, 42, 28, 14, 42))
    return 0;
  RepairCompositeCheck(line);
  return 1;
}

void RepairVisaCodeLine(char* line) {
  // Number 0-8 (check 9), birth 13-18 (19) and expiry 21-26 (27) as a
  // passport's; each repair stands alone, since the line's length already
  // vouches for it.
  if (!Holds(line, 0, 9, 9) && !CumulativeZeroWalk(line, 0, 9, 0, 9, 9))
    LookAlikeExchange(line, 0, 9, 9, kPassportNumberLetters, true);
  if (!Holds(line, 13, 6, 19)) CumulativeZeroWalk(line, 13, 18, 13, 6, 19);
  if (!Holds(line, 21, 6, 27)) SingleExchangeWalk(line, 21, 27, 21, 6, 27);
  // The optional data (28-35) has no check: a run of "O" between two
  // digits there is zeros.
  for (int p = 29; p < 35; ++p) {
    if (line[p] != 'O' || !IsDigit(line[p - 1])) continue;
    int end = p;
    while (end < 35 && line[end] == 'O') ++end;
    if (end < 36 && IsDigit(line[end]))
      for (int q = p; q < end; ++q) line[q] = '0';
    p = end;
  }
}

}  // namespace mirrit::travel
