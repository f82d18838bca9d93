#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/idcard/segmentation/touching_print_pitch.h"
#include "recognition/idcard/segmentation/touching_print_runs.h"
#include "recognition/idcard/segmentation/touching_print_words.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;     // NOLINT(google-build-using-namespace): the mends' own helpers
using namespace touching;  // NOLINT(google-build-using-namespace): the cutting's own parts

// The widest span tried, in tenths of a hanzi width: four hanzi joined
// (城北街道 read 黼) and a part of a neighbour.
constexpr int kWidestSpanTenths = 64;
constexpr int kMostCuts = 20;
// The best cuttings (by their cells' mean) the listed words' weighing
// looks at.
constexpr std::size_t kWeighedCuttings = 12;
// Records looked at where the listed words break off (Suspect): from the
// record before the break to kBreakReach after it, at most kMostWordRounds
// cuttings a line.
constexpr int kBreakReach = 4;
constexpr int kMostWordRounds = 4;
// The spans tried in turn by their reading alone.
constexpr std::size_t kScoredSpans = 4;
// Near the words' break: spans from kNearWordsReach records before the one
// cut again to as many after, of at most kNearWordsRecords records.
constexpr int kNearWordsReach = 2;
constexpr int kNearWordsRecords = 4;
// A record at least this wide (tenths of the line's hanzi) is two hanzi
// or more run together.
constexpr int kTwoHanziTenths = 17;
// A cutting whose forms hold where the records hold a number out of form
// may read this much worse than they do on average.
constexpr int kOutOfFormSlack = 40;
// A poorly read piece of a hanzi cut in two: narrower than this (tenths of
// a hanzi width).
constexpr int kPoorPieceTenths = 8;

// Lines of places: an address, or the back's bureau.
bool PlaceLine(const SegmentationContext& ctx) { return ctx.line.address_line || ctx.line.authority_line; }

// A unit's number joined to its 单: a record wider than a hanzi before 元
// (4单元 read 弹元, 63 columns beside hanzi 41 high, 弹 at 196), however
// well it reads; its digits stand first.
bool UnitNumberJoined(const CharRecordList& list, int i, int hw) {
  static const int yuan = shared::ClassesOfText("元")->front();
  return i + 1 < list.count && list.records[static_cast<std::size_t>(i + 1)].classes[0] == yuan &&
         10 * list.records[static_cast<std::size_t>(i)].width >= kWideTenths * hw;
}

// A number wrapped onto the line's start joined to what follows it: a
// record wider than a hanzi first on a line whose line before ended with
// a digit, however well it reads (961室 wrapped as 96 and 1室, the 1 and
// 室 read 煊 at 206, 68 columns beside a height of 43); its digits stand
// first.
bool WrappedNumberJoined(const SegmentationContext& ctx, int i, int hw) {
  const std::vector<int>& before = ctx.line.previous_classes;
  return i == 0 && !before.empty() && IsDigit(before.back()) &&
         10 * ctx.line.records.records[0].width >= kWideTenths * hw;
}

// Whether record i of an address line is a hanzi where an address allows
// none: no unit word, after what a building's, unit's or room's number
// follows (号 栋 幢 楼, the 元 of 单元) and before a digit, what a number
// ends with or the line's end. Two 1s run together read so (单元1199室
// read 单元竹99室, 竹 at 151 and no wider than a hanzi).
bool HanziOutOfPlace(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  if (!ctx.line.address_line || i < 1 || i >= list.count) return false;
  const int c = list.records[static_cast<std::size_t>(i)].classes[0];
  const int before = list.records[static_cast<std::size_t>(i - 1)].classes[0];
  const int after = i + 1 < list.count ? list.records[static_cast<std::size_t>(i + 1)].classes[0] : -1;
  return IsHanziClass(c) && !IsNumberForm(c) && !IsNumberLeader(c) && IsNumberLeader(before) && NumberEndsWell(after);
}

