#include "recognition/idcard/segmentation/heavy_print_mends.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;  // NOLINT(google-build-using-namespace): the mends' own helpers

// Limits measured on independently drawn newer fronts of heavy serif print.
// A split hanzi's parts read at 190-470 alone and their union at 100-210;
// the union of two true neighbours seldom reads below 210.
constexpr int kGoodUnionScore = 210;
constexpr int kUnionMargin = 40;
// Heavy print breaks a hanzi into at most four pieces (鄂 read 9 3 1 1).
constexpr int kMostPieces = 4;
// Three or more pieces read as digits standing as high as the hanzi (市 read
// 1 1 2): their union read at 140-300, the pieces at 280-420 each.
constexpr int kGoodBrokenDigitsScore = 300;
// Heavy print reads everything poorly: 号 read 1 圭 or 1 主 has parts at
// 300-410 and a union at 285-345. Parts not all digits, each read at 300
// or worse, are joined when their union reads below 320 and better than
// every part.
constexpr int kPoorPartScore = 300;
constexpr int kPoorPartsUnionScore = 320;
// Two joined digits: the parts read 75-290 as digits against a hanzi of
// 180-410; a hanzi read better than kFairHanziScore is not tried.
constexpr int kFairHanziScore = 160;
constexpr int kPoorDigitScore = 300;
constexpr int kDigitMargin = 50;
// A pair standing lower than the line's hanzi (at most eleven twelfths of
// their height: digits measure 0.82-0.86) and read poorly as one (300 or
// worse) is a pair of digits in all but the reading: its parts may read a
// little worse (16 read 拓 at 398, its 1 at 304 and 6 at 211 on kind-1
// fronts of heavy serif print, documents 1-1000).
constexpr int kPoorPairScore = 300;
constexpr int kLowPairDigitScore = 330;
// A serifed 7 read 丁 at 283-359 reads 7 at 293-401, read 了 at 100-158
// it reads 7 at 106-176; a "1" read 工 reads 1 at the same distance.
constexpr int kNarrowDigitScore = 420;
constexpr int kNarrowDigitMargin = 80;
constexpr int kOwnDigitCandidates = 4;


// Pieces of one hanzi: records i .. i + n - 1, each narrower than three
// quarters of the line's hanzi, together 0.8-1.2 of one.
bool JoinRun(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i, int n) {
  CharRecordList& list = ctx.line.records;
  if (i + n > list.count) return false;
  // Records joined by heavy print widen the line's median hanzi (献 蘑 骊 of
  // 岗镇幸福, 50 columns beside hanzi 41 high), and the pieces' measure with
  // it: a 号 and the 4 touching it became one narrow pair joined as 号. A
  // hanzi is about as wide as high, and joining leaves the height alone.
  const int hw = std::min(line.width, line.height);
  int left = list.records[static_cast<std::size_t>(i)].left, right = 0, top = 1 << 20, bottom = 0, sum = 0;
  bool digits = true;
  int worst_best = 1 << 20;
  for (int k = i; k < i + n; ++k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    if (4 * r.width > 3 * hw) return false;
    right = std::max(right, Right(r));
    top = std::min(top, static_cast<int>(r.top));
    bottom = std::max(bottom, Bottom(r));
    sum += r.scores[0];
    worst_best = std::min(worst_best, static_cast<int>(r.scores[0]));
    digits = digits && IsDigit(r.classes[0]);
  }
  const int w = right - left + 1;
  // A narrow hanzi broken into digits spans 0.7 of the line's widest (叶
  // beside 琳).
  if ((digits ? 10 * w < 6 * hw : 10 * w < 8 * hw) || 10 * w > 12 * hw) return false;
  // Digits stand 0.82-0.86 of the hanzi's height on these fronts: true
  // digits side by side are left alone, also where they are read as hanzi
  // (on kind-1 fronts of serif print 11 of 1611号 or 118号, a 1 read 工,
  // joined into 且 or 直, documents 1-1000).
  if (12 * (bottom - top + 1) < 11 * line.height) return false;
  int first = 0, last = 0;
  if (!SegmentsUnder(ctx, segment_count, left, right, first, last)) return false;
  BoxResult result;
  if (ClassifySegmentRange(ctx, first, last, BoxOf(left, top, right, bottom), result) != 1 ||
      !IsHanziClass(result.classes[0]))
    return false;
  const int score = result.scores[0];
  const int good = digits && n >= 3 ? kGoodBrokenDigitsScore : kGoodUnionScore;
  const bool poor_parts = !digits && worst_best >= kPoorPartScore && score < kPoorPartsUnionScore && score < worst_best;
  if (!poor_parts && (score >= good || n * (score + kUnionMargin) >= sum)) return false;
  list.records[static_cast<std::size_t>(i)] = RecordOf(ctx.tight_box, result);
  for (int k = 1; k < n; ++k) EraseRecord(list, i + 1);
  return true;
}

