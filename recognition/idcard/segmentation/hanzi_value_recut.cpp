#include "recognition/idcard/segmentation/hanzi_value_recut.h"

#include <algorithm>
#include <vector>

#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;     // NOLINT(google-build-using-namespace): the mends' own helpers
using namespace touching;  // NOLINT(google-build-using-namespace): the cutting's own parts

// A record shorter than this (tenths of the tallest) before the value is
// the smaller label's.
constexpr int kValueTallTenths = 8;
// A gap this wide (quarters of the tallest record) is the one between a
// kind-1 front's label and its name (36 to 82 columns beside hanzi 42 to
// 47 high on the tuning cards); a hanzi whose strokes keep off its left,
// 飞 of 鹏飞, leaves 27.
constexpr int kLabelGapQuarters = 3;
// Names of two to six hanzi, nations of one to six.
constexpr int kNameHanzi = 2, kNationHanzi = 1, kMostHanzi = 6;
constexpr int kCutsPerHanzi = 3, kExtraCuts = 6;
// The cutting's cells must read below this on average.
constexpr int kValueMeanScore = 180;

// A record no hanzi of the value reads as: a digit or sign, or a hanzi far
// narrower or wider than the value's hanzi, or less than half as high (兰
// read 一 above 骛), or read no better than a record that may hold more
// than one character (怡波 read 崮皮: 怡 joined to the 氵 of 波, 崮 49
// columns wide at 334 and 皮 33 beside hanzi 47 high, neither far from a
// hanzi's width).
bool Piece(const CharRecord& r, int hw) {
  if (!IsHanziClass(r.classes[0]) || r.scores[0] >= kPoorWholeScore) return true;
  return 10 * r.width < kNarrowTenths * hw || 10 * r.width > kHanziHighTenths * hw || 2 * r.height < hw;
}

// The line's tallest record: a whole hanzi of the value (pieces are no
// taller, and a hanzi is about as wide as high).
int Tallest(const CharRecordList& list) {
  int tallest = 0;
  for (int i = 0; i < list.count; ++i)
    tallest = std::max(tallest, static_cast<int>(list.records[static_cast<std::size_t>(i)].height));
  return tallest;
}

bool SmallerThanValue(const CharRecord& r, int tallest) { return 10 * r.height < kValueTallTenths * tallest; }

// Records first..last cut again into `fewest` to kMostHanzi hanzi of
// width about `hw` when one of them is a piece.
bool RecutValue(SegmentationContext& ctx, int segment_count, int first, int last, int hw, int fewest) {
  CharRecordList& list = ctx.line.records;
  if (first < 0 || first > last || last >= list.count || hw <= 0) return false;
  Span span;
  span.first_record = first;
  span.last_record = last;
  span.left = span.top = 1 << 20;
  int pieces = 0;
  for (int i = first; i <= last; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    span.left = std::min(span.left, static_cast<int>(r.left));
    span.right = std::max(span.right, Right(r));
    span.top = std::min(span.top, static_cast<int>(r.top));
    span.bottom = std::max(span.bottom, Bottom(r));
    pieces += Piece(r, hw) ? 1 : 0;
  }
  const int width = span.right - span.left + 1;
  if (pieces == 0 || 10 * width < fewest * kHanziLowTenths * hw || width > kMostHanzi * hw) return false;
  StartsAtInkAndPitch(ctx, hw, kCutsPerHanzi * width / hw + kExtraCuts, span);
  SpanCutter cutter(ctx, segment_count, span, hw);
  cutter.HanziOnly();
  const std::vector<SpanCutter::Cutting> cuttings = cutter.LeastByCells(kMostHanzi);
  const auto best = std::find_if(cuttings.begin(), cuttings.end(),
                                 [fewest](const SpanCutter::Cutting& c) { return c.cells() >= fewest; });
  if (best == cuttings.end() || best->total >= kValueMeanScore * best->cells()) return false;
  return ApplyCutting(ctx, span, cutter, *best);
}

}  // namespace

bool RecutNameValue(SegmentationContext& ctx, int segment_count) {
  const CharRecordList& list = ctx.line.records;
  if (ctx.line.labels == nullptr || segment_count <= 0) return false;
  const int tallest = Tallest(list);
  int first = 0;
  while (first < list.count && SmallerThanValue(list.records[static_cast<std::size_t>(first)], tallest)) ++first;
  return RecutValue(ctx, segment_count, first, list.count - 1, tallest, kNameHanzi);
}

bool RecutNameAfterLabel(SegmentationContext& ctx, int segment_count) {
  const CharRecordList& list = ctx.line.records;
  if (ctx.line.labels == nullptr || segment_count <= 0 || list.count < 1) return false;
  const int tallest = Tallest(list);
  int widest = 0, widest_gap = 0;
  for (int i = 1; i < list.count; ++i) {
    const int gap =
        list.records[static_cast<std::size_t>(i)].left - Right(list.records[static_cast<std::size_t>(i - 1)]) - 1;
    if (gap > widest_gap) {
      widest = i;
      widest_gap = gap;
    }
  }
  if (4 * widest_gap < kLabelGapQuarters * tallest) return RecutNameValue(ctx, segment_count);
  return RecutValue(ctx, segment_count, widest, list.count - 1, tallest, kNameHanzi);
}

