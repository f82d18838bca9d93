// Labels of a Chinese data page told by their hanzi, and the field a
// label naming two fields alike gives its value by the value's content.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel::labelled {

namespace {
struct LabelKey {
  const char* hanzi;  // GBK
  PageField field;
};
// Every label of the page by its hanzi, the fields kept and the others.
constexpr LabelKey kLabels[] = {
    {"\xD0\xD5", PageField::kSurname},                                            // 姓
    {"\xC3\xFB", PageField::kGivenNames},                                      // 名
    {"\xD0\xD4\xB1\xF0", PageField::kSex},                                            // 性别
    {"\xB8\xF6\xC8\xCB\xC9\xED\xB7\xDD\xBA\xC5\xC2\xEB", PageField::kPersonalNumber},  // 个人身份号码
    {"\xB9\xAB\xC3\xF1\xC9\xED\xB7\xDD\xBA\xC5\xC2\xEB", PageField::kPersonalNumber},  // 公民身份号码
    {"\xB3\xF6\xC9\xFA\xC8\xD5\xC6\xDA", PageField::kBirthDate},              // 出生日期
    {"\xB3\xF6\xC9\xFA\xB5\xD8\xB5\xE3", PageField::kBirthPlace},            // 出生地点
    {"\xC7\xA9\xB7\xA2\xC8\xD5\xC6\xDA", PageField::kIssueDate},              // 签发日期
    {"\xC7\xA9\xB7\xA2\xB5\xD8\xB5\xE3", PageField::kIssuePlace},            // 签发地点
    {"\xD3\xD0\xD0\xA7\xC6\xDA\xD6\xC1", PageField::kExpiryDate},            // 有效期至
    {"\xC0\xE0\xD0\xCD", PageField::kNone},                                          // 类型
    {"\xB9\xFA\xBC\xD2\xC2\xEB", PageField::kNone},                           // 国家码
    {"\xBB\xA4\xD5\xD5\xBA\xC5", PageField::kNone},                            // 护照号
    {"\xB9\xFA\xBC\xAE", PageField::kNone},                                   // 国籍
    {"\xC7\xA9\xB7\xA2\xBB\xFA\xB9\xD8", PageField::kNone},                     // 签发机关
};
// The hanzi of the personal number's labels (个人身份号码, 公民身份号码).
constexpr int kPersonalLabelHanzi = 6;
}  // namespace
// Text as units: a hanzi's GBK pair, or a lowercased letter.
std::vector<uint16_t> Units(const char* text, bool keep_case) {
  std::vector<uint16_t> units;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto ch = static_cast<uint8_t>(*p);
    if (ch >= 0x80) {
      if (p[1] == '\0') break;
      units.push_back(static_cast<uint16_t>(ch << 8 | static_cast<uint8_t>(p[1])));
      ++p;
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      units.push_back(keep_case ? ch : static_cast<uint16_t>(ch | 0x20));
    }
  }
  return units;
}
bool HoldsWholeLabel(const std::string& text, PageField field) {
  const std::vector<uint16_t> units = Units(text.c_str(), false);
  for (const LabelKey& key : kLabels) {
    if (key.field != field) continue;
    const std::vector<uint16_t> label = Units(key.hanzi, false);
    if (std::search(units.begin(), units.end(), label.begin(), label.end()) != units.end()) return true;
  }
  return false;
}
namespace {
int CommonSubsequence(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (uint16_t x : a) {
    for (std::size_t j = 0; j < b.size(); ++j) next[j + 1] = x == b[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
    std::swap(row, next);
  }
  return row.back();
}
}  // namespace
int LongestLabelLedBy(uint16_t hanzi) {
  int longest = 0;
  for (const LabelKey& key : kLabels) {
    const std::vector<uint16_t> units = Units(key.hanzi, false);
    if (units.front() == hanzi) longest = std::max(longest, static_cast<int>(units.size()));
  }
  return longest;
}
LabelChoice BestLabel(const std::string& text) {
  LabelChoice choice;
  const std::vector<uint16_t> cased = Units(text.c_str(), true);
  const auto lowercase = std::count_if(cased.begin(), cased.end(), [](uint16_t u) { return u >= 'a' && u <= 'z'; });
  // The hanzi decide: small Latin print is read as capitals and digits.
  std::vector<uint16_t> hanzi;
  for (uint16_t u : cased)
    if (u > 0xFF) hanzi.push_back(u);
  choice.hanzi = static_cast<int>(hanzi.size());
  double best = 0;
  for (const LabelKey& key : kLabels) {
    const std::vector<uint16_t> units = Units(key.hanzi, false);
    const int common = CommonSubsequence(hanzi, units);
    const double share = static_cast<double>(common) / static_cast<double>(units.size());
    const bool enough = common >= std::min<int>(2, static_cast<int>(units.size()));
    // A tie with a label of no kept field (签发 of 签发机关 too) leaves the
    // kept field named alike as it is: the value's content tells those two.
    if (enough && share >= kLabelLeastShare && share == best && key.field != choice.match.field &&
        key.field != PageField::kNone)
      choice.match.also = key.field;
    if (enough && share >= kLabelLeastShare && share > best) {
      best = share;
      choice.match.field = key.field;
      choice.match.also = PageField::kNone;
      choice.common = common;
      choice.size = static_cast<int>(units.size());
    }
  }
  // Heavy print reads the personal number's label 个人鼻尚闩… (身份号码's
  // strokes run together): 个人 leads no other label and no value, so a
  // text led by it names that label however little of the rest was read.
  static const std::vector<uint16_t> kPersonalLead = Units("\xB8\xF6\xC8\xCB", false);  // 个人
  if (best == 0 && hanzi.size() >= kPersonalLead.size() &&
      std::equal(kPersonalLead.begin(), kPersonalLead.end(), hanzi.begin())) {
    best = static_cast<double>(kPersonalLead.size()) / kPersonalLabelHanzi;
    choice.match.field = PageField::kPersonalNumber;
    choice.common = static_cast<int>(kPersonalLead.size());
    choice.size = kPersonalLabelHanzi;
  }
  choice.match.is_label = best > 0 || lowercase >= kLabelLowercase;
  return choice;
}

}  // namespace mirrit::travel::labelled

