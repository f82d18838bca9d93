// Authority lines built cell by cell for the back's issuing-authority
// tests, at a pitch of 37 columns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {

inline constexpr int32_t kPitch = 37;
inline constexpr int32_t kLineLeft = 400;

inline int16_t ClassOf(const std::string& utf8) {
  const auto cls = shared::ClassesOfText(utf8);
  return cls && cls->size() == 1 ? static_cast<int16_t>((*cls)[0]) : int16_t{-1};
}

// A read authority line. Each character of `read` is a whole hanzi cell in
// a place of its own, except that a group in brackets, "[1川2|2]", is cut
// pieces (or a hanzi cut with them) spread evenly over the given number of
// places, each cell half as wide as its share. `candidates` gives the further candidates of a cell by its
// index, after its own reading.
inline NewLineRecord Authority(const std::string& read,
                               const std::map<int, std::vector<std::string>>& candidates = {}) {
  NewLineRecord r{};
  r.box = {kLineLeft, kLineLeft + 700, 100, 135};
  int cell = 0;
  int32_t place = 0;
  const auto add = [&](const std::string& c, int32_t left, int32_t width) {
    const std::string g = korvan::text::Gbk(c);
    const auto i = static_cast<std::size_t>(cell);
    r.line.text[2 * i] = g[0];
    r.line.text[2 * i + 1] = g.size() > 1 ? g[1] : g[0];
    r.line.boxes[4 * i] = left;
    r.line.boxes[4 * i + 1] = left + width;
    r.line.boxes[4 * i + 2] = 100;
    r.line.boxes[4 * i + 3] = 134;
    CellCandidates& k = r.candidates[i];
    k.classes[0] = ClassOf(c);
    k.count = 1;
    const auto more = candidates.find(cell);
    if (more != candidates.end())
      for (const std::string& m : more->second) k.classes[static_cast<std::size_t>(k.count++)] = ClassOf(m);
    ++cell;
  };
  for (std::size_t i = 0; i < read.size();) {
    if (read[i] != '[') {
      const std::string c = Utf8Characters(read.substr(i, 3)).front();
      add(c, kLineLeft + place * kPitch, 33);
      ++place;
      i += c.size();
      continue;
    }
    const std::size_t bar = read.find('|', i), close = read.find(']', i);
    const std::vector<std::string> pieces = Utf8Characters(read.substr(i + 1, bar - i - 1));
    const int32_t places = std::stoi(read.substr(bar + 1, close - bar - 1));
    const int32_t each = places * kPitch / static_cast<int32_t>(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p)
      add(pieces[p], kLineLeft + place * kPitch + static_cast<int32_t>(p) * each, each / 2);
    place += places;
    i = close + 1;
  }
  return r;
}

struct AuthorityCase {
  std::string what, read, want;
};

// Each line read as `read` (with the place list loaded by the caller) gives
// the authority `want`.
inline void ExpectAuthorities(std::initializer_list<AuthorityCase> cases) {
  for (const AuthorityCase& c : cases) {
    NewLineRecord record = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), c.want) << c.what;
  }
}

}  // namespace mirrit::idcard::testing