// Whether record i of an address line, read as no good hanzi or as wide as
// two hanzi (no one hanzi, however well it reads: 40号 read 疆 at 208, 91
// columns beside hanzi 41 high), stands where a number's digits stand:
// after a digit, before a digit or what a number ends with, or at the
// line's end (where a number may go on to the next line).
bool DigitsMayStandAt(const SegmentationContext& ctx, int i, int hw) {
  const CharRecordList& list = ctx.line.records;
  if (!ctx.line.address_line || i < 0 || i >= list.count) return false;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (UnitNumberJoined(list, i, hw) || WrappedNumberJoined(ctx, i, hw) || HanziOutOfPlace(ctx, i)) return true;
  if (r.scores[0] < kGoodHanziScore && 10 * r.width < kTwoHanziTenths * hw) return false;
  if (i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0])) return true;
  if (i + 1 == list.count) return true;
  const int next = list.records[static_cast<std::size_t>(i + 1)].classes[0];
  return IsDigit(next) || IsNumberForm(next);
}

// Records first..last cut again as one span: the cuttings whose cells are
// all good, best read first, and how far each makes the line spell listed
// words (weighed on demand).
class SpanProposal {
 public:
  // With `out_of_form` (the records hold a number no address ends so) its
  // digit cells are judged by the looser limit.
  // With `letter_pieces` a letter narrower than half a hanzi may stand in
  // the span as a piece of a hanzi.
  SpanProposal(SegmentationContext& ctx, int segment_count, int hw, int first, int last, bool out_of_form,
               bool digits_place = false, bool letter_pieces = false)
      : ctx_(ctx), hw_(hw), digits_place_(digits_place) {
    const CharRecordList& list = ctx.line.records;
    if (first < 0 || last >= list.count || first > last) return;
    span_.first_record = first;
    span_.last_record = last;
    span_.left = 1 << 20;
    span_.top = 1 << 20;
    for (int k = first; k <= last; ++k) {
      const CharRecord& r = list.records[static_cast<std::size_t>(k)];
      if (!IsHanziClass(r.classes[0]) && !IsDigit(r.classes[0]) && !(letter_pieces && LetterPiece(r, hw))) return;
      span_.left = std::min(span_.left, static_cast<int>(r.left));
      span_.right = std::max(span_.right, Right(r));
      span_.top = std::min(span_.top, static_cast<int>(r.top));
      span_.bottom = std::max(span_.bottom, Bottom(r));
      current_ += r.scores[0];
    }
    TakeRecordsWithin(list);
    uneven_ = UnevenPair(list, hw);
    if (10 * (span_.right - span_.left + 1) > kWidestSpanTenths * hw) return;
    std::vector<int> cuts = CutColumns(ctx, span_, hw, kMostCuts);
    // On a name line, and on a line of places where the span's print runs
    // at one pitch, the span is also cut into hanzi at the hanzi pitch
    // (heavy ink joins 文 into 梅, or leaves a gap inside 杜 and none
    // between it and 集: 杜集区 read 柑垒区, records 32 and 45 columns wide
    // beside hanzi of 39); on a line of places also at the line's own
    // pitch from either end, where the span's ends are no hanzi's (延庆区
    // 延庆镇 read 延庆团瞳谰, 区 joined to a piece of 延: the span's even
    // cuts fall 5-9 columns off the hanzi). A house, unit or room number's
    // digits joined to each other or to what follows them (19号 read 鲥,
    // 152号 read 鲥, 19 read 剪) are cut at a digit's pitch: a joined
    // digit's ink runs on into its neighbour's.
    const bool one_pitch = PlaceLine(ctx) && Unbroken(list, hw);
    if (ctx.line.name_line || one_pitch) AddPitchColumns(span_, hw, cuts);
    if (one_pitch) AddLinePitchColumns(span_, LineHanziPitch(list, hw), hw, cuts);
    if (span_.first_record == span_.last_record && DigitsMayStandAt(ctx, span_.first_record, hw))
      AddDigitPitchColumns(span_, hw, cuts);
    span_.starts.push_back(span_.left);
    for (int x : cuts) span_.starts.push_back(x + 1);
    span_.starts.push_back(span_.right + 1);
    cutter_ = std::make_unique<SpanCutter>(ctx, segment_count, span_, hw);
    if (out_of_form) cutter_->LooserDigits();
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
  // With `out_of_form` (the records hold a number no address ends so)
  // the cutting, whose forms hold, need read only no worse than
  // kOutOfFormSlack above the records' mean.
  const SpanCutter::Cutting* ByScore(int now, bool out_of_form) {
    if (const SpanCutter::Cutting* c = TwoHanziWide(now); c != nullptr) return c;
    if (const SpanCutter::Cutting* c = UnevenPairOfFairCells(now); c != nullptr) return c;
    const auto good =
        std::find_if(cuttings_.begin(), cuttings_.end(), [](const SpanCutter::Cutting& c) { return c.good; });
    if (good == cuttings_.end()) return nullptr;
    const SpanCutter::Cutting& best = *good;
    const int records = span_.last_record - span_.first_record + 1;
    // Mean of the cells plus the margin below the mean of the records.
    // A record wider than a hanzi may be beside a narrow one took the
    // narrow one's ink (街社 read 斟土, 70 and 30 columns beside a hanzi
    // width of 48): a cutting into as many cells sets their boundary
    // again, and need only read better.
    // Where an address allows no hanzi, digits need only read better too.
    int margin = kMeanMargin;
    if (out_of_form)
      margin = -kOutOfFormSlack;
    else if (digits_place_ || (best.cells() == records && uneven_))
      margin = 0;
    if ((best.total + best.cells() * margin) * records >= current_ * best.cells()) return nullptr;
    return Column(static_cast<std::size_t>(good - cuttings_.begin())) >= now ? &best : nullptr;
  }

  // On an address line a record wider than a hanzi beside a narrow one
  // that lost its ink to it (甘棠社区 read 甘嘉土区, 社's 礻 joined to 棠,
  // 57 and 24 columns beside hanzi 40 high): the best read cutting into
  // as many cells, whose cells all read fairly, replaces them when they
  // read better on average at all, though not every cell reads well (棠
  // read 某 at 211, 社 at 41, against 嘉 at 298 and 土 at 31); the place
  // list weighs the address's hanzi later.
  const SpanCutter::Cutting* UnevenPairOfFairCells(int now) {
    if (!ctx_.line.address_line || !uneven_) return nullptr;
    const int records = span_.last_record - span_.first_record + 1;
    const auto same = std::find_if(cuttings_.begin(), cuttings_.end(),
                                   [records](const SpanCutter::Cutting& c) { return c.cells() == records; });
    if (same == cuttings_.end() || same->total >= current_) return nullptr;
    return Column(static_cast<std::size_t>(same - cuttings_.begin())) >= now ? &*same : nullptr;
  }

  // On an address line a single record kTwoHanziTenths of a hanzi wide or
  // wider holds more than one character (a hanzi is about as wide as
  // high): the best read cutting into two cells or more, whose cells all
  // read fairly, replaces it when they read better on average than it
  // does, without the margin and though not every cell reads well (内蒙古
  // read 内骷, 71 columns beside hanzi 34 high: 蒙 at 222 and 古 at 35
  // against 骷 at 149); the place list weighs the address's hanzi later.
  // Elsewhere a cell read only fairly never wins by its reading alone.
  const SpanCutter::Cutting* TwoHanziWide(int now) {
    if (!ctx_.line.address_line || span_.first_record != span_.last_record ||
        10 * (span_.right - span_.left + 1) < kTwoHanziTenths * hw_)
      return nullptr;
    const auto several = std::find_if(cuttings_.begin(), cuttings_.end(),
                                      [](const SpanCutter::Cutting& c) { return c.cells() >= 2; });
    if (several == cuttings_.end() || several->total >= current_ * several->cells()) return nullptr;
    return Column(static_cast<std::size_t>(several - cuttings_.begin())) >= now ? &*several : nullptr;
  }

  // The records the span replaces, and their scores' total.
  int FirstRecord() const { return span_.first_record; }
  int LastRecord() const { return span_.last_record; }
  int RecordsTotal() const { return current_; }

  // The records replaced by the cutting's cells.
  bool Apply(const SpanCutter::Cutting& chosen) { return ApplyCutting(ctx_, span_, *cutter_, chosen); }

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

  // A neighbouring record whose columns lie within the span's is a piece
  // of the span's print (the top of 省 read as a 2 above the rest of it
  // joined to 松): the span's cells read all ink between their columns, so
  // it is replaced with the span's records, else its ink would be read
  // twice.
  void TakeRecordsWithin(const CharRecordList& list) {
    const auto within = [&](int k) {
      const CharRecord& r = list.records[static_cast<std::size_t>(k)];
      return r.left >= span_.left && Right(r) <= span_.right;
    };
    while (span_.first_record > 0 && within(span_.first_record - 1)) {
      --span_.first_record;
      Take(list.records[static_cast<std::size_t>(span_.first_record)]);
    }
    while (span_.last_record + 1 < list.count && within(span_.last_record + 1)) {
      ++span_.last_record;
      Take(list.records[static_cast<std::size_t>(span_.last_record)]);
    }
  }
  void Take(const CharRecord& r) {
    span_.top = std::min(span_.top, static_cast<int>(r.top));
    span_.bottom = std::max(span_.bottom, Bottom(r));
    current_ += r.scores[0];
  }

  // Whether the span's records stand with no gap wider than an eighth of a
  // hanzi between them: print at one pitch. Across a wider gap the pitch
  // cuts would make a cell of the gap (a speck before 山西省 read 国, a
  // cell 40 columns wide holding a speck and half the gap).
  bool Unbroken(const CharRecordList& list, int hw) const {
    for (int k = span_.first_record; k < span_.last_record; ++k)
      if (8 * (list.records[static_cast<std::size_t>(k + 1)].left - Right(list.records[static_cast<std::size_t>(k)]) -
               1) >
          hw)
        return false;
    return true;
  }

  // Whether the span's records hold a record as wide as two hanzi may be
  // joined beside a hanzi narrower than kNarrowTenths.
  bool UnevenPair(const CharRecordList& list, int hw) const {
    for (int k = span_.first_record; k < span_.last_record; ++k) {
      const CharRecord& a = list.records[static_cast<std::size_t>(k)];
      const CharRecord& b = list.records[static_cast<std::size_t>(k + 1)];
      const auto wide = [hw](const CharRecord& r) { return 10 * r.width >= kWideTenths * hw; };
      const auto narrow = [hw](const CharRecord& r) {
        return IsHanziClass(r.classes[0]) && 10 * r.width < kNarrowTenths * hw;
      };
      if ((wide(a) && narrow(b)) || (narrow(a) && wide(b))) return true;
    }
    return false;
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
  bool uneven_ = false;
  bool digits_place_ = false;
};

// A span whose cutting reads clearly better than its records.
struct ScoredSpan {
  SpanProposal* proposal;
  const SpanCutter::Cutting* cutting;
};

// Of the spans whose cutting reads clearly better, the one whose line
// reads best on average over the records all of them cover: spans of
// different records gain unlike means, and a record cut on its own may
// leave its neighbour's piece beside it read poorly (17 read 月 beside a
// piece of the 7: the record alone cut as 1 1, the two together as 1 7;
// 园社区99 read 圃 and one record for 丘区9, 社's 礻 joined to 园: that
// record cut alone as 丘 区 9 gains more on its own mean than the two cut
// as 园 社 区 9, yet leaves 圃 beside it). nullptr when there is none.
const ScoredSpan* BestOverWindow(const CharRecordList& list, const std::vector<ScoredSpan>& scored) {
  if (scored.empty()) return nullptr;
  int lo = scored.front().proposal->FirstRecord(), hi = scored.front().proposal->LastRecord();
  for (const ScoredSpan& s : scored) {
    lo = std::min(lo, s.proposal->FirstRecord());
    hi = std::max(hi, s.proposal->LastRecord());
  }
  int window_total = 0;
  for (int k = lo; k <= hi; ++k) window_total += list.records[static_cast<std::size_t>(k)].scores[0];
  const ScoredSpan* best = nullptr;
  double best_mean = 0;
  for (const ScoredSpan& s : scored) {
    const int records = s.proposal->LastRecord() - s.proposal->FirstRecord() + 1;
    const int cells = std::max(1, hi - lo + 1 - records + s.cutting->cells());
    const double mean = static_cast<double>(window_total - s.proposal->RecordsTotal() + s.cutting->total) / cells;
    if (best == nullptr || mean < best_mean) {
      best = &s;
      best_mean = mean;
    }
  }
  return best;
}

// The line's listed words as read: the last column they reach (-1 for
// none) and the number of records they take.
struct LineWords {
  int column = -1;
  int records = 0;
};
LineWords WordsOfLine(const SegmentationContext& ctx) {
  LineWords w;
  w.records = ListedWordRecords(ctx);
  // Where no places follow an address's label, they would start after it
  // (住址 read 5址 before 海南省琼海市 read 灞耩郓黼 in four records).
  if (w.records == 0 && ctx.line.address_line) w.records = LeadingLabelRecords(ctx);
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
// Whether the span holds a record that may be a hanzi's piece read as a letter.
bool HoldsLetterPiece(const CharRecordList& list, const SpanRange& s, int hw) {
  for (int k = std::max(0, s.first); k <= s.last && k < list.count; ++k)
    if (LetterPiece(list.records[static_cast<std::size_t>(k)], hw)) return true;
  return false;
}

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
bool RegroupAround(SegmentationContext& ctx, int segment_count, int hw, int i, bool by_score, bool out_of_form = false,
                   bool digits_place = false) {
  const LineWords now = WordsOfLine(ctx);
  const bool near_words = i >= now.records - 1 && i <= now.records + kBreakReach;
  const std::vector<SpanRange> spans = SpansAround(i, near_words);
  std::vector<std::unique_ptr<SpanProposal>> proposals(spans.size());
  const auto proposal = [&](std::size_t k) -> SpanProposal& {
    if (!proposals[k])
      proposals[k] = std::make_unique<SpanProposal>(ctx, segment_count, hw, spans[k].first, spans[k].last, out_of_form,
                                                    digits_place);
    return *proposals[k];
  };
  if (near_words) {
    SpanProposal* best = nullptr;
    const SpanCutter::Cutting* furthest = nullptr;
    int column = now.column + hw / 2;
    // On an address line a span may also hold a hanzi's piece read as a
    // letter; such a span is weighed by the listed words alone.
    std::vector<std::unique_ptr<SpanProposal>> lettered;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      SpanProposal* p = &proposal(k);
      if (p->empty() && ctx.line.address_line && HoldsLetterPiece(ctx.line.records, spans[k], hw)) {
        lettered.push_back(std::make_unique<SpanProposal>(ctx, segment_count, hw, spans[k].first, spans[k].last,
                                                          out_of_form, digits_place, true));
        p = lettered.back().get();
      }
      if (p->empty()) continue;
      if (const SpanCutter::Cutting* c = p->Furthest(column, &column); c != nullptr) {
        best = p;
        furthest = c;
      }
    }
    if (furthest != nullptr) return best->Apply(*furthest);
  }
  if (!by_score) return false;
  std::vector<ScoredSpan> scored;
  for (std::size_t k = 0; k < kScoredSpans && k < spans.size(); ++k)
    if (const SpanCutter::Cutting* c = proposal(k).ByScore(now.column, out_of_form); c != nullptr)
      scored.push_back({&proposal(k), c});
  const ScoredSpan* best = BestOverWindow(ctx.line.records, scored);
  return best != nullptr && best->proposal->Apply(*best->cutting);
}

// A hanzi read poorly just before what a number ends with may be the
// number's digits joined (11号 read 竹号: a hanzi's width, read at 144).
bool PoorBeforeNumberForm(const CharRecordList& list, int i) {
  if (i + 1 >= list.count) return false;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  return IsHanziClass(r.classes[0]) && r.scores[0] >= kSuspectScore &&
         IsNumberForm(list.records[static_cast<std::size_t>(i + 1)].classes[0]);
}

// On an address line a hanzi read poorly beside a digit may be the
// number's other digits joined (1909 read 艚09: no wider than a hanzi, so
// no wide record), or a place's hanzi whose pieces were read as the digits
// (自治州 read 自1舒8).
bool PoorBesideDigit(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (!ctx.line.address_line || !IsHanziClass(r.classes[0]) || r.scores[0] < kPoorWholeScore) return false;
  return (i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0])) ||
         (i + 1 < list.count && IsDigit(list.records[static_cast<std::size_t>(i + 1)].classes[0]));
}

