// LocateFields, LabelEnd and the ID-number line.
#include "recognition/idcard/document/kind1/field_location.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/number_check.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::CountGbkUnits;
using shared::FindByteText;

int32_t FieldLocator::ValueColumn() const {
  int32_t column = 0;
  const std::string sex = Load(fields.sex);
  if ((sex == G("男") || sex == G("女")) && fields.sex_character.left > 0) column = fields.sex_character.left;
  if (fields.birth_digits.left > 0 && (column == 0 || fields.birth_digits.left < column))
    column = fields.birth_digits.left;
  return column;
}

bool LeftOfValueColumn(const FieldLocator& f, const CardLineRecord& line, int k) {
  const int32_t column = f.ValueColumn();
  return column > 0 && line.Has(k) && 4 * (column - line.R(k)) > line.bottom - line.top;
}

std::string CellText(const CardLineRecord& line, int first, int end) {
  std::string out;
  for (int k = std::max(first, 0); k < end && line.Has(k); ++k) {
    const char b0 = line.Byte(k, 0), b1 = line.Byte(k, 1);
    out += b0;
    if (IsWide(b0) || b0 != b1) out += b1;
  }
  return out.substr(0, strnlen(out.c_str(), out.size()));
}

namespace {

// Gap g(k) between cells k and k + 1 as the label search measures it.
int32_t LabelGap(const CardLineRecord& line, int k, int m) {
  if (m <= 1 || k < 0 || k >= m - 1) return 0;
  return line.L(k + 1) - line.R(k) + 1;
}

// Where the label search over the gaps ends.
int LabelSearchEnd(const CardLineRecord& line, int m) {
  if (m < 2) return 0;
  for (int k = 0; k < m - 1; ++k) {
    const int32_t g = LabelGap(line, k, m), next = LabelGap(line, k + 1, m);
    if (g <= 14) continue;
    if (g > 30) return k;
    if (next < g || (m < 4 && k > 0)) {
      if (k > 0) return k;
      if (LabelGap(line, 2, m) <= 30 || next >= LabelGap(line, 2, m)) return 0;
      continue;
    }
    if (next >= 30 && line.W(k + 1) >= 2 * line.W(k) && line.W(k + 2) >= 2 * line.W(k)) return k;
  }
  return m - 1;
}

}  // namespace

int LabelEnd(CardLineRecord& line) {
  if (line.Bytes() >= 258) return 0;
  const int m = line.Cells();
  const int k = LabelSearchEnd(line, m);
  if (k > 3) return 0;
  // No gap wider than the print's own spacing: the label is not there (a
  // pale label lost to the binarisation), the line is all value. Measured
  // on the tuning cards (seeds 1-200): characters of a value stand at most
  // 12 columns apart, a label at least 38 columns from its value.
  bool gapped = false;
  for (int g = 0; g + 1 < m && !gapped; ++g) gapped = LabelGap(line, g, m) > 14;
  if (!gapped) return 0;
  if (k == 0 && line.Is(0, "1") && line.Byte(1, 0) == '9' && line.Has(1) && !IsWide(line.Byte(1, 1))) return 0;
  const std::string text = line.Text();
  if (HasAt(text, 2, G("龙江省"))) {
    std::memcpy(line.line.text.data(), G("黑"), 2);
    return 0;
  }
  return k + 1;
}

