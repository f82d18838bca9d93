/*
 * Slides over the address cells looking for two hanzi followed by a street or estate word, and
 * repairs the pair when it is one character away from a listed name. The listed names compete by
 * how near the doubtful cell's glyph lies to the character they would put there. Repairs are made
 * in place, so later positions see the corrected cells.
 */
#include "recognition/idcard/document/fields/common_street_names.h"

#include <cstddef>
#include <string>

#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard {
namespace {

// The names the country gives most of its streets, roads and estates.
constexpr const char* kStreetNames[] = {"人民", "解放", "建设", "中山", "和平", "胜利", "文化", "友谊", "光明",
                                        "新华", "长江", "黄河", "东风", "朝阳", "青年", "幸福", "振兴", "团结",
                                        "红旗", "前进", "向阳", "民主", "工农", "复兴", "建国", "跃进", "新兴",
                                        "繁荣", "育才", "健康", "红星", "东方", "利民", "兴华", "滨河", "站前"};

// What follows such a name. 街 before 道 is a subdistrict's 街道, named
// after anything (东凤街道), and is no street's word.
constexpr const char* kOneCellEnds[] = {"路", "街", "巷", "村"};
constexpr const char* kTwoCellEnds[] = {"小区", "社区", "大街", "大道", "新村", "花园"};

bool IsHanziCell(const PlaceCell& c) { return c.text.size() == 2 && IsWide(c.text[0]); }

// Compares cell j + k with the k-th two-byte character of gbk; running past the last cell counts
// as no match.
bool CellsRead(const std::vector<PlaceCell>& cells, std::size_t j, const char* gbk, std::size_t count) {
  if (j + count > cells.size()) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (cells[j + k].text.compare(0, 2, gbk + 2 * k, 2) != 0) return false;
  return true;
}

bool StreetWordAt(const std::vector<PlaceCell>& cells, std::size_t j) {
  for (const char* w : kTwoCellEnds)
    if (CellsRead(cells, j, G(w), 2)) return true;
  // 街 alone would match 街道 too, so that pair is ruled out before the answer is given.
  for (const char* w : kOneCellEnds)
    if (CellsRead(cells, j, G(w), 1)) return !(CellsRead(cells, j, G("街道"), 2));
  return false;
}

bool IsStreetName(const std::vector<PlaceCell>& cells, std::size_t j) {
  for (const char* name : kStreetNames)
    if (CellsRead(cells, j, G(name), 2)) return true;
  return false;
}

}  // namespace

bool ReadCommonStreetNames(std::vector<PlaceCell>& cells, const GlyphLikeness& likeness) {
  bool changed = false;
  for (std::size_t j = 0; j + 2 < cells.size(); ++j) {
    if (!IsHanziCell(cells[j]) || !IsHanziCell(cells[j + 1]) || !StreetWordAt(cells, j + 2) || IsStreetName(cells, j))
      continue;
    const char* best = nullptr;
    std::size_t best_cell = 0;
    int best_farther = 0;
    bool tie = false;
    for (const char* name : kStreetNames) {
      const char* gbk = G(name);
      const bool first = CellsRead(cells, j, gbk, 1), second = CellsRead(cells, j + 1, gbk + 2, 1);
      // Exactly one character must match; with neither read, nothing supports the name.
      if (first == second) continue;
      // k is the cell that did not match, the only one that may be replaced.
      const std::size_t k = first ? 1 : 0;
      const int farther = likeness.PercentFarther(cells[j + k], std::string(gbk + 2 * k, 2));
      if (farther < 0 || farther > kMaxLookAlikePercent || (best != nullptr && farther > best_farther)) continue;
      // A nearer name clears an earlier tie: distances 20, 20, 12 end with the third name and no
      // tie.
      tie = best != nullptr && farther == best_farther;
      if (tie) continue;
      best = gbk;
      best_cell = k;
      best_farther = farther;
    }
    if (best == nullptr || tie) continue;
    // For 幸摇小区 best_cell is 1, so bytes 2 and 3 of 幸福 replace 摇.
    cells[j + best_cell].text.assign(best + 2 * best_cell, 2);
    changed = true;
  }
  return changed;
}

}  // namespace mirrit::idcard
