// The sex and nation line and the name line.
#include <cstdlib>
#include <utility>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/name_weighing.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::MaxBottom;
using shared::MinTop;

namespace {

int LineHeight(const CardLineRecord& l) { return l.bottom - l.top; }

bool LooksLikeSexLine(const CardLineRecord& l, int index) {
  const std::string t = l.Text();
  for (const char* word : {"性别", "民族", "男民", "女民"})
    if (ContainsGbk(t, G(word))) return true;
  if (index >= 1 && index <= 3 && (ContainsGbk(t, G("女")) || ContainsGbk(t, G("男")))) return true;
  int count = 0;
  for (const char* word : {"性", "别", "民", "族"}) count += ContainsGbk(t, G(word));
  count += 2 * ContainsGbk(t, G("汉族"));
  return count >= 2;
}

// Byte offset of the first "男", else the first "女", or -1.
int SexOffset(const CardLineRecord& l) {
  const std::string t = l.Text();
  int at = FindBytes(t, G("男"));
  if (at < 0) at = FindBytes(t, G("女"));
  return at;
}

// The first cell of a nation not found in the list: behind the label
// "民族" after the sex in cell `cell`. A pale label can be lost whole, so
// the cells are taken by their place: the label starts some 75 px and the
// nation some 170 px right of the sex (tuning cards, the straightened
// page); cells starting before the middle of the two are the label's.
int AfterNationLabel(const CardLineRecord& l, int cell) {
  constexpr int32_t kLabelToNation = 125;
  int k = cell + 1;
  while (l.Has(k) && l.L(k) < l.R(cell) + kLabelToNation) ++k;
  return k;
}

// Whether a hanzi of the value's print stands at the nation's place
// (AfterNationLabel) before cell `start`, where a listed nation was found:
// that nation is then the end of a longer one whose first character was
// read wrong (锡伯 read 镅白, 白 listed and 镅 in front of it at the
// nation's place), not the nation. The value's print is told from the pale
// label's by its height: nine tenths of the sex's or more (镅 44 rows
// beside a 女 of 45; the label's 族 read 赫 or 肇 stood 36 and 30 rows
// beside sexes of 46 and 42, right of the place on the tuning cards).
bool HanziAtNationPlaceBefore(const CardLineRecord& l, int cell, int start) {
  for (int k = AfterNationLabel(l, cell); k < start; ++k)
    if (l.Wide(k) && 10 * l.H(k) >= 9 * l.H(cell) && !l.Is(k, G("民")) && !l.Is(k, G("族"))) return true;
  return false;
}

// A nation of several characters read with one of them wrong (柯尔克孜
// read 柯尔克牧) is stored as the list has it.
void StoreNation(FieldLocator& f, const std::string& text, int32_t left, const CardLineRecord& l) {
  // Look-alikes of one-character nations that are no nation: 士 for 土,
  // 菡 for 苗 (heavy print, documents 1-1000 of the independently drawn
  // cards).
  for (const auto& [read, meant] : {std::pair{"士", "土"}, std::pair{"菡", "苗"}}) {
    if (text != G(read)) continue;
    Store(f.fields.nation, G(meant));
    f.fields.nation_box = {left, l.right, l.top, l.bottom};
    return;
  }
  int listed = NationByPlace(text);
  // A piece of the label read as a character in front of the nation
  // (够撤拉 for 撒拉): the nation is looked for without it.
  if (listed < 0 && text.size() >= 6 && IsWide(text[0])) listed = NationByPlace(text.substr(2));
  // A nation is hanzi only: a hanzi broken by heavy print reads as a part
  // and a digit (鄂伦春 read 号5伦春 on the independently drawn cards of
  // documents 1-1000); without its one-byte characters it is one cell a
  // character again.
  if (listed < 0) {
    std::string wide;
    for (std::size_t b = 0; b < text.size(); ++b) {
      if (!IsWide(text[b])) continue;
      wide += text.substr(b, 2);
      ++b;
    }
    if (wide.size() != text.size()) listed = NationByPlace(wide);
    // Both at once: the label's 族 read as another hanzi before a nation
    // whose hanzi broke into a part and a digit (廖1散拉 for 撒拉, varied
    // print, documents 24001-25000).
    if (listed < 0 && wide.size() != text.size() && wide.size() >= 6) listed = NationByPlace(wide.substr(2));
  }
  Store(f.fields.nation, listed >= 0 ? std::string(NationSpelling(listed)) : text);
  f.fields.nation_box = {left, l.right, l.top, l.bottom};
}

}  // namespace

