// FinishLineByMode: code-line positions and letter case.
#include "recognition/travel/decision/line_finish.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

int DigitMapping(int c) {
  switch (c) {
    case 'O':
    case 'D': return '0';
    case 'B': return '8';
    case 'S': return '5';
    case 'Z': return '2';
    case 'I': return '1';
    default: return c;
  }
}

int CapitalMapping(int c) {
  switch (c) {
    case '0': return 'O';
    case '1': return 'I';
    case '8': return 'B';
    case '6': return 'G';
    case '2': return 'Z';
    case '5': return 'S';
    case '7': return 'T';
    default: return c;
  }
}

bool Capital(int c) { return IsUpperChar(c) != 0; }
bool Digit(int c) { return IsDigitChar(c) != 0; }

// Outcome of one neighbour test: change, keep, or no evidence.
enum class Verdict { kChange, kKeep, kNone };

// The next or previous character of a set, skipping nothing; -1 when none.
using Search = int (*)(const char*, int);

int Find(LineTextView& line, Search search, int i) { return search(line.text(), i); }

bool IsJ(LineTextView& line, int k) { return line.ch(k) == 'j'; }

void FinishMode1(LineTextView& line) {
  const int n = line.length();
  if (n > 2) {
    for (int i = 2; i < n; ++i) {
      if (line.ch(i) == '0') line.set(i, 'O');
    }
  }
  if (EngineFlags().MixedCaseFlag == 0) return;
  for (int i = 0; i < n; ++i) {
    const int c = line.ch(i);
    if (IsSmallLikeCap(c) || c == 'p') {
      DecideSmallCase(line, i);
    } else if (IsCapLikeSmall(c)) {
      DecideCapitalCase(line, i);
    }
  }
}

// Positions 15 to 17 of a card's second line: the permit's region letter
// (H or M) and its number's first digits, or, on an ICAO card, the three
// capitals of the holder's nationality, which are left as read. A
// nationality's letter may be read as its look-alike digit ("KOR" as
// "K0R"): three characters that are capitals or such digits, two of them
// capitals, are a nationality too unless the first is a region letter, so
// that the permit's number keeps its digits.
bool HoldsNationality(LineTextView& line) {
  int capitals = 0;
  for (int i = 15; i <= 17; ++i) {
    const int c = line.ch(i);
    if (Capital(c)) {
      ++capitals;
    } else if (!Digit(c) || CapitalMapping(c) == c) {
      return false;
    }
  }
  if (capitals == 3) return true;
  const int region = line.ch(15);
  return capitals == 2 && region != 'H' && region != 'M';
}

// A card printed without its expiry's check digit has its nationality one
// place early: three capitals at 14-16 and a filler after them, where a
// permit holds its check digit, region letter and number digits.
bool HoldsEarlyNationality(LineTextView& line) {
  for (int i = 14; i <= 16; ++i)
    if (!Capital(line.ch(i))) return false;
  return line.ch(17) == '<';
}

void FinishMode3(LineTextView& line) {
  const bool nationality = HoldsNationality(line);
  const bool early = !nationality && HoldsEarlyNationality(line);
  for (int i = 0; i < line.length(); ++i) {
    const int c = line.ch(i);
    if (nationality && i >= 15 && i <= 17) continue;
    if (early && i >= 14 && i <= 16) continue;
    if (i == 7) {
      if (c != 'F') line.set(i, 'M');
    } else if (i == 15) {
      if (c != 'H') line.set(i, 'M');
    } else {
      line.set(i, DigitMapping(c));
    }
  }
}

void FixLetterOrDigitByHeight(LineTextView& line, int i) {
  const int c = line.ch(i);
  const int prev = line.ch(i - 1), next = line.ch(i + 1);
  if (c == 'O') {
    if ((Capital(prev) && line.top(i - 1) - line.top(i) >= 3 && line.hgt(i - 1) > line.hgt(i) + 1) ||
        (Capital(next) && line.top(i + 1) - line.top(i) >= 3 && line.hgt(i + 1) > line.hgt(i) + 1) ||
        (Digit(next) && line.hgt(i) >= line.hgt(i + 1) - 1) || (Digit(prev) && line.hgt(i) >= line.hgt(i - 1) - 1)) {
      line.set(i, '0');
    }
  } else if (c == '0') {
    if ((Capital(prev) && line.hgt(i - 1) >= line.hgt(i) - 1) ||
        (Capital(next) && line.hgt(i + 1) >= line.hgt(i) - 1) ||
        (Digit(next) && line.top(i) - line.top(i + 1) >= 3 && line.hgt(i + 1) > line.hgt(i) + 1) ||
        (Digit(prev) && line.top(i) - line.top(i - 1) >= 3 && line.hgt(i - 1) > line.hgt(i) + 1)) {
      line.set(i, 'O');
    }
  }
}

