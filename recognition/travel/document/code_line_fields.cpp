// The fields read from repaired code lines: names, number, nationality,
// sex, document kind and dates.
#include "recognition/travel/document/code_line_decoding.h"

#include <ctime>
#include <string>

#include "common/text/gbk.h"
#include "recognition/travel/document/code_line_internal.h"
#include "recognition/travel/document/country_names.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/document_kinds.h"

namespace mirrit::travel {

using namespace code_line_internal;

namespace {

// "19" or "20" read at two positions, else 0.
int CenturyMarker(const CodeLine& line, int at) {
  // The two characters must match exactly. Anything else, such as "1O" or a pair of fillers, gives
  // 0, which CodeCenturies takes as no century stated.
  const std::string marker = line.Range(at, at + 2);
  if (marker == "19") return 19;
  if (marker == "20") return 20;
  return 0;
}

// The centuries of a birth and an expiry chosen together. A century the
// line states for the birth is taken unless it contradicts the dates.
DateCenturies CodeCenturies(ShortDate birth, ShortDate expiry) {
  // Both choices are measured against the same day, so the stated and the open one differ in the
  // birth century alone.
  const int today = TodayNumber();
  if (birth.century > 0) {
    const DateCenturies stated = ChooseCenturies(birth, {}, expiry, today);
    // The copy drops the stated century, so this second choice rests on the two-digit years and
    // today and can replace a marker that does not fit.
    ShortDate open = birth;
    open.century = 0;
    const DateCenturies ruled = ChooseCenturies(open, {}, expiry, today);
    // The stated century stands when it leaves a consistent choice.
    const int b = FullDateNumber(stated.birth * 100 + birth.yy, birth.mm, birth.dd);
    const int e = FullDateNumber(stated.expiry * 100 + expiry.yy, expiry.mm, expiry.dd);
    // A stated century needs a birth no later than today and, with a known expiry, before it. With
    // marker "20" and birth 850312 taken as 2085-03-12, b lies past today and the open choice is
    // returned.
    if (b <= today && (!expiry.known || b < e)) return stated;
    return ruled;
  }
  return ChooseCenturies(birth, {}, expiry, today);
}

// Positions 28-29 belong to the personal number, so a "19" or "20" there may be ordinary digits;
// CodeCenturies therefore tests the marker before using it. CodeBirthDate and CodeExpiryDate both
// come through here, which keeps their centuries from one joint choice.
DateCenturies PassportCodeCenturies(const CodeLine& line) {
  ShortDate birth = CodeDate(line, 13);
  birth.century = CenturyMarker(line, 28);
  return CodeCenturies(birth, CodeDate(line, 21));
}

// century, YY, "-", MM, "-", DD from six positions starting at `at`.
std::string DateText(const CodeLine& line, int century, int at) {
  // The digits are copied as read, with no calendar check: century 19 and "850312" at `at` give
  // "1985-03-12".
  std::string date = std::to_string(century);
  date += line.Range(at, at + 2) + '-' + line.Range(at + 2, at + 4) + '-' + line.Range(at + 4, at + 6);
  return date;
}

constexpr int kFullFieldsLength = 20;  // code line 2 long enough to derive from

}  // namespace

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
    // The test sees the character after the exchange, so it must follow the switch: "5M1TH"
    // becomes "SMITH" and passes, while a "2" or a "<" ends the scan with false. An empty text
    // gives true.
    if (!(*p >= 'A' && *p <= 'Z') && *p != ' ') return false;
  }
  return true;
}

int CountNameGroups(const char* text, int from, int to) {
  int groups = 0;
  int i = from;
  while (i < to) {
    while (i < to && text[i] == '<') ++i;
    // Fillers that run up to `to` end the count here, so they add no empty group.
    if (i >= to) break;
    const int start = i;
    while (i < to && text[i] != '<') ++i;
    const int size = i - start;
    // "A<<B<<CD" gives 2: "A" counts as the first group, the lone "B" is dropped and "CD" counts.
    if (groups == 0 || size > 1) ++groups;
  }
  return groups;
}

int SurnameEnd(const char* text, int from, int length) {
  int p = from;
  while (p < length && !(text[p] == '<' && (p + 1 >= length || text[p + 1] == '<'))) ++p;
  // In "P<UTOSMITH<JONES<<ANN", starting at 5, the single filler at 10 is passed over and the
  // result is 16, the first of the pair. Without a closing filler the result is `length`, which
  // callers must test for; a `from` at or past `length` comes back unchanged.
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
  // A surname reaching the last two positions means that no usable separator was found. This also
  // catches a line too short to reach position 5. The given-names slot is not touched on this
  // path.
  if (p >= line.length - 2) {
    EmptySlot(slots, surname_slot);
    return;
  }
  SetSlot(slots, surname_slot, SpacedName(line, 5, p));
  int q = p;
  while (q < line.length && line.At(q) == '<') ++q;
  // Fewer than three characters after the separator are not taken as given names, and that slot
  // stays as it was.
  if (q >= line.length - 2) return;
  std::string given;
  for (; q < line.length; ++q) {
    const char c = line.At(q);
    // A filler pair ends the given names here, whereas ReadCardCodeNames reads on past a pair.
    if (c == '<' && line.At(q + 1) == '<') break;
    given += c == '<' ? ' ' : c;
  }
  SetSlot(slots, given_slot, given);
}

