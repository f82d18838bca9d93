// Steps 2 and 3 of the newer card front: the name line and the name,
// its surname and given name put right from their cells' candidates.
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/idcard/postprocess/surname_weighing.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard::new_front {
using shared::ClassText;
using shared::CountDigitCells;
using shared::KeepGbkOnly;

// Step 2: the name line, two above the first line of mostly digits.
int FindNameLine(const NewLineRecords& records, int count) {
  int n = -1;
  for (int i = 1; i < count; ++i) {
    const LineView v(records[static_cast<std::size_t>(i)].line);
    const int digits = CountDigitCells(v.text(), v.cells);
    if (2 * digits > v.cells && digits > 3) {
      n = i - 2;
      break;
    }
  }
  if (n < 0) {
    for (int i = 1; i < count && n < 0; ++i)
      if (LineView(records[static_cast<std::size_t>(i)].line).cells > 0) n = i;
  }
  if (n <= 0 || count - n < 4) n = 1;
  return n;
}

namespace {

// A name's first character read as a hanzi that is no surname (吕 read 昌,
// 吴 read 昊) takes the best of its next candidates that may be one beside
// the cell after it (`next`, -1 when none). Answers the class taken.
constexpr int kSurnameCandidates = 4;

int SurnameFromCandidates(const CellCandidates& cell, int next) {
  const int read = cell.classes[0];
  if (cell.count < 2 || IsSurnameClass(read)) return read;
  for (int k = 1; k < std::min(cell.count, kSurnameCandidates); ++k) {
    const int cls = cell.classes[static_cast<std::size_t>(k)];
    if (CandidateMayBeSurname(cls, next) && ClassText(cls).size() == 2) return cls;
  }
  return read;
}

// A name of four hanzi all but always starts with a two-character surname:
// where its first character begins one (钟 of 钟离, 南 of 南宫) and its
// second is read as another character (离 read 高, 宫 read 富), the second
// takes the best of its next candidates that completes the surname.
// Answers the class taken.
constexpr int kCompoundSurnameHanzi = 4;

int CompoundSurnameSecondHalf(int first, const CellCandidates& cell) {
  const int read = cell.classes[0];
  if (cell.count < 2 || SpellsCompoundSurname(first, read)) return read;
  for (int k = 1; k < std::min(cell.count, kSurnameCandidates); ++k) {
    const int cls = cell.classes[static_cast<std::size_t>(k)];
    if (SpellsCompoundSurname(first, cls) && ClassText(cls).size() == 2) return cls;
  }
  return read;
}

// The same name whose second character is the second half of a
// two-character surname and whose first was read as another character
// (皇甫 read 童甫): the first takes the best of its next candidates that
// begins the surname with it. Answers the class taken.
int CompoundSurnameFirstHalf(const CellCandidates& cell, int second) {
  const int read = cell.classes[0];
  if (cell.count < 2 || SpellsCompoundSurname(read, second)) return read;
  for (int k = 1; k < std::min(cell.count, kSurnameCandidates); ++k) {
    const int cls = cell.classes[static_cast<std::size_t>(k)];
    if (SpellsCompoundSurname(cls, second) && ClassText(cls).size() == 2) return cls;
  }
  return read;
}

// Given-name characters heavy print turns into look-alikes rare in names:
// 凤 read 风 (the inner 又 filled towards 乂). The name's character takes
// the look-alike when it is the cell's next candidate (on independently
// drawn fronts 凤 was always the second candidate of a 风).
struct NameLookAlike {
  const char* read;
  const char* meant;
};
constexpr NameLookAlike kNameLookAlikes[] = {{"风", "凤"}};
constexpr int kNameLookAlikeRank = 1;

// Look-alikes that next to never stand in a given name, read for a common
// name character that is not among their candidates: on independently
// drawn fronts of heavy sans print (renderer seeds 10001-11000) 颖 read 颍,
// 珍 read 畛 and 轸, 轩 read 轷, once each, the eight candidates holding
// only further rare look-alikes (颍 颗 赖 预; 畛 轸 诊 玲; 轷 杆 秆 耔).
constexpr NameLookAlike kRareNameLookAlikes[] = {{"颍", "颖"}, {"畛", "珍"}, {"轸", "珍"}, {"轷", "轩"}};

// A given name's character read as a hanzi rare in given names whose
// look-alike common in them lies near among its next candidates (宇 read
// 字 at 16 beside 17, 刚 read 副 at 32 beside 33, 清 read 渭 at 23 beside
// 23, 海 read 沟 at 43 beside 51) takes the look-alike: the classifier
// cannot tell the two apart, the name can. A read hanzi common in given
// names stays, and so does one whose candidates near it hold none.
constexpr int kGivenNameCandidates = 4;
constexpr int kGivenNameReach = 15;

int CommonGivenNameFromCandidates(const CellCandidates& cell) {
  const int read = cell.classes[0];
  if (cell.count < 2 || ClassText(read).size() != 2 || TextHoldsClass(shared::CommonGivenNameHanzi(), read))
    return read;
  for (int k = 1; k < std::min(cell.count, kGivenNameCandidates); ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (cell.scores[at] - cell.scores[0] > kGivenNameReach) break;
    const int cls = cell.classes[at];
    if (ClassText(cls).size() == 2 && TextHoldsClass(shared::CommonGivenNameHanzi(), cls)) return cls;
  }
  return read;
}

void GivenNameFromCandidates(const CellCandidates& cell, std::string& text) {
  if (cell.count > 0 && text == ClassText(cell.classes[0])) text = ClassText(CommonGivenNameFromCandidates(cell));
  for (const NameLookAlike& l : kNameLookAlikes)
    if (text == G(l.read) && CandidateRank(cell, G(l.meant), kNameLookAlikeRank + 1) == kNameLookAlikeRank)
      text = G(l.meant);
  for (const NameLookAlike& l : kRareNameLookAlikes)
    if (text == G(l.read)) text = G(l.meant);
}

}  // namespace

// Step 3: the name, after the (smaller) label characters, and after any
// label piece that stands left of the column the values start at
// (`value_column`, 0 when unknown): a label printed as large as the value
// and close to it (姓名 before 小帮 read 名小帮) is no part of the name.
void LocateName(const NewLineRecord& record, const LineView& v, int32_t value_column, IdCardFields& f) {
  if (v.cells < 2) return;
  const int32_t reference = v.height(v.cells - 2);
  int start = 0;
  while (start < v.cells && 5 * v.height(start) <= 4 * reference) ++start;
  if (start >= v.cells - 2) start = 0;
  while (value_column > 0 && start < v.cells - 2 && (v.left(start) + v.right(start)) / 2 < value_column) ++start;
  std::string cells(v.cell(start), static_cast<std::size_t>(2 * (v.cells - start)));
  int hanzi = 0;
  for (int c = start; c < v.cells; ++c) hanzi += v.wide(c) ? 1 : 0;
  int seen = 0, surname = -1, surname_cells = 1, surname_cell = -1;
  for (int c = start; c < v.cells; ++c) {
    if (!v.wide(c)) continue;
    std::string text(v.cell(c), 2);
    const CellCandidates& candidates = record.candidates[static_cast<std::size_t>(c)];
    if (candidates.count > 0 && seen == 0) {
      const CellCandidates* next = c + 1 < v.cells ? &record.candidates[static_cast<std::size_t>(c + 1)] : nullptr;
      surname = SurnameFromCandidates(candidates, next != nullptr && next->count > 0 ? next->classes[0] : -1);
      surname_cell = c;
      text = ClassText(surname);
    } else if (seen > 0) {
      if (candidates.count > 0 && seen == 1) {
        const int second = hanzi == kCompoundSurnameHanzi ? CompoundSurnameSecondHalf(surname, candidates)
                                                          : candidates.classes[0];
        if (hanzi == kCompoundSurnameHanzi) {
          text = ClassText(second);
          const int first =
              surname_cell >= 0
                  ? CompoundSurnameFirstHalf(record.candidates[static_cast<std::size_t>(surname_cell)], second)
                  : surname;
          if (first != surname && SpellsCompoundSurname(first, second)) {
            surname = first;
            cells.replace(static_cast<std::size_t>(2 * (surname_cell - start)), 2, ClassText(first));
          }
        }
        // The second half of a two-character surname is no given name.
        if (SpellsCompoundSurname(surname, second)) surname_cells = 2;
      }
      if (seen >= surname_cells) GivenNameFromCandidates(candidates, text);
    }
    ++seen;
    if (text.size() == 2) cells.replace(static_cast<std::size_t>(2 * (c - start)), 2, text);
  }
  KeepGbkOnly(cells.data());
  cells.resize(std::strlen(cells.c_str()));
  if (cells.size() >= 4 && cells.size() <= 13) Put(f.name, cells);
  f.name_line = {v.left(start), v.right(v.cells - 1), record.box.top, record.box.bottom};
}

}  // namespace mirrit::idcard::new_front
