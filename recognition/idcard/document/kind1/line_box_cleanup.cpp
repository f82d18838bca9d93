#include "recognition/idcard/document/kind1/line_box_cleanup.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mirrit::idcard {
namespace {

constexpr int kMaxSortedBoxes = 20;

bool IsEmpty(const FieldBox& b) { return b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0; }
int32_t Width(const FieldBox& b) { return b.right - b.left + 1; }
int32_t Height(const FieldBox& b) { return b.bottom - b.top + 1; }

// What one comparison of the merge pass did.
enum class Merge { kNone, kRemoveLater, kDropKept };

// s lies inside c, or is a sliver along c's edge.
bool Enclosed(const FieldBox& c, const FieldBox& s) {
  return (c.left < s.left && s.right + 10 < c.right && s.top < c.top && c.bottom < s.bottom - 30) ||
         (s.bottom - 3 < c.bottom && c.top < s.top + 5 && s.right - 3 < c.right && c.left < s.left - 10);
}

// a. A short piece level with a tall first line.
bool LevelPiece(const FieldBox& c, const FieldBox& s) {
  const int32_t r = std::abs(c.top - s.top), k = c.bottom - c.top;
  return !(r > 3 || c.bottom - s.bottom < 36 || k + 1 <= 80 || c.right - c.left >= 199 || c.left <= 800 ||
           std::abs(s.bottom - s.top - 44) > 8 || s.right >= c.left);
}

// b. A tall piece hanging below a line of normal height.
bool HangingPiece(const FieldBox& c, const FieldBox& s) {
  const int32_t r = std::abs(c.top - s.top), k = c.bottom - c.top;
  return !(r > 5 || s.bottom - c.bottom < 20 || s.bottom - s.top + 1 <= 75 || std::abs(k - 49) > 9 ||
           (s.left <= 450 || c.left >= 400) || c.left < s.right);
}

// c. A tall wide box around a line of normal height.
bool WideAround(const FieldBox& c, const FieldBox& s) {
  const int32_t k = c.bottom - c.top;
  return s.bottom - s.top + 1 > 80 && std::abs(k - 54) <= 10 && c.top - s.top > 10 && c.bottom - s.bottom > 10 &&
         s.left < c.left && c.left + 300 < s.right;
}

// d. Pieces of one band: joined end to end, or the smaller dropped.
Merge SameBand(FieldBox& c, const FieldBox& s, int kept_before) {
  const int32_t d = c.bottom - s.bottom;
  if (!(std::abs(d) <= 35 && (d < 26 || c.top - s.top <= 30))) return Merge::kNone;
  if (!(s.right - s.left >= 100 || s.bottom - s.top < 130)) return Merge::kRemoveLater;
  if (c.left + 5 >= s.right || s.left + 6 >= c.right) {
    const int32_t top_min = std::min(c.top, s.top), top_max = std::max(c.top, s.top);
    const bool low_top =
        kept_before < 6 || std::abs(c.top - s.top) <= 40 || std::max(c.bottom, s.bottom) - top_max < 36;
    c = {std::min(c.left, s.left), std::max(c.right, s.right), low_top ? top_min : top_max,
         std::max(c.bottom, s.bottom)};
    return Merge::kRemoveLater;
  }
  if (s.right < c.right && c.left < s.left) return Merge::kRemoveLater;
  if (c.right < s.right && s.left < c.left) return Merge::kDropKept;
  return Merge::kNone;
}

// e. The upper and lower half of one line found apart, split along a row
// between its characters' strokes (李兰 found as rows 650-670 and 623-651,
// 154 of their 173 columns shared, the card's lines 44-47 rows high): the
// narrower box sharing three quarters of its columns with the other or
// more, one right on the other, each lower than 32 rows and the two
// together a line's height (36-60 rows). A line's own boxes stand 35 rows
// high or more.
bool StackedHalves(const FieldBox& c, const FieldBox& s) {
  const int32_t overlap = std::min(c.right, s.right) - std::max(c.left, s.left);
  const int32_t narrower = std::min(c.right - c.left, s.right - s.left), together = c.bottom - s.top + 1;
  return 4 * overlap >= 3 * narrower && s.bottom >= c.top - 3 && s.bottom <= c.top + 5 && Height(c) < 32 &&
         Height(s) < 32 && together >= 36 && together <= 60;
}

Merge Compare(FieldBox& c, const FieldBox& s, int kept_before) {
  if (StackedHalves(c, s)) {
    c = {std::min(c.left, s.left), std::max(c.right, s.right), s.top, c.bottom};
    return Merge::kRemoveLater;
  }
  if (!(s.bottom - 10 >= c.top && c.bottom >= s.top + 10)) return Merge::kNone;
  if (Enclosed(c, s)) return Merge::kRemoveLater;
  if (LevelPiece(c, s)) {
    c = {std::min(c.left, s.left), std::max(c.right, s.right), std::min(c.top, s.top), s.bottom};
    return Merge::kRemoveLater;
  }
  if (HangingPiece(c, s)) {
    c = {std::min(c.left, s.left), std::max(c.right, s.right), std::min(c.top, s.top), c.bottom};
    return Merge::kRemoveLater;
  }
  if (WideAround(c, s)) {
    c.left = std::min(c.left, s.left);
    c.right = std::max(c.right, s.right);
    return Merge::kRemoveLater;
  }
  return SameBand(c, s, kept_before);
}

std::vector<FieldBox> MergePass(const FieldBox* boxes, int count) {
  std::vector<FieldBox> in(boxes, boxes + count), kept;
  std::vector<bool> removed(static_cast<std::size_t>(count), false);
  for (int ci = 0; ci < count; ++ci) {
    if (removed[static_cast<std::size_t>(ci)] || IsEmpty(in[static_cast<std::size_t>(ci)])) continue;
    FieldBox c = in[static_cast<std::size_t>(ci)];
    bool dropped = false;
    for (int si = ci + 1; si < count && !dropped; ++si) {
      if (removed[static_cast<std::size_t>(si)] || IsEmpty(in[static_cast<std::size_t>(si)])) continue;
      switch (Compare(c, in[static_cast<std::size_t>(si)], static_cast<int>(kept.size()))) {
        case Merge::kRemoveLater: removed[static_cast<std::size_t>(si)] = true; break;
        case Merge::kDropKept: dropped = true; break;
        case Merge::kNone: break;
      }
    }
    if (!dropped) kept.push_back(c);
  }
  return kept;
}

void DropTail(std::vector<FieldBox>& kept) {
  const auto j = kept.size();
  if (j > 8) {
    if (Width(kept[j - 1]) < 100 && Width(kept[j - 2]) > 500) {
      kept.pop_back();
    } else if (Width(kept[j - 3]) > 500 && Width(kept[j - 2]) < 100 && kept[j - 1].top < 40 && j > 9) {
      kept.resize(j - 2);
    }
  } else if (j >= 7 && Height(kept[j - 1]) < 25) {
    kept.pop_back();
  }
}

void RemoveOverlaps(std::vector<FieldBox>& kept) {
  const auto big = [](const FieldBox& b) { return Width(b) > 1 && Height(b) > 1; };
  for (std::size_t i = 0; i < kept.size(); ++i) {
    for (std::size_t n = 0; n < kept.size(); ++n) {
      FieldBox &a = kept[i], &b = kept[n];
      if (n == i || !big(a) || !big(b)) continue;
      if (std::min(a.right, b.right) - std::max(a.left, b.left) <= 4) continue;
      const int32_t v = std::min(a.bottom, b.bottom) - std::max(a.top, b.top), q = Height(a), h = Height(b);
      if (q < h) {
        if (v < 2 * q / 3) continue;
        a = {};
      } else {
        if (v < 2 * h / 3) continue;
        b = {};
      }
      break;
    }
  }
}

}  // namespace