// The first and last segment of the ink within columns left..right, rows
// top..bottom of the line's labels; false when there is none.
bool LabelsWithin(const SegmentationContext& ctx, int left, int top, int right, int bottom, int& first, int& last) {
  const LineReadingState& line = ctx.line;
  if (line.labels == nullptr) return false;
  first = 1 << 20;
  last = -1;
  for (int y = std::max(0, top); y <= std::min(line.label_height - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(line.label_width - 1, right); ++x) {
      const int v = line.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.label_width) +
                                static_cast<std::size_t>(x)];
      if (v <= 0) continue;
      first = std::min(first, v - 1);
      last = std::max(last, v - 1);
    }
  return last >= 0;
}

// Parts of one hanzi set one above the other (a flat stroke apart from the
// rest, 豆 read 一昱): records i and i + 1 over the same columns, within an
// eighth of a hanzi at either side, one of them at most a third as high as
// the line's hanzi, together no higher than 1.2 of it. The parts' segments
// are taken by the labels of their ink: the table's boxes need not show a
// part split off its neighbour.
bool JoinStacked(SegmentationContext& ctx, int, const LineHanzi& line, int i) {
  CharRecordList& list = ctx.line.records;
  if (i + 1 >= list.count) return false;
  const CharRecord& a = list.records[static_cast<std::size_t>(i)];
  const CharRecord& b = list.records[static_cast<std::size_t>(i + 1)];
  const int reach = line.width / 8;
  if (std::abs(a.left - b.left) > reach || std::abs(Right(a) - Right(b)) > reach) return false;
  if (3 * std::min(a.height, b.height) > line.height) return false;
  const int left = std::min(a.left, b.left), right = std::max(Right(a), Right(b));
  const int top = std::min(a.top, b.top), bottom = std::max(Bottom(a), Bottom(b));
  if (10 * (bottom - top + 1) > 12 * line.height) return false;
  int first = 0, last = 0;
  if (!LabelsWithin(ctx, left, top, right, bottom, first, last)) return false;
  BoxResult result;
  const int got = ClassifySegmentRange(ctx, first, last, BoxOf(left, top, right, bottom), result);
  if (got != 1 || !IsHanziClass(result.classes[0]) || result.scores[0] >= kGoodUnionScore) return false;
  list.records[static_cast<std::size_t>(i)] = RecordOf(ctx.tight_box, result);
  EraseRecord(list, i + 1);
  return true;
}

bool JoinPieces(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  for (int n = kMostPieces; n >= 2; --n)
    if (JoinRun(ctx, segment_count, line, i, n)) return true;
  return false;
}

