// Steps 6 and 7 of the newer card front, both read from the sex line: the
// sex, and the nation printed after it.
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/nation_by_glyphs.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard::new_front {
using korvan::text::Gbk;
using shared::FindGbkText;

namespace {


// The sex cell, -1 when the line has none: the first cell read 男 or 女.
// The value stands first on its line; the pale label after it may read as
// either (民 read 男 on a front of a woman).
int SexCell(const LineView& v) {
  static const std::string male = Gbk("男"), female = Gbk("女");
  for (int i = 0; i < v.cells; ++i)
    if (v.wide(i) && (std::strncmp(v.cell(i), male.c_str(), 2) == 0 || std::strncmp(v.cell(i), female.c_str(), 2) == 0))
      return i;
  return -1;
}

}  // namespace

// The column the values start at: the left of the sex line's value, 0
// when the line has none among its first three cells (only the label 性别
// stands before it; a 男 further on is the label 民 misread).
int32_t ValueColumn(const LineView& sex_line) {
  const int cell = SexCell(sex_line);
  return cell >= 0 && cell <= 2 ? sex_line.left(cell) : 0;
}

// Step 6: the sex character, else character 17 of the number.
void LocateSex(const LineView& v, IdCardFields& f) {
  static const std::string male = Gbk("男"), female = Gbk("女");
  const int sex = SexCell(v);
  if (sex >= 0) return Put(f.sex, std::string(v.cell(sex), 2));
  if (std::strlen(f.id_number) != 18 || f.id_number[16] < '0' || f.id_number[16] > '9') return;
  Put(f.sex, (f.id_number[16] - '0') % 2 == 0 ? female : male);
}

namespace {

// Step 7, the nation. The value is printed as large as the sex, after the
// smaller label 民族 and a wide space: the value is the run of cells at the
// line's end (after the sex) whose gaps are narrower than half a character,
// each character one cell read as a hanzi or the narrow pieces heavy print
// broke it into (鄂 read 9 9 3 3), which no reading spells. Measured on
// independently drawn fronts: the label ends 46-98 columns before the
// value, characters of a value stand 2-5 apart and a broken one's pieces
// 0-3 apart, for characters 35-43 wide.
constexpr int kUnknownCell = -1;


// The width of a character of the line: the sex's, else the median height
// of the cells read as hanzi (a hanzi is about as wide as high); 0 when
// there is none.
int32_t CharacterWidth(const LineView& v, int sex) {
  if (sex >= 0) return v.right(sex) - v.left(sex);
  std::vector<int32_t> heights;
  for (int i = 0; i < v.cells; ++i)
    if (v.wide(i)) heights.push_back(v.height(i));
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
  return heights[heights.size() / 2];
}

// A cell whose columns lie three quarters or more within the cell before
// it reads ink that cell read already (塔吉克 read 塔蓉吉克, 蓉 over
// columns 268-297 of 塔's 258-293): no character of its own.
bool OverReadCell(const LineView& v, int i) {
  const int32_t overlap = std::min(v.right(i), v.right(i - 1)) - std::max(v.left(i), v.left(i - 1));
  return 4 * overlap >= 3 * (v.right(i) - v.left(i));
}

// The value's characters: a cell index each, kUnknownCell for a character
// read as pieces, none for a cell over the one before it. A hanzi cell
// narrower than seven tenths of a character counts as a piece; pieces join
// while their union is at most 1.25 characters wide, and a group narrower
// than two fifths of a character is dropped as a speck.
std::vector<int> NationValueCells(const LineView& v) {
  std::vector<int> units;
  const int sex = SexCell(v);
  const int32_t w = CharacterWidth(v, sex);
  if (w <= 0 || v.cells <= sex + 1) return units;
  int32_t tall = 0;
  for (int i = sex + 1; i < v.cells; ++i) tall = std::max(tall, v.height(i));
  // A hanzi shorter than four fifths of the value's tallest is the label's
  // (民族 read as one, joined to the value), and so is a 族.
  static const std::string zu = Gbk("族");
  const auto in_value = [&](int i) {
    return !v.wide(i) || (5 * v.height(i) >= 4 * tall && std::strncmp(v.cell(i), zu.c_str(), 2) != 0);
  };
  int first = v.cells - 1;
  while (first > sex + 1 && 2 * (v.left(first) - v.right(first - 1)) < w && in_value(first - 1)) --first;
  int32_t piece_left = -1, piece_right = -1;
  const auto close_pieces = [&] {
    if (piece_left >= 0 && 5 * (piece_right - piece_left) >= 2 * w) units.push_back(kUnknownCell);
    piece_left = piece_right = -1;
  };
  for (int i = first; i < v.cells; ++i) {
    if (i > first && OverReadCell(v, i)) continue;
    if (v.wide(i) && 10 * (v.right(i) - v.left(i)) >= 7 * w) {
      close_pieces();
      units.push_back(i);
      continue;
    }
    if (piece_left >= 0 && 4 * (v.right(i) - piece_left) > 5 * w) close_pieces();
    if (piece_left < 0) piece_left = v.left(i);
    piece_right = std::max(piece_right, v.right(i));
  }
  close_pieces();
  return units;
}

// The nation of as many characters as `cells` whose every character is
// among its cell's first five candidates, the one with the smallest sum of
// ranks; -1 when none is, when two tie or when a character was read as
// pieces.
constexpr int kNationRanks = 5;
int NationFromCandidates(const NewLineRecord& record, const std::vector<int>& cells) {
  if (std::find(cells.begin(), cells.end(), kUnknownCell) != cells.end()) return -1;
  LeastCostName least;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int cost = 0;
    for (std::size_t j = 0; j < cells.size() && cost >= 0; ++j) {
      const int rank = CandidateRank(record.candidates[static_cast<std::size_t>(cells[j])], name + 2 * j, kNationRanks);
      cost = rank < 0 ? -1 : cost + rank;
    }
    if (cost >= 0) least.Offer(k, cost);
  }
  return least.Answer();
}

// Else the nation whose characters the cells' candidates hold in most
// places, all eight candidates weighed (the least sum of ranks on equal
// places, none on a tie): one place of one or two characters, two of more.
// Before it, a value of clean sans print no listed nation spelled fell to
// 汉: 撒拉 read 撤控 (撒 the third candidate of 撤, 拉 none of 控's eight),
// and a lone 畲 of heavy print read 瘠 held 畲 as its eighth candidate.
int NationByCandidatePlaces(const NewLineRecord& record, const std::vector<int>& cells) {
  const int needed = cells.size() <= 2 ? 1 : 2;
  int best = -1, best_places = 0, best_cost = 0;
  bool tie = false;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int places = 0, cost = 0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
      if (cells[j] == kUnknownCell) continue;
      const int rank =
          CandidateRank(record.candidates[static_cast<std::size_t>(cells[j])], name + 2 * j, kNewCellCandidates);
      if (rank < 0) continue;
      ++places;
      cost += rank;
    }
    if (places < needed) continue;
    if (best < 0 || places > best_places || (places == best_places && cost < best_cost)) {
      best = k;
      best_places = places;
      best_cost = cost;
      tie = false;
    } else if (places == best_places && cost == best_cost && NationOfSpelling(k) != NationOfSpelling(best)) {
      tie = true;
    }
  }
  return tie ? -1 : best;
}

