// Helpers the code-line decoding files share: a code line as held in a
// slot, slot writes, check-digit tests, look-alike characters and the
// ICAO card's layout. Internal to the decoding; code_line_decoding.h is
// its interface.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "common/text/gbk.h"
#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/dates/date_centuries.h"

namespace mirrit::travel::code_line_internal {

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

inline CodeLine LineOf(TravelDocSlots* slots, int slot) {
  char* text = slots->slot[slot].text;
  return {text, static_cast<int>(strnlen(text, kTravelDocSlotTextSize - 1))};
}

inline void SetSlot(TravelDocSlots* slots, int slot, std::string_view text) {
  char* field = slots->slot[slot].text;
  const std::size_t written = korvan::text::CopyGbkField(field, kTravelDocSlotTextSize, text);
  field[written] = '\0';
}

inline void EmptySlot(TravelDocSlots* slots, int slot) { slots->slot[slot].text[0] = '\0'; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool Holds(const char* line, int from, int length, int check) {
  return CheckDigitMatches(line + from, length, line[check]);
}

// Letters and digits the reader takes for one another. Pairs whose values
// differ by a multiple of ten (6/G, 8/S, 1/L) leave every check as it is and
// cannot be told apart by one.
struct LookAlike {
  char digit;
  char letter;
};
inline constexpr LookAlike kLookAlikes[] = {{'0', 'O'}, {'0', 'D'}, {'1', 'I'}, {'2', 'Z'}, {'5', 'S'}, {'8', 'B'}};

// An optional field left blank is all fillers with a filler check digit.
inline bool IsBlankFieldWithFillerCheck(const char* line, int from, int length, int check) {
  for (int i = from; i < from + length; ++i) {
    if (line[i] != '<') return false;
  }
  return line[check] == '<';
}

// The six characters YYMMDD at `at` as a date (unknown past the line's end).
inline ShortDate CodeDate(const CodeLine& line, int at) {
  if (at + 6 > line.length) return {};
  return ShortDateOfCode(line.text + at);
}

// The ICAO card's lines: 30 characters; line 1's optional data at 15-29,
// line 2's at 18-28 before the composite check (29).
inline constexpr int kCardLine = 30;
inline constexpr int kCardOptional1 = 15;
inline constexpr int kCardOptional2 = 18;
// How far a line read with pieces of its fillers split off or lost may
// stray from 30 characters and still be mended.
inline constexpr int kCardLineSlack = 6;

// The composite check digit of an ICAO card's lines (each at least 30
// characters): line 1 5-29 and line 2 0-6, 8-14 and 18-28.
inline char CardComposite(const char* l1, const char* l2) {
  char composite[50];
  std::memcpy(composite, l1 + 5, 25);
  std::memcpy(composite + 25, l2, 7);
  std::memcpy(composite + 32, l2 + 8, 7);
  std::memcpy(composite + 39, l2 + 18, 11);
  return CodeCheckDigit(composite, 50);
}

inline bool IsPermitLine1(const CodeLine& line) { return line.At(0) == 'C' && line.At(1) == '<'; }

// Mends the field from..from+length-1 against its check digit at `check`
// by look-alike exchanges (code_line_check_repair.cpp).
bool LookAlikeExchange(char* line, int from, int length, int check, int skipped, bool prefer_digits = false);

// Puts right the fillers past an ICAO card's names on line 3
// (card_code_line_repair.cpp).
void MendCardNameFillers(TravelDocSlots* slots);

}  // namespace mirrit::travel::code_line_internal
