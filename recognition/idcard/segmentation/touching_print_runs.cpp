#include "recognition/idcard/segmentation/touching_print_runs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/idcard/segmentation/touching_print_pitch.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;     // NOLINT(google-build-using-namespace): the mends' own helpers
using namespace touching;  // NOLINT(google-build-using-namespace): the cutting's own parts

// A digit read this poorly belongs to a run (digits read well score far
// below hanzi).
constexpr int kPoorDigitScore = 200;
// Runs from two to twelve hanzi widths are cut again.
constexpr int kRunLeastTenths = 20, kRunMostTenths = 120;
// What ink no record holds counts as, for each hanzi width of it.
constexpr int kLostScore = kUnclassifiedScore;
// The cutting's cells must read below this on average.
constexpr int kRunMeanScore = 180;
// Cuts looked for: three a hanzi and a few more; even-pitch cuts for about
// as many hanzi as the run is wide, one fewer and one more.
constexpr int kCutsPerHanzi = 3, kExtraCuts = 6;
constexpr int kMostRounds = 4;

// Whether record i of an address line is a lone digit between hanzi, before
// what no number ends with: a hanzi's stem read as a 1 inside a run of
// places' hanzi cut out of step (镇幸福小区 read 钉冒鞭1讴, the 1 of 小 at 190),
// however well it reads.
bool LoneDigitAmidHanzi(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  return i > 0 && IsHanziClass(list.records[static_cast<std::size_t>(i - 1)].classes[0]) && NumberOutOfForm(ctx, i) &&
         !IsDigit(list.records[static_cast<std::size_t>(i + 1)].classes[0]);
}

bool PoorRecord(const SegmentationContext& ctx, int i, int hw) {
  const CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(i)];
  const int c = r.classes[0];
  if (IsHanziClass(c)) return r.scores[0] >= kSuspectScore || Triggers(r, hw);
  if (IsDigit(c)) return r.scores[0] >= kPoorDigitScore || LoneDigitAmidHanzi(ctx, i);
  return true;
}

// On a line of places the run is also cut at the line's hanzi pitch from
// either end: where the run holds a number after its hanzi, or a piece of
// ink narrower than a hanzi, its even cuts fall off the hanzi (十八里店社区71
// read 十7钥瞩壶登1, the even cuts for seven cells cutting 社区 as 着 and 眍).
void AddLinePitchStarts(const SegmentationContext& ctx, int hw, Span& span) {
  if (!ctx.line.address_line && !ctx.line.authority_line) return;
  std::vector<int> cuts;
  for (std::size_t k = 1; k + 1 < span.starts.size(); ++k) cuts.push_back(span.starts[k] - 1);
  AddLinePitchColumns(span, LineHanziPitch(ctx.line.records, hw), hw, cuts);
  span.starts.clear();
  span.starts.push_back(span.left);
  for (const int x : cuts) span.starts.push_back(x + 1);
  span.starts.push_back(span.right + 1);
}

// A record, or a segment at least half a hanzi wide whose columns no
// record holds for the most part (record -1), in column order.
struct RunItem {
  int left, right, top, bottom;
  int record;
};

std::vector<RunItem> LineItems(const SegmentationContext& ctx, int segment_count, int hw) {
  const CharRecordList& list = ctx.line.records;
  std::vector<RunItem> items;
  for (int i = 0; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    items.push_back({r.left, Right(r), r.top, Bottom(r), i});
  }
  for (int k = 0; k < segment_count; ++k) {
    const auto s = static_cast<std::size_t>(k);
    const int l = ctx.segments.left[s], r = ctx.segments.right[s];
    if (2 * (r - l + 1) < hw) continue;
    int covered = 0;
    for (int i = 0; i < list.count; ++i) {
      const CharRecord& c = list.records[static_cast<std::size_t>(i)];
      covered += std::max(0, std::min(r, Right(c)) - std::max(l, static_cast<int>(c.left)) + 1);
    }
    if (2 * covered < r - l + 1) items.push_back({l, r, ctx.segments.top[s], ctx.segments.bottom[s], -1});
  }
  std::stable_sort(items.begin(), items.end(), [](const RunItem& a, const RunItem& b) { return a.left < b.left; });
  return items;
}