// A hanzi cut in two by spread ink or a gap in its print: two records each
// narrower than kNarrowTenths of the line's hanzi, a hanzi first, together
// no wider than a hanzi may be (社 of 社区 read 斗土).
// A first record read no better than kPoorWholeScore may be a little wider
// (the 礻 of 社 with a stroke of the hanzi before, 0.70 of a hanzi, read 斗
// at 337).
bool SplitHanzi(const CharRecordList& list, int i, int hw) {
  if (i + 1 >= list.count) return false;
  const CharRecord& a = list.records[static_cast<std::size_t>(i)];
  const CharRecord& b = list.records[static_cast<std::size_t>(i + 1)];
  const int first_tenths = a.scores[0] >= kPoorWholeScore ? kPoorPieceTenths : kNarrowTenths;
  return IsHanziClass(a.classes[0]) && 10 * a.width < first_tenths * hw && 10 * b.width < kNarrowTenths * hw &&
         10 * (Right(b) - a.left + 1) <= kHanziHighTenths * hw;
}

// Two neighbouring records both read poorly may share a hanzi's ink
// between them (沁社 read 沌斗土, the 礻 of 社 in both records). Not on a
// name line, whose hanzi a name's own list of characters weighs later.
bool PoorBesidePoor(const CharRecordList& list, int i) {
  if (i + 1 >= list.count) return false;
  const CharRecord& a = list.records[static_cast<std::size_t>(i)];
  const CharRecord& b = list.records[static_cast<std::size_t>(i + 1)];
  return IsHanziClass(a.classes[0]) && IsHanziClass(b.classes[0]) && a.scores[0] >= kPoorWholeScore &&
         b.scores[0] >= kPoorWholeScore;
}

