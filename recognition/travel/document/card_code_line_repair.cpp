// Repairs of the three-line card codes: the permit's and the ICAO card's
// check digits, numbers and fillers.
#include "recognition/travel/document/code_line_decoding.h"

#include <cstring>
#include <string>

#include "recognition/travel/document/code_line_internal.h"

namespace mirrit::travel {

using namespace code_line_internal;

namespace {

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

}  // namespace

namespace code_line_internal {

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

}  // namespace code_line_internal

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
  // Its number's look-alike letters may hold the check as well as the
  // digits do (two O's weighing 7 and 3 add 240): line 2's copy decides.
  if (IsPermitLine1(line1) && Holds(l1, 5, 21, 26)) PermitNumberDigits(slots);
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

}  // namespace mirrit::travel
