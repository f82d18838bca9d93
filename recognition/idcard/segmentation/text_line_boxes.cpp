/*
 * Reduces a bitmap's ink components to a short list of boxes, dropping what is no text and joining
 * the rest step by step. The steps share one vector of records and edit it in place: a negative
 * left takes a record out, a join grows one record and marks the other, and CompactComponents
 * erases the marked ones. Non-text goes first, because the mean sizes and gaps measured next set
 * the scale of the merges. Small leftovers are attached before and after the axis merge.
 */
#include "recognition/idcard/segmentation/text_line_boxes.h"

#include <algorithm>
#include <new>

#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/segmentation/text_line_records.h"

namespace mirrit::idcard {

std::optional<std::vector<PixelWindow>> FindTextLineBoxes(const uint8_t* bitmap, int32_t width, int32_t height) {
  try {
    auto collected = CollectBitmapComponents(bitmap, width, height);
    if (!collected) return std::nullopt;
    LineRecords records = std::move(*collected);
    MarkNonTextComponents(records, width, height);
    CompactComponents(records);
    // The merges compare every pair of records (and the axis merges start
    // again after every merge): on a page of thousands of separate marks
    // (noise, not a card) they would run for seconds.
    if (records.size() > static_cast<std::size_t>(kMaxLineRecords)) return std::nullopt;
    MergeComponentsIntoLines(records, MeasureComponentSpacing(records));
    CompactComponents(records);
    AttachSpecks(records);
    ChooseAxisMerge(records);
    AttachSmallToNearest(records);
    CompactComponents(records);
    if (records.size() > static_cast<std::size_t>(kMaxTextLineBoxes)) return std::nullopt;
    std::vector<PixelWindow> boxes;
    boxes.reserve(records.size());
    for (const InkComponent& r : records) boxes.push_back({r.left, r.right, r.top, r.bottom});
    return boxes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

namespace {

// Text lines of touching print (ink spread by a worn ribbon, a dark scan)
// hold components of several characters joined: as high as a line of
// text and as dense as print (a stroked rule or a border is a few rows
// high, a pattern's strokes sparse). On touching kind-1 fronts such
// components stood 38-45 rows high at 0.44-0.63 ink, 154-456 columns
// wide; the borders beside them 4-13 rows.
constexpr int32_t kJoinedLowRows = 24, kJoinedHighRows = 60;
constexpr double kJoinedInk = 0.35;

// Rows and density decide, not the width by itself: a component 300 columns by 40 rows passes from
// an ink of 4200 on (0.35 of 12000), and one 20 rows high fails whatever its ink.
bool JoinedPrint(const InkComponent& r) {
  const int32_t w = Width(r), h = Height(r);
  return h >= kJoinedLowRows && h <= kJoinedHighRows &&
         static_cast<double>(r.ink) >= kJoinedInk * static_cast<double>(w) * static_cast<double>(h);
}

}  // namespace

// The first test that fits decides, so their order matters: JoinedPrint stands before the plain
// width limits, which would otherwise take a dense line of 300 columns by 40 rows for a border.
// The quotients are whole numbers, so w / h > 10 holds from eleven times as wide as high on. A
// record kept here can still fall to the margin pass below.
void MarkNonTextComponents(LineRecords& records, int32_t wb, int32_t hb) {
  const int32_t n = static_cast<int32_t>(records.size());
  auto mark_inside = [&](const InkComponent& block, int32_t self) {
    for (int32_t k = 0; k < n; ++k) {
      InkComponent& r = records[k];
      if (k != self && IsLive(r) && Inside(r, block)) r.left = kMarkPortrait;
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    InkComponent& r = records[i];
    if (!IsLive(r)) continue;
    const int32_t w = Width(r), h = Height(r);
    if (r.left < 0 || r.top < 0 || r.right >= wb || r.bottom >= hb)
      r.left = kMarkOutside;
    else if (w > wb / 2 && (h > hb / 2 || i > n - 10))
      r.left = kMarkOutside;
    else if (w > 100 && h > 115)
      r.left = kMarkOutside;
    else if (w < 2 && h < 2)
      r.left = kMarkSpeck;
    else if ((r.top < 20 || r.bottom > hb - 20) && w / h > 10 && h < 20)
      r.left = kMarkBorder;
    else if ((r.left < 20 || r.right > wb - 20) && h / w > 3 && h > 50)
      r.left = kMarkBorder;
    else if (r.right >= wb - 5 && h >= 30 && w >= 150)
      r.left = kMarkBorder;
    else if (h >= 80 && w >= 180)
      r.left = kMarkBorder;
    else if (JoinedPrint(r))
      continue;
    else if (w > 200)
      r.left = kMarkBorder;
    else if (w >= 150 && h <= 50)
      r.left = kMarkBorder;
    else if (w < 25 && h > 150)
      r.left = kMarkThinLine;
    else {
      const int32_t small = std::min(w, h), large = std::max(w, h);
      const double density = static_cast<double>(r.ink) / (static_cast<double>(w) * h);
      if (small > 130 || (large > 150 && small > 100) || (small > 100 && density > 0.55)) {
        // The copy keeps the block's real left, which the mark overwrites and the test for what
        // lies inside the block needs.
        const InkComponent block = r;
        r.left = kMarkPortrait;
        if (density > 0.55) mark_inside(block, i);
      }
    }
  }
  for (InkComponent& r : records) {
    if (!IsLive(r)) continue;
    const bool margin = r.left >= wb - 20 || r.right <= 20 || r.top >= hb - 20 || r.bottom <= 20 ||
                        ((r.left >= wb - 30 || r.right <= 30) && (r.top >= hb - 30 || r.bottom <= 30));
    if (margin) r.left = kMarkSpeck;
  }
}

// Keeps the order of the records left but moves them, so indices and pointers taken before it no
// longer hold.
void CompactComponents(LineRecords& records) {
  records.erase(std::remove_if(records.begin(), records.end(), [](const InkComponent& r) { return !IsLive(r); }),
                records.end());
}

// Averages the live records' sizes, then the gap from a record to its nearest neighbour along
// either axis. Gaps count when positive and below the mean size, so distant print does not stretch
// the means. A record without such a neighbour adds nothing, and a mean gap of 0 makes the merges
// skip that axis.
ComponentSpacing MeasureComponentSpacing(const LineRecords& records) {
  ComponentSpacing s;
  int64_t count = 0, sum_w = 0, sum_h = 0;
  for (const InkComponent& r : records) {
    if (!IsLive(r)) continue;
    ++count;
    sum_w += Width(r);
    sum_h += Height(r);
  }
  if (count == 0) return s;
  s.mean_width = static_cast<int32_t>(sum_w / count);
  s.mean_height = static_cast<int32_t>(sum_h / count);
  int64_t h_sum = 0, h_count = 0, v_sum = 0, v_count = 0;
  for (const InkComponent& p : records) {
    if (!IsLive(p)) continue;
    int32_t best_h = -1, best_v = -1;
    for (const InkComponent& q : records) {
      if (&q == &p || !IsLive(q)) continue;
      // Below -5 means at least seven shared rows: rows 10-30 and 24-40 give 24 - 30 = -6 and
      // share 24 to 30.
      if (VerticalGap(p, q) < -5) {
        const int32_t g = HorizontalGap(p, q);
        if (g > 0 && g < s.mean_width && (best_h < 0 || g < best_h)) best_h = g;
      }
      if (HorizontalGap(p, q) < -5) {
        const int32_t g = VerticalGap(p, q);
        if (g > 0 && g < s.mean_height && (best_v < 0 || g < best_v)) best_v = g;
      }
    }
    if (best_h > 0) {
      h_sum += best_h;
      ++h_count;
    }
    if (best_v > 0) {
      v_sum += best_v;
      ++v_count;
    }
  }
  s.mean_horizontal_gap = h_count ? static_cast<int32_t>(h_sum / h_count) : 0;
  s.mean_vertical_gap = v_count ? static_cast<int32_t>(v_sum / v_count) : 0;
  return s;
}

namespace {

// Absorbing grows a box, which may then cover records it did not touch before; this takes those
// in.
void ContainmentPass(LineRecords& records) {
  for (InkComponent& p : records) {
    if (!IsLive(p)) continue;
    for (InkComponent& q : records)
      if (&q != &p && IsLive(q) && IsLive(p) && Inside(q, p)) Absorb(p, q);
  }
}

}  // namespace

// Joins overlapping boxes, then neighbours in a row, then neighbours in a column. The earlier
// record survives and grows at once, so the records after it are tested against the grown box. The
// checks for zero means before the last two passes also guard their divisions.
void MergeComponentsIntoLines(LineRecords& records, const ComponentSpacing& s) {
  const int32_t a = s.mean_width, b = s.mean_height;
  auto large = [&](const InkComponent& r) { return 2 * Width(r) >= 5 * a || 2 * Height(r) >= 5 * b; };
  const std::size_t n = records.size();
  // Overlap pass.
  for (std::size_t i = 0; i < n; ++i) {
    InkComponent& p = records[i];
    if (!IsLive(p)) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      InkComponent& q = records[j];
      if (!IsLive(q)) continue;
      // Two large records that merely overlap stay apart, or whole lines whose boxes graze each
      // other would become one; a record inside another is joined whatever the sizes.
      if (Inside(p, q) || Inside(q, p) ||
          (HorizontalGap(p, q) <= 0 && VerticalGap(p, q) <= 0 && !(large(p) && large(q))))
        Absorb(p, q);
    }
  }
  // Row pass.
  if (a != 0 && s.mean_horizontal_gap != 0 && n >= 2) {
    const double da = a, gh = s.mean_horizontal_gap;
    for (std::size_t i = 0; i < n; ++i) {
      InkComponent& p = records[i];
      if (!IsLive(p)) continue;
      for (std::size_t j = i + 1; j < n; ++j) {
        InkComponent& q = records[j];
        if (!IsLive(q) || VerticalGap(p, q) >= -5) continue;
        const int32_t span = std::max(p.right, q.right) - std::min(p.left, q.left);
        // At a mean width of 30 and a mean gap of 5, both pieces must be under 36 columns wide,
        // their span under 45 and the gap under 4: pieces of one character join, two full-sized
        // ones side by side do not.
        if (Width(p) / da < 1.2 && Width(q) / da < 1.2 && span / da < 1.5 && HorizontalGap(p, q) / gh < 0.8)
          Absorb(p, q);
      }
    }
    ContainmentPass(records);
  }
  // Column pass.
  if (b != 0 && s.mean_vertical_gap != 0 && n >= 2) {
    const double db = b, gv = s.mean_vertical_gap;
    for (std::size_t i = 0; i < n; ++i) {
      InkComponent& p = records[i];
      if (!IsLive(p)) continue;
      for (std::size_t j = i + 1; j < n; ++j) {
        InkComponent& q = records[j];
        if (!IsLive(q) || HorizontalGap(p, q) >= -5) continue;
        const int32_t span = std::max(p.bottom, q.bottom) - std::min(p.top, q.top);
        // The span limit is tighter than along a row: at a mean height of 30 it is under 39 rows,
        // which keeps lines one below the other apart.
        if (Height(p) / db < 1.2 && Height(q) / db < 1.2 && span / db < 1.3 && VerticalGap(p, q) / gv < 0.8)
          Absorb(p, q);
      }
    }
    ContainmentPass(records);
  }
}

// Specks go to records that are no specks, not to each other; where there are only specks, nothing
// changes.
void AttachSpecks(LineRecords& records) {
  auto speck = [](const InkComponent& r) {
    return std::max(Width(r), Height(r)) <= 15 && std::min(Width(r), Height(r)) <= 8;
  };
  for (InkComponent& s : records) {
    if (!IsLive(s) || !speck(s)) continue;
    InkComponent* nearest = nullptr;
    int64_t best = 0;
    for (InkComponent& r : records) {
      if (&r == &s || !IsLive(r) || speck(r)) continue;
      const int64_t d = SquaredDistance(s, r);
      if (nearest == nullptr || d <= best) {
        nearest = &r;
        best = d;
      }
    }
    if (nearest == nullptr) continue;
    // Distances are squared: 81 is a gap of 9 along one axis, 10000 one of 100. In between, and
    // for the larger specks beyond 100, the speck stays a record of its own.
    if (best <= 81)
      Absorb(*nearest, s);
    else if (best > 10000 && std::max(Width(s), Height(s)) < 10 && std::min(Width(s), Height(s)) < 7)
      s.left = kMarkSpeck;
  }
}

void AttachSmallToNearest(LineRecords& records) {
  for (InkComponent& s : records) {
    if (!IsLive(s) || std::max(Width(s), Height(s)) > 17 || std::min(Width(s), Height(s)) > 16) continue;
    InkComponent* nearest = nullptr;
    // Both start at 300 squared, so records that far away or farther are ignored, and with a
    // single near neighbour second stays at 90000 and passes the test below.
    int64_t first = 90000, second = 90000;
    for (InkComponent& r : records) {
      if (&r == &s || !IsLive(r)) continue;
      const int64_t d = SquaredDistance(s, r);
      if (d < first) {
        second = first;
        first = d;
        nearest = &r;
      } else if (d < second) {
        second = d;
      }
    }
    // The choice must be plain: the nearest about 7 away at most, the next more than 20. Gaps of 7
    // and 0 give 49 and pass, 5 and 5 give 50 and fail.
    if (nearest != nullptr && first < 50 && second > 400) Absorb(*nearest, s);
  }
}

}  // namespace mirrit::idcard
