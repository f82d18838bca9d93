// Merging records along rows or along columns, and the choice between the
// two for the text-line box finder.
#include <algorithm>
#include <new>

#include "recognition/idcard/segmentation/text_line_records.h"

namespace mirrit::idcard {
namespace {

// The slack a strict merge allows a third record to reach past the union.
int32_t Slack(int32_t tolerance, bool strict) {
  if (!strict || tolerance < 55) return 0;
  if (tolerance <= 64) return 3;
  if (tolerance <= 74) return 4;
  if (tolerance <= 84) return 5;
  return 6;
}

bool Overlaps(const InkComponent& a, const InkComponent& b) {
  return HorizontalGap(a, b) <= 0 && VerticalGap(a, b) <= 0;
}

// The direction of a merge: the bounds that must overlap or touch and stay
// within the tolerance, and the shape of a third record that blocks a
// strict merge.
struct Axis {
  int32_t InkComponent::*low;
  int32_t InkComponent::*high;
  bool (*flat_blocker)(const InkComponent&);
};

// Rows: a third record taller than 18 and 9 x height < 4 x width.
bool WideBlocker(const InkComponent& k) { return Height(k) > 18 && 9 * Height(k) < 4 * Width(k); }
// Columns: wider than 18 and 5 x width < 2 x height.
bool TallBlocker(const InkComponent& k) { return Width(k) > 18 && 5 * Width(k) < 2 * Height(k); }

constexpr Axis kRows = {.low = &InkComponent::top, .high = &InkComponent::bottom, .flat_blocker = WideBlocker};
constexpr Axis kColumns = {.low = &InkComponent::left, .high = &InkComponent::right, .flat_blocker = TallBlocker};

void MergeAlong(LineRecords& records, int32_t tolerance, bool strict, const Axis& axis) {
  const int32_t s = Slack(tolerance, strict);
  const std::size_t n = records.size();
  // After every merge the search starts again from the first record.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < n && !merged; ++i) {
      InkComponent& p = records[i];
      if (!IsLive(p)) continue;
      for (std::size_t j = 0; j < n && !merged; ++j) {
        InkComponent& q = records[j];
        if (j == i || !IsLive(q)) continue;
        if (std::max(p.*axis.low, q.*axis.low) > std::min(p.*axis.high, q.*axis.high)) continue;
        const int32_t low = std::min(p.*axis.low, q.*axis.low), high = std::max(p.*axis.high, q.*axis.high);
        if (high - low > tolerance) continue;
        const InkComponent u = Union(p, q);
        bool blocked = false;
        for (std::size_t k = 0; k < n && !blocked; ++k) {
          const InkComponent& third = records[k];
          if (k == i || k == j || !IsLive(third) || !Overlaps(third, u)) continue;
          blocked = (strict && axis.flat_blocker(third)) || third.*axis.low < low - s || third.*axis.high > high + s;
        }
        if (blocked) continue;
        Absorb(p, q);
        merged = true;
      }
    }
  }
}

int32_t LiveCount(const LineRecords& r) {
  return static_cast<int32_t>(std::count_if(r.begin(), r.end(), [](const InkComponent& c) { return IsLive(c); }));
}

}  // namespace

void MergeAlongRows(LineRecords& records, int32_t tolerance, bool strict) {
  MergeAlong(records, tolerance, strict, kRows);
}

void MergeAlongColumns(LineRecords& records, int32_t tolerance, bool strict) {
  MergeAlong(records, tolerance, strict, kColumns);
}

void ChooseAxisMerge(LineRecords& records) {
  try {
    LineRecords rows = records, columns = records;
    constexpr int32_t kTolerances[] = {40, 50, 70, 80, 90};  // the last three strict
    for (int k = 0; k < 5; ++k) {
      MergeAlongRows(rows, kTolerances[k], k >= 2);
      MergeAlongColumns(columns, kTolerances[k], k >= 2);
    }
    const int32_t n_rows = LiveCount(rows), n_columns = LiveCount(columns);
    bool take_rows = std::any_of(columns.begin(), columns.end(),
                                 [](const InkComponent& c) { return IsLive(c) && Width(c) > 140 && Height(c) > 140; });
    if (!take_rows) {
      InkComponent all{};
      bool any = false;
      for (const InkComponent& r : records) {
        if (!IsLive(r)) continue;
        all = any ? Union(all, r) : r;
        any = true;
      }
      const int32_t wa = any ? Width(all) : 0, ha = any ? Height(all) : 0;
      if (wa < 300 && ha < 300 && 3 * wa < 4 * ha && 3 * ha < 4 * wa)
        take_rows = 3 * n_rows < 5 * n_columns;
      else
        take_rows = 4 * n_rows < 5 * n_columns;
    }
    records = take_rows ? std::move(rows) : std::move(columns);
  } catch (const std::bad_alloc&) {
    // The input stays as it was.
  }
}

}  // namespace mirrit::idcard
