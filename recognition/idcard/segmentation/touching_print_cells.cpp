/*
 * Cuts a span of touching print into cells along candidate columns and ranks the cuttings by how
 * well their cells read, lower scores being better. The column finders propose the last column of
 * a cell, from the ink's low points and from even division, and StartsAtInkAndPitch turns them
 * into the span's boundaries. SpanCutter classifies the ink between two boundaries, remembers the
 * reading, and builds cuttings out of fair cells, dropping those whose digits stand out of form.
 * ApplyCutting then puts the chosen cells in the place of the span's records.
 */
#include "recognition/idcard/segmentation/touching_print_cells.h"

#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::touching {
using shared::IsHanziClass;
using namespace mends;  // NOLINT(google-build-using-namespace): the mends' own helpers

namespace {

// The most cells a walked cutting has, and the most cuttings kept.
constexpr int kMostCells = 6;
constexpr std::size_t kMostKeptCuttings = 2048;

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

// What a building's, unit's or room's number follows (号 栋 幢 楼, the 元
// of 单元).
const std::vector<int>& NumberLeaderClasses() {
  static const std::vector<int> classes = [] {
    std::vector<int> c;
    for (const char* t : {"号", "栋", "幢", "楼", "元"})
      if (const auto k = shared::ClassesOfText(t); k && k->size() == 1) c.push_back((*k)[0]);
    return c;
  }();
  return classes;
}

// The dash between two numbers (1-2号).
int DashClass() {
  // -1 when the dash has no single class; it then matches nothing, as NumberEndsWell has already
  // taken negative classes for the line's end.
  static const int dash = [] {
    const auto k = shared::ClassesOfText("-");
    return k && k->size() == 1 ? (*k)[0] : -1;
  }();
  return dash;
}

// Best read on average first.
void SortByMean(std::vector<SpanCutter::Cutting>& cuttings) {
  // Compares the means without dividing: a total of 120 over 2 cells against 150 over 3 gives 120
  // * 3 = 360 and 150 * 2 = 300, so the second (mean 50) comes first. Equal means keep the order
  // they were found in.
  std::stable_sort(cuttings.begin(), cuttings.end(), [](const SpanCutter::Cutting& a, const SpanCutter::Cutting& b) {
    return a.total * b.cells() < b.total * a.cells();
  });
}

}  // namespace

// Widths are compared in tenths of hw to stay in whole numbers. The first limit is enough by
// itself; the second also wants a poor reading, a high score being a poor one.
bool Triggers(const CharRecord& r, int hw) {
  if (10 * r.width >= kWideTenths * hw) return true;
  return 10 * r.width >= kPoorWideTenths * hw && r.scores[0] >= kPoorWholeScore;
}

bool Suspect(const CharRecord& r, int hw) {
  return r.scores[0] >= kSuspectScore || (IsHanziClass(r.classes[0]) && 10 * r.width < kNarrowTenths * hw);
}

bool LetterPiece(const CharRecord& r, int hw) {
  return shared::IsAlnumClass(r.classes[0]) && !IsDigit(r.classes[0]) && 2 * r.width < hw;
}

bool IsNumberForm(int cls) {
  const std::vector<int>& forms = NumberFormClasses();
  return cls >= 0 && std::find(forms.begin(), forms.end(), cls) != forms.end();
}

bool IsNumberLeader(int cls) {
  const std::vector<int>& leaders = NumberLeaderClasses();
  return cls >= 0 && std::find(leaders.begin(), leaders.end(), cls) != leaders.end();
}

bool NumberEndsWell(int next) { return next < 0 || IsDigit(next) || IsNumberForm(next) || next == DashClass(); }

// Looks past the run of digits from record i on to what follows it: 12 before 街 is out of form, 12
// before 号 is not. A run that reaches the line's end is in form.
bool NumberOutOfForm(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  if (!ctx.line.address_line || i < 0 || i >= list.count ||
      !IsDigit(list.records[static_cast<std::size_t>(i)].classes[0]))
    return false;
  int j = i + 1;
  while (j < list.count && IsDigit(list.records[static_cast<std::size_t>(j)].classes[0])) ++j;
  return j < list.count && !NumberEndsWell(list.records[static_cast<std::size_t>(j)].classes[0]);
}