// Positions 28-41 of a 44-character line, the optional data its check
// (42) covers.
constexpr int kOptionalFirst = 28, kOptionalLast = 41, kOptionalCheck = 42;

// Positions i and i + 1 of a 44-character line's optional data hold a
// century ("19" or "20") on some documents; elsewhere they are letters and
// digits of the personal number, which are left as read.
// True when the pair was taken for a century.
// Two letters read there ("ZD") are no century when its check cannot tell
// them from it: Z for 2 at weight 7 and D for 0 at weight 3 move the
// weighted sum by 270, so the check holds either way, and the letters as
// read are the only evidence left.
bool MapCentury(LineTextView& line, int i) {
  const int first = DigitMapping(line.ch(i)), second = DigitMapping(line.ch(i + 1));
  const bool read_as_letters = Capital(line.ch(i)) && Capital(line.ch(i + 1));
  if (read_as_letters) {
    char read[2] = {static_cast<char>(line.ch(i)), static_cast<char>(line.ch(i + 1))};
    char mapped[2] = {static_cast<char>(first), static_cast<char>(second)};
    // The two places weighed as the check weighs them from the field's start.
    char read_field[kOptionalLast - kOptionalFirst + 1], mapped_field[kOptionalLast - kOptionalFirst + 1];
    std::fill(std::begin(read_field), std::end(read_field), '<');
    std::fill(std::begin(mapped_field), std::end(mapped_field), '<');
    const int at = i - kOptionalFirst;
    if (at >= 0 && at + 1 < static_cast<int>(sizeof read_field)) {
      std::copy(read, read + 2, read_field + at);
      std::copy(mapped, mapped + 2, mapped_field + at);
      if (CodeCheckDigit(read_field, sizeof read_field) == CodeCheckDigit(mapped_field, sizeof mapped_field))
        return false;
    }
  }
  if ((first == '1' && second == '9') || (first == '2' && second == '0')) {
    line.set(i, first);
    line.set(i + 1, second);
    return true;
  }
  return false;
}

// The most guesses of a field weighed against its check: 2^8 choices at
// most.
constexpr int kMostWeighedGuesses = 8;

// A field of a 44-character line and the check digit that covers it.
struct CheckedField {
  int first, last, check;
};
constexpr CheckedField kNumberField{0, 8, 9};
constexpr CheckedField kOptionalField{kOptionalFirst, kOptionalLast, kOptionalCheck};

bool FieldHolds(const std::string& text, CheckedField field) {
  return CodeCheckDigit(text.c_str() + field.first, field.last - field.first + 1) == text[field.check];
}

// The finish's letter/digit choices in a field that holds letters and
// digits alike are guesses only, and the field's check digit weighs them:
// when the guessed reading fails the check, the fewest guesses whose
// undoing makes it hold are undone, when only one set of that size does.
// When two do (an O/0 exchange at weight 7 and one at weight 3 cancel
// out), the guesses stay, as they do when the guessed reading holds.
void WeighGuesses(LineTextView& line, const std::string& read, CheckedField field) {
  if (line.length() != 44 || !Digit(line.ch(field.check))) return;
  std::string guessed(line.text(), static_cast<std::size_t>(line.length()));
  std::vector<int> changed;
  for (int i = field.first; i <= field.last; ++i)
    if (guessed[i] != read[i]) changed.push_back(i);
  if (changed.empty() || changed.size() > kMostWeighedGuesses || FieldHolds(guessed, field)) return;
  const int choices = 1 << changed.size();
  for (int size = 1; size <= static_cast<int>(changed.size()); ++size) {
    int undone = -1, holding = 0;
    for (int set = 1; set < choices; ++set) {
      if (std::popcount(static_cast<unsigned>(set)) != size) continue;
      std::string trial = guessed;
      for (std::size_t k = 0; k < changed.size(); ++k)
        if ((set >> k & 1) != 0) trial[changed[k]] = read[changed[k]];
      if (!FieldHolds(trial, field)) continue;
      undone = set;
      ++holding;
    }
    if (holding == 0) continue;
    if (holding > 1) return;
    for (std::size_t k = 0; k < changed.size(); ++k)
      if ((undone >> k & 1) != 0) line.set(changed[k], read[changed[k]]);
    return;
  }
}