// Else the nation of as many characters whose characters the cells' glyphs
// lie nearest, each at most kMaxLookAlikePercent farther than from the
// character read (a lone 畲 of touching print read 亩, its eight candidates
// 亩 富 窗 言 育 官 宙 甯, fell to 汉); none where a cell was read as pieces or
// has no glyph, or where two nations lie equally near.
int NationByGlyphs(const NewLineRecord& record, const LineView& v, const std::vector<int>& cells) {
  std::vector<PlaceCell> read;
  for (int i : cells) {
    const auto at = static_cast<std::size_t>(i);
    if (i == kUnknownCell || !v.wide(i) || !record.line.has_glyph[at]) return -1;
    read.push_back({std::string(v.cell(i), 2), {}, record.line.glyphs[at], true});
  }
  return idcard::NationByGlyphs(read, ModelGlyphLikeness());
}

// The nation from the value cells: the name they read, else the name their
// candidates hold, else the name they agree with in most places (a
// character read as pieces agreeing with none), first by what they read,
// then by their candidates, else the name their glyphs lie nearest.
int NationFromValueCells(const NewLineRecord& record, const LineView& v) {
  const std::vector<int> cells = NationValueCells(v);
  if (cells.empty() || cells.size() > 4) return -1;
  std::string read;
  for (int i : cells) read.append(i == kUnknownCell ? "??" : std::string(v.cell(i), 2));
  for (int k = 0; k < kNationSpellingCount; ++k)
    if (NationSpelling(k) != nullptr && read == NationSpelling(k)) return k;
  const int by_candidates = NationFromCandidates(record, cells);
  if (by_candidates >= 0) return by_candidates;
  const int by_place = NationByPlace(read);
  if (by_place >= 0) return by_place;
  const int by_candidate_places = NationByCandidatePlaces(record, cells);
  return by_candidate_places >= 0 ? by_candidate_places : NationByGlyphs(record, v, cells);
}

}  // namespace

// Else the listed nation on the line that ends last (the value follows the
// label, which may read as one: 族 as 京), "汉族" without one.
void LocateNation(const NewLineRecord& record, const LineView& v, IdCardFields& f) {
  static const std::string zu = Gbk("族");
  const int value = NationFromValueCells(record, v);
  if (value >= 0) return Put(f.nation, NationSpelling(value) + zu);
  int last = -1;
  const char* last_end = nullptr;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* nation = NationSpelling(k);
    const char* at = nation != nullptr ? FindGbkText(v.text(), nation) : nullptr;
    if (at == nullptr) continue;
    const char* end = at + std::strlen(nation);
    if (last < 0 || end > last_end) {
      last = k;
      last_end = end;
    }
  }
  if (last >= 0) return Put(f.nation, NationSpelling(last) + zu);
  // A nation of several characters with one misread: the text after the
  // label's "族" (or after the sex, when the pale label was lost).
  const std::string line = v.text();
  for (const char* after : {"族", "男", "女"}) {
    const int at = FindGbk(line, G(after));
    if (at < 0) continue;
    const int near = NationByPlace(line.substr(static_cast<std::size_t>(at) + 2));
    if (near >= 0) return Put(f.nation, NationSpelling(near) + zu);
    break;
  }
  Put(f.nation, Gbk("汉族"));
}

}  // namespace mirrit::idcard::new_front
