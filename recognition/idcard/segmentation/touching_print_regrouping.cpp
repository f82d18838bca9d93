#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <algorithm>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;  // NOLINT(google-build-using-namespace): the mends' own helpers

// A record this much wider than the line's hanzi (tenths) holds more than
// one character; one a little wider, read no better than kPoorWholeScore,
// may.
constexpr int kWideTenths = 13;
constexpr int kPoorWideTenths = 11;
constexpr int kPoorWholeScore = 160;
// The widest span tried, in tenths of a hanzi width: four hanzi joined
// (城北街道 read 黼) and a part of a neighbour.
constexpr int kWidestSpanTenths = 64;
// Cells: a hanzi 0.6-1.3 hanzi widths wide read below kGoodHanziScore, a
// digit at most 0.8 wide read below kGoodDigitScore (the heavy-print
// mends' limits).
constexpr int kGoodHanziScore = 210;
constexpr int kGoodDigitScore = 300;
constexpr int kHanziLowTenths = 6, kHanziHighTenths = 13, kDigitHighTenths = 8;
// A cutting replaces the records when its cells read, on average, this much
// better than they do.
constexpr int kMeanMargin = 40;
constexpr int kMostCells = 6;
constexpr int kMostCuts = 20;

// What a house, building, unit, room or group number is followed by.
const std::vector<int>& NumberFormClasses() {
  static const std::vector<int> classes = [] {
    std::vector<int> c;
    for (const char* t : {"号", "栋", "幢", "单", "室", "组", "楼"})
      if (const auto k = shared::ClassesOfText(t); k && k->size() == 1) c.push_back((*k)[0]);
    return c;
  }();
  return classes;
}

// One cell of a cutting: its tight box and reading.
struct Cell {
  bool read = false;
  bool good = false;
  SegmentBox tight{};
  BoxResult result;
  int cls() const { return result.classes[0]; }
  int score() const { return result.scores[0]; }
};

// The span of records being cut again: its columns, rows, and the
// candidate cut columns inside.
struct Span {
  int first_record = 0, last_record = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> starts;  // first column of each cell boundary: left, cut + 1 ..., right + 1
};