bool SplitRecord(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  const int hw = line.width;
  CharRecordList& list = ctx.line.records;
  const CharRecord r = list.records[static_cast<std::size_t>(i)];
  if (!IsHanziClass(r.classes[0]) || r.scores[0] < kFairHanziScore || 10 * r.width > 13 * hw || list.Full())
    return false;
  int first = 0, last = 0;
  if (!SegmentsUnder(ctx, segment_count, r.left, Right(r), first, last)) return false;
  const bool low_pair = r.scores[0] >= kPoorPairScore && 12 * static_cast<int>(r.height) <= 11 * line.height;
  const int digit_limit = low_pair ? kLowPairDigitScore : kPoorDigitScore;
  std::vector<RecordCut> cuts = CutsBetweenSegments(ctx, first, last);
  // Digits set close or with spread ink touch and make one segment (13
  // read 重 or 置, 11 read 且): cut at the column of least ink between a
  // quarter and three quarters of the record's width (a 1 beside a wider
  // digit ends about two fifths in).
  if (last == first && ctx.line.labels != nullptr && Right(r) < ctx.line.label_width) {
    const int x = LeastInkColumn(ctx, first, first, r.left + r.width / 4, r.left + 3 * r.width / 4, r.top, Bottom(r));
    if (x >= 0) cuts.push_back({x, first, x + 1, first});
  }
  for (const RecordCut& cut : cuts) {
    BoxResult a, b;
    ClassifyDigitRange(ctx, first, cut.left_last, BoxOf(r.left, r.top, cut.left_right, Bottom(r)), a, 0);
    const SegmentBox ta = ctx.tight_box;
    ClassifyDigitRange(ctx, cut.right_first, last, BoxOf(cut.right_left, r.top, Right(r), Bottom(r)), b, 0);
    const SegmentBox tb = ctx.tight_box;
    if (!IsDigit(a.classes[0]) || !IsDigit(b.classes[0])) continue;
    if (10 * Width(ta) > 7 * hw || 10 * Width(tb) > 7 * hw) continue;
    if (a.scores[0] >= digit_limit || b.scores[0] >= digit_limit) continue;
    if (a.scores[0] + b.scores[0] + 2 * kDigitMargin >= 2 * r.scores[0]) continue;
    list.records[static_cast<std::size_t>(i)] = RecordOf(ta, a);
    InsertRecord(list, i + 1, RecordOf(tb, b));
    return true;
  }
  return false;
}


// A cut inside one segment between a digit and the hanzi part it touches
// (a serifed 1 whose foot runs into the 纟 of 组): after the last column of
// the thin joint, the run of columns of at most kJointSlack more ink than
// the least found from a fifth to half a hanzi width into the record (the
// foot goes with the digit). -1 when the record is not that wide.
constexpr int kJointSlack = 2;

int CutInsideInk(const SegmentationContext& ctx, int segment, const CharRecord& a, int hw) {
  const int from = a.left + hw / 5, to = std::min(a.left + hw / 2, Right(a) - 1);
  if (ctx.line.labels == nullptr || from > to || Right(a) >= ctx.line.label_width) return -1;
  int at = LeastInkColumn(ctx, segment, segment, from, to, a.top, Bottom(a));
  if (at < 0) return -1;
  const int least = ColumnInk(ctx, segment, at, a.top, Bottom(a));
  while (at + 1 < Right(a) && ColumnInk(ctx, segment, at + 1, a.top, Bottom(a)) <= least + kJointSlack) ++at;
  return at;
}

