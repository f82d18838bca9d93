#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_words.h"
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
// A cutting whose hanzi read below kFairHanziScore may still win by the
// listed words it spells (a 分 read at 212 in 浦东新分局).
constexpr int kFairHanziScore = 260;
constexpr int kGoodDigitScore = 300;
constexpr int kHanziLowTenths = 6, kHanziHighTenths = 13, kDigitHighTenths = 8;
// A cutting replaces the records when its cells read, on average, this much
// better than they do.
constexpr int kMeanMargin = 40;
constexpr int kMostCells = 6;
constexpr int kMostCuts = 20;
// The cuttings kept for the listed words' weighing, and the best of them
// (by their cells' mean) it looks at.
constexpr std::size_t kMostKeptCuttings = 2048;
constexpr std::size_t kWeighedCuttings = 12;
// Records looked at where the listed words break off: scored this or
// worse, or hanzi narrower than this (tenths of a hanzi width); from the
// record before the break to kBreakReach after it, at most kMostWordRounds
// cuttings a line.
constexpr int kSuspectScore = 140;
constexpr int kNarrowTenths = 7;
constexpr int kBreakReach = 4;
constexpr int kMostWordRounds = 4;
// The spans tried in turn by their reading alone.
constexpr std::size_t kScoredSpans = 4;
// Near the words' break: spans from kNearWordsReach records before the one
// cut again to as many after, of at most kNearWordsRecords records.
constexpr int kNearWordsReach = 2;
constexpr int kNearWordsRecords = 4;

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
  bool fair = false;  // good, or a hanzi read below kFairHanziScore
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

  // A cutting: its cells' boundary indexes and their scores' total; `good`
  // when every cell is good, not only fair.
  struct Cutting {
    std::vector<int> path;
    int total = 0;
    bool good = true;
    int cells() const { return static_cast<int>(path.size()) - 1; }
  };

  // The cuttings of the span whose cells are all fair and whose forms
  // hold, the best read on average first; empty when there is none.
  std::vector<Cutting> All() {
    std::vector<int> path{0};
    cuttings_.clear();
    Walk(path, 0, 0);
    std::stable_sort(cuttings_.begin(), cuttings_.end(),
                     [](const Cutting& a, const Cutting& b) { return a.total * b.cells() < b.total * a.cells(); });
    return cuttings_;
  }

  const Cell& CellAt(int p, int q) { return Read(p, q); }

 private:
  int Index(int p, int q) const { return p * static_cast<int>(span_.starts.size()) + q; }

  const Cell& Read(int p, int q) {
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
    } else if (IsDigit(c.cls())) {
      c.fair = c.good = c.score() < kGoodDigitScore && 10 * w <= kDigitHighTenths * hw_;
    }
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

  void Walk(std::vector<int>& path, int total, int fair) {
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

  SegmentationContext& ctx_;
  int segment_count_;
  const Span& span_;
  int hw_;
  std::vector<Cell> cells_;
  std::vector<Cutting> cuttings_;
};

bool Triggers(const CharRecord& r, int hw) {
  if (10 * r.width >= kWideTenths * hw) return true;
  return 10 * r.width >= kPoorWideTenths * hw && r.scores[0] >= kPoorWholeScore;
}

// A record the classifier read poorly, or a hanzi narrower than a hanzi: a
// piece of a character, or one joined to a piece of its neighbour.
bool Suspect(const CharRecord& r, int hw) {
  return r.scores[0] >= kSuspectScore || (IsHanziClass(r.classes[0]) && 10 * r.width < kNarrowTenths * hw);
}