// Columns of least ink inside the span: the middle of each run of empty
// columns, and each column of least ink within an eighth of a hanzi width
// either side, at least an eighth of a hanzi from the span's ends (a 1 is
// a fifth of a hanzi wide).
std::vector<int> CutColumns(const SegmentationContext& ctx, const Span& s, int hw) {
  const LineReadingState& line = ctx.line;
  std::vector<int> cuts;
  if (line.labels == nullptr || s.right >= line.label_width) return cuts;
  const int n = s.right - s.left + 1;
  std::vector<int> ink(static_cast<std::size_t>(n), 0);
  for (int y = std::max(0, s.top); y <= std::min(s.bottom, line.label_height - 1); ++y)
    for (int x = s.left; x <= s.right; ++x)
      ink[static_cast<std::size_t>(x - s.left)] +=
          line.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.label_width) +
                      static_cast<std::size_t>(x)] != 0;
  const int margin = std::max(2, hw / 8), reach = std::max(1, hw / 8);
  struct Candidate {
    int x, ink;
  };
  std::vector<Candidate> found;
  for (int i = margin; i < n - margin; ++i) {
    const int v = ink[static_cast<std::size_t>(i)];
    if (v == 0) {
      int j = i;
      while (j + 1 < n - margin && ink[static_cast<std::size_t>(j + 1)] == 0) ++j;
      found.push_back({s.left + (i + j) / 2, 0});
      i = j;
      continue;
    }
    bool least = true;
    for (int k = std::max(0, i - reach); k <= std::min(n - 1, i + reach) && least; ++k)
      least = ink[static_cast<std::size_t>(k)] > v || (ink[static_cast<std::size_t>(k)] == v && k >= i);
    if (least) found.push_back({s.left + i, v});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.ink < b.ink; });
  for (const Candidate& c : found) {
    if (static_cast<int>(cuts.size()) >= kMostCuts) break;
    if (std::none_of(cuts.begin(), cuts.end(), [&](int x) { return std::abs(x - c.x) < 3; })) cuts.push_back(c.x);
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

class SpanCutter {
 public:
  SpanCutter(SegmentationContext& ctx, int segment_count, const Span& span, int hw)
      : ctx_(ctx), segment_count_(segment_count), span_(span), hw_(hw),
        cells_(span.starts.size() * span.starts.size()) {}

  // The cutting of the span whose cells read best on average, its cells'
  // boundary indexes in `best`; false when no cutting has only good cells.
  bool Best(std::vector<int>& best, int& best_total) {
    std::vector<int> path{0};
    best_total_ = -1;
    Walk(path, 0);
    best = best_path_;
    best_total = best_total_;
    return best_total_ >= 0;
  }

  const Cell& CellAt(int p, int q) { return Read(p, q); }

 private:
  int Index(int p, int q) const { return p * static_cast<int>(span_.starts.size()) + q; }

  const Cell& Read(int p, int q) {
    Cell& c = cells_[static_cast<std::size_t>(Index(p, q))];
    if (c.read) return c;
    c.read = true;
    const int left = span_.starts[static_cast<std::size_t>(p)], right = span_.starts[static_cast<std::size_t>(q)] - 1;
    int first = 0, last = 0;
    if (!SegmentsUnder(ctx_, segment_count_, left, right, first, last)) return c;
    if (ClassifySegmentRange(ctx_, first, last, BoxOf(left, span_.top, right, span_.bottom), c.result) != 1) return c;
    c.tight = ctx_.tight_box;
    const int w = Width(c.tight);
    if (IsHanziClass(c.cls()))
      c.good = c.score() < kGoodHanziScore && 10 * w >= kHanziLowTenths * hw_ && 10 * w <= kHanziHighTenths * hw_;
    else if (IsDigit(c.cls()))
      c.good = c.score() < kGoodDigitScore && 10 * w <= kDigitHighTenths * hw_;
    return c;
  }

  // The cell classes of a path, with the records beside the span.
  bool FormsHold(const std::vector<int>& path) {
    const CharRecordList& list = ctx_.line.records;
    const int before = span_.first_record > 0 ? list.records[static_cast<std::size_t>(span_.first_record - 1)].classes[0]
                                              : -1;
    const int after = span_.last_record + 1 < list.count
                          ? list.records[static_cast<std::size_t>(span_.last_record + 1)].classes[0]
                          : -1;
    std::vector<int> classes{before};
    for (std::size_t k = 0; k + 1 < path.size(); ++k) classes.push_back(Read(path[k], path[k + 1]).cls());
    classes.push_back(after);
    // A digit stands beside a digit, or before what a number ends with.
    for (std::size_t k = 1; k + 1 < classes.size(); ++k) {
      if (!IsDigit(classes[k])) continue;
      if (!IsDigit(classes[k - 1]) && !IsDigit(classes[k + 1]) && !IsNumberFormClass(classes[k + 1])) return false;
    }
    return true;
  }

  void Walk(std::vector<int>& path, int total) {
    const int p = path.back(), end = static_cast<int>(span_.starts.size()) - 1;
    if (p == end) {
      const int cells = static_cast<int>(path.size()) - 1;
      if (best_total_ >= 0 && total * best_cells_ >= best_total_ * cells) return;
      if (!FormsHold(path)) return;
      best_total_ = total;
      best_cells_ = cells;
      best_path_ = path;
      return;
    }
    if (static_cast<int>(path.size()) - 1 >= kMostCells) return;
    for (int q = p + 1; q <= end; ++q) {
      const int raw = span_.starts[static_cast<std::size_t>(q)] - span_.starts[static_cast<std::size_t>(p)];
      if (10 * raw > (kHanziHighTenths + 1) * hw_) break;
      const Cell& c = Read(p, q);
      if (!c.good) continue;
      path.push_back(q);
      Walk(path, total + c.score());
      path.pop_back();
    }
  }

  SegmentationContext& ctx_;
  int segment_count_;
  const Span& span_;
  int hw_;
  std::vector<Cell> cells_;
  std::vector<int> best_path_;
  int best_total_ = -1;
  int best_cells_ = 1;
};

bool Triggers(const CharRecord& r, int hw) {
  if (10 * r.width >= kWideTenths * hw) return true;
  return 10 * r.width >= kPoorWideTenths * hw && r.scores[0] >= kPoorWholeScore;
}

// Cuts records first..last again as one span; true when the span's
// records were replaced.
bool RegroupSpan(SegmentationContext& ctx, int segment_count, int hw, int first, int last) {
  CharRecordList& list = ctx.line.records;
  if (first < 0 || last >= list.count) return false;
  Span span;
  span.first_record = first;
  span.last_record = last;
  span.left = 1 << 20;
  span.top = 1 << 20;
  int current = 0;
  for (int k = first; k <= last; ++k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    if (!IsHanziClass(r.classes[0]) && !IsDigit(r.classes[0])) return false;
    span.left = std::min(span.left, static_cast<int>(r.left));
    span.right = std::max(span.right, Right(r));
    span.top = std::min(span.top, static_cast<int>(r.top));
    span.bottom = std::max(span.bottom, Bottom(r));
    current += r.scores[0];
  }
  if (10 * (span.right - span.left + 1) > kWidestSpanTenths * hw) return false;
  span.starts.push_back(span.left);
  for (int x : CutColumns(ctx, span, hw)) span.starts.push_back(x + 1);
  span.starts.push_back(span.right + 1);
  SpanCutter cutter(ctx, segment_count, span, hw);
  std::vector<int> best;
  int total = 0;
  if (!cutter.Best(best, total)) return false;
  const int cells = static_cast<int>(best.size()) - 1, records = last - first + 1;
  // Mean of the cells plus the margin below the mean of the records.
  if ((total + cells * kMeanMargin) * records >= current * cells) return false;
  if (list.count - records + cells > kMaxCharRecords) return false;
  std::vector<CharRecord> replaced;
  for (int k = 0; k < cells; ++k) {
    const Cell& c = cutter.CellAt(best[static_cast<std::size_t>(k)], best[static_cast<std::size_t>(k + 1)]);
    replaced.push_back(RecordOf(c.tight, c.result));
  }
  for (int k = 0; k < records; ++k) EraseRecord(list, first);
  for (int k = 0; k < cells; ++k) InsertRecord(list, first + k, replaced[static_cast<std::size_t>(k)]);
  return true;
}

}  // namespace