void ReadCardCodeNames(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);  // code line 3
  const int p = SurnameEnd(line.text, 0, line.length);
  // The same limit as in ReadCodeLineNames, but counted from position 0, since the third line
  // holds names alone.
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
  // Starting at p + 2 steps over the separator pair. A further filler there goes through the same
  // tests as those inside the names.
  for (int i = p + 2; i < end && i < line.length; ++i) {
    const char c = line.At(i);
    if (c != '<') {
      given += c;
    } else if (line.At(i + 1) != '<') {
      given += ' ';
    } else if (line.At(i + 2) == '<' || i + 2 >= line.length) {
      // Three fillers in a row, or a pair closing the line, end the names. "ANNA<<MARIA<<<" thus
      // gives "ANNA MARIA": the first pair has a letter behind it and becomes one space, the later
      // run stops the loop.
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
  // The bound of nine keeps the check digit at 9 out of the number. "AB12345<<" gives "AB12345".
  SetSlot(slots, slot, line.Range(0, end));
}

void ReadCodeNationality(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine2);
  if (line.length < kFullFieldsLength) return;
  // An "H" misread as "M" is put right in the line's own text, so this must come before the code
  // is read again for the name lookup and the nationality slot.
  if (line.Range(10, 13) == "CMN") line.text[11] = 'H';
  const std::string code = line.Range(10, 13);
  // An unknown code leaves the country slot alone, while the code itself is still stored as the
  // nationality.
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
  // The text is built once and stored twice, so the expiry slot and its copy cannot differ.
  const std::string date = DateText(line, PassportCodeCenturies(line).expiry, 21);
  SetSlot(slots, slot, date);
  SetSlot(slots, kSlotExpiryCopy, date);
}

void CardCodeDates(TravelDocSlots* slots) {
  const CodeLine line = LineOf(slots, kSlotCodeLine1);  // code line 2
  ShortDate birth = CodeDate(line, 0);
  // Position 27 may state the birth century: "1" with year 85 means 1985. Any other character
  // leaves it at 0, to be chosen from the dates, and CodeCenturies can still overrule a stated
  // one.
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
  // Reaching 14 means all nine places are filled, and only then can a filler at 14 mark a longer
  // number. With "123456789" at 5-13, "<" at 14 and "0127<" from 15, `more` stops at 19, "012" is
  // appended and the check "7" is left out.
  if (end == 14 && line1.At(14) == '<') {
    int more = 15;
    while (more < kCardLine && line1.At(more) != '<' && line1.At(more) != '\0') ++more;
    // At least two characters are needed, one of the number and its check; a lone one at 15 adds
    // nothing.
    if (more > 16) number += line1.Range(15, more - 1);
  }
  SetSlot(slots, kSlotNumber, number);
  // A nationality is letters (fillers pad a shorter code).
  const std::string code = line2.Range(15, 18);
  // IsCodeLineText lets digits through, so the search for digits is a separate test. A padded code
  // such as "D<<" passes both and is stored with its fillers.
  if (line2.length >= kCardOptional2 && IsCodeLineText(code.c_str(), 3) &&
      code.find_first_of("0123456789") == std::string::npos) {
    SetSlot(slots, kSlotNationality, code);
    if (const char* name = CountryNameOfCode(code.c_str())) SetSlot(slots, kSlotCountry, name);
  }
  DocumentKindTexts texts;
  if (line1.length >= 2 && DocumentKindOfCodeLine(line1.text, &texts)) {
    SetSlot(slots, kSlotKind, texts.kind);
    SetSlot(slots, kSlotSubKind, texts.subkind);
  }
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own structure, so no static buffer is shared between threads.
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 stands for 2024.
  return local.tm_year + 1900;
}

}  // namespace mirrit::travel

namespace mirrit::travel {

void NationalCardFields(TravelDocSlots* slots) {
  const CodeLine line1 = LineOf(slots, kSlotCodeLine1);
  const CodeLine line2 = LineOf(slots, kSlotCodeLine2);
  // Fillers turned into spaces can lead, trail or come in runs. A space is dropped at the start or
  // after another space, so "JEAN  PAUL  " becomes "JEAN PAUL".
  auto trimmed = [](std::string name) {
    std::string out;
    for (const char c : name) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  SetSlot(slots, kSlotSurname, trimmed(SpacedName(line1, 5, SurnameEnd(line1.text, 5, 30))));
  SetSlot(slots, kSlotGivenNames, trimmed(SpacedName(line2, 13, 27)));
  const char sex = line2.At(34);
  // A filler or misread character leaves the sex slot unwritten instead of defaulting to one of
  // the two.
  if (sex == 'M' || sex == 'F') SetSlot(slots, kSlotSex, korvan::text::Gbk(sex == 'M' ? "男" : "女"));
  const std::string state = line1.Range(2, 5);
  if (const char* name = CountryNameOfCode(state.c_str())) SetSlot(slots, kSlotCountry, name);
  SetSlot(slots, kSlotNationality, state);
  const ShortDate birth = CodeDate(line2, 27);
  // No expiry is passed, so the century rests on the birth date and today alone.
  SetSlot(slots, kSlotBirth, DateText(line2, ChooseCenturies(birth, {}, {}, TodayNumber()).birth, 27));
  // The number fills 0-11; its check at 12 stays out.
  SetSlot(slots, kSlotNumber, line2.Range(0, 12));
}

}  // namespace mirrit::travel
