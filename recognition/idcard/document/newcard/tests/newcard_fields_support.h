// Test support for the newer card's field rules: line records built cell
// by cell, a front card of such lines, and fields read back as UTF-8.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {

// One character of a line: its text (a hanzi, or an ASCII character that is
// stored doubled) and its box.
struct Char {
  std::string utf8;
  int32_t left, right, top, bottom;
};

inline IdLineRecord Line(const std::vector<Char>& chars) {
  IdLineRecord line;
  std::size_t at = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string g = korvan::text::Gbk(chars[i].utf8);
    line.text[at] = g[0];
    line.text[at + 1] = g.size() > 1 ? g[1] : g[0];
    at += 2;
    line.boxes[4 * i] = chars[i].left;
    line.boxes[4 * i + 1] = chars[i].right;
    line.boxes[4 * i + 2] = chars[i].top;
    line.boxes[4 * i + 3] = chars[i].bottom;
  }
  return line;
}

// A line of equal characters 32 columns apart from column 200, rows
// top..top + height.
inline IdLineRecord Text(const std::string& utf8, int32_t top, int32_t height = 30) {
  std::vector<Char> chars;
  int32_t x = 200;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = static_cast<unsigned char>(utf8[i]) >= 0x80 ? 3 : 1;
    chars.push_back({utf8.substr(i, n), x, x + 28, top, top + height});
    x += 32;
    i += n;
  }
  return Line(chars);
}

struct Card {
  NewLineRecords records{};
  int count = 0;
  void Add(const IdLineRecord& line) { records[static_cast<std::size_t>(count++)].line = line; }
};

inline std::string Field(const char* field, std::size_t size) {
  return korvan::text::GbkToUtf8Lossy(std::string(field, strnlen(field, size)));
}
#define FIELD(f) Field(f, sizeof f)

inline Card FrontCard(const std::string& number, const std::string& birth_line) {
  Card c;
  c.Add(Text(number, 100));
  c.Add(Text("张小明", 600));
  c.Add(Text("男民族回", 540));
  c.Add(Text(birth_line, 470));
  c.Add(Text("浙江省温州市", 400));
  c.Add(Text("鹿城区1号", 350));
  return c;
}

// The sex line as read: the sex and the value 30 rows high and 28 columns
// wide 4 apart, the label characters 18 high (a label cell marked
// "small"), a cell marked "gap:" 40 columns further right (the space after
// the label), one marked "narrow:" 8 wide 2 apart as a piece of a hanzi broken by
// heavy print, one marked "over:" over the columns 4-32 of the cell before
// it, each cell's candidates after its text ("富|畲": read 富, 畲 its second
// candidate).
inline NewLineRecord SexLine(const std::vector<std::string>& cells) {
  NewLineRecord r;
  std::vector<Char> chars;
  int32_t x = 200;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string cell = cells[i];
    const auto marked = [&cell](const std::string& mark) {
      if (cell.rfind(mark, 0) != 0) return false;
      cell = cell.substr(mark.size());
      return true;
    };
    if (marked("gap:")) x += 40;
    const bool small = marked("small:");
    if (marked("narrow:")) {
      chars.push_back({cell, x, x + 8, 540, 570});
      x += 10;
      continue;
    }
    if (marked("over:")) x -= 28;
    std::vector<std::string> candidates;
    for (std::size_t at = 0; at <= cell.size();) {
      const std::size_t bar = std::min(cell.find('|', at), cell.size());
      candidates.push_back(cell.substr(at, bar - at));
      at = bar + 1;
    }
    chars.push_back({candidates[0], x, x + 28, small ? 546 : 540, small ? 564 : 570});
    CellCandidates& c = r.candidates[i];
    for (const std::string& text : candidates) {
      const auto classes = shared::ClassesOfText(text);
      if (classes && !classes->empty())
        c.classes[static_cast<std::size_t>(c.count++)] = static_cast<int16_t>((*classes)[0]);
    }
    x += 32;
  }
  r.line = Line(chars);
  return r;
}

}  // namespace mirrit::idcard::testing