int SortLineBoxes(FieldBox* boxes, int count) {
  count = std::clamp(count, 0, kMaxSortedBoxes);
  for (int i = 0; i < count; ++i)
    for (int k = i + 1; k < count; ++k)
      if (boxes[k].top > boxes[i].top) std::swap(boxes[i], boxes[k]);
  return count;
}

int FilterLineBoxes(FieldBox* boxes, int count) {
  if (count < 4) return count;
  std::vector<FieldBox> kept = MergePass(boxes, count);
  std::erase_if(kept, [](const FieldBox& b) { return b.left > 1000; });
  DropTail(kept);
  RemoveOverlaps(kept);
  std::erase_if(kept, [](const FieldBox& b) { return !(Height(b) > 20 && Width(b) > 1); });
  std::copy(kept.begin(), kept.end(), boxes);
  std::fill(boxes + kept.size(), boxes + count, FieldBox{});
  return static_cast<int>(kept.size());
}

void MergeLabelBox(FieldBox* boxes, int count) {
  if (count < 2) return;
  FieldBox &b0 = boxes[0], &b1 = boxes[1];
  if (std::abs(b0.top - b1.top) <= 10 && b1.bottom + 10 < b0.bottom && b0.right < b1.left && b1.left - b0.right < 80 &&
      b0.right - b0.left < 150 && b0.right < 460 && b1.right - b1.left > 199) {
    b1.top = std::min(b0.top, b1.top);
    b1.bottom = b0.bottom;
    b1.left = b0.left;
    b0.right = b0.left;
    b0.top = b0.bottom;
  }
}

}  // namespace mirrit::idcard
