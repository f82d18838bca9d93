#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/idcard/segmentation/touching_print_number_places.h"
#include "recognition/idcard/segmentation/touching_print_pitch.h"
#include "recognition/idcard/segmentation/touching_print_runs.h"
#include "recognition/idcard/segmentation/touching_print_shared_ink.h"
#include "recognition/idcard/segmentation/touching_print_span_proposal.h"
#include "recognition/idcard/segmentation/touching_print_words.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;     // NOLINT(google-build-using-namespace): the mends' own helpers
using namespace touching;  // NOLINT(google-build-using-namespace): the cutting's own parts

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
// A poorly read piece of a hanzi cut in two: narrower than this (tenths of
// a hanzi width).
constexpr int kPoorPieceTenths = 8;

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

// Whether every record of the span is read as a hanzi.
bool HanziOnly(const CharRecordList& list, const SpanRange& s) {
  if (s.first < 0 || s.last >= list.count) return false;
  for (int k = s.first; k <= s.last; ++k)
    if (!IsHanziClass(list.records[static_cast<std::size_t>(k)].classes[0])) return false;
  return true;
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
  // On an address line a digit's piece read as a letter may stand in a
  // span weighed by its reading too: a number's last digit cut in two at
  // the line's end (17 read 月 and a C, the 7's foot) reads whole only
  // with the record before it.
  std::vector<std::unique_ptr<SpanProposal>> lettered;
  for (std::size_t k = 0; k < kScoredSpans && k < spans.size(); ++k) {
    SpanProposal* p = &proposal(k);
    if (p->empty() && ctx.line.address_line && HoldsLetterPiece(ctx.line.records, spans[k], hw)) {
      lettered.push_back(std::make_unique<SpanProposal>(ctx, segment_count, hw, spans[k].first, spans[k].last,
                                                        out_of_form, digits_place, true));
      p = lettered.back().get();
    }
    if (const SpanCutter::Cutting* c = p->ByScore(now.column, out_of_form); c != nullptr) scored.push_back({p, c});
  }
  // Near the words' break a hanzi's piece may lie two records on (社's 礻
  // joined to 华, its 土 read with a sliver of 区: 东新华社区 read 东新磐出
  // 区): the further spans of hanzi alone are weighed by their reading
  // too, with the margin whatever the records' forms (a number's digits
  // are left to the rules of numbers: 115号 read 川5号).
  if (!out_of_form && !digits_place)
    for (std::size_t k = kScoredSpans; k < spans.size(); ++k)
      if (HanziOnly(ctx.line.records, spans[k]))
        if (const SpanCutter::Cutting* c = proposal(k).ByScore(now.column, false); c != nullptr)
          scored.push_back({&proposal(k), c});
  const ScoredSpan* best = BestOverWindow(ctx.line.records, scored);
  return best != nullptr && best->proposal->Apply(*best->cutting);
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

// A digit read no better than a digit cell may be (kGoodDigitScore) is
// no digit but a hanzi's piece, or a digit joined to one: the 刂 of 利 read
// as two 1s at 311 and 292 (胜利路 read 腾11路), 号 cut into two stems read 1
// at 459 and 400 (118号6单元 read 118116单元). Not on a name line, whose
// value is cut again as a whole.
bool PieceReadAsDigit(const SegmentationContext& ctx, int i) {
  const CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(i)];
  return !ctx.line.name_line && IsDigit(r.classes[0]) && r.scores[0] >= kGoodDigitScore;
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
  LineHanzi line = LineHanziSize(ctx.line.records);
  // An address line of no whole hanzi (a lone 号 wrapped below the last
  // line, cut in two at a blank column) is measured by its height: its
  // box is a line's, and a hanzi about as wide as high.
  if (line.width == 0 && ctx.line.address_line) line.width = line.height = ctx.line.label_height - 2;
  if (line.width <= 0 || ctx.line.labels == nullptr) return 0;
  // Joined records widen the line's median hanzi (an address of touching
  // print may hold more joined records than whole ones); a hanzi is about
  // as wide as high, and joining leaves the height alone.
  const int hw = ctx.line.name_line ? NameHanziWidth(ctx.line.records, std::min(line.width, line.height))
                                    : std::min(line.width, line.height);
  // A hanzi whose left part a neighbour's segment holds is read whole
  // first: the cuttings below weigh the records as read.
  int changed = ReadSharedInkAgain(ctx, segment_count);
  for (int i = 0; i < ctx.line.records.count; ++i) {
    const CharRecord r = ctx.line.records.records[static_cast<std::size_t>(i)];
    const bool out_of_form = NumberOutOfForm(ctx, i);
    const bool digits_place = HanziOutOfPlace(ctx, i);
    if (!Triggers(r, hw) && !PoorBeforeNumberForm(ctx.line.records, i) && !out_of_form && !PoorBesideDigit(ctx, i) &&
        !SplitHanzi(ctx.line.records, i, hw) && !(PoorBesidePoor(ctx.line.records, i) && !ctx.line.name_line) &&
        !digits_place && !PieceReadAsDigit(ctx, i))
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
  // So can it leave two poor hanzi side by side, the halves of one: 建设小
  // read 建耳乡1, 乡1 cut as 曼小 beside the 耳, the 讠 of 设 (耳乡 alone
  // held a piece of 小, and no cutting of them read well). Such a pair is
  // cut again once more.
  for (int i = 0; changed > 0 && i < ctx.line.records.count; ++i) {
    if (!PoorBesidePoor(ctx.line.records, i) || ctx.line.name_line) continue;
    const int before = ctx.line.records.count;
    if (RegroupAround(ctx, segment_count, hw, i, true)) {
      ++changed;
      i += std::max(0, ctx.line.records.count - before);
    }
  }
  changed += RecutPoorRuns(ctx, segment_count, hw);
  return changed + RegroupAtWordBreak(ctx, segment_count, hw);
}

}  // namespace mirrit::idcard
