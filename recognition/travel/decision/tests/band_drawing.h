// Test fixture: the rows of a band drawn as text, each cell a filled
// rectangle of its name on '.' background.
#pragma once

#include <string>
#include <vector>

namespace mirrit::travel::testing {

struct Rect {
  char name;
  int left, top, right, bottom;
};

// Rows of a band `width` wide and `height` high with the given rectangles
// drawn in order (later ones over earlier ones).
inline std::vector<std::string> Draw(int width, int height, const std::vector<Rect>& rects) {
  std::vector<std::string> rows(height, std::string(width, '.'));
  for (const Rect& r : rects) {
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) rows[y][x] = r.name;
    }
  }
  return rows;
}

}  // namespace mirrit::travel::testing