namespace {

// The first cell of the number: a heavy label 编号 leaves up to four
// pieces read as digits in front of it ("189" on the independently drawn
// cards of seed 1), set apart from the number by more than twice the
// widest gap between its own digits, or printed smaller than its digits
// (the label's print is some 30 px high beside the number's 37 on those
// cards); what follows them is 15 or 18 cells.
// Whether the 15 cells from `first` on read as a number of the older,
// 15-digit form: digits only, its date (YYMMDD from the seventh) a
// calendar date.
bool OlderNumberAt(const CardLineRecord& line, int first) {
  if (line.Cells() - first != 15) return false;
  std::string n;
  for (int k = first; k < line.Cells(); ++k) {
    if (!line.DigitCell(k)) return false;
    n += line.Byte(k, 0);
  }
  const int month = std::stoi(n.substr(8, 2)), day = std::stoi(n.substr(10, 2));
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

int NumberStart(const CardLineRecord& line) {
  const int m = line.Cells();
  // Three pieces of the label read as digits in front of a 15-digit number
  // make 18 cells that fail the check of an 18-digit number (documents
  // 1-1000 of the independently drawn cards, older cards).
  if (m == 18 && !NumberDateChecked(CellText(line, 0, m)) && OlderNumberAt(line, 3)) return 3;
  for (int k = 1; k <= 4 && k < m; ++k) {
    if (m - k != 15 && m - k != 18) continue;
    int32_t widest = 0;
    for (int t = k + 1; t < m; ++t) widest = std::max(widest, line.Gap(t));
    if (line.Gap(k) > 2 * widest + 4) return k;
    std::vector<int32_t> heights;
    for (int t = k; t < m; ++t) heights.push_back(line.H(t));
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    const int32_t digit = heights[heights.size() / 2];
    bool smaller = line.Gap(k) > widest;
    for (int t = 0; t < k && smaller; ++t) smaller = 20 * line.H(t) < 17 * digit;
    if (smaller) return k;
  }
  return 0;
}

// The line with its serifed 1s read as hanzi in a digit's box (土, 工, 王,
// and the others DigitOf in the validity line knows: 士, 卫, 上) written "1":
// a number of serif print can show five of them (documents 1-1000 of the
// independently drawn cards), more hanzi than a number line may hold.
CardLineRecord WithNumberOnes(const CardLineRecord& l) {
  CardLineRecord out = l;
  for (int k = 0; l.Has(k) && k < kMaxLineCharacters; ++k) {
    if (!l.Wide(k) || 4 * l.W(k) > 3 * l.H(k)) continue;
    for (const char* one : {"土", "工", "王", "士", "卫", "上"}) {
      if (!l.Is(k, G(one))) continue;
      out.line.text[static_cast<std::size_t>(2 * k)] = '1';
      out.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
    }
  }
  return out;
}

// The number with its X read as a hanzi put back: 17 digits, then a last
// cell read as a hanzi in a box narrower than a hanzi's (an X of heavy sans
// print read 火, 26 px wide and 35 high beside digits of 22-24, on
// documents 10001-11000 of the independently drawn cards), when X is the
// check character of the digits. Otherwise the number as read.
std::string WithHanziX(const CardLineRecord& line, const std::string& number) {
  const int last = line.Cells() - 1;
  if (number.size() != 17 || !line.Wide(last) || 5 * line.W(last) > 4 * line.H(last)) return number;
  const std::string x = number + 'X';
  return NumberDateChecked(x) ? x : number;
}

}  // namespace

int FindNumberLine(FieldLocator& f) {
  for (int i = f.n - 1; i >= 0; --i) {
    const CardLineRecord line = WithNumberOnes(f.Line(i));
    int32_t wide = 0, narrow = 0;
    const std::string text = line.Text();
    CountGbkUnits(text.c_str(), &wide, &narrow);
    if (line.top > 350 || wide > 2 || narrow <= 9) continue;
    const int first = NumberStart(line);
    std::string number;
    for (int k = first; k < line.Cells(); ++k)
      if (!IsWide(line.Byte(k, 0)) || !IsWide(line.Byte(k, 1))) number += line.Byte(k, 0);
    Store(f.fields.id_number, WithHanziX(line, number));
    f.fields.id_number_line = {line.L(first), line.R(line.Cells() - 1), line.top, line.bottom};
    f.LowerFieldStart(line.L(first));
    return i;
  }
  return -1;
}

void LocateFields(CardLineRecord* lines, int n, IdCardFields& fields, CardReadingState& state) {
  fields = IdCardFields{};
  if (n <= 0) return;
  state.field_start_column = 10000;
  state.date_marks = 0;
  FieldLocator f{lines, n, fields, state};
  const int a = FindNumberLine(f);
  const int b = FindValidityLine(f, a);
  int c = FindBirthLine(f);
  if (b == c) {
    Store(fields.birth_date, "");
    c = -1;
  }
  const int d = FindSexLine(f, c);
  // A validity line not found (its date merged past reading) leaves the
  // name to be read all the same; one found as the first line does not.
  if (b != 0 && a > 0 && c != 0 && d != 0) FindNameLine(f, d);
  AssembleAddress(f, c, b, a);
  Store(fields.valid_span, SpanAsPrinted(Load(fields.valid_span)));
}

std::string SpanAsPrinted(const std::string& span) {
  if (!span.empty() && !FindByteText(span.c_str() + 1, G("个月")) && !ContainsGbk(span, G("长期"))) return span + G("年");
  return span;
}

}  // namespace mirrit::idcard