namespace {

// The ink of each of the span's columns; empty without labels.
std::vector<int> ColumnInkOf(const SegmentationContext& ctx, const Span& s) {
  const LineReadingState& line = ctx.line;
  // The empty result makes both callers find no columns, so a span without labels is left to the
  // even cuts.
  if (line.labels == nullptr || s.right >= line.label_width || s.right < s.left) return {};
  std::vector<int> ink(static_cast<std::size_t>(s.right - s.left + 1), 0);
  for (int y = std::max(0, s.top); y <= std::min(s.bottom, line.label_height - 1); ++y)
    for (int x = s.left; x <= s.right; ++x)
      ink[static_cast<std::size_t>(x - s.left)] +=
          line.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.label_width) +
                      static_cast<std::size_t>(x)] != 0;
  return ink;
}

}  // namespace

// Proposes the columns where the ink is least within hw / 8 on either side, away from the span's
// ends by at least 2 columns. A blank run gives one cut at its middle: blank columns 10 to 15 of
// the span give column 12. The cuts come back in rising order.
std::vector<int> CutColumns(const SegmentationContext& ctx, const Span& s, int hw, int most_cuts) {
  std::vector<int> cuts;
  const std::vector<int> ink = ColumnInkOf(ctx, s);
  if (ink.empty()) return cuts;
  const int n = static_cast<int>(ink.size());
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
    // Of equal columns within reach the leftmost wins, since an equal one before i rules i out; a
    // flat stretch thus gives one cut, not one per column.
    bool least = true;
    for (int k = std::max(0, i - reach); k <= std::min(n - 1, i + reach) && least; ++k)
      least = ink[static_cast<std::size_t>(k)] > v || (ink[static_cast<std::size_t>(k)] == v && k >= i);
    if (least) found.push_back({s.left + i, v});
  }
  // The least ink is served first, so when most_cuts or the 3-column spacing leaves some out, it
  // is the more heavily inked ones.
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.ink < b.ink; });
  for (const Candidate& c : found) {
    if (static_cast<int>(cuts.size()) >= most_cuts) break;
    if (std::none_of(cuts.begin(), cuts.end(), [&](int x) { return std::abs(x - c.x) < 3; })) cuts.push_back(c.x);
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

// Adds the right end of a flat low run, where CutColumns proposes its first column or, if blank,
// its middle: for equal ink on columns 20 to 25 that gives 20, and this adds 25. An end less than
// 2 columns from a known cut is left out.
void AddFlatRunEnds(const SegmentationContext& ctx, const Span& s, int hw, std::vector<int>& cuts) {
  const std::vector<int> ink = ColumnInkOf(ctx, s);
  const int n = static_cast<int>(ink.size());
  const int margin = std::max(2, hw / 8), reach = std::max(1, hw / 8);
  for (int i = margin; i < n - margin; ++i) {
    const int v = ink[static_cast<std::size_t>(i)];
    // The run of columns of this ink from i on, and whether the ink rises
    // right after it and nowhere falls below it within reach.
    int j = i;
    while (j + 1 < n - margin && ink[static_cast<std::size_t>(j + 1)] == v) ++j;
    // The margin of at least 2 keeps both i - 1 and j + 1 inside the vector.
    bool least = j > i && ink[static_cast<std::size_t>(j + 1)] > v && ink[static_cast<std::size_t>(i - 1)] > v;
    for (int k = std::max(0, i - reach); k <= std::min(n - 1, j + reach) && least; ++k)
      least = ink[static_cast<std::size_t>(k)] >= v;
    const int x = s.left + j;
    if (least && std::none_of(cuts.begin(), cuts.end(), [x](int c) { return std::abs(c - x) < 2; })) cuts.push_back(x);
    i = j;
  }
  std::sort(cuts.begin(), cuts.end());
}

// Adds even divisions to the ink's cuts, so that print with no low point at its joins can still be
// cut. The span is divided into the rounded number of hw widths, one fewer and one more, but at
// least two parts. For columns 125 to 240 and hw 40, about is 3, and the division into three cuts
// at 163 and 201. hw must be positive.
void StartsAtInkAndPitch(const SegmentationContext& ctx, int hw, int most_cuts, Span& span) {
  const int width = span.right - span.left + 1;
  std::vector<int> cuts = CutColumns(ctx, span, hw, most_cuts);
  const int about = (width + hw / 2) / hw;
  for (int n = std::max(2, about - 1); n <= about + 1; ++n)
    for (int k = 1; k < n; ++k) {
      const int x = span.left + (k * width + n / 2) / n - 1;
      if (std::none_of(cuts.begin(), cuts.end(), [x](int c) { return std::abs(c - x) < 2; })) cuts.push_back(x);
    }
  std::sort(cuts.begin(), cuts.end());
  // The boundaries are appended, so starts must come in empty. The last one is a column past the
  // span, as a cell runs from one boundary to just before another.
  span.starts.push_back(span.left);
  for (const int x : cuts) span.starts.push_back(x + 1);
  span.starts.push_back(span.right + 1);
}

// The table holds a cell for every pair of boundaries, so starts must be complete by now.
SpanCutter::SpanCutter(SegmentationContext& ctx, int segment_count, const Span& span, int hw)
    : ctx_(ctx), segment_count_(segment_count), span_(span), hw_(hw), cells_(span.starts.size() * span.starts.size()) {}

std::vector<SpanCutter::Cutting> SpanCutter::All() {
  std::vector<int> path{0};
  cuttings_.clear();
  Walk(path, 0, 0);
  SortByMean(cuttings_);
  return cuttings_;
}

// Finds the cheapest cutting for each number of cells without walking them all. If cells 0-1, 1-2
// and 0-2 are fair and score 60, 70 and 150, one cell totals 150 and two total 130, and the two
// come first with a mean of 65. The digit forms are checked on the cheapest cutting of a count
// alone.
std::vector<SpanCutter::Cutting> SpanCutter::LeastByCells(int most_cells) {
  const int n = static_cast<int>(span_.starts.size());
  constexpr int kNone = 1 << 30;
  // least[k * n + q]: the least total of k fair cells from the span's left
  // to boundary q; from[]: the boundary before q on that cutting.
  std::vector<int> least(static_cast<std::size_t>((most_cells + 1) * n), kNone), from(least.size(), -1);
  const auto at = [n](int k, int q) { return static_cast<std::size_t>(k * n + q); };
  least[at(0, 0)] = 0;
  for (int k = 1; k <= most_cells; ++k)
    for (int p = 0; p + 1 < n; ++p) {
      if (least[at(k - 1, p)] == kNone) continue;
      for (int q = p + 1; q < n; ++q) {
        const int raw = span_.starts[static_cast<std::size_t>(q)] - span_.starts[static_cast<std::size_t>(p)];
        // Boundaries rise, so after one cell too wide the rest are too. The raw width gets a tenth
        // of hw more than Read allows, because Read measures the tight box of the ink.
        if (10 * raw > (kHanziHighTenths + 1) * hw_) break;
        const Cell& c = Read(p, q);
        if (!c.fair) continue;
        if (const int total = least[at(k - 1, p)] + c.score(); total < least[at(k, q)]) {
          least[at(k, q)] = total;
          from[at(k, q)] = p;
        }
      }
    }
  std::vector<Cutting> found;
  for (int k = 1; k <= most_cells; ++k) {
    if (least[at(k, n - 1)] == kNone) continue;
    Cutting c;
    c.total = least[at(k, n - 1)];
    c.path.assign(static_cast<std::size_t>(k + 1), 0);
    // Follows from[] back from the span's right end; path[0] stays 0, the left end.
    for (int j = k, q = n - 1; j > 0; --j) {
      c.path[static_cast<std::size_t>(j)] = q;
      q = from[at(j, q)];
    }
    for (int j = 0; j < k; ++j)
      c.good = c.good && Read(c.path[static_cast<std::size_t>(j)], c.path[static_cast<std::size_t>(j + 1)]).good;
    if (FormsHold(c.path)) found.push_back(std::move(c));
  }
  SortByMean(found);
  return found;
}

// A reading that fails is remembered too, so a pair of boundaries is classified once at most.
// Classes that are neither hanzi nor digits are not made fair here.
const Cell& SpanCutter::Read(int p, int q) {
  Cell& c = cells_[static_cast<std::size_t>(Index(p, q))];
  if (c.read) return c;
  c.read = true;
  const int left = span_.starts[static_cast<std::size_t>(p)], right = span_.starts[static_cast<std::size_t>(q)] - 1;
  // All the ink between the cut columns, whatever segment holds it: the
  // segment table's columns of mended print need not cover all of a
  // segment's labels.
  if (segment_count_ <= 0) return c;
  if (ClassifySegmentRange(ctx_, 0, segment_count_ - 1, BoxOf(left, span_.top, right, span_.bottom), c.result) != 1)
    return c;
  c.tight = ctx_.tight_box;
  const int w = Width(c.tight);
  if (IsHanziClass(c.cls())) {
    c.fair = c.score() < kFairHanziScore && 10 * w >= kHanziLowTenths * hw_ && 10 * w <= kHanziHighTenths * hw_;
    c.good = c.fair && c.score() < kGoodHanziScore;
  } else if (!hanzi_only_ && IsDigit(c.cls())) {
    // A speck read as a digit is no digit: a digit stands at least half a
    // hanzi high.
    const int h = c.tight.bottom - c.tight.top + 1;
    // Digits have one grade, fair and good at once. At hw 35 the height test wants 18 rows or
    // more.
    c.fair = c.good = c.score() < digit_limit_ && 10 * w <= kDigitHighTenths * hw_ && 2 * h >= hw_;
  }
  return c;
}

// The classes beside the span, or -1 at the line's ends, frame those of the cells, so that digits
// at its edges are judged by their real neighbours. In 楼4单 the 4 has no digit beside it but stands
// before 单, a number form, and holds.
bool SpanCutter::FormsHold(const std::vector<int>& path) {
  const CharRecordList& list = ctx_.line.records;
  const int before =
      span_.first_record > 0 ? list.records[static_cast<std::size_t>(span_.first_record - 1)].classes[0] : -1;
  const int after = span_.last_record + 1 < list.count
                        ? list.records[static_cast<std::size_t>(span_.last_record + 1)].classes[0]
                        : -1;
  std::vector<int> classes{before};
  for (std::size_t k = 0; k + 1 < path.size(); ++k) classes.push_back(Read(path[k], path[k + 1]).cls());
  classes.push_back(after);
  // A digit stands beside a digit, or before what a number ends with; on
  // an address line a number's last digit stands before what a number ends
  // with or at the line's end, and a digit alone may end the line: its
  // number goes on at the next line's start (号2 and 单元, 街1 and 9号).
  for (std::size_t k = 1; k + 1 < classes.size(); ++k) {
    if (!IsDigit(classes[k])) continue;
    if (ctx_.line.address_line && k + 2 == classes.size() && classes[k + 1] < 0) continue;
    if (!IsDigit(classes[k - 1]) && !IsDigit(classes[k + 1]) && !IsNumberForm(classes[k + 1])) return false;
    if (ctx_.line.address_line && !NumberEndsWell(classes[k + 1])) return false;
  }
  return true;
}

// Extends the path cell by cell and takes the last boundary off again on the way back. The
// argument fair counts the cells that are fair but not good, so a cutting is good when it is 0.
void SpanCutter::Walk(std::vector<int>& path, int total, int fair) {
  const int p = path.back(), end = static_cast<int>(span_.starts.size()) - 1;
  if (p == end) {
    if (cuttings_.size() < kMostKeptCuttings && FormsHold(path)) cuttings_.push_back({path, total, fair == 0});
    return;
  }
  if (static_cast<int>(path.size()) - 1 >= kMostCells) return;
  for (int q = p + 1; q <= end; ++q) {
    const int raw = span_.starts[static_cast<std::size_t>(q)] - span_.starts[static_cast<std::size_t>(p)];
    if (10 * raw > (kHanziHighTenths + 1) * hw_) break;
    const Cell& c = Read(p, q);
    if (!c.fair) continue;
    path.push_back(q);
    Walk(path, total + c.score(), fair + !c.good);
    path.pop_back();
  }
}

bool ApplyCutting(SegmentationContext& ctx, const Span& span, SpanCutter& cutter, const SpanCutter::Cutting& chosen) {
  CharRecordList& list = ctx.line.records;
  const int records = span.last_record - span.first_record + 1, cells = chosen.cells();
  // Checked before anything changes, so false leaves the list as it was. A span of no records
  // passes, and its cells are then just inserted.
  if (records < 0 || list.count - records + cells > kMaxCharRecords) return false;
  std::vector<CharRecord> replaced;
  for (int k = 0; k < cells; ++k) {
    const Cell& c =
        cutter.CellAt(chosen.path[static_cast<std::size_t>(k)], chosen.path[static_cast<std::size_t>(k + 1)]);
    replaced.push_back(RecordOf(c.tight, c.result));
  }
  // Erasing at the same index works because the later records move down. Two records cut into
  // three cells shift the records after them by one, so indices held past the span, and its
  // last_record, are out of date afterwards.
  for (int k = 0; k < records; ++k) EraseRecord(list, span.first_record);
  for (int k = 0; k < cells; ++k) InsertRecord(list, span.first_record + k, replaced[static_cast<std::size_t>(k)]);
  return true;
}

}  // namespace mirrit::idcard::touching
