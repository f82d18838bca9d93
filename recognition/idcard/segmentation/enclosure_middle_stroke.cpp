#include "recognition/idcard/segmentation/enclosure_middle_stroke.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

// The enclosure stands in the glyph's upper rows: its sides are taken
// above 45 % of the glyph's height (思's and 恩's 心 starts lower), its three
// strokes across (top, middle, floor) above 62 %. A row across covers four
// fifths of the enclosure's width; the middle is the band a sixth of the
// enclosure wide about its centre.
constexpr int kSidesPercent = 45, kStrokesPercent = 62;
constexpr int kLeastSide = 8;

bool Ink(const LineReadingState& line, int x, int y) {
  if (x < 0 || y < 0 || x >= line.label_width || y >= line.label_height) return false;
  return line.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.label_width) +
                     static_cast<std::size_t>(x)] != 0;
}

int ClassOf(const char* utf8) {
  const auto k = shared::ClassesOfText(utf8);
  return k && k->size() == 1 ? (*k)[0] : -1;
}

}  // namespace

EnclosureMiddle EnclosureMiddleOf(const LineReadingState& line, const CharRecord& r) {
  if (line.labels == nullptr) return EnclosureMiddle::kUnknown;
  const int left = r.left, top = r.top, w = r.width, h = r.height;
  if (w < kLeastSide || h < kLeastSide) return EnclosureMiddle::kUnknown;
  int side_left = INT_MAX, side_right = -1;
  for (int y = top; y < top + kSidesPercent * h / 100; ++y)
    for (int x = left; x < left + w; ++x)
      if (Ink(line, x, y)) {
        side_left = std::min(side_left, x);
        side_right = std::max(side_right, x);
      }
  const int bw = side_right - side_left + 1;
  if (side_right < 0 || bw < kLeastSide) return EnclosureMiddle::kUnknown;
  // Runs of rows across the enclosure: its strokes from the top.
  std::vector<std::pair<int, int>> strokes;
  for (int y = top; y < top + kStrokesPercent * h / 100; ++y) {
    int ink = 0;
    for (int x = side_left; x <= side_right; ++x) ink += Ink(line, x, y) ? 1 : 0;
    if (5 * ink < 4 * bw) continue;
    if (!strokes.empty() && strokes.back().second == y - 1)
      strokes.back().second = y;
    else
      strokes.emplace_back(y, y);
  }
  if (strokes.size() < 3) return EnclosureMiddle::kUnknown;
  // The lower half of the space between the middle stroke and the floor.
  const int from = strokes[1].second + 1, to = strokes[2].first - 1;
  if (to - from + 1 < 2) return EnclosureMiddle::kUnknown;
  const int centre = (side_left + side_right) / 2, half = std::max(1, bw / 12);
  int rows = 0, empty = 0;
  for (int y = from + (to - from + 1) / 2; y <= to; ++y) {
    bool inked = false;
    for (int x = centre - half; x <= centre + half && !inked; ++x) inked = Ink(line, x, y);
    ++rows;
    empty += inked ? 0 : 1;
  }
  if (empty == 0) return EnclosureMiddle::kStrokeThrough;
  return 2 * empty >= rows ? EnclosureMiddle::kLegsParted : EnclosureMiddle::kUnknown;
}

void SettleSiAndEn(SegmentationContext& ctx) {
  static const int si = ClassOf("思"), en = ClassOf("恩");
  LineReadingState& line = ctx.line;
  if (!line.name_line || line.labels == nullptr || si < 0 || en < 0) return;
  for (int i = 0; i < line.records.count; ++i) {
    CharRecord& r = line.records.records[static_cast<std::size_t>(i)];
    const int first = r.classes[0], second = r.classes[1];
    if (!((first == si && second == en) || (first == en && second == si))) continue;
    const EnclosureMiddle middle = EnclosureMiddleOf(line, r);
    const int shown = middle == EnclosureMiddle::kStrokeThrough ? si
                      : middle == EnclosureMiddle::kLegsParted  ? en
                                                                : first;
    if (shown == first) continue;
    std::swap(r.classes[0], r.classes[1]);
    std::swap(r.scores[0], r.scores[1]);
  }
}

}  // namespace mirrit::idcard