// A digit joined to the left part of the hanzi after it (1组 read 丝 且:
// the "1" and 纟 one record, 且 another) read again as the digit and the
// whole hanzi. The record is cut between its segments, or, when it is one
// segment (the 1's foot touches 纟), inside its ink.
bool RegroupDigitAndHanzi(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  const int hw = line.width;
  CharRecordList& list = ctx.line.records;
  const CharRecord a = list.records[static_cast<std::size_t>(i)];
  const CharRecord b = list.records[static_cast<std::size_t>(i + 1)];
  if (!IsHanziClass(a.classes[0]) || IsDigit(b.classes[0]) || 4 * b.width > 3 * hw) return false;
  // The records' boxes may overlap by a few columns: a segment belongs to
  // the record its left column stands in.
  int first = 0, last = 0, b_first = 0, b_last = 0;
  if (!SegmentsStartingIn(ctx, segment_count, a.left, b.left - 1, first, last)) return false;
  if (!SegmentsStartingIn(ctx, segment_count, b.left, Right(b), b_first, b_last)) return false;
  const int top = std::min(a.top, b.top), bottom = std::max(Bottom(a), Bottom(b));
  // Each cut: the digit on the left, the hanzi on the right.
  std::vector<RecordCut> cuts = CutsBetweenSegments(ctx, first, last);
  if (last == first) {
    const int x = CutInsideInk(ctx, first, a, hw);
    if (x >= 0) cuts.push_back({x, first, x + 1, first});
  }
  for (const RecordCut& cut : cuts) {
    const int r_width = Right(b) - cut.right_left + 1;
    if (10 * r_width < 8 * hw || 10 * r_width > 12 * hw) continue;
    BoxResult d, h;
    ClassifyDigitRange(ctx, first, cut.left_last, BoxOf(a.left, a.top, cut.left_right, Bottom(a)), d, 0);
    const SegmentBox td = ctx.tight_box;
    if (!IsDigit(d.classes[0]) || d.scores[0] >= kPoorDigitScore || 10 * Width(td) > 7 * hw) continue;
    if (ClassifySegmentRange(ctx, cut.right_first, b_last, BoxOf(cut.right_left, top, Right(b), bottom), h) != 1)
      continue;
    const SegmentBox th = ctx.tight_box;
    if (!IsHanziClass(h.classes[0]) || h.scores[0] >= kGoodUnionScore) continue;
    if (d.scores[0] + h.scores[0] + 2 * kUnionMargin >= a.scores[0] + b.scores[0]) continue;
    list.records[static_cast<std::size_t>(i)] = RecordOf(td, d);
    list.records[static_cast<std::size_t>(i + 1)] = RecordOf(th, h);
    return true;
  }
  return false;
}

bool ReadAsDigit(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  const int hw = line.width;
  CharRecordList& list = ctx.line.records;
  CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (!IsHanziClass(r.classes[0]) || 10 * r.width > 7 * hw) return false;
  const bool digit_before = i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0]);
  const bool digit_after = i + 1 < list.count && IsDigit(list.records[static_cast<std::size_t>(i + 1)].classes[0]);
  int first = 0, last = 0;
  if ((!digit_before && !digit_after) || !SegmentsUnder(ctx, segment_count, r.left, Right(r), first, last)) return false;
  const SegmentBox box = BoxOf(r.left, r.top, Right(r), Bottom(r));
  BoxResult d;
  ClassifyDigitRange(ctx, first, last, box, d, 0);
  if (!IsDigit(d.classes[0]) || d.scores[0] >= kNarrowDigitScore || d.scores[0] > r.scores[0] + kNarrowDigitMargin)
    return false;
  // The digit must already be among the first candidates of the hanzi
  // reading (measured: 7 is second to fourth of 了 and 丁): a hanzi cut
  // narrow at the line's end reads as some digit too, a later candidate of
  // its own (室 → 5, fifth).
  const auto own = r.classes.begin();
  if (std::find(own, own + kOwnDigitCandidates, d.classes[0]) == own + kOwnDigitCandidates) return false;
  r = RecordOf(box, d);
  return true;
}