bool IsNumberFormClass(int cls) {
  const std::vector<int>& forms = NumberFormClasses();
  return cls >= 0 && std::find(forms.begin(), forms.end(), cls) != forms.end();
}

int RegroupTouchingPrint(SegmentationContext& ctx, int segment_count) {
  const LineHanzi line = LineHanziSize(ctx.line.records);
  if (line.width == 0 || ctx.line.labels == nullptr) return 0;
  // Joined records widen the line's median hanzi (an address of touching
  // print may hold more joined records than whole ones); a hanzi is about
  // as wide as high, and joining leaves the height alone.
  const int hw = std::min(line.width, line.height);
  int changed = 0;
  for (int i = 0; i < ctx.line.records.count; ++i) {
    const CharRecord r = ctx.line.records.records[static_cast<std::size_t>(i)];
    if (!Triggers(r, hw)) continue;
    // The record alone, then with the neighbour before it, then after it,
    // then with both (records cut half a hanzi off the print: 市清河 read
    // 葫静 and the next one wide).
    const int before = ctx.line.records.count;
    if (RegroupSpan(ctx, segment_count, hw, i, i) || RegroupSpan(ctx, segment_count, hw, i - 1, i) ||
        RegroupSpan(ctx, segment_count, hw, i, i + 1) || RegroupSpan(ctx, segment_count, hw, i - 1, i + 1)) {
      ++changed;
      i += std::max(0, ctx.line.records.count - before);
    }
  }
  return changed;
}

}  // namespace mirrit::idcard
