// Recognised lines built by hand for the post-processing tests: characters
// given as text, boxes placed left to right.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/postprocess/line_characters.h"

namespace mirrit::testing {

// Class of one UTF-8 character; ASCII digits, capitals and marks map to
// their classes too.
inline int ClassOf(std::string_view utf8) { return idcard::CharClass(utf8); }

// A character box with its candidates, given best first; the remaining
// entries are past the list's end (class -1), as after re-ranking.
inline idcard::CharRecord Char(std::vector<std::string_view> candidates, std::vector<int> scores, int left,
                               int width = 30, int top = 10, int height = 32) {
  idcard::CharRecord c;
  c.top = static_cast<std::uint16_t>(top);
  c.left = static_cast<std::uint16_t>(left);
  c.width = static_cast<std::uint16_t>(width);
  c.height = static_cast<std::uint16_t>(height);
  for (std::size_t j = 0; j < c.classes.size(); ++j) {
    c.classes[j] = static_cast<std::int16_t>(j < candidates.size() ? ClassOf(candidates[j]) : -1);
    c.scores[j] = static_cast<std::int16_t>(j < scores.size() ? scores[j] : 0x7FFF);
  }
  return c;
}

// A line of characters, one best candidate each with the given score,
// boxes `pitch` apart.
inline std::vector<idcard::CharRecord> Line(std::vector<std::string_view> text, int score = 20, int pitch = 34,
                                            int width = 30) {
  std::vector<idcard::CharRecord> line;
  for (std::size_t i = 0; i < text.size(); ++i)
    line.push_back(Char({text[i]}, {score}, 10 + static_cast<int>(i) * pitch, width));
  return line;
}

// Best classes of a line as text.
inline std::string BestText(const std::vector<idcard::CharRecord>& line) {
  std::string out;
  for (const idcard::CharRecord& c : line) out += shared::ClassText(c.classes[0]);
  return out;
}

}  // namespace mirrit::testing
