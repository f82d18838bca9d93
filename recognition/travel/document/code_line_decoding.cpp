#include "recognition/travel/document/code_line_decoding.h"

#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/document/country_names.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/document_kinds.h"

namespace mirrit::travel {
namespace {

// A code line as held in a slot; positions past its end read as 0.
struct CodeLine {
  char* text;
  int length;

  char At(int i) const { return i >= 0 && i < length ? text[i] : '\0'; }
  std::string Range(int from, int to) const {  // positions from..to-1
    std::string s;
    for (int i = from; i < to; ++i) s += At(i);
    return s;
  }
};

CodeLine LineOf(TravelDocSlots* slots, int slot) {
  char* text = slots->slot[slot].text;
  return {text, static_cast<int>(strnlen(text, kTravelDocSlotTextSize - 1))};
}

void SetSlot(TravelDocSlots* slots, int slot, std::string_view text) {
  char* field = slots->slot[slot].text;
  const std::size_t written = korvan::text::CopyGbkField(field, kTravelDocSlotTextSize, text);
  field[written] = '\0';
}

void EmptySlot(TravelDocSlots* slots, int slot) { slots->slot[slot].text[0] = '\0'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Holds(const char* line, int from, int length, int check) {
  return CheckDigitMatches(line + from, length, line[check]);
}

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

// Letters and digits the reader takes for one another. Pairs whose values
// differ by a multiple of ten (6/G, 8/S, 1/L) leave every check as it is and
// cannot be told apart by one.
struct LookAlike {
  char digit;
  char letter;
};
constexpr LookAlike kLookAlikes[] = {{'0', 'O'}, {'0', 'D'}, {'1', 'I'}, {'2', 'Z'}, {'5', 'S'}, {'8', 'B'}};

// A passport number's leading letters, which the exchanges leave as read.
constexpr int kPassportNumberLetters = 2;

// The specimens of the code-line standard are issued by "UTO", a state of
// no table; many published specimen cards carry it.
bool IsKnownStateCode(const std::string& code) {
  return CountryNameOfCode(code.c_str()) != nullptr || code == "UTO";
}

// A state's three-letter code read with digits for look-alike letters (a
// "KOR" read "K0R") takes the letters when exactly one choice of them
// spells a code of the table; a code of letters, or digits no choice
// turns into a known code, is left as read.
void MendStateCodeLetters(char* code) {
  std::vector<std::string> spellings = {std::string(code, 3)};
  bool digit = false;
  for (int i = 0; i < 3; ++i) {
    if (!IsDigit(code[i])) continue;
    digit = true;
    std::vector<std::string> next;
    for (const std::string& s : spellings)
      for (const LookAlike& pair : kLookAlikes)
        if (pair.digit == code[i]) {
          next.push_back(s);
          next.back()[static_cast<std::size_t>(i)] = pair.letter;
        }
    spellings = std::move(next);
  }
  if (!digit) return;
  const std::string* known = nullptr;
  for (const std::string& s : spellings) {
    if (!IsKnownStateCode(s)) continue;
    if (known != nullptr) return;
    known = &s;
  }
  if (known != nullptr) std::memcpy(code, known->data(), 3);
}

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
std::vector<Exchange> ExchangesOf(const char* line, int from, int to, int check, int skipped) {
  std::vector<Exchange> out;
  for (int p = from + skipped; p <= check; ++p) {
    if (p >= to && p != check) continue;
    for (const LookAlike& pair : kLookAlikes) {
      if (line[p] == pair.letter) out.push_back({p, pair.digit});
      if (line[p] == pair.digit && p != check) out.push_back({p, pair.letter});
    }
  }
  return out;
}

// A field whose check fails is mended by the fewest look-alike exchanges
// that make it hold (one, else two), none in its first `skipped`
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

bool LookAlikeExchange(char* line, int from, int length, int check, int skipped, bool prefer_digits = false) {
  const std::vector<Exchange> options = ExchangesOf(line, from, from + length, check, skipped);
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

// Digits the reader takes for one another in soft or heavy print: a
// check digit read as one of these (or as a letter) is put right by the
// fields it covers; a digit of no such pair is what is printed.
bool DigitLookAlikes(char a, char b) {
  static constexpr const char* kPairs[] = {"06", "08", "68", "38", "56", "58", "89", "09", "17", "27"};
  for (const char* pair : kPairs)
    if ((a == pair[0] && b == pair[1]) || (a == pair[1] && b == pair[0])) return true;
  return false;
}

// A check character `read` that may stand for the digit `computed`.
bool ReadAsDigit(char read, char computed) { return !IsDigit(read) || DigitLookAlikes(read, computed); }

// An optional field left blank is all fillers with a filler check digit.
bool IsBlankFieldWithFillerCheck(const char* line, int from, int length, int check) {
  for (int i = from; i < from + length; ++i) {
    if (line[i] != '<') return false;
  }
  return line[check] == '<';
}

bool DateDigitsValid(const char* date) {
  static constexpr int kDigitPositions[] = {0, 1, 2, 3, 5, 6, 8, 9};
  const std::size_t length = strnlen(date, kTravelDocSlotTextSize);
  for (int i : kDigitPositions) {
    if (static_cast<std::size_t>(i) >= length || !IsDigit(date[i])) return false;
  }
  return true;
}

void CheckDates(TravelDocSlots* slots) {
  if (!DateDigitsValid(slots->slot[kSlotBirth].text)) EmptySlot(slots, kSlotBirth);
  if (!DateDigitsValid(slots->slot[kSlotExpiry].text)) {
    EmptySlot(slots, kSlotExpiry);
    EmptySlot(slots, kSlotExpiryCopy);
  }
}

// "19" or "20" read at two positions, else 0.
int CenturyMarker(const CodeLine& line, int at) {
  const std::string marker = line.Range(at, at + 2);
  if (marker == "19") return 19;
  if (marker == "20") return 20;
  return 0;
}

// The six characters YYMMDD at `at` as a date (unknown past the line's end).
ShortDate CodeDate(const CodeLine& line, int at) {
  if (at + 6 > line.length) return {};
  return ShortDateOfCode(line.text + at);
}

// The centuries of a birth and an expiry chosen together. A century the
// line states for the birth is taken unless it contradicts the dates.
DateCenturies CodeCenturies(ShortDate birth, ShortDate expiry) {
  const int today = TodayNumber();
  if (birth.century > 0) {
    const DateCenturies stated = ChooseCenturies(birth, {}, expiry, today);
    ShortDate open = birth;
    open.century = 0;
    const DateCenturies ruled = ChooseCenturies(open, {}, expiry, today);
    // The stated century stands when it leaves a consistent choice.
    const int b = FullDateNumber(stated.birth * 100 + birth.yy, birth.mm, birth.dd);
    const int e = FullDateNumber(stated.expiry * 100 + expiry.yy, expiry.mm, expiry.dd);
    if (b <= today && (!expiry.known || b < e)) return stated;
    return ruled;
  }
  return ChooseCenturies(birth, {}, expiry, today);
}

DateCenturies PassportCodeCenturies(const CodeLine& line) {
  ShortDate birth = CodeDate(line, 13);
  birth.century = CenturyMarker(line, 28);
  return CodeCenturies(birth, CodeDate(line, 21));
}

// century, YY, "-", MM, "-", DD from six positions starting at `at`.
std::string DateText(const CodeLine& line, int century, int at) {
  std::string date = std::to_string(century);
  date += line.Range(at, at + 2) + '-' + line.Range(at + 2, at + 4) + '-' + line.Range(at + 4, at + 6);
  return date;
}

constexpr int kFullFieldsLength = 20;  // code line 2 long enough to derive from

// The ICAO card's lines: 30 characters; line 1's optional data at 15-29,
// line 2's at 18-28 before the composite check (29).
constexpr int kCardLine = 30;
constexpr int kCardOptional1 = 15;
constexpr int kCardOptional2 = 18;
// How far a line read with pieces of its fillers split off or lost may
// stray from 30 characters and still be mended.
constexpr int kCardLineSlack = 6;

// The composite check digit of an ICAO card's lines (each at least 30
// characters): line 1 5-29 and line 2 0-6, 8-14 and 18-28.
char CardComposite(const char* l1, const char* l2) {
  char composite[50];
  std::memcpy(composite, l1 + 5, 25);
  std::memcpy(composite + 25, l2, 7);
  std::memcpy(composite + 32, l2 + 8, 7);
  std::memcpy(composite + 39, l2 + 18, 11);
  return CodeCheckDigit(composite, 50);
}

// True when at least half the characters from..to-1 are fillers (or there
// are none).
bool MostlyFillers(const CodeLine& line, int from, int to) {
  int fillers = 0;
  for (int i = from; i < to; ++i) fillers += line.At(i) == '<';
  return 2 * fillers >= to - from;
}

bool NearCardLength(const CodeLine& line) {
  return line.length >= kCardLine - kCardLineSlack && line.length <= kCardLine + kCardLineSlack;
}

bool IsPermitLine1(const CodeLine& line) { return line.At(0) == 'C' && line.At(1) == '<'; }

// The permit's line 1: its number at 5-13 (a letter, then digits), fillers
// to 25, the check over 5-25 at 26 and three fillers.
constexpr int kPermitNumberEnd = 14;
constexpr int kPermitCheck = 26;
constexpr int kPermitNumberLetters = 1;

// The digits of a permit's number (after its letter) read as look-alike
// letters are taken as digits when the check of line 1 then holds and line
// 2 repeats the number's digits so read (a check holds by chance for one
// reading in ten).
bool PermitNumberDigits(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  if (line1.length != kCardLine || line2.length < 24) return false;
  char work[kCardLine];
  std::memcpy(work, line1.text, sizeof work);
  for (int i = 5 + kPermitNumberLetters; i < kPermitNumberEnd; ++i)
    for (const LookAlike& pair : kLookAlikes)
      if (work[i] == pair.letter) work[i] = pair.digit;
  if (!Holds(work, 5, 21, kPermitCheck) || std::memcmp(work + 6, line2.text + 16, 8) != 0) return false;
  std::memcpy(line1.text, work, sizeof work);
  return true;
}

// A permit's line 1 read with specks or pieces of fillers for characters,
// or a filler too few or too many, past its number: the last character
// that is no filler is taken for the check (a look-alike letter as its
// digit), and when the number, read as its letter and eight digits, and
// blank fillers hold that check, the line is taken so. True when so
// mended.
bool MendPermitLine1Fillers(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1Of3);
  if (!NearCardLength(line)) return false;
  int at = line.length - 1;
  while (at >= kPermitNumberEnd && line.At(at) == '<') --at;
  if (at < kPermitNumberEnd) return false;
  char check = line.At(at);
  for (const LookAlike& pair : kLookAlikes)
    if (pair.letter == check) check = pair.digit;
  int fillers = 0;
  for (int i = kPermitNumberEnd; i < line.length; ++i) fillers += line.At(i) == '<';
  if (!IsDigit(check) || 2 * fillers < line.length - kPermitNumberEnd - 1) return false;
  // A number read with a character too many or too few past its letter
  // (which may hold the check by chance) shows a filler or a letter there.
  for (int i = 5 + kPermitNumberLetters; i < kPermitNumberEnd; ++i)
    if (!IsDigit(line.At(i))) return false;
  std::string blank = line.Range(0, kPermitNumberEnd) + std::string(kPermitCheck - kPermitNumberEnd, '<');
  blank += check;
  blank += std::string(kCardLine - kPermitCheck - 1, '<');
  if (!Holds(blank.c_str(), 5, 21, kPermitCheck)) return false;
  SetSlot(slots, kSlotCodeLine1Of3, blank);
  return true;
}

// An ICAO card whose optional data, blank on most cards, was read with
// specks of a pattern or pieces of its fillers for characters, or with a
// filler too few: when both optional fields read mostly fillers and all
// fillers make the composite check read last on line 2 hold, the lines
// are taken with their optional fields blank. True when so mended.
bool MendCardOptionalFillers(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  if (!NearCardLength(line1) || !NearCardLength(line2)) return false;
  const char read = line2.At(line2.length - 1);
  if (!IsDigit(read) || !MostlyFillers(line1, kCardOptional1, line1.length) ||
      !MostlyFillers(line2, kCardOptional2, line2.length - 1))
    return false;
  const std::string blank1 = line1.Range(0, kCardOptional1) + std::string(kCardLine - kCardOptional1, '<');
  const std::string blank2 = line2.Range(0, kCardOptional2) + std::string(kCardLine - 1 - kCardOptional2, '<') + read;
  if (CardComposite(blank1.c_str(), blank2.c_str()) != read) return false;
  SetSlot(slots, kSlotCodeLine1Of3, blank1);
  SetSlot(slots, kSlotCodeLine1, blank2);
  return true;
}

// Past an ICAO card's names (where "<<<" follows them) line 3 holds
// fillers only: read mostly as fillers, with specks of a pattern or pieces
// of fillers among them, or a filler too few or too many, they are taken
// as the fillers they are.
void MendCardNameFillers(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);  // code line 3
  if (!NearCardLength(line)) return;
  const char* end = std::strstr(line.text + SurnameEnd(line.text, 0, line.length), "<<<");
  if (end == nullptr) return;
  const int names_end = static_cast<int>(end - line.text);
  if (names_end >= kCardLine || !MostlyFillers(line, names_end, line.length)) return;
  SetSlot(slots, kSlotCodeLine2, line.Range(0, names_end) + std::string(kCardLine - names_end, '<'));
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

void MendPermitNumberCopy(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  if (line1.length != 30 || line2.length < 24 || !Holds(line1.text, 5, 21, 26)) return;
  for (int p = 0; p < 8; ++p) {
    const char digit = line1.At(6 + p);
    char& copy = line2.text[16 + p];
    for (const LookAlike& pair : kLookAlikes)
      if (pair.digit == digit && pair.letter == copy) copy = digit;
  }
}

int RepairCardCodeLines(TravelDocSlots* slots) {
  const CodeLine read = LineOf(slots, kSlotCodeLine1Of3);
  if (IsPermitLine1(read) && (read.length != kCardLine || !Holds(read.text, 5, 21, kPermitCheck)))
    MendPermitLine1Fillers(slots);
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  if (line1.length != 30) return 0;
  char* l1 = line1.text;
  if (!Holds(l1, 5, 21, 26)) {
    bool repaired = false;
    for (int p = 5; p <= 20 && !repaired; ++p) {
      if (l1[p] != 'O') continue;
      l1[p] = '0';
      repaired = Holds(l1, 5, 21, 26);
      if (!repaired) l1[p] = 'O';
    }
    // The permit's number is a letter and eight digits.
    if (!repaired && IsPermitLine1(line1)) repaired = PermitNumberDigits(slots);
    if (!repaired) return 0;
  }
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  if (line2.length < 15) return 0;
  if (!Holds(line2.text, 0, 6, 6)) return 0;
  return Holds(line2.text, 8, 6, 14) ? 1 : 0;
}

void RepairIcaoCardCodeLines(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  if (line1.length < kCardOptional1 || line2.length < kCardOptional2) return;
  char* l1 = line1.text;
  char* l2 = line2.text;
  if (!Holds(l1, 5, 9, 14) && !LookAlikeExchange(l1, 5, 9, 14, 0)) return;
  if (!Holds(l2, 0, 6, 6) || !Holds(l2, 8, 6, 14)) return;
  MendCardNameFillers(slots);
  const bool full = line1.length == kCardLine && line2.length == kCardLine;
  if (full && l2[kCardLine - 1] == CardComposite(l1, l2)) return;
  if (MendCardOptionalFillers(slots)) return;
  // A composite read as a letter or as a look-alike of the digit the fields
  // give is that digit; another digit is taken as printed (specimens carry
  // wrong composites: a 6 where the fields give 4).
  if (full && ReadAsDigit(l2[kCardLine - 1], CardComposite(l1, l2))) l2[kCardLine - 1] = CardComposite(l1, l2);
}

namespace {

// What a position of a layout holds: a letter or filler ('a'), a digit
// ('9'), a sex ('s'), any code-line character ('x'); one pattern character
// per position.
bool FitsLayout(const CodeLine& line, std::string_view layout) {
  if (line.length != static_cast<int>(layout.size()) || !IsCodeLineText(line.text, line.length)) return false;
  for (int i = 0; i < line.length; ++i) {
    const char c = line.At(i);
    const bool letter = (c >= 'A' && c <= 'Z') || c == '<';
    switch (layout[static_cast<std::size_t>(i)]) {
      case 'a': if (!letter) return false; break;
      case '9': if (!IsDigit(c)) return false; break;
      case 's': if (c != 'M' && c != 'F' && c != '<') return false; break;
      default: break;
    }
  }
  return true;
}

// A line of names: letters and fillers, a letter first, the surname ended
// by a filler pair.
bool NamesLine(const CodeLine& line, int from) {
  if (!(line.At(from) >= 'A' && line.At(from) <= 'Z')) return false;
  for (int i = from; i < line.length; ++i)
    if (IsDigit(line.At(i))) return false;
  return std::strstr(line.text + from, "<<") != nullptr;
}

// Six digits at `at` that are a date (a month of 1-12, a day of 1-31), or
// zeros as specimens print for a date they do not give.
bool DateOrZeros(const CodeLine& line, int at) {
  if (line.Range(at, at + 6) == "000000") return true;
  const ShortDate date = CodeDate(line, at);
  return date.known && date.mm >= 1 && date.mm <= 12 && date.dd >= 1 && date.dd <= 31;
}

}  // namespace

bool WellFormedCodeLines(TravelDocSlots* slots, int line_count) {
  if (line_count == 3) {
    const CodeLine l1 = LineOf(slots, kSlotCodeLine1Of3);
    const CodeLine l2 = LineOf(slots, kSlotCodeLine1);
    const CodeLine l3 = LineOf(slots, kSlotCodeLine2);
    // The document code's second character may be a digit ("C1").
    return FitsLayout(l1, "axaaaxxxxxxxxxxxxxxxxxxxxxxxxx") && l1.At(0) != '<' &&
           FitsLayout(l2, "9999999s999999xaaaxxxxxxxxxxx9") && DateOrZeros(l2, 0) && DateOrZeros(l2, 8) &&
           FitsLayout(l3, std::string(30, 'a')) && NamesLine(l3, 0);
  }
  const CodeLine l1 = LineOf(slots, kSlotCodeLine1);
  const CodeLine l2 = LineOf(slots, kSlotCodeLine2);
  if (l1.length == 44)
    return FitsLayout(l1, std::string(44, 'a')) && l1.At(0) != '<' && NamesLine(l1, 5) &&
           FitsLayout(l2, "xxxxxxxxx9aaa9999999s9999999xxxxxxxxxxxxxxx9") && DateOrZeros(l2, 13) &&
           DateOrZeros(l2, 21);
  if (l1.length != 36 || !FitsLayout(l1, std::string(36, 'a')) || l1.At(0) == '<') return false;
  // A visa's second line as a passport's up to its expiry check, or the
  // national card's: its number, given names, birth, sex and checks.
  return (NamesLine(l1, 5) && FitsLayout(l2, "xxxxxxxxx9aaa9999999s9999999xxxxxxxx") && DateOrZeros(l2, 13) &&
          DateOrZeros(l2, 21)) ||
         (FitsLayout(l2, "xxxxxxxxxxxx9aaaaaaaaaaaaaa9999999s9") && DateOrZeros(l2, 27));
}

CodeChecks CountCodeChecks(TravelDocSlots* slots, int line_count) {
  CodeChecks checks;
  checks.well_formed = WellFormedCodeLines(slots, line_count);
  auto count = [&](const CodeLine& line, int from, int length, int check) {
    // A blank optional field with a filler check neither holds nor fails.
    if (check < line.length && IsBlankFieldWithFillerCheck(line.text, from, length, check)) return;
    ++checks.total;
    if (check < line.length && Holds(line.text, from, length, check)) ++checks.held;
  };
  // A date holds only as a date: "000000" with its check "0" is none.
  auto count_date = [&](const CodeLine& line, int from) {
    ++checks.total;
    if (from + 6 >= line.length || !Holds(line.text, from, 6, from + 6)) return;
    const ShortDate date = ShortDateOfCode(line.text + from);
    if (date.known && date.mm >= 1 && date.mm <= 12 && date.dd >= 1 && date.dd <= 31) ++checks.held;
  };
  if (line_count == 3) {
    const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
    const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
    // The permit's number field or the card's document number.
    const bool permit = line1.At(0) == 'C' && line1.At(1) == '<';
    count(line1, 5, permit ? 21 : 9, permit ? 26 : 14);
    count_date(line2, 0);
    count_date(line2, 8);
    return checks;
  }
  const CodeLine line2 = LineOf(slots, kSlotCodeLine2);
  count(line2, 0, 9, 9);
  count_date(line2, 13);
  count_date(line2, 21);
  if (line2.length == 44) count(line2, 28, 14, 42);
  return checks;
}

bool IsCodeLineText(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && c != '<') return false;
  }
  return true;
}

bool DigitsToLetters(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '0': *p = 'O'; break;
      case '1': *p = 'I'; break;
      case '5': *p = 'S'; break;
      case '6': *p = 'G'; break;
      case '8': *p = 'B'; break;
      default: break;
    }
    if (!(*p >= 'A' && *p <= 'Z') && *p != ' ') return false;
  }
  return true;
}