// Records first..last cut again as one span: the cuttings whose cells are
// all good, best read first, and how far each makes the line spell listed
// words (weighed on demand).
class SpanProposal {
 public:
  SpanProposal(SegmentationContext& ctx, int segment_count, int hw, int first, int last) : ctx_(ctx), hw_(hw) {
    const CharRecordList& list = ctx.line.records;
    if (first < 0 || last >= list.count || first > last) return;
    span_.first_record = first;
    span_.last_record = last;
    span_.left = 1 << 20;
    span_.top = 1 << 20;
    for (int k = first; k <= last; ++k) {
      const CharRecord& r = list.records[static_cast<std::size_t>(k)];
      if (!IsHanziClass(r.classes[0]) && !IsDigit(r.classes[0])) return;
      span_.left = std::min(span_.left, static_cast<int>(r.left));
      span_.right = std::max(span_.right, Right(r));
      span_.top = std::min(span_.top, static_cast<int>(r.top));
      span_.bottom = std::max(span_.bottom, Bottom(r));
      current_ += r.scores[0];
    }
    if (10 * (span_.right - span_.left + 1) > kWidestSpanTenths * hw) return;
    span_.starts.push_back(span_.left);
    for (int x : CutColumns(ctx, span_, hw)) span_.starts.push_back(x + 1);
    span_.starts.push_back(span_.right + 1);
    cutter_ = std::make_unique<SpanCutter>(ctx, segment_count, span_, hw);
    cuttings_ = cutter_->All();
  }

  bool empty() const { return cuttings_.empty(); }

  // The best read of the cuttings that make the line spell listed words
  // furthest, past `beyond` (a column); nullptr when none reaches past it.
  const SpanCutter::Cutting* Furthest(int beyond, int* column) {
    const SpanCutter::Cutting* furthest = nullptr;
    *column = beyond;
    for (std::size_t k = 0; k < cuttings_.size() && k < kWeighedCuttings; ++k) {
      const int c = Column(k);
      if (c > *column) {
        furthest = &cuttings_[k];
        *column = c;
      }
    }
    return furthest;
  }

  // The best read cutting when it reads, on average, kMeanMargin better
  // than the records and spells listed words no less far than they do
  // (`now`); nullptr otherwise.
  const SpanCutter::Cutting* ByScore(int now) {
    const auto good =
        std::find_if(cuttings_.begin(), cuttings_.end(), [](const SpanCutter::Cutting& c) { return c.good; });
    if (good == cuttings_.end()) return nullptr;
    const SpanCutter::Cutting& best = *good;
    const int records = span_.last_record - span_.first_record + 1;
    // Mean of the cells plus the margin below the mean of the records.
    if ((best.total + best.cells() * kMeanMargin) * records >= current_ * best.cells()) return nullptr;
    return Column(static_cast<std::size_t>(good - cuttings_.begin())) >= now ? &best : nullptr;
  }

  // The records replaced by the cutting's cells.
  bool Apply(const SpanCutter::Cutting& chosen) {
    CharRecordList& list = ctx_.line.records;
    const int records = span_.last_record - span_.first_record + 1, cells = chosen.cells();
    if (list.count - records + cells > kMaxCharRecords) return false;
    std::vector<CharRecord> replaced;
    for (int k = 0; k < cells; ++k) {
      const Cell& c =
          cutter_->CellAt(chosen.path[static_cast<std::size_t>(k)], chosen.path[static_cast<std::size_t>(k + 1)]);
      replaced.push_back(RecordOf(c.tight, c.result));
    }
    for (int k = 0; k < records; ++k) EraseRecord(list, span_.first_record);
    for (int k = 0; k < cells; ++k) InsertRecord(list, span_.first_record + k, replaced[static_cast<std::size_t>(k)]);
    return true;
  }

 private:
  int Column(std::size_t k) {
    if (columns_.empty()) columns_.assign(cuttings_.size(), kUnweighed);
    if (columns_[k] != kUnweighed) return columns_[k];
    if (!words_) words_ = std::make_unique<SpanWordReach>(ctx_, span_.first_record, span_.last_record);
    std::vector<WordCell> cells;
    const SpanCutter::Cutting& c = cuttings_[k];
    for (std::size_t j = 0; j + 1 < c.path.size(); ++j) {
      const Cell& cell = cutter_->CellAt(c.path[j], c.path[j + 1]);
      cells.push_back({cell.result.classes.data(), cell.tight.right});
    }
    return columns_[k] = words_->Column(cells);
  }

  static constexpr int kUnweighed = -2;
  SegmentationContext& ctx_;
  int hw_;
  Span span_;
  int current_ = 0;
  std::unique_ptr<SpanCutter> cutter_;
  std::vector<SpanCutter::Cutting> cuttings_;
  std::unique_ptr<SpanWordReach> words_;
  std::vector<int> columns_;
};

