// Test fixture of the line-level rules: a line already decided, each
// character over a cell of its own (a filled rectangle), with the text,
// boxes and length written into the harness's LineResult as DecideLineCells
// leaves them. Boxes default to 8 columns, rows 2..18, 3 columns apart;
// single characters may take their own rows and width.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {

struct CharShape {
  int top = 2;
  int bottom = 18;
  int width = 8;
};

inline std::vector<CellRect> DecidedRects(const std::string& text, const std::map<int, CharShape>& shapes) {
  std::vector<CellRect> rects;
  int left = 2;
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    const auto it = shapes.find(k);
    const CharShape s = it == shapes.end() ? CharShape{} : it->second;
    rects.push_back({left, s.top, left + s.width - 1, s.bottom});
    left += s.width + 3;
  }
  return rects;
}

class DecidedLine {
 public:
  DecidedLine(const std::string& text, int mode, const std::map<int, CharShape>& shapes = {}, int band_height = 24)
      : rects_(DecidedRects(text, shapes)), h(rects_.back().right + 6, band_height, rects_, mode) {
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      const CellRect& b = rects_[k];
      h.result.box[k] = CharBox{static_cast<int16_t>(b.left),
                                static_cast<int16_t>(b.top),
                                static_cast<int16_t>(b.right),
                                static_cast<int16_t>(b.bottom),
                                static_cast<int16_t>(b.right - b.left + 1),
                                static_cast<int16_t>(b.bottom - b.top + 1)};
      h.result.text[k] = text[k];
    }
    h.result.count = static_cast<int>(text.size());
    h.result.capital_top = -1;
    h.result.capital_bottom = -1;
    h.result.curved_digit_top = -1;
    h.result.curved_digit_bottom = 1;
  }

 private:
  std::vector<CellRect> rects_;

 public:
  LineHarness h;
};

}  // namespace mirrit::travel::testing