int CountNameGroups(const char* text, int from, int to) {
  int groups = 0;
  int i = from;
  while (i < to) {
    while (i < to && text[i] == '<') ++i;
    if (i >= to) break;
    const int start = i;
    while (i < to && text[i] != '<') ++i;
    const int size = i - start;
    if (groups == 0 || size > 1) ++groups;
  }
  return groups;
}

int SurnameEnd(const char* text, int from, int length) {
  int p = from;
  while (p < length && !(text[p] == '<' && (p + 1 >= length || text[p + 1] == '<'))) ++p;
  return p;
}

std::string SpacedName(const CodeLine& line, int from, int to) {
  std::string name = line.Range(from, to);
  for (char& c : name)
    if (c == '<') c = ' ';
  return name;
}

void ReadCodeLineNames(TravelDocSlots* slots, int surname_slot, int given_slot) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1);
  const int p = SurnameEnd(line.text, 5, line.length);
  if (p >= line.length - 2) {
    EmptySlot(slots, surname_slot);
    return;
  }
  SetSlot(slots, surname_slot, SpacedName(line, 5, p));
  int q = p;
  while (q < line.length && line.At(q) == '<') ++q;
  if (q >= line.length - 2) return;
  std::string given;
  for (; q < line.length; ++q) {
    const char c = line.At(q);
    if (c == '<' && line.At(q + 1) == '<') break;
    given += c == '<' ? ' ' : c;
  }
  SetSlot(slots, given_slot, given);
}