namespace {

// The first record of the nation at the line's end: the run of records
// whose gaps are narrower than half a hanzi, back to a smaller hanzi read
// well (the label 民族 before it); 0 when the run reaches the line's start.
int NationValueStart(const CharRecordList& list, int tallest) {
  int first = list.count - 1;
  int left = list.records[static_cast<std::size_t>(first)].left;
  while (first > 0) {
    const CharRecord& before = list.records[static_cast<std::size_t>(first - 1)];
    if (2 * (left - Right(before) - 1) >= tallest) break;
    if (IsHanziClass(before.classes[0]) && SmallerThanValue(before, tallest) && before.scores[0] < kSuspectScore) break;
    --first;
    left = std::min(left, static_cast<int>(before.left));
  }
  return first;
}

// Cells a nation is cut into at most, and a cell's least and most raw
// width (tenths of a hanzi): a cutting's cell holds a hanzi's ink.
constexpr int kMostNationCells = 4;

// Every path of boundaries from `path.back()` to the span's last one, of
// cells a hanzi wide read as hanzi, offered to `offer` when complete.
template <typename Offer>
void WalkHanziCells(SpanCutter& cutter, const Span& span, int hw, std::vector<int>& path, Offer& offer) {
  const int p = path.back(), end = static_cast<int>(span.starts.size()) - 1;
  if (p == end) return offer(path);
  if (static_cast<int>(path.size()) - 1 >= kMostNationCells) return;
  for (int q = p + 1; q <= end; ++q) {
    const int raw = span.starts[static_cast<std::size_t>(q)] - span.starts[static_cast<std::size_t>(p)];
    if (10 * raw > (kHanziHighTenths + 1) * hw) break;
    const Cell& c = cutter.CellAt(p, q);
    const int w = Width(c.tight);
    if (!IsHanziClass(c.cls()) || 10 * w < kHanziLowTenths * hw || 10 * w > kHanziHighTenths * hw) continue;
    path.push_back(q);
    WalkHanziCells(cutter, span, hw, path, offer);
    path.pop_back();
  }
}

}  // namespace

bool RecutNationValue(SegmentationContext& ctx, int segment_count) {
  const CharRecordList& list = ctx.line.records;
  if (ctx.line.labels == nullptr || segment_count <= 0 || list.count < 1) return false;
  const int tallest = Tallest(list);
  const int first = NationValueStart(list, tallest);
  // The sex stands first on the line, a wide gap before the label.
  if (first == 0) return false;
  return RecutValue(ctx, segment_count, first, list.count - 1, tallest, kNationHanzi);
}

bool RecutNationByList(SegmentationContext& ctx, int segment_count, ListedValueCost listed) {
  const CharRecordList& list = ctx.line.records;
  if (listed == nullptr || ctx.line.labels == nullptr || segment_count <= 0 || list.count < 1) return false;
  const int hw = Tallest(list);
  const int first = NationValueStart(list, hw);
  if (first == 0 || hw <= 0) return false;
  Span span;
  span.first_record = first;
  span.last_record = list.count - 1;
  span.left = span.top = 1 << 20;
  bool joined = false;
  for (int i = first; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    span.left = std::min(span.left, static_cast<int>(r.left));
    span.right = std::max(span.right, Right(r));
    span.top = std::min(span.top, static_cast<int>(r.top));
    span.bottom = std::max(span.bottom, Bottom(r));
    joined = joined || 10 * r.width >= kWideTenths * hw;
  }
  const int width = span.right - span.left + 1;
  if (!joined || width > kMostNationCells * hw) return false;
  StartsAtInkAndPitch(ctx, hw, kCutsPerHanzi * width / hw + kExtraCuts, span);
  SpanCutter cutter(ctx, segment_count, span, hw);
  SpanCutter::Cutting best;
  int best_cost = -1, best_value = -1;
  bool tie = false;
  const auto offer = [&](const std::vector<int>& path) {
    std::vector<const BoxResult*> cells;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) cells.push_back(&cutter.CellAt(path[k], path[k + 1]).result);
    int value = -1;
    const int cost = listed(cells, value);
    if (cost < 0) return;
    if (best_cost < 0 || cost < best_cost) {
      best.path = path;
      best_cost = cost;
      best_value = value;
      tie = false;
    } else if (cost == best_cost && value != best_value) {
      tie = true;
    }
  };
  std::vector<int> path{0};
  WalkHanziCells(cutter, span, hw, path, offer);
  if (best_cost < 0 || tie) return false;
  return ApplyCutting(ctx, span, cutter, best);
}

bool RecutAuthorityPlace(SegmentationContext& ctx, int segment_count) {
  static const int gong = shared::ClassesOfText("公")->front(), an = shared::ClassesOfText("安")->front();
  const CharRecordList& list = ctx.line.records;
  if (ctx.line.labels == nullptr || segment_count <= 0) return false;
  int g = 0;
  while (g + 1 < list.count && !(list.records[static_cast<std::size_t>(g)].classes[0] == gong &&
                                 list.records[static_cast<std::size_t>(g) + 1].classes[0] == an))
    ++g;
  if (g + 1 >= list.count || g == 0) return false;
  return RecutValue(ctx, segment_count, 0, g - 1, Tallest(list), kNameHanzi);
}

}  // namespace mirrit::idcard
