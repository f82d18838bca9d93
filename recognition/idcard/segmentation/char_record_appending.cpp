/*
 * Appends recognised characters to the line's records and keeps the sizes of recent hanzi, digits
 * and letters that later decisions compare against. The three Append functions differ in where box
 * and classes come from: passed in, classified on the spot, or passed in with the box rebuilt from
 * the segments. Each turns away unusable boxes first, then stores through Fill, then updates the
 * statistics. They answer false when nothing was stored, and the statistics are then unchanged.
 */
#include "recognition/idcard/segmentation/char_record_appending.h"

#include <algorithm>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/line_segments.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kCommaClass;
using shared::kDashClass;

namespace {

// Kept out of the hanzi statistics: a single flat stroke would pass off its small height as that
// of a hanzi.
constexpr int kYi = 3222;  // 一
constexpr int kEr = 657;   // 二

// The classifier reads how many characters the line holds and the last one.
void NoteAppended(LineReadingState& line) {
  // Needs at least one record, so it may run only after the count has gone up; at 0 the index
  // below would fall before the first record.
  line.classifier_context.appended_count = line.records.count;
  line.classifier_context.last_class =
      line.records.records[static_cast<std::size_t>(line.records.count - 1)].classes[0];
}

// Does not check for room: callers must have tested Full(). Positions are clamped to 0-65535 and
// classes to -1 and above, so that nothing wraps in the 16-bit fields.
CharRecord& Fill(LineReadingState& line, int left, int top, int width, int height,
                 const std::array<int, kCandidateCount>& classes, const std::array<int, kCandidateCount>& scores,
                 const BoxResult* result) {
  CharRecord& r = line.records.records[static_cast<std::size_t>(line.records.count)];
  r.top = static_cast<uint16_t>(std::clamp(top, 0, 65535));
  r.left = static_cast<uint16_t>(std::clamp(left, 0, 65535));
  r.height = static_cast<uint16_t>(std::clamp(height, 0, 65535));
  r.width = static_cast<uint16_t>(std::clamp(width, 0, 65535));
  for (int i = 0; i < kCandidateCount; ++i) {
    r.classes[i] = static_cast<int16_t>(std::clamp(classes[i], -1, 32767));
    r.scores[i] = RecordScore(scores[i]);
  }
  r.has_glyph = result != nullptr && result->has_vector;
  // Without a vector the field is emptied, so a reused slot keeps no earlier character's glyph.
  r.glyph = r.has_glyph ? result->vector : shared::GlyphVector{};
  ++line.records.count;
  NoteAppended(line);
  return r;
}

// The field label a kind-1 line starts with (姓名, 住址) is printed smaller
// than the field after it, so its characters leave the hanzi statistics as
// they are: the first hanzi of the field is compared with the line's pitch,
// not with the label.
bool IsFieldLabel(const CharRecordList& list, int c) {
  // Looked up once, on the first call. The answer depends on the records already stored: 姓 or 住
  // counts only as the first character, 名 only after 姓 and 址 only after 住.
  static const int xing = HanziClassOf("姓"), ming = HanziClassOf("名"), zhu = HanziClassOf("住"),
                   zhi = HanziClassOf("址");
  if (list.count == 0) return c == xing || c == zhu;
  if (list.count != 1) return false;
  const int first = list.records[0].classes[0];
  return (first == xing && c == ming) || (first == zhu && c == zhi);
}

void SetAlpha(LineStatistics& st, int width, int height) {
  st.alpha_width = width;
  st.alpha_height = height;
}

}  // namespace

// Scores beyond the 16-bit range stop at its end: 40000 is stored as 32767, and a negative score
// as 0.
int16_t RecordScore(int score) { return static_cast<int16_t>(std::clamp(score, 0, 32767)); }

// Updates hanzi_width together with the line's own statistic, and only when a hanzi is accepted as
// a measure; otherwise the caller's value stays.
bool AppendCharRecord(LineReadingState& line, SegmentBox box, const BoxResult& result, int& hanzi_width) {
  if (box.top == box.bottom || box.left == box.right) return false;
  const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  // Only a box small both ways is a speck; a stroke 5 wide and 20 high passes.
  if (width <= 6 && height <= 6) return false;
  const int c = result.classes[0], s = result.scores[0];
  if (!result.classified || c < 0 || line.records.Full()) return false;
  // Must be asked before Fill, which adds this very character to the list the test reads.
  const bool label = IsFieldLabel(line.records, c);
  Fill(line, box.left, box.top, width, height, result.classes, result.scores, &result);
  LineStatistics& st = line.stats;
  if (s <= 85 && IsHanziClass(c) && c != kYi && !label) {
    hanzi_width = width;
    st.hanzi_width = width;
    st.hanzi_height = height;
  } else if (c == DigitClass(0) && s < 80) {
    st.zero_width = width;
    SetAlpha(st, width, height);
  } else if (c > 6720 && c < 6756 && c != DigitClass(1) && (c != DigitClass(4) || width > 15)) {
    SetAlpha(st, width, height);
  }
  return true;
}