void ReadCardCodeNames(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);  // code line 3
  const int p = SurnameEnd(line.text, 0, line.length);
  if (p >= line.length - 2) {
    EmptySlot(slots, kSlotSurname);
    return;
  }
  SetSlot(slots, kSlotSurname, SpacedName(line, 0, p));
  // The permit's given names stop before position 28; an ICAO card's names
  // fill the whole line, a long name cut short at its last position.
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const int end = line1.At(0) == 'C' && line1.At(1) == '<' ? 28 : 30;
  std::string given;
  for (int i = p + 2; i < end && i < line.length; ++i) {
    const char c = line.At(i);
    if (c != '<') {
      given += c;
    } else if (line.At(i + 1) != '<') {
      given += ' ';
    } else if (line.At(i + 2) == '<' || i + 2 >= line.length) {
      break;
    } else {
      given += ' ';
      ++i;  // the pair gives one space
    }
  }
  while (!given.empty() && given.back() == ' ') given.pop_back();
  SetSlot(slots, kSlotGivenNames, given);
}

void ReadCodeDocumentNumber(TravelDocSlots* slots, int slot) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  int end = 0;
  while (end < 9 && line.At(end) != '<') ++end;
  SetSlot(slots, slot, line.Range(0, end));
}

void ReadCodeNationality(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  if (line.Range(10, 13) == "CMN") line.text[11] = 'H';
  const std::string code = line.Range(10, 13);
  if (const char* name = CountryNameOfCode(code.c_str())) SetSlot(slots, kSlotCountry, name);
  SetSlot(slots, kSlotNationality, code);
}