// The run of items [a, b): its span, and the mean it is read at now as
// total / cells (ink no record holds read at kLostScore a hanzi). False
// when it is no run to cut again.
struct RunReading {
  Span span;
  int total = 0;
  int cells = 0;
};
bool RunOf(const SegmentationContext& ctx, int hw, const std::vector<RunItem>& items, std::size_t a, std::size_t b,
           RunReading* run) {
  const CharRecordList& list = ctx.line.records;
  Span& span = run->span;
  span.left = span.top = 1 << 20;
  int first = -1, last = -2, records = 0, lost = 0;
  for (std::size_t k = a; k < b; ++k) {
    const RunItem& it = items[k];
    span.left = std::min(span.left, it.left);
    span.right = std::max(span.right, it.right);
    span.top = std::min(span.top, it.top);
    span.bottom = std::max(span.bottom, it.bottom);
    if (it.record < 0) {
      ++lost;
      continue;
    }
    if (first < 0) first = it.record;
    last = it.record;
    run->total += list.records[static_cast<std::size_t>(it.record)].scores[0];
    ++records;
  }
  const int width = span.right - span.left + 1;
  if (10 * width < kRunLeastTenths * hw || 10 * width > kRunMostTenths * hw) return false;
  // One poor record alone is the regrouping's.
  if (records < 2 && lost == 0) return false;
  if (first < 0) {
    first = 0;
    while (first < list.count && list.records[static_cast<std::size_t>(first)].left < span.left) ++first;
    last = first - 1;
  }
  if (last - first + 1 != records) return false;
  span.first_record = first;
  span.last_record = last;
  const int lost_cells = lost > 0 ? std::max(1, width / hw - records) : 0;
  run->total += lost_cells * kLostScore;
  run->cells = records + lost_cells;
  return true;
}

bool RecutRun(SegmentationContext& ctx, int segment_count, int hw, const std::vector<RunItem>& items, std::size_t a,
              std::size_t b) {
  RunReading run;
  if (!RunOf(ctx, hw, items, a, b, &run)) return false;
  const int width = run.span.right - run.span.left + 1;
  StartsAtInkAndPitch(ctx, hw, kCutsPerHanzi * width / hw + kExtraCuts, run.span);
  AddLinePitchStarts(ctx, hw, run.span);
  SpanCutter cutter(ctx, segment_count, run.span, hw);
  const int most_cells = std::min(kMaxCharRecords / 4, 10 * width / (kHanziLowTenths * hw) + 1);
  const std::vector<SpanCutter::Cutting> cuttings = cutter.LeastByCells(most_cells);
  if (cuttings.empty()) return false;
  // Its cells may each read only fairly (heavy print), but well on the
  // whole and clearly better than the run.
  const SpanCutter::Cutting& best = cuttings.front();
  if (best.total >= kRunMeanScore * best.cells()) return false;
  if ((best.total + best.cells() * kMeanMargin) * run.cells >= run.total * best.cells()) return false;
  return ApplyCutting(ctx, run.span, cutter, best);
}

}  // namespace

int RecutPoorRuns(SegmentationContext& ctx, int segment_count, int hw) {
  if (hw <= 0 || ctx.line.labels == nullptr) return 0;
  const auto poor = [&](const RunItem& it) { return it.record < 0 || PoorRecord(ctx, it.record, hw); };
  int changed = 0;
  for (int round = 0; round < kMostRounds; ++round) {
    const std::vector<RunItem> items = LineItems(ctx, segment_count, hw);
    bool cut = false;
    for (std::size_t a = 0; a < items.size() && !cut;) {
      if (!poor(items[a])) {
        ++a;
        continue;
      }
      std::size_t b = a;
      while (b < items.size() && poor(items[b])) ++b;
      cut = RecutRun(ctx, segment_count, hw, items, a, b);
      a = b;
    }
    if (!cut) break;
    ++changed;
  }
  return changed;
}

}  // namespace mirrit::idcard
