#include "recognition/idcard/segmentation/segment_line.h"

#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/line_segments.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

constexpr int kMostRecordsPerLine = 100;

void AddSentinels(SegmentTable& t, int count) {
  for (int i = count; i < count + 10 && i < kSegmentTableSize; ++i) {
    t.left[i] = t.left[count - 1];
    t.right[i] = t.right[count - 1];
    t.top[i] = t.top[count - 1];
    t.bottom[i] = t.bottom[count - 1];
  }
  for (int i = 0; i < count; ++i) {
    t.width[i] = static_cast<int16_t>(t.right[i] - t.left[i] + 1);
    t.height[i] = static_cast<int16_t>(t.bottom[i] - t.top[i] + 1);
  }
  for (int i = count; i < count + 10 && i < kSegmentTableSize; ++i) {
    t.width[i] = t.width[count - 1];
    t.height[i] = t.height[count - 1];
  }
}

void FillGaps(SegmentTable& t, int count) {
  t.gap[0] = t.left[0];
  for (int i = 1; i < count; ++i) t.gap[i] = static_cast<int16_t>(std::max(0, t.left[i] - t.right[i - 1] - 1));
  for (int i = count; i < count + 3; ++i) t.gap[i] = 255;
}

// The card's first line, its pale label lost, holding a name of two to
// four hanzi that touch: one segment as wide as that many of its heights,
// give or take a quarter of its height for each join (two: 91-96 px wide,
// 46-49 high on the independently drawn cards of documents 1-1000, 64 by
// 29 where a short 玉 follows 袁; four narrow hanzi of a newer front: 116
// by 31).
constexpr int kFewestTouchingNameHanzi = 2, kMostTouchingNameHanzi = 4;

// On the line the newer front's reading marks as its name, two hanzi stand
// 1.6 to 2.3 heights wide: a pair whose taller glyph stands low (王飞, 59
// by 26: 飞 fills its width, not its height) and heavy condensed print
// (雷鑫, 80 by 47) lie just outside a quarter of a height from two, and
// heavier condensed print narrower still (韦福 76 by 45, 陶宁 82 by 49 on
// fronts drawn with seeds 26910 and 28293, both names lost). Wider than
// 2.3 heights the segment may be three condensed hanzi and is left to
// that test. The front's other lines share its line index, and a wrapped
// address end of that shape (154号) is read otherwise.
bool TwoTouchingNameHanzi(const LineReadingState& line, int w, int h) {
  return line.name_line && 10 * w >= 16 * h && 10 * w <= 23 * h;
}

// On the line read as the name, three hanzi of condensed print stand
// narrower than three heights less a half (115 px wide, 47 high, on a
// varied independently drawn kind-1 front): there three take from 2.4
// heights on.
bool ThreeCondensedNameHanzi(const LineReadingState& line, int w, int h) {
  return line.name_line && 5 * w >= 12 * h && 2 * w <= 7 * h;
}

bool TouchingName(const LineReadingState& line, int w, int h) {
  if (line.line_index != 0) return false;
  if (TwoTouchingNameHanzi(line, w, h) || ThreeCondensedNameHanzi(line, w, h)) return true;
  for (int k = kFewestTouchingNameHanzi; k <= kMostTouchingNameHanzi; ++k)
    if (4 * std::abs(w - k * h) <= (k - 1) * h) return true;
  return false;
}

// A newer front's address wrapped after all but its last characters: a
// house number's last digit and 号 with spread ink come as one segment
// (9号 50 by 33, 0号 alike; a digit stands about 0.6 as wide as high, a
// hanzi 1.0), up to two digits and 号 or two hanzi, as high as the line's
// print (a speck or a stray stroke is lower). It takes on where a lone
// character ends: a narrow digit touching its 室 stands between (9 | 室 59
// by 44 on a kind-1 front, 1 | 室 57 by 41 on a newer one, both lines lost
// and the room numbers' last digits with them).
bool WrappedAddressEnd(const LineReadingState& line, int w, int h) {
  return line.address_line && 3 * h >= 2 * (line.label_height - 2) && 10 * w > 13 * h && 10 * w <= 26 * h;
}

// An address's last character wrapped alone onto a line of its own (63 |
// 号): a segment as high as the line's print and about as wide (a condensed
// serif 号 stands 29 columns by 34 rows on a newer front, varied print,
// documents 26001-27000), which the test for narrow marks would drop; a
// digit stands at most 0.65 as wide as high, a speck or a stray stroke
// lower.
bool WrappedAddressCharacter(const LineReadingState& line, int w, int h) {
  return line.address_line && 3 * h >= 2 * (line.label_height - 2) && 10 * w >= 7 * h && 10 * w <= 13 * h;
}

// Heavy or spread print can join most of an address line's characters
// into one segment: 重庆市铜梁区团结街 466 columns wide beside its 5号, 青年路99号
// one segment 213 wide alone on its line (kind-1 tuning cards 20429 and
// 24458, both lost whole), and a back's bureau's alike (touching bold
// print joined 保定市公安局保定高新技术产业开发分局 into a few segments, one
// past 400 columns). On an address or a bureau's line a segment as high as
// the line's print is such a run of characters, cut by the line's rules as
// any wide segment is; a border or a stray stroke stands lower.
bool JoinedAddressPrint(const LineReadingState& line, int h) {
  return (line.address_line || line.authority_line) && 3 * h >= 2 * (line.label_height - 2);
}