void CodeSexText(TravelDocSlots* slots, int slot) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  SetSlot(slots, slot, korvan::text::Gbk(line.At(20) == 'M' ? "男" : "女"));
}

void CodeDocumentKindTexts(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1);
  if (line.length < kFullFieldsLength) return;
  DocumentKindTexts texts;
  if (!DocumentKindOfCodeLine(line.text, &texts)) return;
  SetSlot(slots, kSlotKind, texts.kind);
  SetSlot(slots, kSlotSubKind, texts.subkind);
}

void CodeBirthDate(TravelDocSlots* slots, int slot) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  SetSlot(slots, slot, DateText(line, PassportCodeCenturies(line).birth, 13));
}

void CodeExpiryDate(TravelDocSlots* slots, int slot) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  const std::string date = DateText(line, PassportCodeCenturies(line).expiry, 21);
  SetSlot(slots, slot, date);
  SetSlot(slots, kSlotExpiryCopy, date);
}

void CardCodeDates(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1);  // code line 2
  ShortDate birth = CodeDate(line, 0);
  switch (line.At(27)) {
    case '0': birth.century = 18; break;
    case '1': birth.century = 19; break;
    case '2': birth.century = 20; break;
    default: break;
  }
  const DateCenturies centuries = CodeCenturies(birth, CodeDate(line, 8));
  SetSlot(slots, kSlotBirth, DateText(line, centuries.birth, 0));
  const std::string expiry = DateText(line, centuries.expiry, 8);
  SetSlot(slots, kSlotExpiry, expiry);
  SetSlot(slots, kSlotExpiryCopy, expiry);
}