// Two hanzi of heavy print joined into one record (傈僳 read 瓢): a record
// read as a hanzi 1.7-2.6 of the line's hanzi width, cut between its
// segments or, when it is one segment, at the column of least ink in its
// middle fifth, reads as two hanzi each 0.7-1.3 of the width.
bool SplitHanziPair(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  const int hw = line.width;
  CharRecordList& list = ctx.line.records;
  const CharRecord r = list.records[static_cast<std::size_t>(i)];
  if (!IsHanziClass(r.classes[0]) || 10 * r.width < 17 * hw || 10 * r.width > 26 * hw || list.Full()) return false;
  int first = 0, last = 0;
  if (!SegmentsUnder(ctx, segment_count, r.left, Right(r), first, last)) return false;
  std::vector<RecordCut> cuts = CutsBetweenSegments(ctx, first, last);
  if (last == first && ctx.line.labels != nullptr && Right(r) < ctx.line.label_width) {
    int least = 1 << 20, at = -1;
    for (int x = r.left + 2 * r.width / 5; x <= r.left + 3 * r.width / 5; ++x)
      if (const int ink = ColumnInk(ctx, first, x, r.top, Bottom(r)); ink < least) {
        least = ink;
        at = x;
      }
    if (at >= 0) cuts.push_back({at, first, at + 1, first});
  }
  for (const RecordCut& cut : cuts) {
    const int wa = cut.left_right - r.left + 1, wb = Right(r) - cut.right_left + 1;
    if (10 * wa < 7 * hw || 10 * wa > 13 * hw || 10 * wb < 7 * hw || 10 * wb > 13 * hw) continue;
    BoxResult a, b;
    if (ClassifySegmentRange(ctx, first, cut.left_last, BoxOf(r.left, r.top, cut.left_right, Bottom(r)), a) != 1)
      continue;
    const SegmentBox ta = ctx.tight_box;
    if (ClassifySegmentRange(ctx, cut.right_first, last, BoxOf(cut.right_left, r.top, Right(r), Bottom(r)), b) != 1)
      continue;
    const SegmentBox tb = ctx.tight_box;
    if (!IsHanziClass(a.classes[0]) || !IsHanziClass(b.classes[0])) continue;
    if (a.scores[0] >= kGoodUnionScore || b.scores[0] >= kGoodUnionScore) continue;
    if (a.scores[0] + b.scores[0] + 2 * kUnionMargin >= 2 * r.scores[0]) continue;
    list.records[static_cast<std::size_t>(i)] = RecordOf(ta, a);
    InsertRecord(list, i + 1, RecordOf(tb, b));
    return true;
  }
  return false;
}