void FinishCodeLine(LineTextView& line) {
  const int n = line.length();
  const std::string read(line.text(), static_cast<std::size_t>(n));
  if (n < 43 && line.ch(30) == 'Z') line.set(30, '2');
  if (n >= 43) {
    // The document number (0-8) is letters and digits: only an "O" after
    // its first two characters is taken for a zero, as is one in its check
    // digit.
    for (int i = 2; i <= 9; ++i) {
      if (line.ch(i) == 'O') line.set(i, '0');
    }
    for (int i = 10; i <= 12; ++i) line.set(i, CapitalMapping(line.ch(i)));
    // Birth date and check, sex, expiry date and check.
    for (int i = 13; i <= 27; ++i) line.set(i, DigitMapping(line.ch(i)));
    const bool centuries[2] = {MapCentury(line, 28), MapCentury(line, 30)};
    line.set(n - 2, DigitMapping(line.ch(n - 2)));
    line.set(n - 1, DigitMapping(line.ch(n - 1)));
    if (line.ch(32) == '0') line.set(32, 'O');
    if (line.ch(33) == '0' && (Capital(line.ch(32)) || Capital(line.ch(34)))) line.set(33, 'O');
    // The rest of the optional data, letters and digits alike, from their
    // neighbours.
    for (int i = 28; i <= n - 3; ++i) {
      if (i < 32 && centuries[(i - 28) / 2]) continue;
      FixLetterOrDigitByHeight(line, i);
    }
  }
  if (n == 36) {
    if (line.ch(0) == 'O' && Digit(line.ch(1))) line.set(0, '0');
    for (int i = 2; i <= 7; ++i) {
      if (line.ch(i) == 'O') line.set(i, '0');
    }
  }
  for (int i = 35; i <= n - 3; ++i) {
    const int c = line.ch(i);
    if (c == '0' && Capital(line.ch(i - 1)) && Capital(line.ch(i + 1)) && Digit(line.ch(i + 2)) &&
        std::abs(line.top(i - 1) - line.top(i + 1)) <= 1 && line.top(i + 1) - line.top(i + 2) >= 3 &&
        std::abs(line.bottom(i - 1) - line.bottom(i + 1)) <= 1 && line.bottom(i - 1) == line.bottom(i) &&
        std::abs(line.top(i - 1) - line.top(i)) <= 1) {
      line.set(i, 'O');
    } else if (c == 'O' && Digit(line.ch(i - 1)) && Capital(line.ch(i + 1)) &&
               std::abs(line.top(i) - line.top(i + 1)) <= 1 && line.top(i + 2) - line.top(i) >= 3 &&
               std::abs(line.bottom(i) - line.bottom(i + 1)) <= 1) {
      line.set(i, '0');
    }
  }
  // The document number's zeros for an "O" are guesses too: most states
  // print digits after its first two characters, but several print letters
  // anywhere, and the reader tells the OCR-B O from the narrower 0 well
  // (on the independently drawn TD3 pages 10001-10190 all four numbers
  // that lost a printed O to these zeros had it read as an O; their checks
  // held with the O's as read and failed with the zeros). An O among its
  // first two characters, left as read here, may be a zero the later
  // repair restores, and its value can cancel a guess's in the check (a
  // Chinese number E0707581 read EO7O7581O0 held as EO7O75810): the
  // guesses then stay.
  // (An empty line has no second character to look at.)
  if (n >= 2 && read[0] != 'O' && read[1] != 'O') WeighGuesses(line, read, kNumberField);
  // The century and neighbour guesses of the optional data ("ZO" taken for
  // "20", an "O" after a digit for a zero).
  WeighGuesses(line, read, kOptionalField);
}