void IcaoCardFields(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);  // code line 2
  // No century markers: line 2's optional data may hold any digits there.
  const DateCenturies centuries = CodeCenturies(CodeDate(line2, 0), CodeDate(line2, 8));
  SetSlot(slots, kSlotBirth, DateText(line2, centuries.birth, 0));
  const std::string expiry = DateText(line2, centuries.expiry, 8);
  SetSlot(slots, kSlotExpiry, expiry);
  SetSlot(slots, kSlotExpiryCopy, expiry);
  // The number at 5-13 up to its first filler; one longer than nine
  // characters has a filler at 14 and runs on at 15 up to the next filler,
  // its last character there being the check.
  int end = 5;
  while (end < 14 && line1.At(end) != '<' && line1.At(end) != '\0') ++end;
  std::string number = line1.Range(5, end);
  if (end == 14 && line1.At(14) == '<') {
    int more = 15;
    while (more < kCardLine && line1.At(more) != '<' && line1.At(more) != '\0') ++more;
    if (more > 16) number += line1.Range(15, more - 1);
  }
  SetSlot(slots, kSlotNumber, number);
  // A nationality is letters (fillers pad a shorter code).
  const std::string code = line2.Range(15, 18);
  if (line2.length >= kCardOptional2 && IsCodeLineText(code.c_str(), 3) && code.find_first_of("0123456789") == std::string::npos) {
    SetSlot(slots, kSlotNationality, code);
    if (const char* name = CountryNameOfCode(code.c_str())) SetSlot(slots, kSlotCountry, name);
  }
  DocumentKindTexts texts;
  if (line1.length >= 2 && DocumentKindOfCodeLine(line1.text, &texts)) {
    SetSlot(slots, kSlotKind, texts.kind);
    SetSlot(slots, kSlotSubKind, texts.subkind);
  }
}

