// The finishing chain of a read passport page: code lines cleaned, foreign
// or unreadable pages told apart, names, number, state, sex and dates
// completed from the code lines, then every field checked for its kind of
// text.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/country_names.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"

namespace mirrit::travel {
namespace {

// Slots of the page column.
constexpr int kSurnameHanzi = 0, kSurnameLatin = 1, kGivenHanzi = 2, kGivenLatin = 3, kSex = 4, kBirth = 5;
constexpr int kBirthPlaceLatin = 8, kPersonal = 9, kIssuePlaceLatin = 11, kExpiry = 12;
// Before the exchange of step 10 the code lines are in 13 and 14; after
// it the number and state are, and the lines in 15 and 16.
constexpr int kLine1 = 13, kLine2 = 14, kNumber = 15, kState = 16;
constexpr int kCodeLineLength = 44;
constexpr std::size_t kLongestField = 40;
// Splits of a name's pinyin into syllables looked at.
constexpr std::size_t kMostNameSplits = 32;
// GBK rows of symbols (Roman numerals, currency signs, ...), never in a name.
constexpr uint8_t kFirstSymbolRow = 0xA1, kLastSymbolRow = 0xA9;

constexpr const char* kMaleText = "\xC4\xD0";    // 男
constexpr const char* kFemaleText = "\xC5\xAE";  // 女

struct FinishContext {
  TravelDocSlots* slots;
  int retry;
  bool unusable = false;
  int surname_end = 5;  // position of code line 1 after the surname
  std::string issue_read{};  // the issue date as the page printed it
};

char* Text(FinishContext& c, int slot) { return c.slots->slot[slot].text; }
std::string Get(FinishContext& c, int slot) { return Text(c, slot); }
int Length(FinishContext& c, int slot) { return static_cast<int>(std::strlen(Text(c, slot))); }
void Set(FinishContext& c, int slot, const std::string& text) {
  const std::size_t n = std::min(text.size(), kTravelDocSlotTextSize - 1);
  std::memcpy(Text(c, slot), text.data(), n);
  Text(c, slot)[n] = '\0';
}
// Character `at` of a slot text, 0 past its end.
char At(FinishContext& c, int slot, int at) { return at >= 0 && at < Length(c, slot) ? Text(c, slot)[at] : 0; }
bool HasAt(FinishContext& c, int slot, int at, const char* what) {
  const int n = static_cast<int>(std::strlen(what));
  return at + n <= Length(c, slot) && std::strncmp(Text(c, slot) + at, what, n) == 0;
}
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsUpper(char ch) { return ch >= 'A' && ch <= 'Z'; }

void ClearSlot(FinishContext& c, int slot) {
  TravelDocSlot& s = c.slots->slot[slot];
  std::memset(&s, 0, sizeof s);
}

// Step 1: a code line with any other character than 0-9, A-Z and "<" is
// not a code line.
void CleanCodeLines(FinishContext& c) {
  for (int slot : {kLine1, kLine2}) {
    const int n = Length(c, slot);
    if (!IsCodeLineText(Text(c, slot), n)) Text(c, slot)[0] = '\0';
  }
  if (At(c, kLine2, 1) == 'O') Text(c, kLine2)[1] = '0';
}

void ForeignOrUnreadPage(FinishContext& c) {
  // Only the states decide: a Chinese number may begin with a digit.
  const bool chinese = HasAt(c, kLine1, 2, "CHN");
  const bool both = Length(c, kLine1) > 0 && Length(c, kLine2) > 0;
  if (!chinese && both && !HasAt(c, kLine2, 10, "CHN")) {
    for (int slot = 0; slot <= kExpiry; ++slot) ClearSlot(c, slot);
    c.unusable = true;
    return;
  }
  int unplaced = 0;
  for (int slot = 0; slot <= kExpiry; ++slot) {
    const TravelDocSlot& s = c.slots->slot[slot];
    unplaced += s.left <= 0 && s.top <= 0 && s.bottom <= 0;
  }
  c.unusable = unplaced > 9;
}

// A name as the page and the code line both give it, of equal length:
// the code line's OCR-B letters are read more surely than the page's own
// face (whose J reads as I), so its letters and blanks win and the page
// fills in only where the code line holds something else.
std::string MergedByPosition(const std::string& page, const std::string& code) {
  std::string merged = page;
  for (std::size_t i = 0; i < merged.size() && i < code.size(); ++i)
    if (IsUpper(code[i]) || code[i] == ' ') merged[i] = code[i];
  return merged;
}

void MergeCodeSurname(FinishContext& c) {
  c.surname_end = 5;
  const int n = Length(c, kLine1);
  if (n < 40) return;
  const int end = SurnameEnd(Text(c, kLine1), 5, n);
  c.surname_end = end;
  std::string code = Get(c, kLine1).substr(5, end - 5);
  std::replace(code.begin(), code.end(), '<', ' ');  // a surname of several parts
  if (static_cast<int>(code.size()) == Length(c, kSurnameLatin)) {
    std::string page = Get(c, kSurnameLatin);
    if (std::any_of(page.begin(), page.end(), IsDigit)) page = code;
    if (!page.empty() && page[0] == 'W' && !code.empty() && code[0] == 'M') {
      Text(c, kLine1)[5] = 'W';
      code[0] = 'W';
    }
    page = MergedByPosition(page, code);
    if (DigitsToLetters(page.data())) {
      Set(c, kSurnameLatin, page);
      return;
    }
  }
  Set(c, kSurnameLatin, code);
}

// The group of "<"-free characters at `at`; `at` moves past it and the
// "<" run after it.
std::string TakeGroup(const std::string& line, int& at) {
  const int n = static_cast<int>(line.size());
  const int start = at;
  while (at < n && line[at] != '<') ++at;
  const std::string group = line.substr(start, at - start);
  while (at < n && line[at] == '<') ++at;
  return group;
}

void MergeCodeGivenNames(FinishContext& c) {
  const std::string line = Get(c, kLine1);
  const int n = static_cast<int>(line.size());
  if (n == 0 || c.surname_end == 5) return;
  int at = c.surname_end;
  while (at < n && line[at] == '<') ++at;
  if (at >= n - 2) {
    Set(c, kGivenLatin, "?");
    return;
  }
  const int groups = CountNameGroups(line.c_str(), at, n);
  if (groups >= 4) return;
  if (groups == 3 && (c.retry != 0 || c.unusable)) {
    const std::string first = TakeGroup(line, at);
    Set(c, kSurnameLatin, Get(c, kSurnameLatin) + " " + first);
    if (at >= n - 2) {
      Set(c, kGivenLatin, "?");
      return;
    }
  }
  std::string built = TakeGroup(line, at);
  if (at < n && line[at] != '<') built += " " + TakeGroup(line, at);
  Set(c, kGivenLatin, static_cast<int>(built.size()) == Length(c, kGivenLatin) ? MergedByPosition(Get(c, kGivenLatin), built)
                                                                            : built);
}

void ReadPassportNumber(FinishContext& c) {
  const std::string line = Get(c, kLine2);
  if (line.size() < 30) return;
  std::string number;
  for (std::size_t i = 0; i < line.size() && number.size() < 9; ++i) {
    if (line[i] == '<' || (i > 3 && IsUpper(line[i]))) break;
    number += line[i];
  }
  Set(c, kNumber, number);
}

void ReadIssuingState(FinishContext& c) {
  if (Length(c, kLine1) < 10) return;
  std::string code = Get(c, kLine1).substr(2, 3);
  while (!code.empty() && code.back() == '<') code.pop_back();
  Set(c, kState, code);
  const std::string other = Length(c, kLine2) >= 13 ? Get(c, kLine2).substr(10, 3) : std::string();
  const CountryRow* rows = CountryNames();
  for (int i = 0; i < kCountryRowCount; ++i) {
    if (code == rows[i].code) return;
    if (!other.empty() && other == rows[i].code) {
      Set(c, kState, other);
      return;
    }
  }
}

void NormalisePassportSex(FinishContext& c) {
  const char code = At(c, kLine2, 20);
  if (Length(c, kLine2) == kCodeLineLength && Length(c, kSex) == 0) {
    Set(c, kSex, std::string(1, code));
    return;
  }
  const std::string sex = Get(c, kSex);
  if (sex.empty()) return;
  if (sex.rfind(kMaleText, 0) == 0 || code == 'M')
    Set(c, kSex, "M");
  else if (sex.rfind(kFemaleText, 0) == 0 || code == 'F')
    Set(c, kSex, "F");
  else
    Set(c, kSex, sex.substr(sex.size() - 1));
}

// DD/MM/YY from the six code positions YYMMDD at `at`.
std::string ShortCodeDate(const std::string& line, int at) {
  return line.substr(at + 4, 2) + "/" + line.substr(at + 2, 2) + "/" + line.substr(at, 2);
}

void CodeDatesShort(FinishContext& c) {
  if (Length(c, kLine2) != kCodeLineLength) return;
  const std::string line = Get(c, kLine2);
  if (Length(c, kBirth) == 0) Set(c, kBirth, ShortCodeDate(line, 13));
  if (Length(c, kExpiry) == 0) Set(c, kExpiry, ShortCodeDate(line, 21));
}

void RepairCheckZeros(FinishContext& c) {
  if (At(c, kLine2, 43) == 'O') Text(c, kLine2)[43] = '0';
  if (At(c, kLine2, 42) == 'Q') Text(c, kLine2)[42] = '0';
}

void ExchangeCodeSlots(FinishContext& c) {
  for (auto [a, b] : {std::pair{13, 15}, std::pair{14, 16}}) {
    char tmp[kTravelDocSlotTextSize];
    std::memcpy(tmp, Text(c, a), sizeof tmp);
    std::memcpy(Text(c, a), Text(c, b), sizeof tmp);
    std::memcpy(Text(c, b), tmp, sizeof tmp);
  }
}

void PlaceUnplacedBoxes(FinishContext& c) {
  for (int slot = 0; slot <= 16; ++slot) {
    TravelDocSlot& s = c.slots->slot[slot];
    if (s.text[0] == '\0' || (s.left == 0 && s.bottom == 0)) s.left = s.top = s.right = s.bottom = 1;
  }
}

void MarkEmptySlots(FinishContext& c) {
  static constexpr int kKeptOnUnusable[] = {1, 3, 4, 5, 12, 13, 14, 15, 16};
  for (int slot = 0; slot <= 16; ++slot) {
    if (c.unusable && std::find(std::begin(kKeptOnUnusable), std::end(kKeptOnUnusable), slot) ==
                          std::end(kKeptOnUnusable))
      continue;
    if (Length(c, slot) == 0) Set(c, slot, "?");
  }
}

void DropLongTexts(FinishContext& c) {
  for (int slot = 0; slot <= 14; ++slot)
    if (std::strlen(Text(c, slot)) > kLongestField) Text(c, slot)[0] = '\0';
}

// "?" unless the text reads as capitals and spaces (digits mapped).
void RequireLatin(FinishContext& c, int slot) {
  if (!DigitsToLetters(Text(c, slot))) Set(c, slot, "?");
}

void CheckLatinNames(FinishContext& c) {
  RequireLatin(c, kGivenLatin);
  RequireLatin(c, kSurnameLatin);
}

// A hanzi name holds a character per syllable of its pinyin: symbols and
// characters past that count (a slash or a Latin letter read as a hanzi)
// are dropped.
void TrimHanziNames(FinishContext& c) {
  for (auto [hanzi_slot, latin_slot] : {std::pair{kSurnameHanzi, kSurnameLatin}, std::pair{kGivenHanzi, kGivenLatin}}) {
    const std::string text = Get(c, hanzi_slot);
    if (text.empty() || HasNonChineseText(text.c_str())) continue;
    std::string kept;
    int count = 0;
    const int syllables = FewestPinyinSyllables(Get(c, latin_slot));
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      const auto lead = static_cast<uint8_t>(text[i]);
      if (lead >= kFirstSymbolRow && lead <= kLastSymbolRow) continue;
      if (syllables > 0 && count == syllables) break;
      kept += text.substr(i, 2);
      ++count;
    }
    Set(c, hanzi_slot, kept.empty() ? std::string("?") : kept);
  }
}

void CheckChineseNames(FinishContext& c) {
  for (int slot : {kSurnameHanzi, kGivenHanzi})
    if (HasNonChineseText(Text(c, slot))) Set(c, slot, "?");
  struct Correction {
    const char* read;     // GBK
    const char* latin;    // how slot 1 begins
    const char* surname;  // GBK
  };
  static constexpr Correction kCorrections[] = {
      {"\xCD\xC1", "WAN", "\xCD\xF5"},  // 土 -> 王
      {"\xB3\xD8", "FAN", "\xB7\xB6"},  // 池 -> 范
      {"\xC3\xB3", "JIA", "\xBC\xD6"},  // 贸 -> 贾
      {"\xDB\xBE", "GUO", "\xB9\xF9"},  // 郛 -> 郭
      {"\xC7\xF2", "TU", "\xCD\xBF"},   // 球 -> 涂
  };
  const std::string surname = Get(c, kSurnameHanzi), latin = Get(c, kSurnameLatin);
  for (const Correction& k : kCorrections)
    if (surname.rfind(k.read, 0) == 0 && latin.rfind(k.latin, 0) == 0) {
      Set(c, kSurnameHanzi, k.surname);
      return;
    }
}

void CheckPassportSex(FinishContext& c) {
  const std::string sex = Get(c, kSex);
  if (sex != "M" && sex != "F") Set(c, kSex, "?");
}

std::string LongCodeDate(const std::string& line, int at, int century) {
  return std::to_string(century) + line.substr(at, 2) + "-" + line.substr(at + 2, 2) + "-" + line.substr(at + 4, 2);
}

// An issue date that does not read as a date ("16 MA 2014", "●8 OCT
// 2011", "22 APR 20 7") as the one the expiry of code line 2 allows that
// its text fits; so is one that reads as a date the expiry does not allow
// ("30CT2022" of 03OCT2022, its first 0 lost and the month's O taken for
// the day's: 30/10/2022) in the month it reads: the month's letters fit
// any month, while a day and year read whole fit no other date (a digit
// read as another costs more than a fit allows).
void IssueDateByExpiry(FinishContext& c) {
  if (Length(c, 16) != kCodeLineLength || Length(c, 6) == 0) return;
  std::string parsed = Get(c, 6);
  parsed.resize(kTravelDocSlotTextSize - 1);
  ParsePageDate(parsed.data());
  const auto issue = IssueDateOfExpiry(Get(c, 6), Text(c, 16) + 21);
  const bool unread = parsed.c_str() == std::string("?");
  if (!unread && (!issue || !IsShortDate(parsed.c_str()) || parsed.substr(2, 4) != issue->substr(2, 4))) return;
  if (issue) Set(c, 6, *issue);
}

// The century the personal number (as read) gives a birth date of code
// line 2 (YYMMDD): its digits hold the birth in full, YYYYMMDD; 0 when
// they hold it with neither 19 nor 20 or with both.
int PersonalNumberCentury(const std::string& number, const std::string& yymmdd) {
  const bool nineteen = number.find("19" + yymmdd) != std::string::npos;
  const bool twenty = number.find("20" + yymmdd) != std::string::npos;
  return nineteen == twenty ? 0 : nineteen ? 19 : 20;
}

// Dates the page did not give come from code line 2, their centuries
// chosen with the dates the page did give. An unread birth takes the
// century the page's personal number prints for it.
void NormalisePageDates(FinishContext& c) {
  for (int slot : {kBirth, 6, kExpiry}) ParsePageDate(Text(c, slot));
  if (Length(c, 16) != kCodeLineLength) return;
  const std::string line = Get(c, 16);
  const bool birth_unread = Get(c, kBirth) == "?", expiry_unread = Get(c, kExpiry) == "?";
  if (!birth_unread && !expiry_unread) return;
  ShortDate birth = birth_unread ? ShortDateOfCode(line.c_str() + 13) : ShortDateOfPage(Text(c, kBirth));
  if (birth_unread && birth.known) birth.century = PersonalNumberCentury(Get(c, kPersonal), line.substr(13, 6));
  const ShortDate expiry = expiry_unread ? ShortDateOfCode(line.c_str() + 21) : ShortDateOfPage(Text(c, kExpiry));
  const DateCenturies centuries = ChooseCenturies(birth, ShortDateOfPage(Text(c, 6)), expiry, TodayNumber());
  if (expiry_unread) Set(c, kExpiry, LongCodeDate(line, 21, centuries.expiry));
  if (birth_unread) Set(c, kBirth, LongCodeDate(line, 13, centuries.birth));
}

void KeepIssueText(FinishContext& c) { c.issue_read = Get(c, 6); }

void VouchedCodeDates(FinishContext& c) { TakeVouchedCodeDates(c.slots); }

void IssueDateOfValidity(FinishContext& c) { TakeIssueDateOfValidity(c.slots, c.issue_read); }

void MatchProvinces(FinishContext& c) { MatchProvinceNames(c.slots); }

void CheckLatinPlaces(FinishContext& c) {
  RequireLatin(c, kBirthPlaceLatin);
  RequireLatin(c, kIssuePlaceLatin);
}

void CleanPersonal(FinishContext& c) { CleanPersonalNumber(c.slots); }

void VouchedBirthInPersonal(FinishContext& c) { TakeVouchedBirthInPersonalNumber(c.slots); }

struct FinishStep {
  const char* name;
  void (*run)(FinishContext&);
};

constexpr FinishStep kFinishChain[] = {
    {.name = "CleanCodeLines", .run = CleanCodeLines},
    {.name = "ForeignOrUnreadPage", .run = ForeignOrUnreadPage},
    {.name = "MergeCodeSurname", .run = MergeCodeSurname},
    {.name = "MergeCodeGivenNames", .run = MergeCodeGivenNames},
    {.name = "ReadPassportNumber", .run = ReadPassportNumber},
    {.name = "ReadIssuingState", .run = ReadIssuingState},
    {.name = "NormalisePassportSex", .run = NormalisePassportSex},
    {.name = "CodeBirthAndExpiryDateShort", .run = CodeDatesShort},
    {.name = "RepairCheckZeros", .run = RepairCheckZeros},
    {.name = "ExchangeCodeSlots", .run = ExchangeCodeSlots},
    {.name = "PlaceUnplacedBoxes", .run = PlaceUnplacedBoxes},
    {.name = "MarkEmptySlots", .run = MarkEmptySlots},
    {.name = "DropLongTexts", .run = DropLongTexts},
    {.name = "CheckLatinNames", .run = CheckLatinNames},
    {.name = "TrimHanziNames", .run = TrimHanziNames},
    {.name = "CheckChineseNames", .run = CheckChineseNames},
    {.name = "CheckPassportSex", .run = CheckPassportSex},
    {.name = "KeepIssueText", .run = KeepIssueText},
    {.name = "IssueDateByExpiry", .run = IssueDateByExpiry},
    {.name = "NormalisePageDates", .run = NormalisePageDates},
    {.name = "VouchedCodeDates", .run = VouchedCodeDates},
    {.name = "IssueDateOfValidity", .run = IssueDateOfValidity},
    {.name = "MatchProvinceNames", .run = MatchProvinces},
    {.name = "CheckLatinPlaces", .run = CheckLatinPlaces},
    {.name = "CleanPersonalNumber", .run = CleanPersonal},
    {.name = "VouchedBirthInPersonalNumber", .run = VouchedBirthInPersonal},
};

}  // namespace

