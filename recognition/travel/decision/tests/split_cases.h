// Table-driven cases of the split rules over one solid cell: the cell runs
// from column 10 over rows 2..17 of a band 10 columns wider than it; a case
// scripts readings of parts of it, prepares the line and the work state,
// and names what the rule answers and appends and where the rest of the
// cell begins.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {

struct SplitPart {
  int left, right;
  const char* chars;
  int score;
};

struct SplitCase {
  const char* what;
  int width;
  std::vector<SplitPart> parts;
  std::function<void(LineHarness&)> setup;
  int answer;
  std::string text;
  int rest_left = -1;  // -1: the cell keeps its left
};

inline void PutText(LineHarness& h, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  std::memcpy(h.result.text, text, n);
  h.result.text[n] = 0;
  h.result.count = n;
}

inline std::function<void(LineHarness&)> After(const char* text) {
  return [=](LineHarness& h) { PutText(h, text); };
}

inline void SetPieces(PieceSet& p, const std::vector<SplitPart>& pieces) {
  p = PieceSet{};
  p.count = static_cast<int>(pieces.size());
  for (int k = 0; k < p.count; ++k) {
    p.left[k] = pieces[k].left;
    p.right[k] = pieces[k].right;
    p.ch[k] = pieces[k].chars[0];
    p.score[k] = pieces[k].score;
  }
}

inline void RunSplitCases(int (*rule)(LineContext&, int), const std::vector<SplitCase>& cases) {
  for (const SplitCase& c : cases) {
    const int right = 10 + c.width - 1;
    LineHarness h(right + 11, 20, {{10, 2, right, 17}});
    for (const SplitPart& p : c.parts) h.ReadBox(0, 0, p.left, 2, p.right, 17, p.chars, {p.score});
    LineContext ctx = h.CellUnderWay(0);
    if (c.setup) c.setup(h);
    EXPECT_EQ(rule(ctx, ctx.current.ch), c.answer) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(h.cells[0].left, c.rest_left < 0 ? 10 : c.rest_left) << c.what;
  }
}

}  // namespace mirrit::travel::testing