// The classification leaves its answer in the line's candidates and the context's tight box, so it
// has to run before either is read. The record carries no glyph vector, and the hanzi statistics
// are not touched.
bool AppendCodeRecord(SegmentationContext& ctx, int first, int last, SegmentBox window) {
  ClassifySegmentCode(ctx, first, last, window, 0);
  LineReadingState& line = ctx.line;
  const SegmentBox b = ctx.tight_box;
  const int c = line.candidates.classes[0];
  if (b.right < b.left || b.bottom < b.top || c < 0 || line.records.Full()) return false;
  if (b.top == b.bottom || b.left == b.right) return false;
  const int width = b.right - b.left + 1, height = b.bottom - b.top + 1;
  if (width <= 6 && height <= 6) return false;
  Fill(line, b.left, b.top, width, height, line.candidates.classes, line.candidates.scores, nullptr);
  LineStatistics& st = line.stats;
  if (c == DigitClass(0)) {
    st.zero_width = width;
    SetAlpha(st, width, height);
  } else if ((c >= DigitClass(2) && c <= kDashClass && c != DigitClass(4)) || (c == DigitClass(4) && width > 15)) {
    SetAlpha(st, width, height);
  }
  return true;
}

bool AppendTightRecord(SegmentationContext& ctx, int first, int last, const BoxResult& result, int& hanzi_width) {
  LineReadingState& line = ctx.line;
  const SegmentBox b = UnionSegmentBox(ctx.segments, first, last);
  const int W = b.right - b.left + 1, H = b.bottom - b.top + 1;
  const int c = result.classes[0], s = result.scores[0];
  if (W <= 1 || H <= 1 || !result.classified || c < 0 || line.records.Full()) return false;
  // A box of at most 13 x 11 is kept only when it reads as a comma.
  if (!(W > 13 || H > 11 || c == kCommaClass)) return false;
  LineStatistics& st = line.stats;
  // With hanzi of 40 x 40, a 二 under 20 wide and at most 21 high is refused. Before the first
  // hanzi the width is 0 and the test cannot hold.
  if (W < st.hanzi_width / 2 && c == kEr && H <= st.hanzi_height / 2 + 1) return false;
  if (const CharRecord* p = line.records.FromEnd(1)) {
    if (b.left - p->left - p->width > 200 && s > 180 && b.top - p->top > 12) return false;
    // Refuses a small mark within the previous character's height: after one at rows 100-139, a
    // box at rows 110-121 is 12 high and ends 19 short of 140, so it goes if hanzi are 26 or
    // higher.
    if (b.top - p->top > 5 && H <= 15 && H < st.hanzi_height / 2 && c != kYi && p->top + p->height - b.bottom > 14)
      return false;
  } else if (W < 18 && H < 15) {
    // With no character to compare with, the first one must be at least 18 wide or 15 high.
    return false;
  }
  const bool label = IsFieldLabel(line.records, c);
  Fill(line, b.left, b.top, W, H, result.classes, result.scores, &result);
  const bool digit = c >= DigitClass(0) && c <= DigitClass(9);
  if (!digit && s < 120 && c != kYi && !label) {
    hanzi_width = W;
    st.hanzi_width = W;
    st.hanzi_height = H;
  } else if (digit && c != DigitClass(1)) {
    // With an alpha width of 20, a zero 26 wide scoring 90 is stored but does not become the new
    // measure; at a score of 80 it would.
    const bool wide_poor_zero = c == DigitClass(0) && W >= st.alpha_width + 4 && st.alpha_width > 0 && W > 23 && s > 80;
    if (!wide_poor_zero && (c != DigitClass(4) || W > 15) && s < 160) {
      if (c == DigitClass(0)) st.zero_width = W;
      SetAlpha(st, W, H);
    }
  }
  return true;
}

}  // namespace mirrit::idcard