// A line of one segment is read only when it looks like a character, a
// name of touching hanzi or an address's wrapped end.
bool GiveUpSingleSegment(const SegmentationContext& ctx, int count) {
  const int w = ctx.segments.width[0], h = ctx.segments.height[0];
  const LineReadingState& line = ctx.line;
  if (TouchingName(line, w, h) || WrappedAddressEnd(line, w, h) || WrappedAddressCharacter(line, w, h)) return false;
  if (w >= 200 && JoinedAddressPrint(line, h)) return false;
  if (w < 3 * h && (std::abs(w - h) > 10 || w < 30)) {
    const bool late_line =
        (line.line_index == 4 || line.line_index == 5) && line.line_index == line.last_line_index - 2 && 2 * w >= 3 * h;
    if (!late_line) return true;
  }
  return count == 1 && w >= 200;
}

SegmentBox SegmentWindow(const SegmentTable& t, int q) { return {t.left[q], t.top[q], t.right[q], t.bottom[q]}; }

void ComputeSplitRows(SegmentationContext& ctx, const Decision& d) {
  HubState& hub = ctx.line.hub;
  hub.split_row_top = hub.split_row_bottom = 0;
  const CharRecord* p1 = d.P(1);
  if (d.q > 0 && p1 != nullptr && p1->height > 20 && p1->top - d.T() >= 6)
    hub.split_row_top = FindSplitRowFromTop(ctx, d.q, d.q, SegmentWindow(ctx.segments, d.q));
  if (d.q > 0 && d.h(-1) >= 25 && d.B() - d.B(-1) > 8 && d.B() - d.B(1) > 8)
    hub.split_row_bottom = FindSplitRowFromBottom(ctx, d.q, d.q, SegmentWindow(ctx.segments, d.q));
}

enum class SpeckStep { kGoOn, kSkip, kStop };

SpeckStep SpeckRules(const Decision& d) {
  if (!(d.w() <= 6 && d.w(1) <= 6 && d.P(1) != nullptr)) return SpeckStep::kGoOn;
  const int apart = std::max(d.T(1) - d.B(), d.T() - d.B(1));
  if (d.h() <= 8 && d.h(1) <= 6 && apart > 3 && d.W(2) <= 15 && d.g(2) > 20 &&
      d.P(1)->top + d.P(1)->height - d.Bk(2) > 30)
    return SpeckStep::kSkip;
  if (d.g() > 180 && d.w(2) <= 6 && d.q >= d.s - 4 && d.records() > 10 && d.line_index() <= 3) return SpeckStep::kStop;
  return SpeckStep::kGoOn;
}

// Segments read as a confident alphanumeric on their own.
bool AppendMarked(Decision& d) {
  const int m = d.mark();
  if (m == 0 || d.h() <= d.alpha_height() - 4 || !(m != '1' || d.L(1) > d.R())) return false;
  if (d.c0() == DigitClass(7) && d.s0() > 80 && d.c(1) == 3222 && SplitPairAtPitch(d) == 1) return true;
  if (d.c0() == DigitClass(6) || d.c0() == DigitClass(9))
    AppendTightRecord(d.ctx, d.q, d.q, d.single(), d.hanzi_width);
  else
    AppendCodeRecord(d.ctx, d.q, d.q, SegmentWindow(d.ctx.segments, d.q));
  return true;
}

}  // namespace

void SegmentLine(SegmentationContext& ctx, int count) {
  count = std::min(count, kMaxLineSegments);
  if (count <= 0) return;  // a line without segments appends nothing
  SegmentTable& t = ctx.segments;
  LineReadingState& line = ctx.line;
  AddSentinels(t, count);
  if (count <= 1 && GiveUpSingleSegment(ctx, count)) return;
  FillGaps(t, count);
  EstimateCharPitch(ctx, count);
  line.stats = LineStatistics{.hanzi_width = line.hub.pitch,
                              .hanzi_height = line.label_height - 2,
                              .alpha_width = 0,
                              .alpha_height = 0,
                              .zero_width = 0};
  int q = 0;
  Decision d{ctx, q, count, line.stats.hanzi_width};
  for (; q < count; ++q) {
    if (d.w() > 400 && !JoinedAddressPrint(line, d.h())) {
      line.records.Clear();
      return;
    }
    if (line.records.count > kMostRecordsPerLine) return;
    if (d.w() > 100 && d.h() > 80 && d.h() >= 2 * d.hanzi_height() - 3 && d.hanzi_height() > 30) continue;
    ComputeSpans(ctx, q, count, line.stats.hanzi_width, line.hub.pitch);
    const HubStep guard = RunGuardRules(d);
    if (guard == HubStep::kStop) return;
    if (guard == HubStep::kSkip) continue;
    ComputeSplitRows(ctx, d);
    if (d.w() <= 2 && d.h() <= 2) continue;
    const SpeckStep speck = SpeckRules(d);
    if (speck == SpeckStep::kStop) return;
    if (speck == SpeckStep::kSkip) continue;
    line.classifier_context.bracket_flag = q > 0 && d.g(1) >= 5 && d.w() < 20 && d.g(-1) >= 5;
    const int classified = ClassifySegmentRange(ctx, q, q, SegmentWindow(t, q), line.hub.single);
    line.classifier_context.bracket_flag = false;
    if (classified == -1) continue;
    if (ctx.tight_box.right >= ctx.tight_box.left) {
      t.top[q] = ctx.tight_box.top;
      t.bottom[q] = ctx.tight_box.bottom;
      t.width[q] = static_cast<int16_t>(t.right[q] - t.left[q] + 1);
      t.height[q] = static_cast<int16_t>(t.bottom[q] - t.top[q] + 1);
    }
    if (RunFirstChain(d) == 1) continue;
    if (AppendMarked(d)) continue;
    if (RunSecondChain(d) == 1) continue;
    if (FallbackSkips(d)) continue;
    AppendTightRecord(ctx, q, q, line.hub.single, line.stats.hanzi_width);
  }
}

}  // namespace mirrit::idcard