void FinishPassportFields(TravelDocSlots* slots, int retry) {
  FinishContext context{.slots = slots, .retry = retry};
  for (const FinishStep& step : kFinishChain) step.run(context);
}

bool NameHanziSpellPinyin(const TravelDocSlots& slots, int hanzi_slot) {
  const std::string hanzi = slots.slot[hanzi_slot].text;
  if (hanzi.empty() || hanzi == "?" || HasNonChineseText(hanzi.c_str())) return false;
  std::string letters;
  for (const char* ch = slots.slot[hanzi_slot + 1].text; *ch != '\0'; ++ch)
    if (*ch >= 'A' && *ch <= 'Z') letters += *ch;
  if (letters.empty()) return false;
  std::vector<uint16_t> codes;
  for (std::size_t i = 0; i + 1 < hanzi.size(); i += 2)
    codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(hanzi[i]) << 8 | static_cast<uint8_t>(hanzi[i + 1])));
  const auto spells = [&](const std::vector<std::string_view>& split) {
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const auto readings = HanziReadings(codes[k]);
      if (std::find(readings.begin(), readings.end(), split[k]) == readings.end()) return false;
    }
    return true;
  };
  const auto splits = SyllableSplits(letters, codes.size(), kMostNameSplits);
  return std::any_of(splits.begin(), splits.end(), spells);
}

