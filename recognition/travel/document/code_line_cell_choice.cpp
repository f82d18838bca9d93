#include "recognition/travel/document/code_line_cell_choice.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/document/country_names.h"

namespace mirrit::travel {
namespace {

// The ICAO card (three lines of 30), the passport and the larger visa (two
// of 44), the smaller visa and card (two of 36) and the French national
// card (two of 36: the number of 12 with its check, the given names, the
// birth with its check, the sex and the check of both lines).
constexpr CodeFormat kCard = {
    3,
    30,
    {"cxaaammmmmmmmmdxxxxxxxxxxxxxxx", "9999999s9999999aaaxxxxxxxxxxx9", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
    {2, 15, -1},
    3,
    {{0, 5, 9, 14}, {1, 0, 6, 6}, {1, 8, 6, 14}}};
constexpr CodeFormat kPassport = {
    2,
    44,
    {"Paaaannnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "mmmmmmmmmdaaa9999999s9999999xxxxxxxxxxxxxxd9", nullptr},
    {2, 10, -1},
    4,
    {{1, 0, 9, 9}, {1, 13, 6, 19}, {1, 21, 6, 27}, {1, 28, 14, 42}}};
constexpr CodeFormat kLargeVisa = {
    2,
    44,
    {"Vaaaannnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "mmmmmmmmmdaaa9999999s9999999xxxxxxxxxxxxxxxx", nullptr},
    {2, 10, -1},
    3,
    {{1, 0, 9, 9}, {1, 13, 6, 19}, {1, 21, 6, 27}}};
constexpr CodeFormat kSmallVisa = {
    2,  // lines of
    36,
    {"aaaaannnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "mmmmmmmmmdaaa9999999s9999999xxxxxxxx", nullptr},
    {2, 10, -1},
    3,
    {{1, 0, 9, 9}, {1, 13, 6, 19}, {1, 21, 6, 27}},
};
constexpr CodeFormat kNationalCard = {
    2,  // lines of
    36,
    {"caaaannnnnnnnnnnnnnnnnnnnnnnnnxxxxxx", "mmmmmmmmmmmm9nnnnnnnnnnnnnn9999999s9", nullptr},
    {2, -1, -1},
    2,
    {{1, 0, 12, 12}, {1, 27, 6, 33}},
};

inline constexpr int kFillersEndingNames = 3;

// Digits and the letters printed alike in the code lines' faces.
struct LookAlike {
  char digit;
  char letter;
};
constexpr LookAlike kLookAlikes[] = {{'0', 'O'}, {'0', 'D'}, {'0', 'Q'}, {'1', 'I'},
                                     {'2', 'Z'}, {'5', 'S'}, {'6', 'G'}, {'8', 'B'}};

// The character a position of `kind` reads a candidate `code` as: the
// code, or its look-alike when the position takes that and not the code
// (the first look-alike listed); 0 when it takes neither.
int AsTaken(char kind, int code);

bool Takes(char kind, int code) {
  const bool digit = code >= '0' && code <= '9';
  const bool letter = code >= 'A' && code <= 'Z';
  switch (kind) {
    case 'a':
    case 'n': return letter || code == '<';
    case 'c': return code == 'A' || code == 'C' || code == 'I';
    case 'P':
    case 'V': return code == kind;
    case 'm': return digit || letter || code == '<';
    case 'M': return digit || letter;
    case '9': return digit;
    case 'd': return digit || code == '<';
    case 's': return code == 'M' || code == 'F' || code == '<';
    default: return digit || letter || code == '<';
  }
}

int AsTaken(char kind, int code) {
  if (Takes(kind, code)) return code;
  for (const LookAlike& pair : kLookAlikes) {
    if (code == pair.digit && Takes(kind, pair.letter)) return pair.letter;
    if (code == pair.letter && Takes(kind, pair.digit)) return pair.digit;
  }
  return 0;
}

// What position k of a layout takes: a number has a character first;
// fillers only end it.
char KindAt(const char* layout, int k) {
  const bool number_start = layout[k] == 'm' && (k == 0 || layout[k - 1] != 'm');
  return number_start ? 'M' : layout[k];
}

}  // namespace

std::vector<const CodeFormat*> FormatsOfLines(int lines) {
  if (lines == 3) return {&kCard};
  if (lines == 2) return {&kPassport, &kLargeVisa, &kSmallVisa, &kNationalCard};
  return {};
}

std::string ChooseLineText(const PitchLine& line, const char* layout) {
  std::string text;
  const int n = static_cast<int>(std::strlen(layout));
  int fillers = 0;  // fillers chosen last in a run of names
  for (int k = 0; k < line.cells && k < n; ++k) {
    fillers = layout[k] != 'n' ? 0 : k > 0 && text.back() == '<' ? fillers + 1 : 0;
    if (!line.inked[k]) {
      text += '<';
      continue;
    }
    // Names end in fillers to the field's end: after three, a cell that
    // may be a filler is one (a stamp or a speck across them).
    const CellReading& r = line.readings[k];
    if (fillers >= kFillersEndingNames && std::find(r.code, r.code + r.count, '<') != r.code + r.count) {
      text += '<';
      continue;
    }
    const CellReading& c = line.readings[k];
    int chosen = c.count > 0 ? c.code[0] : '<';
    const char kind = KindAt(layout, k);
    for (int i = 0; i < c.count; ++i) {
      const int taken = AsTaken(kind, c.code[i]);
      if (taken != 0) {
        chosen = taken;
        break;
      }
    }
    text += AsTaken('x', chosen) != 0 ? static_cast<char>(chosen) : '<';
  }
  return text;
}

}  // namespace mirrit::travel

namespace mirrit::travel {

bool LettersAfterNames(const std::string& text, const char* layout) {
  int fillers = 0;
  for (std::size_t k = 0; k < text.size() && layout[k] != '\0'; ++k) {
    if (layout[k] != 'n') {
      fillers = 0;
      continue;
    }
    if (text[k] == '<') {
      ++fillers;
    } else if (fillers >= kFillersEndingNames) {
      return true;
    } else {
      fillers = 0;
    }
  }
  return false;
}

bool SexWritten(const std::string& text, const char* layout) {
  for (std::size_t k = 0; k < text.size() && layout[k] != '\0'; ++k)
    if (layout[k] == 's' && text[k] != 'M' && text[k] != 'F' && text[k] != '<') return false;
  return true;
}

bool IsStateCodeAt(const std::string& text, int at) {
  if (at < 0 || static_cast<std::size_t>(at) + 3 > text.size()) return false;
  const std::string code = text.substr(static_cast<std::size_t>(at), 3);
  // The specimens of the code-line standard are issued by "UTO"; Germany
  // writes "D<<", and the standard's codes of no state (stateless persons,
  // refugees, the United Nations) are codes too.
  static constexpr const char* kOther[] = {"UTO", "D<<", "XXA", "XXB", "XXC", "XXX", "UNO", "UNA", "UNK", "EUE"};
  return CountryNameOfCode(code.c_str()) != nullptr ||
         std::any_of(std::begin(kOther), std::end(kOther), [&](const char* other) { return code == other; });
}

void MendStateCode(const PitchLine& line, int at, std::string* text) {
  if (at < 0 || at + 3 > line.cells || static_cast<std::size_t>(at) + 3 > text->size() || IsStateCodeAt(*text, at))
    return;
  constexpr int kNearest = 3;
  // The first kNearest letters (or fillers) of each cell, nearest first.
  char letters[3][kNearest] = {};
  int32_t distances[3][kNearest] = {};
  int counts[3] = {};
  for (int c = 0; c < 3; ++c) {
    const CellReading& r = line.readings[at + c];
    for (int i = 0; i < r.count && counts[c] < kNearest; ++i) {
      const char code = r.code[i];
      if (!((code >= 'A' && code <= 'Z') || code == '<')) continue;
      letters[c][counts[c]] = code;
      distances[c][counts[c]] = r.distance[i];
      ++counts[c];
    }
  }
  std::string best;
  long best_distance = -1;
  for (int a = 0; a < counts[0]; ++a)
    for (int b = 0; b < counts[1]; ++b)
      for (int c = 0; c < counts[2]; ++c) {
        const std::string code = {letters[0][a], letters[1][b], letters[2][c]};
        if (!IsStateCodeAt(code, 0)) continue;
        const long distance = static_cast<long>(distances[0][a]) + distances[1][b] + distances[2][c];
        if (best_distance >= 0 && distance >= best_distance) continue;
        best = code;
        best_distance = distance;
      }
  if (best_distance >= 0) text->replace(static_cast<std::size_t>(at), 3, best);
}

namespace {

// Whether the line's text and cells reach the field's check digit.
bool FieldInReach(const PitchLine& line, const std::string& text, const CheckedField& field) {
  return text.size() > static_cast<std::size_t>(field.check) && field.check < line.cells;
}

bool FieldCheckHolds(const std::string& text, const CheckedField& field) {
  return CodeCheckDigit(text.c_str() + field.from, field.length) == text[static_cast<std::size_t>(field.check)];
}

// Calls `mend(field, line, text)` for each checked field whose check digit
// the line reaches and whose check fails as read.
template <class Mend>
void ForFieldsFailingTheirChecks(const PitchLine* const* lines, const CodeFormat& format, std::string* texts,
                                 const Mend& mend) {
  for (int f = 0; f < format.checked_count; ++f) {
    const CheckedField& field = format.checked[f];
    std::string& text = texts[field.line];
    const PitchLine& line = *lines[field.line];
    if (FieldInReach(line, text, field) && !FieldCheckHolds(text, field)) mend(field, line, text);
  }
}

}  // namespace

bool ErasedCell(const PitchLine& line, int k) {
  return k >= 0 && k < line.cells && line.inked[k] && line.readings[k].nearest > kErasedCellDistance;
}

void FillErasedCells(const PitchLine* const* lines, const CodeFormat& format, std::string* texts) {
  const auto fill_erased = [&](const CheckedField& field, const PitchLine& line, std::string& text) {
    auto holds = [&] { return FieldCheckHolds(text, field); };
    if (ErasedCell(line, field.check)) return;
    int erased = -1, count = 0;
    for (int k = field.from; k < field.from + field.length; ++k)
      if (ErasedCell(line, k)) {
        erased = k;
        ++count;
      }
    if (count != 1) return;
    const char kind = KindAt(format.layout[field.line], erased);
    const char read = text[static_cast<std::size_t>(erased)];
    char fill = 0;
    int fills = 0;
    const CellReading& r = line.readings[erased];
    for (int i = 0; i < r.count; ++i) {
      const int taken = AsTaken(kind, r.code[i]);
      if (taken == 0 || taken == fill) continue;
      text[static_cast<std::size_t>(erased)] = static_cast<char>(taken);
      if (holds()) {
        fill = static_cast<char>(taken);
        ++fills;
      }
    }
    text[static_cast<std::size_t>(erased)] = fills == 1 ? fill : read;
  };
  ForFieldsFailingTheirChecks(lines, format, texts, fill_erased);
}

namespace {

// A character a cell may read as instead of the one chosen, and how much
// farther it lies.
struct CloseChange {
  int k;
  char code;
  long cost;
};

// The candidates of the cells of `field` (and of its check) that lie
// within kCloseCandidateShare of the distance of the character chosen,
// as the positions take them. Fillers chosen stay: they are told by their
// place and height, not their likeness to a class.
std::vector<CloseChange> CloseChanges(const PitchLine& line, const char* layout, const CheckedField& field,
                                      const std::string& text) {
  std::vector<CloseChange> changes;
  auto add_cell = [&](int k) {
    const char chosen = text[static_cast<std::size_t>(k)];
    if (!line.inked[k] || chosen == '<') return;
    const char kind = KindAt(layout, k);
    const CellReading& r = line.readings[k];
    long chosen_distance = -1;
    for (int i = 0; i < r.count && chosen_distance < 0; ++i)
      if (AsTaken(kind, r.code[i]) == chosen) chosen_distance = r.distance[i];
    if (chosen_distance < 0) return;
    for (int i = 0; i < r.count; ++i) {
      const int taken = AsTaken(kind, r.code[i]);
      if (taken == 0 || taken == '<' || taken == chosen) continue;
      if (r.distance[i] > kCloseCandidateShare * static_cast<double>(chosen_distance)) continue;
      if (std::any_of(changes.begin(), changes.end(),
                      [&](const CloseChange& c) { return c.k == k && c.code == taken; }))
        continue;
      changes.push_back({k, static_cast<char>(taken), r.distance[i] - chosen_distance});
    }
  };
  for (int k = field.from; k < field.from + field.length; ++k) add_cell(k);
  add_cell(field.check);
  return changes;
}

}  // namespace

void ChooseCloseCandidatesByChecks(const PitchLine* const* lines, const CodeFormat& format, std::string* texts) {
  const auto choose_close = [&](const CheckedField& field, const PitchLine& line, std::string& text) {
    auto holds = [&] { return FieldCheckHolds(text, field); };
    const std::vector<CloseChange> changes = CloseChanges(line, format.layout[field.line], field, text);
    // The changes of one cell or two that make the check hold: the
    // cheapest is taken when no other costs as little.
    long best = -1, second = -1;
    std::size_t best_a = 0, best_b = 0;
    auto consider = [&](std::size_t a, std::size_t b) {
      const CloseChange& x = changes[a];
      const CloseChange& y = changes[b];
      if (a != b && x.k == y.k) return;
      const char was_x = text[static_cast<std::size_t>(x.k)], was_y = text[static_cast<std::size_t>(y.k)];
      text[static_cast<std::size_t>(x.k)] = x.code;
      text[static_cast<std::size_t>(y.k)] = y.code;
      const bool held = holds();
      text[static_cast<std::size_t>(y.k)] = was_y;
      text[static_cast<std::size_t>(x.k)] = was_x;
      if (!held) return;
      const long cost = x.cost + (a != b ? y.cost : 0);
      if (best < 0 || cost < best) {
        second = best;
        best = cost;
        best_a = a;
        best_b = b;
      } else if (second < 0 || cost < second) {
        second = cost;
      }
    };
    for (std::size_t a = 0; a < changes.size(); ++a)
      for (std::size_t b = a; b < changes.size(); ++b) consider(a, b);
    if (best < 0 || second == best) return;
    text[static_cast<std::size_t>(changes[best_a].k)] = changes[best_a].code;
    text[static_cast<std::size_t>(changes[best_b].k)] = changes[best_b].code;
  };
  ForFieldsFailingTheirChecks(lines, format, texts, choose_close);
}

}  // namespace mirrit::travel