// True when the glyph in box b encloses a hole that starts below the upper
// third of the box: the closed bowl of a "6". A "G" is open at its right;
// a heavy one whose bar closes the gap encloses its whole counter, which
// reaches up into the upper third.
bool HasBowlBelow(const int16_t* band, int width, int height, const CharBox& b) {
  const int left = std::max<int>(b.left, 0), right = std::min<int>(b.right, width - 1);
  const int top = std::max<int>(b.top, 0), bottom = std::min<int>(b.bottom, height - 1);
  const int w = right - left + 1, h = bottom - top + 1;
  if (band == nullptr || w < 5 || h < 8 || w > 200 || h > 200) return false;
  auto ink = [&](int x, int y) { return band[static_cast<std::size_t>(top + y) * width + left + x] != 0; };
  std::vector<uint8_t> reached(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> stack;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t& r = reached[static_cast<std::size_t>(y) * w + x];
    if (r != 0 || ink(x, y)) return;
    r = 1;
    stack.push_back(y * w + x);
  };
  for (int x = 0; x < w; ++x) {
    reach(x, 0);
    reach(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    reach(0, y);
    reach(w - 1, y);
  }
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const int x = at % w, y = at / w;
    reach(x - 1, y);
    reach(x + 1, y);
    reach(x, y - 1);
    reach(x, y + 1);
  }
  int hole = 0, hole_top = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!ink(x, y) && reached[static_cast<std::size_t>(y) * w + x] == 0) {
        ++hole;
        hole_top = std::min(hole_top, y);
      }
  return hole >= std::max(6, w * h / 60) && 3 * hole_top >= h;
}

// A document number's "G" with a 6's closed bowl is the digit: emboldened
// print makes the two alike, and their values differ by 10, so no check
// tells them apart.
void BowledGsOfTheNumber(const int16_t* band, int width, int height, LineTextView& line) {
  if (line.length() < 43) return;
  for (int i = 0; i <= 8; ++i)
    if (line.ch(i) == 'G' && HasBowlBelow(band, width, height, line.box(i))) line.set(i, '6');
}

// Applies a verdict: the character changes case, or stays.
int Apply(LineTextView& line, int i, Verdict v, bool to_small) {
  if (v == Verdict::kChange) {
    line.set(i, to_small ? ToLowerChar(line.ch(i)) : ToUpperChar(line.ch(i)));
  }
  return v == Verdict::kNone ? 0 : 1;
}

}  // namespace

int DecideCapitalCase(LineTextView& line, int i) {
  const int top = line.top(i);
  auto d = [&](int k) { return top - line.top(k); };
  auto small = [&] { return Apply(line, i, Verdict::kChange, true); };
  auto keep = [&] { return Apply(line, i, Verdict::kKeep, true); };
  if (i > 0) {
    if (line.ch(i - 1) == 'u' && line.top(i - 1) == top) return small();
    if (IsCapWithDistinctSmall(line.ch(i - 1)) && line.top(i - 1) == top) return keep();
    if (top - line.top(i - 1) > 2 && line.ch(i - 1) == 'j') return small();
  }
  if (line.ch(i + 1) == 'S' && top - line.top(i + 1) > 4) return small();

  int k = Find(line, NextReferenceCapital, i);
  if (k >= 0 && k - i <= 4) {
    if (d(k) > 3) return small();
    if (line.bottom(i) - top > 35) return keep();
    if (d(k) == 3) return small();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, NextShortSmall, i);
  if (k >= 0 && k - i <= 6) {
    if (std::abs(d(k)) <= 1) return small();
    if (d(k) <= -3) return keep();
  }
  k = Find(line, NextDescenderSmall, i);
  if (k >= 0 && !IsJ(line, k) && k - i < 4) {
    if (std::abs(d(k)) <= 1) return small();
    if (d(k) <= -3) return keep();
  }
  k = Find(line, NextAscenderSmall, i);
  if (k >= 0 && k - i < 6) {
    if (d(k) > 2) return small();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, PrevReferenceCapital, i);
  if (k >= 0 && (i - k < 4 || k == 0)) {
    if (d(k) > 2) return small();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, PrevShortSmall, i);
  if (k >= 0 && i - k <= 4) {
    if (std::abs(d(k)) <= 1) return small();
    if (d(k) <= -3) return keep();
  }
  k = Find(line, PrevDescenderSmall, i);
  if (k >= 0 && !IsJ(line, k) && i - k < 4) {
    if (std::abs(d(k)) <= 1) return small();
    if (d(k) <= -3) return keep();
  }
  k = Find(line, PrevAscenderSmall, i);
  if (k >= 0 && i - k < 4) {
    if (d(k) > 2) return small();
    if (std::abs(d(k)) <= 1) return keep();
  }
  if (line.ch(i - 1) == 's' && std::abs(top - line.top(i - 1)) <= 1) return small();
  return 0;
}

