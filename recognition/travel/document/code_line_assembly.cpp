// Assembly of every code-line field of a document from its code-line
// slots: the repairs, the checks flag, then the fields in order.
#include "recognition/travel/document/code_line_decoding.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/document/code_line_internal.h"
#include "recognition/travel/document/country_names.h"

namespace mirrit::travel {

using namespace code_line_internal;

namespace {

// The specimens of the code-line standard are issued by "UTO", a state of
// no table; many published specimen cards carry it.
bool IsKnownStateCode(const std::string& code) { return CountryNameOfCode(code.c_str()) != nullptr || code == "UTO"; }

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
                           Holds(line2.text, 8, 6, 14) &&
                           line2.At(kCardLine - 1) == CardComposite(line1.text, line2.text);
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

  if (NationalCardCodeLines(slots)) {
    const CodeChecks checks = CountCodeChecks(slots, 2);
    SetSlot(slots, kSlotChecks, checks.held == checks.total ? "A" : "S");
    NationalCardFields(slots);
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

}  // namespace mirrit::travel
