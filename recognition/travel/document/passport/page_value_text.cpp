// What a value's text tells on its own: a province named, a printed date,
// a name's Latin part and the code line's names it matches, a personal
// number without slivers.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel::labelled {

// True when the piece's Latin part (after the first ASCII letter) is a
// province's pinyin, or within one letter of it, or its hanzi before the
// first ASCII character are a province's name (湖北 of "湖北/HUB￡量",
// whose Latin part blurred).
bool NamesProvince(const std::string& text) {
  const ProvinceName* rows = ProvinceNames();
  std::string hanzi;
  for (std::size_t k = 0; k + 1 < text.size() && static_cast<uint8_t>(text[k]) >= 0x80; k += 2)
    hanzi.append(text, k, 2);
  for (int i = 0; i < kProvinceCount; ++i)
    if (hanzi == rows[i].chinese) return true;
  std::string latin;
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') latin += ch;
  if (latin.size() < 4) return false;
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string pinyin = rows[i].pinyin;
    if (pinyin == latin) return true;
    if (pinyin.size() == latin.size()) {
      int differ = 0;
      for (std::size_t k = 0; k < latin.size(); ++k) differ += latin[k] != pinyin[k];
      if (differ <= 1) return true;
    }
  }
  return false;
}
bool NamesProvince(const Piece& p) { return NamesProvince(p.text); }
int ProvinceBegunByRead(const std::string& text) {
  std::string hanzi;
  std::size_t k = 0;
  for (; k + 1 < text.size() && static_cast<uint8_t>(text[k]) >= 0x80; k += 2) hanzi.append(text, k, 2);
  const std::string letters = LettersOf(text.substr(k));
  if (hanzi.empty() || letters.size() < kLeastBegunPlaceLetters) return -1;
  const ProvinceName* rows = ProvinceNames();
  int begun = -1;
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string_view chinese = rows[i].chinese, pinyin = rows[i].pinyin;
    if (hanzi.size() >= chinese.size() || chinese.substr(0, hanzi.size()) != hanzi) continue;
    if (pinyin.substr(0, letters.size()) != letters) continue;
    if (begun >= 0) return -1;
    begun = i;
  }
  return begun;
}
bool BeginsWithProvince(const std::string& text) {
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (text.rfind(rows[i].chinese, 0) == 0) return true;
  return false;
}
// A printed date ("DD MMM YYYY", read as ParsePageDate reads it) as
// YYYYMMDD, 0 when the text is not such a date.
int PrintedDateNumber(const std::string& text) {
  char date[kTravelDocSlotTextSize] = {};
  std::snprintf(date, sizeof date, "%s", text.c_str());
  ParsePageDate(date);
  if (std::strlen(date) != 10 || !IsShortDate(date)) return 0;
  const int day = std::atoi(date), month = std::atoi(date + 3), year = std::atoi(date + 6);
  return year * 10000 + month * 100 + day;
}
bool EndsInPrintedYear(const std::string& text) {
  constexpr std::size_t kYearDigits = 4;
  if (text.size() < kYearDigits + 1) return false;
  const std::size_t start = text.size() - kYearDigits;
  if (text[start - 1] != ' ') return false;
  if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                   [](char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  const int year = std::atoi(text.c_str() + start);
  return year >= 1900 && year <= 2099;
}
// The letters of a text, blanks and "<" left out.
std::string LettersOf(const std::string& text) {
  std::string letters;
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') letters += ch;
  return letters;
}
// The Latin part of a name value ("金/JIN"): its letters after the first
// ASCII letter; empty when no hanzi come before it.
std::string LatinNamePart(const Piece& p) {
  const auto latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  if (latin == p.chars.begin()) return {};
  std::string text;
  for (auto it = latin; it != p.chars.end(); ++it)
    if (IsAscii(it->first)) text += static_cast<char>(it->first);
  return LettersOf(text);
}
CodeNames NamesOfCodeLine(const char* line1) {
  CodeNames names;
  if (line1 == nullptr || std::strlen(line1) < 10) return names;
  const std::string line = line1;
  const std::size_t split = line.find("<<", 5);
  if (split == std::string::npos) return names;
  names.surname = LettersOf(line.substr(5, split - 5));
  const std::size_t end = line.find("<<", split + 2);
  names.given = LettersOf(line.substr(split + 2, end == std::string::npos ? std::string::npos : end - split - 2));
  return names;
}
// The code line's name a value's Latin part is exactly; empty when none.
std::string CodeNameOfExactLatin(const std::string& latin, const CodeNames& names) {
  if (latin.empty()) return {};
  return latin == names.surname ? names.surname : latin == names.given ? names.given : std::string();
}
// A piece's characters one by one with the widths of their boxes (the
// caller has checked that each character has its box).
static std::pair<std::vector<std::string>, std::vector<int>> CharsAndWidths(const Piece& p) {
  std::pair<std::vector<std::string>, std::vector<int>> out;
  for (std::size_t k = 0; k < p.chars.size(); ++k) {
    out.first.emplace_back();
    Append(out.first.back(), p.chars[k].first);
    out.second.push_back(p.boxes[k].right - p.boxes[k].left + 1);
  }
  return out;
}
// A personal number as read without the slivers of glyphs its reading
// cut off (see PersonalNumberWithoutSlivers).
std::string NumberWithoutSlivers(const Piece& p) {
  if (p.boxes.size() != p.chars.size()) return p.text;
  const auto [chars, widths] = CharsAndWidths(p);
  const std::string x = NumberWithCheckXReadAsTwoOnes(chars, widths);
  return x.empty() ? PersonalNumberWithoutSlivers(chars, widths) : x;
}
namespace {

// What `rule` makes of a number with the one birth among `births` that
// gives it anything; empty when none or several do.
template <typename Rule>
std::string OfOneBirthAlone(const std::vector<std::string>& births, Rule rule) {
  std::string made;
  int found = 0;
  for (const std::string& birth : births)
    if (std::string number = rule(birth); !number.empty()) {
      made = std::move(number);
      ++found;
    }
  return found == 1 ? made : std::string();
}

}  // namespace

std::string NumberWithDigitPutBack(const Piece& p, const char* line2) {
  const std::string read = NumberWithoutSlivers(p);
  if (p.boxes.size() != p.chars.size() || line2 == nullptr || !CodeLineTwoHolds(line2)) return read;
  // The birth of code line 2 (YYMMDD at 13), in each century it may be.
  const std::string yymmdd(line2 + 13, 6);
  const std::vector<std::string> births = VouchedBirthsOfCodeLine(line2, TodayNumber());
  // A number read a digit short may hold its check by chance once the
  // cleaning gives it the X its 17 call for: not with the birth in place.
  const std::string cleaned = CleanedPersonalNumber(read);
  if (HoldsResidentNumber(cleaned) && cleaned.compare(8, 6, yymmdd) == 0) return read;
  const auto cells = CharsAndWidths(p);
  const std::string put_back = OfOneBirthAlone(
      births, [&](const std::string& birth) { return NumberWithDigitLostAtItsBox(cells.first, cells.second, birth); });
  if (!put_back.empty()) return put_back;
  // One the finishing mends by the vouched birth is left to it, unless
  // its boxes show where the digit went, several digits put back there
  // hold, and the mend put one elsewhere (beside its twin: 31011199003218640,
  // 15 boxed as one read 1, mended 311011199003218640 of 310115199003218640,
  // while 310131 and 310115 hold at the box): the number is unread then.
  bool mended = false;
  for (const std::string& birth : births) {
    const std::string mend = NumberMendedByBirth(cleaned, birth);
    if (mend.empty()) continue;
    const std::vector<std::string> at_box = NumbersWithDigitLostAtItsBox(cells.first, cells.second, birth);
    if (at_box.size() > 1 && std::find(at_box.begin(), at_box.end(), mend) == at_box.end()) return "?";
    mended = true;
  }
  if (mended) return read;
  const std::string solved = NumberSolvedByBirth(p, line2);
  return solved.empty() ? read : solved;
}
std::string NumberSolvedByBirth(const Piece& p, const char* line2) {
  if (p.boxes.size() != p.chars.size() || line2 == nullptr || !CodeLineTwoHolds(line2)) return {};
  const auto cells = CharsAndWidths(p);
  return OfOneBirthAlone(VouchedBirthsOfCodeLine(line2, TodayNumber()), [&](const std::string& birth) {
    return NumberWithUnreadDigitSolved(cells.first, cells.second, birth);
  });
}

}  // namespace mirrit::travel::labelled