namespace mirrit::travel {

using namespace labelled;

LabelMatch MatchPageLabel(const std::string& text) { return BestLabel(text).match; }

PageField FieldByContent(const LabelMatch& label, const std::string& value) {
  if (label.also == PageField::kNone) return PageField::kNone;
  // A place whose slash and first letters were read as a hanzi ("天津瞅NJIN")
  // still begins with its province.
  const bool date = PrintedDateNumber(value) > 0;
  // A value with no digit at all is no date: one that holds Latin letters
  // (a place's pinyin; the authority prints hanzi alone) or that the
  // provinces' matching takes for a province is the place ("西赢/XING" of
  // 西藏/XIZANG, "瑚GSU" of 江苏/JIANGSU under 签发 of a place label read
  // "签发W1C O 1S88"), and does not take the issue date's slot from the
  // date printed under the issue date's label.
  const bool digitless = std::none_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  const bool lettered = std::any_of(value.begin(), value.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
  const bool place = NamesProvince(value) || BeginsWithProvince(value) ||
                     (!date && digitless && (lettered || ProvinceNearestRead(value) >= 0));
  const auto fits = [&](PageField field) {
    const bool is_place = field == PageField::kBirthPlace || field == PageField::kIssuePlace;
    const bool is_date =
        field == PageField::kBirthDate || field == PageField::kIssueDate || field == PageField::kExpiryDate;
    return (place && is_place) || (date && is_date);
  };
  if (fits(label.field) == fits(label.also)) return PageField::kNone;
  return fits(label.field) ? label.field : label.also;
}

}  // namespace mirrit::travel