// A hanzi cut short and the rest of it joined to the next hanzi (姚琳 read
// 如瞰, 孔梅 read 子睛): two neighbours read as hanzi, one of them wider than
// a hanzi, together as wide as two, are cut again where both parts are as
// wide as a hanzi, and kept so when both read as hanzi well and clearly
// better than the two records did. On names of documents 10001-11000 of the
// independently drawn kind-1 cards the wide record stands 61-65 columns
// beside hanzi 44-47 rows high (1.33-1.48), the pair 88-93 (1.98-2.02);
// the regrouped parts read 20-41 where the records read 136-421.
bool RegroupPair(SegmentationContext& ctx, int segment_count, const LineHanzi& line, int i) {
  const int h = line.height;
  CharRecordList& list = ctx.line.records;
  const CharRecord a = list.records[static_cast<std::size_t>(i)];
  const CharRecord b = list.records[static_cast<std::size_t>(i + 1)];
  if (!IsHanziClass(a.classes[0]) || !IsHanziClass(b.classes[0])) return false;
  const int left = std::min(a.left, b.left), right = std::max(Right(a), Right(b)), w = right - left + 1;
  const int widest = std::max(a.width, b.width);
  if (4 * widest < 5 * h || 10 * w < 18 * h || 10 * w > 24 * h) return false;
  int first = 0, last = 0;
  if (!SegmentsStartingIn(ctx, segment_count, left, right, first, last)) return false;
  const int top = std::min(a.top, b.top), bottom = std::max(Bottom(a), Bottom(b));
  std::vector<RecordCut> cuts = CutsBetweenSegments(ctx, first, last);
  if (const int x = LeastInkColumn(ctx, first, last, left + 2 * w / 5, left + 3 * w / 5, top, bottom); x >= 0) {
    // The left part takes the segments starting at or before the cut, the
    // right part those reaching past it.
    int s_left = first, s_right = -1;
    for (int s = first; s <= last; ++s) {
      if (ctx.segments.left[static_cast<std::size_t>(s)] <= x) s_left = s;
      if (ctx.segments.right[static_cast<std::size_t>(s)] > x && s_right < 0) s_right = s;
    }
    if (s_right >= 0) cuts.push_back({x, s_left, x + 1, s_right});
  }
  for (const RecordCut& cut : cuts) {
    const int wa = cut.left_right - left + 1, wb = right - cut.right_left + 1;
    if (10 * wa < 7 * h || 10 * wa > 13 * h || 10 * wb < 7 * h || 10 * wb > 13 * h) continue;
    BoxResult ra, rb;
    if (ClassifySegmentRange(ctx, first, cut.left_last, BoxOf(left, top, cut.left_right, bottom), ra) != 1) continue;
    const SegmentBox ta = ctx.tight_box;
    if (ClassifySegmentRange(ctx, cut.right_first, last, BoxOf(cut.right_left, top, right, bottom), rb) != 1) continue;
    const SegmentBox tb = ctx.tight_box;
    if (!IsHanziClass(ra.classes[0]) || !IsHanziClass(rb.classes[0])) continue;
    if (ra.scores[0] >= kGoodUnionScore || rb.scores[0] >= kGoodUnionScore) continue;
    if (ra.scores[0] + rb.scores[0] + 2 * kUnionMargin >= a.scores[0] + b.scores[0]) continue;
    list.records[static_cast<std::size_t>(i)] = RecordOf(ta, ra);
    list.records[static_cast<std::size_t>(i + 1)] = RecordOf(tb, rb);
    return true;
  }
  return false;
}

// One mend over the line's records from the left; `at` changes record i
// (and may add or remove the one after it).
using RecordMend = bool (*)(SegmentationContext&, int, const LineHanzi&, int);

int RunMend(SegmentationContext& ctx, int segment_count, RecordMend mend, int pairs) {
  const LineHanzi line = LineHanziSize(ctx.line.records);
  if (line.width == 0) return 0;
  int changed = 0;
  for (int i = 0; i + pairs < ctx.line.records.count; ++i) {
    if (mend(ctx, segment_count, line, i)) {
      ++changed;
      if (mend == SplitRecord || mend == SplitHanziPair) ++i;
    }
  }
  return changed;
}

}  // namespace

int JoinStackedParts(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, JoinStacked, 1);
}
int JoinSplitHanzi(SegmentationContext& ctx, int segment_count) { return RunMend(ctx, segment_count, JoinPieces, 1); }
int SplitJoinedDigits(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, SplitRecord, 0);
}
int RegroupJoinedDigits(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, RegroupDigitAndHanzi, 1);
}
int SplitJoinedHanzi(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, SplitHanziPair, 0);
}
int ReadNarrowHanziAsDigits(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, ReadAsDigit, 0);
}

int RegroupHanziPairs(SegmentationContext& ctx, int segment_count) {
  return RunMend(ctx, segment_count, RegroupPair, 1);
}

int MendHeavyPrint(SegmentationContext& ctx, int segment_count) {
  using Pass = int (*)(SegmentationContext&, int);
  // Joins first, so that the splits and the digit readings see whole hanzi.
  constexpr Pass kPasses[] = {JoinStackedParts, JoinSplitHanzi, SplitJoinedDigits, SplitJoinedHanzi, RegroupJoinedDigits,
                              ReadNarrowHanziAsDigits};
  int changed = 0;
  for (Pass pass : kPasses) changed += pass(ctx, segment_count);
  return changed;
}

}  // namespace mirrit::idcard
