// Which place, birth or issue, a place value or a label naming both
// places stands for: by the print over it, its column and its own text.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/province_names.h"

namespace mirrit::travel::labelled {
namespace {
// The Latin letters of a label's small print as capitals, the serif
// capitals read as the digits they resemble taken as those letters
// (签发地点/Place of issue read "友地点/PIC001S5U8": its "ISSU" read 1S5U).
std::string LabelLetters(const Piece& label) {
  std::string letters;
  for (const auto& c : label.chars) {
    if (!IsAscii(c.first)) continue;
    const char ch = static_cast<char>(c.first & 0xFF);
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      continue;
    }
    char as_letter[2] = {ch, '\0'};
    if (std::isdigit(static_cast<unsigned char>(ch)) && DigitsToLetters(as_letter)) letters += as_letter[0];
  }
  return letters;
}
}  // namespace

// Which place a label's print names: 1 the birth's (出 or 生, or its Latin
// "BIRTH" in part), -1 the issue's (签 or 发, or "ISSUE" in part), 0 neither
// or both. `units` are its hanzi (see Units), `letters` its Latin letters
// as capitals.
int PrintLeaning(const std::vector<uint16_t>& units, const std::string& letters) {
  const auto holds = [&](const char* hanzi) {
    const std::vector<uint16_t> wanted = Units(hanzi, false);
    return std::any_of(units.begin(), units.end(),
                       [&](uint16_t u) { return std::find(wanted.begin(), wanted.end(), u) != wanted.end(); });
  };
  const auto spells = [&](std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char* part) { return letters.find(part) != std::string::npos; });
  };
  const bool birth = holds("\xB3\xF6\xC9\xFA") || spells({"BIR", "IRTH"});  // 出生
  const bool issue = holds("\xC7\xA9\xB7\xA2") || spells({"ISS", "SSU"});   // 签发
  return (birth ? 1 : 0) - (issue ? 1 : 0);
}
// Which place the text over a value names, read too poorly to be its
// label: 1 the birth's (出, 生 of 出生地点, or "BIRTH" of its Latin print),
// -1 the issue's (签, 发 of 签发地点, or "ISSUE"), 0 neither or both. The
// label's line may be cut into several pieces, its Latin print apart from
// its hanzi: every piece of the nearest line above whose columns meet the
// value's is looked at.
int PlaceLeaning(const std::vector<Piece>& pieces, const Piece& value) {
  const auto over_value = [&](const Piece& p) {
    if (&p == &value || p.stored || p.text.empty()) return false;
    const int distance = p.first - value.last;
    if (distance < 0 || distance > kLabelReach * value.Height()) return false;
    return std::abs(p.left - value.left) <= kColumnSlack || (p.left < value.right && p.right > value.left);
  };
  const Piece* over = nullptr;
  for (const Piece& p : pieces)
    if (over_value(p) && (over == nullptr || p.first < over->first)) over = &p;
  if (over == nullptr) return 0;
  std::vector<uint16_t> units;
  std::string letters;
  for (const Piece& p : pieces) {
    if (!over_value(p) || p.last < over->first || p.first > over->last) continue;
    // What is left of a label read whole as something else shows in its
    // first columns read alone (签发地点 read "QWOW" whole, 签发墩 in part).
    for (const std::string* text : {&p.text, &p.first_columns}) {
      const std::vector<uint16_t> more = Units(text->c_str(), false);
      units.insert(units.end(), more.begin(), more.end());
    }
    letters += LabelLetters(p);
  }
  return PrintLeaning(units, letters);
}
PageField PlaceOfLabelPrint(const Piece& label) {
  const LabelMatch& m = label.label;
  const bool both_places = (m.field == PageField::kBirthPlace && m.also == PageField::kIssuePlace) ||
                           (m.field == PageField::kIssuePlace && m.also == PageField::kBirthPlace);
  if (!both_places) return PageField::kNone;
  const int leaning = PrintLeaning(Units(label.text.c_str(), false), LabelLetters(label));
  return leaning > 0 ? PageField::kBirthPlace : leaning < 0 ? PageField::kIssuePlace : PageField::kNone;
}
// A value the provinces' matching takes for a place though it names none
// as read: two or three hanzi first, a province nearest them and its
// Latin part, or a province's name begun by its hanzi and its letters
// (ProvinceBegunByRead), or no hanzi at all but Latin marks and letters
// whose end a province's pinyin lies nearest (81 HEBE of 河北/HEBEI, its
// hanzi read as marks, its slash lost) and no printed date, or letters
// at its end ending a province's pinyin where they stand (聚摊功鸯鹏NGWG of
// 黑龙江/HEILONGJIANG, see ProvinceOfPinyinTail); and no name of the code
// line.
bool ReadsAsPlace(const Piece& p, const CodeNames& names) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto hanzi = first_latin - p.chars.begin();
  const std::string latin = LatinNamePart(p);
  if (!latin.empty() && (latin == names.surname || latin == names.given)) return false;
  if (ProvinceOfPinyinTail(p) >= 0) return true;
  if (hanzi == 0)
    return LettersOf(p.text).size() >= kLeastMarkedPlaceLetters && PrintedDateNumber(p.text) == 0 &&
           CodeNameOfLatinOnly(p, names).empty() && ProvinceNearestRead(p.text) >= 0;
  if (hanzi < 2 || hanzi > 3) return ProvinceBegunByRead(p.text) >= 0;
  return ProvinceNearestRead(p.text) >= 0;
}
// A value read as hanzi alone, no letter, that shares a single hanzi in
// its place with the province the matching takes it for: 男/M read 舅州,
// its /M read 州, shares 州 with 贵州 only. Too little to stand for the one
// place left when nothing else of it was read.
bool OneHanziOfAPlaceAlone(const Piece& p) {
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); })) return false;
  const int province = ProvinceNearestRead(p.text);
  if (province < 0) return false;
  const std::string_view chinese = ProvinceNames()[province].chinese;
  // A value beginning with the province's first hanzi is read where the
  // place's print begins (宁夏/NINGXIA read 宁即瞅), not a slash read as
  // a last hanzi.
  if (p.text.size() >= 2 && std::string_view(p.text).substr(0, 2) == chinese.substr(0, 2)) return false;
  int same = 0;
  for (std::size_t k = 0; k + 1 < chinese.size() && k + 1 < p.text.size(); k += 2)
    same += chinese.substr(k, 2) == std::string_view(p.text).substr(k, 2);
  return same <= 1;
}
// A value naming a province as read (NamesProvince) whose Latin part is
// not the code line's name: a given name's pinyin a letter off a
// province's (平霞/PINGXIA of NINGXIA) names no place.
bool NamesPlace(const Piece& p, const CodeNames& names) {
  if (!NamesProvince(p)) return false;
  const std::string latin = LatinNamePart(p);
  return latin.empty() || (latin != names.surname && latin != names.given);
}
// 1 for a place standing in the birth date's column, 0 otherwise. Where
// the birth place is printed under the dates of birth and issue, the issue
// place stands in another column (by the expiry's); where both places
// stand in a column of their own, birth above issue, neither lies in the
// birth date's. The birth date is the earliest of two dates read at least
// (the latest alone may be the expiry, in the issue place's column).
// 山西/SHANXI under the issue date and 安徽/ANHUI beside the birth date,
// both labels unread, were stored the other way round by their rows.
int BirthDateColumnLeaning(const std::vector<std::pair<int, const Piece*>>& dates, const Piece& place) {
  if (dates.size() < 2) return 0;
  const auto earliest =
      std::min_element(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return std::abs(earliest->second->left - place.left) <= kColumnSlack ? 1 : 0;
}
int LeftPlaceLeaning(const Piece& place, const Piece& other) {
  if (place.left < other.left - kColumnSlack) return 1;
  if (other.left < place.left - kColumnSlack) return -1;
  return 0;
}

}  // namespace mirrit::travel::labelled