// The line's listed words as read: the last column they reach (-1 for
// none) and the number of records they take.
struct LineWords {
  int column = -1;
  int records = 0;
};
LineWords WordsOfLine(const SegmentationContext& ctx) {
  LineWords w;
  w.records = ListedWordRecords(ctx);
  if (w.records > 0) w.column = Right(ctx.line.records.records[static_cast<std::size_t>(w.records - 1)]);
  return w;
}

// The spans tried around record i, in order: alone, with the record before,
// with the one after, with both (records cut half a hanzi off the print:
// 市清河 read 葫静 and the next one wide); near where the listed words break
// off also every span of up to four records from two before to two after
// (records overlapping their neighbours' print).
struct SpanRange {
  int first, last;
};
std::vector<SpanRange> SpansAround(int i, bool near_words) {
  std::vector<SpanRange> spans = {{i, i}, {i - 1, i}, {i, i + 1}, {i - 1, i + 1}};
  if (!near_words) return spans;
  for (int first = i - kNearWordsReach; first <= i; ++first)
    for (int last = i; last <= i + kNearWordsReach && last - first < kNearWordsRecords; ++last)
      if (std::none_of(spans.begin(), spans.end(),
                       [&](const SpanRange& s) { return s.first == first && s.last == last; }))
        spans.push_back({first, last});
  return spans;
}

// Cuts again around record i; true when records were replaced. Near where
// the line's listed words break off (or at its start), the cutting of any
// span that makes them reach half a hanzi further takes its place, the one
// reaching furthest; otherwise the spans are tried in turn by their cells'
// reading alone.
bool RegroupAround(SegmentationContext& ctx, int segment_count, int hw, int i, bool by_score) {
  const LineWords now = WordsOfLine(ctx);
  const bool near_words = i >= now.records - 1 && i <= now.records + kBreakReach;
  const std::vector<SpanRange> spans = SpansAround(i, near_words);
  std::vector<std::unique_ptr<SpanProposal>> proposals(spans.size());
  const auto proposal = [&](std::size_t k) -> SpanProposal& {
    if (!proposals[k])
      proposals[k] = std::make_unique<SpanProposal>(ctx, segment_count, hw, spans[k].first, spans[k].last);
    return *proposals[k];
  };
  if (near_words) {
    SpanProposal* best = nullptr;
    const SpanCutter::Cutting* furthest = nullptr;
    int column = now.column + hw / 2;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      SpanProposal& p = proposal(k);
      if (p.empty()) continue;
      if (const SpanCutter::Cutting* c = p.Furthest(column, &column); c != nullptr) {
        best = &p;
        furthest = c;
      }
    }
    if (furthest != nullptr) return best->Apply(*furthest);
  }
  if (!by_score) return false;
  for (std::size_t k = 0; k < kScoredSpans && k < spans.size(); ++k)
    if (const SpanCutter::Cutting* c = proposal(k).ByScore(now.column); c != nullptr) return proposal(k).Apply(*c);
  return false;
}

// Where the line's listed words (a place, a bureau's word) break off, the
// records just after, read poorly or narrow, may be touching print no
// wider than a hanzi: they are cut again, and kept only where the line
// then spells listed words further.
int RegroupAtWordBreak(SegmentationContext& ctx, int segment_count, int hw) {
  int changed = 0;
  for (int round = 0; round < kMostWordRounds; ++round) {
    const int reach = ListedWordRecords(ctx);
    if (reach == 0) break;
    const CharRecordList& list = ctx.line.records;
    bool cut = false;
    for (int i = std::max(0, reach - 1); i <= reach + kBreakReach && i < list.count && !cut; ++i)
      if (Suspect(list.records[static_cast<std::size_t>(i)], hw)) cut = RegroupAround(ctx, segment_count, hw, i, false);
    if (!cut) break;
    ++changed;
  }
  return changed;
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
    const int before = ctx.line.records.count;
    if (RegroupAround(ctx, segment_count, hw, i, true)) {
      ++changed;
      i += std::max(0, ctx.line.records.count - before);
    }
  }
  return changed + RegroupAtWordBreak(ctx, segment_count, hw);
}

}  // namespace mirrit::idcard