int FindSexLine(FieldLocator& f, int c) {
  const int from = c < 1 ? f.n - 1 : c;
  int d = -1;
  for (int i = std::min(from, f.n - 1); i >= 0 && d < 0; --i)
    if (LooksLikeSexLine(f.Line(i), i)) d = i;
  if (d < 0) {
    if (c < 1) return -1;
    d = c - 1;
    if (!f.Valid(d)) return d;
  }
  int pos = SexOffset(f.Line(d));
  if (pos < 0 && d == 2 && f.Valid(1) && SexOffset(f.Line(1)) >= 0) {
    d = 1;
    pos = SexOffset(f.Line(1));
  }
  CardLineRecord& l = f.Line(d);
  const std::string t = l.Text();
  if (pos < 0) {
    const int end = LabelEnd(l);
    pos = end > 0 ? 2 * (end - 1) : 4;
  }
  if (HasAt(t, static_cast<std::size_t>(pos) + 2, G("男")) || HasAt(t, static_cast<std::size_t>(pos) + 2, G("女")))
    pos += 2;
  Store(f.fields.sex, t.substr(std::min(static_cast<std::size_t>(pos), t.size()), 2));
  const int cell = pos / 2;
  const int m = std::min(l.Cells(), kMaxLineCharacters);
  f.fields.sex_character = {l.L(cell), l.R(cell), MinTop(l.line.boxes.data(), cell, m),
                            MaxBottom(l.line.boxes.data(), cell, m)};
  // Nation.
  if (f.Valid(d - 1) && ContainsGbk(f.Line(d - 1).Text(), G("汉族"))) {
    const CardLineRecord& above = f.Line(d - 1);
    StoreNation(f, G("汉族"), above.left, above);
    return d - 1;
  }
  if (f.Valid(d + 1) && ContainsGbk(f.Line(d + 1).Text(), G("汉族"))) {
    const CardLineRecord& below = f.Line(d + 1);
    StoreNation(f, G("汉族"), below.left, below);
    return d;
  }
  const std::string after = 2 * (cell + 1) <= static_cast<int>(t.size()) ? t.substr(2 * (cell + 1)) : "";
  int start = -1;
  for (int k = 0; k < kNationSpellingCount && start < 0; ++k) {
    const int at = FindGbk(after, NationSpelling(k));
    if (at >= 0) start = cell + 1 + at / 2;
  }
  bool named = start >= 0;
  if (named && HanziAtNationPlaceBefore(l, cell, start)) {
    named = false;
    start = -1;
  }
  if (!named) start = AfterNationLabel(l, cell);
  // What is left of the label in front of the nation: its pieces read as
  // digits, or a "民" or "族" standing further right than its place.
  while (l.Ascii(start) || (!named && (l.Is(start, G("民")) || l.Is(start, G("族"))))) ++start;
  if (!named && !l.Has(start)) {
    StoreNation(f, G("汉族"), l.right - 20, l);
    return d;
  }
  StoreNation(f, CellText(l, start, l.Cells()), l.L(start), l);
  return d;
}

int PickNameLine(FieldLocator& f, int d) {
  if (f.Valid(d - 2) && f.Valid(d - 1)) {
    const CardLineRecord &above = f.Line(d - 1), &two_above = f.Line(d - 2);
    const std::string t1 = above.Text();
    const bool sex_words = ContainsGbk(t1, G("性")) && (ContainsGbk(t1, G("男")) || ContainsGbk(t1, G("女")));
    if ((LineHeight(above) <= 35 && LineHeight(two_above) >= 46) || ContainsGbk(two_above.Text(), G("姓名")) ||
        ContainsGbk(t1, G("民族")) || sex_words)
      return d - 2;
  }
  if (d == 3 && f.Valid(2) && f.Valid(1) && LineHeight(f.Line(2)) < LineHeight(f.Line(1))) return 1;
  return d - 1;
}

