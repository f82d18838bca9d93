// Geometry of the records of the text-line box finder (internal).
#pragma once

#include <algorithm>
#include <cstdint>

#include "recognition/idcard/segmentation/text_line_boxes.h"

namespace mirrit::idcard {

inline int32_t Width(const InkComponent& r) { return r.right - r.left + 1; }
inline int32_t Height(const InkComponent& r) { return r.bottom - r.top + 1; }

// Gaps between two boxes: positive when apart, zero or negative when they
// overlap (minus the overlap).
inline int32_t HorizontalGap(const InkComponent& a, const InkComponent& b) {
  return std::max(a.left, b.left) - std::min(a.right, b.right);
}
inline int32_t VerticalGap(const InkComponent& a, const InkComponent& b) {
  return std::max(a.top, b.top) - std::min(a.bottom, b.bottom);
}

// Whether `inner` lies inside `outer` (bounds included).
inline bool Inside(const InkComponent& inner, const InkComponent& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

inline bool IsEmptyRecord(const InkComponent& r) { return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0; }

// The smallest box covering both, inks added; an all-zero record counts as
// empty.
inline InkComponent Union(const InkComponent& a, const InkComponent& b) {
  if (IsEmptyRecord(a)) return {b.left, b.right, b.top, b.bottom, a.ink + b.ink};
  if (IsEmptyRecord(b)) return {a.left, a.right, a.top, a.bottom, a.ink + b.ink};
  return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top), std::max(a.bottom, b.bottom),
          a.ink + b.ink};
}

// p becomes the union of both; q is marked absorbed.
inline void Absorb(InkComponent& p, InkComponent& q) {
  p = Union(p, q);
  q.left = kMarkAbsorbed;
}

// dx^2 + dy^2 of the gaps between two boxes (0 along an axis where they
// overlap).
inline int64_t SquaredDistance(const InkComponent& a, const InkComponent& b) {
  const int64_t dx = std::max(0, HorizontalGap(a, b)), dy = std::max(0, VerticalGap(a, b));
  return dx * dx + dy * dy;
}

}  // namespace mirrit::idcard