namespace {

// The ICAO card's number with its check: nine characters at 5-13 and the
// check at 14, or, with a filler at 14, the number running on at 15 up to
// the next filler, whose last character is the check of the whole.
bool IcaoCardNumberHolds(const CodeLine& line1) {
  if (Holds(line1.text, 5, 9, 14)) return true;
  if (line1.At(14) != '<') return false;
  std::string number = line1.Range(5, 14);
  int at = 15;
  while (at < line1.length && line1.At(at) != '<') ++at;
  if (at < 17) return false;
  number += line1.Range(15, at - 1);
  return CheckDigitMatches(number.c_str(), static_cast<int>(number.size()), line1.At(at - 1));
}

}  // namespace

void AssembleIcaoCard(TravelDocSlots* slots) {
  {
    // The issuing state and the nationality are letters only.
    const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
    const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
    if (line1.length >= 5) MendStateCodeLetters(line1.text + 2);
    if (line2.length >= 18) MendStateCodeLetters(line2.text + 15);
    // So is the document code: a zero there is an "O" ("IO", not "I0").
    for (int i = 0; i < 2 && i < line1.length; ++i)
      if (line1.text[i] == '0') line1.text[i] = 'O';
  }
  RepairIcaoCardCodeLines(slots);
  // Mending may have rewritten the lines.
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
  const bool full = line1.length == kCardLine && line2.length == kCardLine;
  const bool checks_hold = full && IcaoCardNumberHolds(line1) && Holds(line2.text, 0, 6, 6) &&
                           Holds(line2.text, 8, 6, 14) && line2.At(kCardLine - 1) == CardComposite(line1.text, line2.text);
  SetSlot(slots, kSlotChecks, checks_hold ? "A" : "S");
  ReadCardCodeNames(slots);
  SetSlot(slots, kSlotSex, korvan::text::Gbk(line2.At(7) == 'F' ? "女" : "男"));
  IcaoCardFields(slots);
  CheckDates(slots);
}