namespace {

bool NameCharacter(const CardLineRecord& l, int k) { return l.W(k) > 20 && l.Wide(k) && !l.Is(k, G("姓")); }

// Moves the start back over a name character that the label search took.
int AdjustNameStart(const FieldLocator& f, const CardLineRecord& l, int b) {
  const int m = l.Cells();
  if (m == 2) return 0;
  if (b > 1) {
    const int32_t h = l.H(b);
    if (std::abs(l.H(b - 1) - h) <= (h + 5) / 10 && std::abs(l.H(b - 2) - h) >= h / 4 - 1 &&
        std::abs(l.T(b - 1) - l.T(b)) <= h / 10 && std::abs(l.T(b - 2) - l.T(b - 1)) >= h / 4 &&
        l.W(b) < 2 * l.W(b - 1))
      return b - 1;
  }
  const int32_t sex_left = f.fields.sex_character.left;
  if (b > 2 && f.fields.sex[0] != '\0' && sex_left > l.R(b - 2) && sex_left < l.R(b - 1)) return b - 1;
  if (m == 3 && b == 2) return 1;
  if (b == 1 && m == 3) {
    const int32_t dt = std::abs(l.T(0) - l.T(1)), dh = std::abs(l.H(0) - l.H(1)), dw = std::abs(l.W(0) - l.W(1));
    if (dt <= (l.H(1) + 3) / 7 && dh <= 8 && dw <= 4) return 0;
    if (dt <= (l.H(1) + 3) / 7 && dh <= 8 && dw <= 10 && l.L(0) > 470) return 0;
    if (dt <= 10 && dh <= 8 && dw <= 4) return 0;
  }
  return b;
}

// The first cell of the name behind what is left of a pale label (pieces
// read as "1"s and a last one read 名, 竹 or 艺 as a name character): the
// cell after a gap of label width (38 px or more on the tuning cards, the
// characters of a name standing at most 12 apart) with nothing but the
// name's own spacing after it; `b` when there is none.
int AfterLabelGap(const CardLineRecord& l, int b) {
  constexpr int32_t kLabelGap = 36, kNameGap = 20;
  int widest = -1;
  for (int k = b + 1; l.Has(k); ++k)
    if (widest < 0 || l.Gap(k) > l.Gap(widest)) widest = k;
  if (widest < 0 || l.Gap(widest) < kLabelGap) return b;
  for (int k = widest + 1; l.Has(k); ++k)
    if (l.Gap(k) > kNameGap) return b;
  return widest;
}

}  // namespace

int FindNameLine(FieldLocator& f, int d) {
  int line = -1;
  if (d == 0) return -1;
  if (d == -1) {
    if (!f.Valid(0) || !ContainsGbk(f.Line(0).Text(), G("姓名"))) return -1;
    line = 0;
  } else if (d == 1) {
    line = 0;
  } else {
    line = PickNameLine(f, d);
  }
  if (!f.Valid(line)) return -1;
  CardLineRecord& l = f.Line(line);
  int b = LabelEnd(l);
  while (l.Has(b) && !NameCharacter(l, b)) ++b;
  b = AdjustNameStart(f, l, b);
  b = AfterLabelGap(l, b);
  // A label piece read as a name character (姓名 read 121竹 before 毛桂晓强:
  // a 竹 ending at 468, 34 columns short of the sex at 502).
  while (l.Has(b + 1) && LeftOfValueColumn(f, l, b)) ++b;
  const int m = std::min(l.Cells(), kMaxLineCharacters);
  Store(f.fields.name, WeighedName(l, b));
  f.fields.name_line = {l.L(b), l.right, MinTop(l.line.boxes.data(), b, m), MaxBottom(l.line.boxes.data(), b, m)};
  f.LowerFieldStart(l.L(b));
  return line;
}

}  // namespace mirrit::idcard