// Where the line's listed words (a place, a bureau's word) break off (or,
// with none, where an address's label ends), the
// records just after, read poorly or narrow, may be touching print no
// wider than a hanzi: they are cut again, and kept only where the line
// then spells listed words further.
int RegroupAtWordBreak(SegmentationContext& ctx, int segment_count, int hw) {
  int changed = 0;
  for (int round = 0; round < kMostWordRounds; ++round) {
    const int reach = WordsOfLine(ctx).records;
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

// The hanzi width of a name line: its label, set smaller, leads the line
// (姓名 33 rows high before a name of 44), and where the name's own hanzi
// are joined or cut the median of all the line's hanzi is the label's (32
// columns for a name whose two hanzi were read 24 and 61 wide). The
// line's hanzi as high as its tallest hanzi but for a sixth or less (the
// name's, about square, or condensed) measure it, as LineHanziSize
// measures a line (the medians of those no narrower than three quarters
// of their height); `whole` (the whole line's measure) where there are none.
int NameHanziWidth(const CharRecordList& list, int whole) {
  int tallest = 0;
  for (int i = 0; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    if (IsHanziClass(r.classes[0])) tallest = std::max(tallest, static_cast<int>(r.height));
  }
  std::vector<int> widths, heights;
  for (int i = 0; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    if (!IsHanziClass(r.classes[0]) || 6 * r.height < 5 * tallest || 4 * r.width < 3 * r.height) continue;
    widths.push_back(r.width);
    heights.push_back(r.height);
  }
  if (widths.empty()) return whole;
  const auto median = [](std::vector<int>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return std::min(median(widths), median(heights));
}

}  // namespace

int RegroupTouchingPrint(SegmentationContext& ctx, int segment_count) {
  const LineHanzi line = LineHanziSize(ctx.line.records);
  if (line.width == 0 || ctx.line.labels == nullptr) return 0;
  // Joined records widen the line's median hanzi (an address of touching
  // print may hold more joined records than whole ones); a hanzi is about
  // as wide as high, and joining leaves the height alone.
  const int hw = ctx.line.name_line ? NameHanziWidth(ctx.line.records, std::min(line.width, line.height))
                                    : std::min(line.width, line.height);
  int changed = 0;
  for (int i = 0; i < ctx.line.records.count; ++i) {
    const CharRecord r = ctx.line.records.records[static_cast<std::size_t>(i)];
    const bool out_of_form = NumberOutOfForm(ctx, i);
    const bool digits_place = HanziOutOfPlace(ctx, i);
    if (!Triggers(r, hw) && !PoorBeforeNumberForm(ctx.line.records, i) && !out_of_form && !PoorBesideDigit(ctx, i) &&
        !SplitHanzi(ctx.line.records, i, hw) && !(PoorBesidePoor(ctx.line.records, i) && !ctx.line.name_line) &&
        !digits_place)
      continue;
    const int before = ctx.line.records.count;
    if (RegroupAround(ctx, segment_count, hw, i, true, out_of_form, digits_place)) {
      ++changed;
      i += std::max(0, ctx.line.records.count - before);
    }
  }
  // A cutting further on can leave a number out of form beside whole hanzi
  // where it had a piece of two (自9台州: 台 and the piece of 州 cut
  // apart, 9 and 台 are 治): such a number is cut again once more.
  for (int i = 0; changed > 0 && i < ctx.line.records.count; ++i) {
    if (!NumberOutOfForm(ctx, i)) continue;
    const int before = ctx.line.records.count;
    if (RegroupAround(ctx, segment_count, hw, i, true, true)) {
      ++changed;
      i += std::max(0, ctx.line.records.count - before);
    }
  }
  changed += RecutPoorRuns(ctx, segment_count, hw);
  return changed + RegroupAtWordBreak(ctx, segment_count, hw);
}

}  // namespace mirrit::idcard
