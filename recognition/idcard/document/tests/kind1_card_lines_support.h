// Test support for the kind-1 line and field rules: read lines built cell
// by cell, and a card as the line reader hands it over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/tests/field_test_support.h"

namespace mirrit::idcard::testing {

// A read line built cell by cell: each cell's text (a Chinese character or
// one ASCII character, written twice) and its left and right; top and
// bottom shared unless given.
struct Cell {
  std::string utf8;
  int32_t left, right;
  int32_t top = 0, bottom = 0;
  char digit = '\0';              // the best digit among the cell's candidates
  std::string alternatives = "";  // the cell's next candidates (Chinese characters)
};

inline CardLineRecord Line(const std::vector<Cell>& cells, int16_t top, int16_t bottom) {
  CardLineRecord r;
  std::string text;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Cell& c = cells[k];
    const std::string g = korvan::text::Gbk(c.utf8);
    text += g.size() == 1 ? g + g : g;
    r.line.boxes[4 * k] = c.left;
    r.line.boxes[4 * k + 1] = c.right;
    r.line.boxes[4 * k + 2] = c.top ? c.top : top;
    r.line.boxes[4 * k + 3] = c.bottom ? c.bottom : bottom;
    r.line.digit[k] = c.digit != '\0' || g.size() != 1 ? c.digit : g[0];
    const std::string a = korvan::text::Gbk(c.alternatives);
    std::copy_n(a.begin(), std::min<std::size_t>(a.size(), 2 * kCellAlternatives),
                r.line.alternatives.begin() + static_cast<std::ptrdiff_t>(2 * kCellAlternatives * k));
  }
  std::copy(text.begin(), text.end(), r.line.text.begin());
  r.left = static_cast<int16_t>(cells.empty() ? 0 : cells.front().left);
  r.right = static_cast<int16_t>(cells.empty() ? 0 : cells.back().right);
  r.top = top;
  r.bottom = bottom;
  return r;
}

// Cells of `text` from column `left`, `width` wide and `gap` apart; digits
// and letters are narrower.
inline std::vector<Cell> Cells(const std::string& utf8, int32_t left, int32_t width = 36, int32_t gap = 4) {
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = lead < 0x80 ? 1 : 3;
    const int32_t w = n == 1 ? width / 2 : width;
    cells.push_back({utf8.substr(i, n), left, left + w});
    left += w + gap;
    i += n;
  }
  return cells;
}

inline std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// `before`, then one cell read as `read` whose next candidates are
// `alternatives`, then `after`, from column 532.
inline std::vector<Cell> WithCandidates(const char* before, const char* read, const char* alternatives,
                                        const char* after) {
  std::vector<Cell> cells = Cells(before, 532);
  const int32_t left = cells.empty() ? 532 : cells.back().right + 4;
  cells.push_back({read, left, left + 36, 0, 0, '\0', alternatives});
  return Join(cells, Cells(after, left + 40));
}

// A card as the line reader hands it over.
inline std::vector<CardLineRecord> Card(int16_t number_top) {
  return {
      Line(Join(Cells("姓名", 412), Cells("张三丰", 532)), 618, 656),
      Line(Join(Join(Cells("性别", 412), Cells("男", 532)), Join(Cells("民族", 644), Cells("汉", 741))), 554, 592),
      Line(Join(Cells("出生", 412), Cells("1980年2月15日", 537)), 489, 526),
      Line(Join(Cells("住址", 412), Cells("北京市海淀区中关村大街", 532)), 424, 463),
      Line(Cells("27号", 532), 368, 406),
      Line(Join(Join(Cells("有效期限", 412), Cells("2005年03月01日", 572)), Cells("20年", 956)), 199, 236),
      Line(Join(Cells("编号", 412), Cells("110105198002151232", 534, 24, 4)), number_top,
           static_cast<int16_t>(number_top + 40)),
  };
}

// The fields the kind-1 rules locate on `lines`.
inline IdCardFields Located(std::vector<CardLineRecord>& lines) {
  IdCardFields f{};
  CardReadingState state;
  LocateFields(lines.data(), static_cast<int>(lines.size()), f, state);
  return f;
}

// The address of the card above whose second address line is `cells`.
inline std::string AddressWithSecondLine(const std::vector<Cell>& cells) {
  auto lines = Card(113);
  lines[4] = Line(cells, 368, 406);
  return Utf8Of(Located(lines).address);
}

// The address of the card above with two more lines, `second` and `third`.
inline std::string AddressWithLines(const std::vector<Cell>& second, const std::vector<Cell>& third) {
  auto lines = Card(113);
  lines[4] = Line(second, 368, 406);
  lines.insert(lines.begin() + 5, Line(third, 303, 341));
  return Utf8Of(Located(lines).address);
}

}  // namespace mirrit::idcard::testing
