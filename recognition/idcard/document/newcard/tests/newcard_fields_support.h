// Test support for the newer card's field rules: line records built cell
// by cell, a front card of such lines, and fields read back as UTF-8.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"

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

}  // namespace mirrit::idcard::testing