void UnreadNamesContradictingCodeLines(TravelDocSlots* slots) {
  FinishContext c{.slots = slots, .retry = 0};
  // Code line 2 as a read page holds it (see ExchangeCodeSlots).
  constexpr int kReadLine2 = 16;
  if (!CodeLineTwoHolds(Get(c, kReadLine2))) return;
  for (auto [hanzi_slot, latin_slot] : {std::pair{kSurnameHanzi, kSurnameLatin}, std::pair{kGivenHanzi, kGivenLatin}}) {
    const std::string hanzi = Get(c, hanzi_slot);
    if (hanzi.empty() || hanzi == "?" || HasNonChineseText(hanzi.c_str())) continue;
    if (Get(c, latin_slot).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) continue;
    if (!NameHanziSpellPinyin(*slots, hanzi_slot)) Set(c, hanzi_slot, "?");
  }
}

int EmptyPageSlots(const TravelDocSlots* slots) {
  int empty = 0;
  for (int slot = 0; slot <= 15; ++slot) {
    const char* text = slots->slot[slot].text;
    empty += text[0] == '\0' || text[0] == '?';
  }
  return empty;
}

bool TooManyEmptyPageSlots(const TravelDocSlots* slots) { return EmptyPageSlots(slots) >= 3; }

bool HasNonChineseText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (static_cast<uint8_t>(*p) < 0x80) return true;
    if (p[1] == '\0') return true;  // a lead byte without its pair
    ++p;
  }
  return false;
}

}  // namespace mirrit::travel