void AssembleCodeRegionFields(TravelDocSlots* slots, int line_count) {
  if (line_count == 3 && !IsPermitLine1(LineOf(slots, kSlotCodeLine1Of3))) {
    AssembleIcaoCard(slots);
    return;
  }
  if (line_count == 3) {
    const bool checks_hold = RepairCardCodeLines(slots) == 1;
    SetSlot(slots, kSlotChecks, checks_hold ? "A" : "S");
    const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
    if (checks_hold) MendCardNameFillers(slots);
    MendPermitNumberCopy(slots);
    SetSlot(slots, kSlotNationality, "CHN");
    SetSlot(slots, kSlotKind, korvan::text::Gbk("港澳通行证"));
    const char region = line2.At(15);
    if (region == 'H' || region == 'M') {
      const std::string place = korvan::text::Gbk(region == 'H' ? "中国香港" : "中国澳门");
      SetSlot(slots, kSlotSubKind, place);
      SetSlot(slots, kSlotCountry, place);
    }
    ReadCardCodeNames(slots);
    SetSlot(slots, kSlotSex, korvan::text::Gbk(line2.At(7) == 'F' ? "女" : "男"));
    CardCodeDates(slots);
    SetSlot(slots, kSlotNumber, line2.Range(15, 25));
    CheckDates(slots);
    return;
  }

  const CodeLine line1 = LineOf(slots, kSlotCodeLine1);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine2);
  bool checks_hold = false;
  if (line1.length >= 38 && line2.length >= 38) {
    checks_hold = RepairPassportCodeLine(line2.text, line2.length) == 1;
  } else {
    checks_hold = line1.length == 36 && line2.length == 36;
    if (checks_hold && line1.At(0) == 'V') RepairVisaCodeLine(line2.text);
  }
  SetSlot(slots, kSlotChecks, checks_hold ? "A" : "S");
  ReadCodeLineNames(slots, kSlotSurname, kSlotGivenNames);
  CodeSexText(slots, kSlotSex);
  ReadCodeNationality(slots);
  CodeBirthDate(slots, kSlotBirth);
  CodeDocumentKindTexts(slots);
  ReadCodeDocumentNumber(slots, kSlotNumber);
  CodeExpiryDate(slots, kSlotExpiry);
  CheckDates(slots);
}

void FixThreeLineCodeZeros(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1Of3);
  if (line.length == 0) return;
  for (int p = 1; p <= 28 && p < line.length; ++p) {
    const char before = line.At(p - 1);
    if (line.At(p) == 'O' && !(before >= 'A' && before <= 'Z') && IsDigit(line.At(p + 1))) {
      line.text[p] = '0';
    }
  }
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace mirrit::travel