int DecideSmallCase(LineTextView& line, int i) {
  const int top = line.top(i);
  auto d = [&](int k) { return top - line.top(k); };
  auto capital = [&] { return Apply(line, i, Verdict::kChange, false); };
  auto keep = [&] { return Apply(line, i, Verdict::kKeep, false); };
  if (i > 0) {
    const int prev = line.ch(i - 1);
    if (IsShortSmall(prev) && std::abs(d(i - 1)) <= 1) return keep();
    if (IsCapLikeSmall(prev) || IsCapWithDistinctSmall(prev)) {
      if (d(i - 1) > 1 && line.bottom(i) - top < 50) return keep();
      if (std::abs(d(i - 1)) <= 1) return capital();
    }
  }
  if (i > 1 && IsCapWithDistinctSmall(line.ch(i - 2)) && d(i - 2) > 1) return keep();
  if (IsSmallLikeCap(line.ch(i + 1)) && d(i + 1) <= -5) return capital();
  if ((IsAscenderSmall(line.ch(i + 1)) && d(i + 1) > 3) || (IsAscenderSmall(line.ch(i - 1)) && d(i - 1) > 3)) {
    return keep();
  }
  int k = Find(line, NextReferenceCapital, i);
  if (k >= 0 && k - i <= 4) {
    if (d(k) <= 1 || (d(k) == 2 && line.bottom(k) - line.top(k) > 50)) return capital();
    if (d(k) > 2) return keep();
  } else if (k >= 0 && i <= 1 && k <= 6 && std::abs(d(k)) <= 1) {
    return capital();
  }
  k = Find(line, NextShortSmall, i);
  if (k >= 0 && k - i < 4) {
    if ((d(k) <= -3 && top < 12) || d(k) <= -5) return capital();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, NextDescenderSmall, i);
  if (k >= 0 && !IsJ(line, k) && k - i < 4) {
    if (d(k) <= -3) return capital();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, NextAscenderSmall, i);
  if (k >= 0 && k - i < 4) {
    if (std::abs(d(k)) <= 1) return capital();
    if (d(k) > 2) return keep();
  }
  k = Find(line, PrevReferenceCapital, i);
  if (k >= 0 && i - k <= 6) {
    if (d(k) <= 1) return capital();
    if (d(k) > 2) return keep();
  }
  k = Find(line, PrevShortSmall, i);
  if (k >= 0 && i - k < 4) {
    if (d(k) <= -3) return capital();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, PrevDescenderSmall, i);
  if (k >= 0 && !IsJ(line, k) && i - k < 4) {
    if (d(k) <= -3) return capital();
    if (std::abs(d(k)) <= 1) return keep();
  }
  k = Find(line, PrevAscenderSmall, i);
  if (k >= 0 && i - k < 4) {
    if (std::abs(d(k)) <= 1) return capital();
    if (d(k) > 2) return keep();
  }
  const int next = line.ch(i + 1), prev = line.ch(i - 1);
  const LineResult& r = line.result();
  const bool capital_evidence =
      ((Capital(next) || next == 'l') && line.ch(i + 2) == 'P' && std::abs(d(i + 1)) <= 1 && std::abs(d(i + 2)) <= 1) ||
      (next == 't' && Digit(prev) && d(i + 1) <= -3) ||
      (i > 1 && line.ch(i - 2) == 'P' && (prev == ',' || prev == '.') && line.top(i - 2) >= top) ||
      (i > 1 && Capital(prev) && top <= 1 && line.top(i - 1) <= 1) ||
      (top <= 1 && next == 'l' && line.top(i + 1) <= 1) ||
      (r.curved_digit_top <= 2 && std::abs(top - r.curved_digit_top) <= 1) ||
      (Digit(next) && top <= line.top(i + 1) && top <= r.band_top);
  if (capital_evidence) return capital();
  return 0;
}

void FinishLineByMode(int16_t* band, int width, int height, CharCell*, LineResult* result, LineWorkState*) {
  if (result == nullptr) return;
  LineTextView line(*result);
  switch (result->line_mode) {
    case 1: FinishMode1(line); break;
    case 3: FinishMode3(line); break;
    default:
      BowledGsOfTheNumber(band, width, height, line);
      FinishCodeLine(line);
      break;
  }
}

}  // namespace mirrit::travel
