#include "recognition/idcard/segmentation/line_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/idcard/postprocess/surname_weighing.h"
#include "recognition/idcard/segmentation/address_digit_shapes.h"
#include "recognition/idcard/segmentation/enclosure_middle_stroke.h"
#include "recognition/idcard/segmentation/hanzi_value_recut.h"
#include "recognition/idcard/segmentation/heavy_print_mends.h"
#include "recognition/idcard/segmentation/line_checks.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/number_cells_in_doubt.h"
#include "recognition/idcard/segmentation/number_line_segmentation.h"
#include "recognition/idcard/segmentation/number_place_digits.h"
#include "recognition/idcard/segmentation/segment_line.h"
#include "recognition/idcard/segmentation/touching_print_regrouping.h"
#include "recognition/idcard/segmentation/touching_print_words.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::ClassesOfText;
using shared::ClassText;
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kCloseBracketClass;
using shared::kFirstDigitClass;

namespace {

constexpr int kYi = 3222;
constexpr int kMaxCollected = 200;

// Line labels the card prints beside the fields.
int ClassOf(const char* utf8) {
  const auto c = ClassesOfText(utf8);
  return c && c->size() == 1 ? (*c)[0] : -2;
}

bool OneByte(int cls) { return cls >= kFirstDigitClass && cls <= kCloseBracketClass; }

// The characters an address ends with.
bool IsAddressEnd(int cls) {
  static const int hao = ClassOf("号"), shi = ClassOf("室");
  return cls >= 0 && (cls == hao || cls == shi);
}

// What a number wrapped onto a line of its own ends with: an address end,
// or the 组 of a village's group ("村" then "7组" below it).
bool EndsWrappedNumber(int cls) {
  static const int zu = ClassOf("组");
  return IsAddressEnd(cls) || (cls >= 0 && cls == zu);
}

// A sex line whose pale labels are lost: 男 or 女, then a one-character
// nation standing more than four of its widths further on. On documents
// 10001-11000 of the independently drawn kind-1 cards such lines stand 224
// columns or more apart; the poorer of the two reads at most 54, and one
// line (男 羌, serif print) read 40 and 40, neither below the 35 other pairs
// need.
constexpr int kSexNationScore = 60;

bool SexAndNation(const CharRecord& a, const CharRecord& b) {
  static const int man = ClassOf("男"), woman = ClassOf("女");
  if (a.classes[0] != man && a.classes[0] != woman) return false;
  if (b.left < a.left + a.width + 4 * a.width || !IsHanziClass(b.classes[0])) return false;
  return a.scores[0] <= kSexNationScore && b.scores[0] <= kSexNationScore;
}

// The two text bytes of a class: a one-byte character written twice.
void TextOf(int cls, char out[2]) {
  const std::string t = ClassText(cls);
  if (OneByte(cls)) {
    out[0] = out[1] = t.empty() ? 0 : t[0];
  } else {
    out[0] = t.size() > 0 ? t[0] : 0;
    out[1] = t.size() > 1 ? t[1] : 0;
  }
}

// Copies the labelled rows into a bordered label image; from the work
// image, or binarised again from the page.
bool FillLabels(const uint8_t* page, int32_t width, int32_t height, const std::vector<uint8_t>& work, int32_t bw,
                int32_t box_left, int32_t box_bottom, const SubLineBox& s, bool from_work, std::vector<int16_t>& labels,
                FieldStrokes strokes) {
  const int32_t lw = s.right - s.left + 3, lh = s.bottom - s.top + 3;
  labels.assign(static_cast<std::size_t>(lw) * lh, 0);
  if (from_work) {
    CopyWindowBordered(work.data(), labels.data(), bw, s.left, s.top, s.right, s.bottom);
    return true;
  }
  std::vector<uint8_t> rows;
  BinariseFieldWindow(page, width, height, &rows, box_left + s.left, box_bottom - s.bottom, box_left + s.right,
                      box_bottom - s.top, strokes);
  if (rows.size() != static_cast<std::size_t>(lw - 2) * (lh - 2)) return false;
  CopyWindowBordered(rows.data(), labels.data(), lw - 2, 0, 0, lw - 3, lh - 3);
  return true;
}

bool SkipSecondSubLine(const LineReadingState& line, int k, const SubLineBox sub[], int label_height) {
  return k == 1 && 5 * label_height <= 3 * (sub[0].bottom - sub[0].top) && label_height <= 25 &&
         (line.line_index == 3 || line.line_index == 4);
}

int FilterKind(const LineReadingState& line, int label_height, int32_t box_bottom, int32_t page_height) {
  if (line.line_index == 0 && label_height >= 55) return box_bottom < page_height - 50 ? 0 : 1;
  if (line.line_index == 5 && label_height >= 70) return 2;
  return -1;
}

// Clears the line's reading state before a sub-line is segmented.
void StartSubLine(LineReadingState& line) {
  line.records.Clear();
  line.hub.number_line_mode = false;
  line.classifier_context.number_line_mode = false;
  line.classifier_context.appended_count = 0;
  line.classifier_context.last_class = -1;
}

// The first reading's records, kept while the line is read again as the
// number line.
struct FirstReading {
  std::array<CharRecord, 20> records{};
  int count = 0;
};

// Where the number line's own reading gives "0" for a digit the first
// reading gave as a clear "6" (the same digits two places further on, a
// taller box), the "6" is kept.
void KeepClearSixes(const FirstReading& first, CharRecordList& list) {
  const int m = list.count;
  if ((m != 15 && m != 18) || first.count != m + 2) return;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  int same = 0;
  for (int i = 0; i < m; ++i) same += list.records[at(i)].classes[0] == first.records[at(i + 2)].classes[0];
  if (same < 10) return;
  const int third_height = list.records[2].height;
  for (int i = m - 12; i < m; ++i) {
    CharRecord& now = list.records[at(i)];
    const CharRecord& was = first.records[at(i + 2)];
    if (now.classes[0] == DigitClass(0) && was.classes[0] == DigitClass(6) && was.scores[0] <= 60 &&
        was.height >= now.height + 4 && was.height <= third_height)
      now.classes[0] = static_cast<int16_t>(DigitClass(6));
  }
}

// Reads the sub-line again from the page as the ID number: labelled,
// segmented and measured anew, walked by the number-line segmentation and
// trimmed. False when the label image cannot be allocated.
bool ReadNumberLine(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t box_left,
                    int32_t box_bottom, const SubLineBox& s, std::vector<int16_t>& labels) {
  LineReadingState& line = ctx.line;
  const int32_t lw = s.right - s.left + 3, lh = s.bottom - s.top + 3;
  try {
    if (!FillLabels(page, width, height, {}, 0, box_left, box_bottom, s, false, labels, FieldStrokes::kPlain)) {
      line.records.Clear();
      return true;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int n = LabelLineComponents(labels.data(), lw, lh, ctx.components);
  const int count = n > 0 ? GroupComponentsIntoSegments(labels.data(), lw, lh, n - 1, ctx.components, ctx.segments) : 0;
  FillLineProfiles(labels.data(), lw, 0, 0, lw, lh - 1, ctx.profiles);
  line.labels = labels.data();
  FirstReading first;
  if (const int c = line.records.count; c == 16 || c == 17 || c == 20) {
    std::copy_n(line.records.records.begin(), c, first.records.begin());
    first.count = c;
  }
  line.records.Clear();
  line.hub.number_line_mode = line.classifier_context.number_line_mode = true;
  SegmentNumberLine(ctx, count);
  TrimNumberLine(ctx);
  KeepClearSixes(first, line.records);
  return true;
}

}  // namespace

int RecogIdLineRecords(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, const LabelPreparation& prepare,
                       bool mend_heavy_print) {
  LineReadingState& line = ctx.line;
  const int32_t bw = right - left + 1, bh = bottom - top + 1;
  std::vector<uint8_t> work;
  // A name's hanzi can reach left of their stems in hairlines that the
  // thresholds leave as paper (王 read 止, its left 16 columns lost, 飞 read
  // 暨 without its top stroke: tuning cards of documents 20001-21000 and
  // 24001-25000); the name line keeps them.
  const FieldStrokes strokes = line.name_line ? FieldStrokes::kKeepLeadingHairlines : FieldStrokes::kPlain;
  BinariseFieldWindow(page, width, height, &work, left, top, right, bottom, strokes);
  if (work.size() != static_cast<std::size_t>(bw) * bh) return 0;
  SubLineBox sub[kMaxSubLines];
  const bool by_bands = bh / 2 < 4 * line.line_height_estimate / 5 || top <= 200 || bottom >= 480;
  const int subs =
      by_bands ? SplitLineBands(line, work.data(), bw, bh, sub) : SplitLineEvenly(line, work.data(), bw, bh, sub);
  std::vector<CharRecord> collected;
  std::vector<int16_t> labels;
  line.number_cell_in_doubt = false;
  for (int k = 0; k < subs; ++k) {
    StartSubLine(line);
    const SubLineBox& s = sub[k];
    const int32_t lw = s.right - s.left + 3, lh = s.bottom - s.top + 3;
    if (SkipSecondSubLine(line, k, sub, lh)) continue;
    try {
      const bool from_work = subs == 1 && bh - s.bottom < 30;
      if (!FillLabels(page, width, height, work, bw, left, bottom, s, from_work, labels, strokes)) continue;
      if (prepare) prepare(labels.data(), lw, lh, left + s.left - 1);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    int n = LabelLineComponents(labels.data(), lw, lh, ctx.components);
    if (n == 0) return 0;
    if (const int kind = FilterKind(line, lh, bottom, height); kind >= 0)
      n = FilterTopComponents(labels.data(), lw, lh, n, kind, ctx.components);
    n = DropDateDots(labels.data(), lw, lh, n, ctx.components);
    const int count = GroupComponentsIntoSegments(labels.data(), lw, lh, n - 1, ctx.components, ctx.segments);
    FillLineProfiles(labels.data(), lw, 0, 0, lw, lh - 1, ctx.profiles);
    line.labels = labels.data();
    line.label_width = lw;
    line.label_height = lh;
    SegmentLine(ctx, count);
    const int number_line = IsNumberLine(ctx);
    if (number_line != 1 && mend_heavy_print) {
      MendHeavyPrint(ctx, count);
      RegroupHanziPairs(ctx, count);
      RegroupTouchingPrint(ctx, count);
      SettleOnesReadAsHanzi(ctx);
      ReadNumberPlaceAsDigits(ctx, count);
      if (line.name_line) RecutNameAfterLabel(ctx, count);
      line.number_cell_in_doubt = line.number_cell_in_doubt || HoldsNumberCellInDoubt(line.records);
    }
    if (number_line == 1 && !ReadNumberLine(ctx, page, width, height, left, bottom, s, labels)) return 0;
    RerankLineCandidates(ctx);
    CorrectLineConfusions(ctx);
    SettleThreesReadAsEights(ctx);
    SettleSixesReadAsZeros(ctx);
    SettleSiAndEn(ctx);
    line.labels = nullptr;
    if (IsJunkLine(ctx) == -1) continue;
    if (number_line != 1) KeepLineForWords(line);
    if (static_cast<int>(collected.size()) + line.records.count >= kMaxCollected) continue;
    for (int i = 0; i < line.records.count; ++i) {
      CharRecord r = line.records.records[static_cast<std::size_t>(i)];
      r.top = static_cast<uint16_t>(std::max(0, r.top + s.top - 1));
      collected.push_back(r);
    }
  }
  line.records.Clear();
  for (const CharRecord& r : collected)
    if (!line.records.Full()) line.records.records[static_cast<std::size_t>(line.records.count++)] = r;
  return line.records.count;
}

int ReadIdLine(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left, int32_t top,
               int32_t right, int32_t bottom, IdLineRecord& record, const LabelPreparation& prepare,
               bool mend_heavy_print) {
  const int32_t bw = right - left, bh = bottom - top;
  if (bw > 1000 || bh <= 14 || bh >= 200 || (bw < 20 && std::abs(bw - bh) > 4) || bw < 0) return -1;
  record.text.fill(0);
  record.digit.fill(0);
  ctx.line.templates.Clear();
  ctx.line.classifier_context.line_index = ctx.line.line_index;
  ctx.line.classifications = 0;
  RecogIdLineRecords(ctx, page, width, height, left, top, right, bottom, prepare, mend_heavy_print);
  return AcceptIdLine(ctx.line.records, left, bottom, record, ctx.line.address_line);
}

int WriteIdLineRecord(const CharRecordList& list, int32_t left, int32_t bottom, IdLineRecord& record) {
  const int characters = std::min(list.count, kMaxLineCharacters);
  record.has_glyph.fill(false);
  for (int i = 0; i < characters; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    TextOf(r.classes[0], &record.text[static_cast<std::size_t>(2 * i)]);
    record.KeepGlyph(i, r.has_glyph, r.glyph);
    for (std::size_t k = 1; k <= kCellAlternatives; ++k) {
      if (r.classes[k] < 0) break;
      TextOf(r.classes[k], &record.alternatives[2 * (kCellAlternatives * static_cast<std::size_t>(i) + k - 1)]);
    }
    // Among the first five (a serifed 1 read 五 has its 1 fourth); further
    // down, most hanzi have some digit.
    for (std::size_t k = 0; k < 5; ++k) {
      const int c = r.classes[k];
      if (c < DigitClass(0) || c > DigitClass(9)) continue;
      record.digit[static_cast<std::size_t>(i)] = static_cast<char>('0' + (c - DigitClass(0)));
      break;
    }
    const auto b = static_cast<std::size_t>(4 * i);
    record.boxes[b] = left + r.left;
    record.boxes[b + 1] = record.boxes[b] + r.width;
    record.boxes[b + 2] = bottom - r.top - r.height;
    record.boxes[b + 3] = bottom - r.top;
  }
  return characters;
}

int ReadIdPiece(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left, int32_t top,
                int32_t right, int32_t bottom, IdLineRecord& record) {
  const int32_t bw = right - left, bh = bottom - top;
  if (bw > 1000 || bh <= 14 || bh >= 200 || bw <= 0) return 0;
  record.text.fill(0);
  record.digit.fill(0);
  ctx.line.templates.Clear();
  ctx.line.classifier_context.line_index = ctx.line.line_index;
  ctx.line.classifications = 0;
  RecogIdLineRecords(ctx, page, width, height, left, top, right, bottom);
  return WriteIdLineRecord(ctx.line.records, left, bottom, record);
}

int AcceptIdLine(const CharRecordList& list, int32_t left, int32_t bottom, IdLineRecord& record, bool address_line) {
  const int characters = WriteIdLineRecord(list, left, bottom, record);
  const auto reject = [&record]() {
    std::fill(record.text.begin(), record.text.begin() + 10, 0);
    return -1;
  };
  if (characters == 0) return reject();
  if (characters >= 3) return 0;
  const CharRecord& a = list.records[0];
  if (characters == 1) {
    const int c = a.classes[0];
    // A 号 wrapped alone onto its line whose lower strokes are lost keeps
    // its 口 and bar, read as 写 in a box lower than two thirds of its width
    // (scores 55 and 60, 26 rows by 44 on the independently drawn cards of
    // documents 1-1000, where no other lone line reads 写).
    static const int xie = ClassOf("写"), hao = ClassOf("号");
    if (c == xie && 3 * a.height <= 2 * a.width && a.scores[0] <= 70) {
      TextOf(hao, &record.text[0]);
      return 0;
    }
    // Heavy print wrapped alone onto a line of its own scores 27 for a
    // clear 室 (measured on the independently drawn cards).
    // Read as an address's (a lone character wrapped below it), a 号 of
    // light serif print cut in two at a blank column and read whole from
    // its pieces scores 43.
    const int limit = IsAddressEnd(c) ? (address_line ? kLoneAddressEndScore : 35) : 25;
    return !OneByte(c) && a.scores[0] < limit && c >= 0 && c < kFirstDigitClass && c != kYi ? 0 : reject();
  }
  const CharRecord& b = list.records[1];
  const int c0 = a.classes[0], c1 = b.classes[0];
  static const int zhu = ClassOf("住"), xing = ClassOf("姓"), zhi = ClassOf("址"), ming = ClassOf("名");
  if ((c0 == kYi && c1 == kYi) || c0 == zhu || c0 == xing || c1 == zhi || c1 == ming) return -1;
  if (OneByte(c0) || OneByte(c1)) {
    const bool one_two_byte = !OneByte(c0) || !OneByte(c1);
    // The last digit of an address and its 号 or 室 wrapped onto a line of
    // their own: heavy digits score 11-68 beside a 号 or 室 of 0-30
    // (measured on the independently drawn cards, documents 1-1000; a
    // lone 室 of heavy print scores up to 27 too). A group's one digit and
    // 组 wrap alike: digits 22-33 beside a 组 of 0-5 (documents 10001-11000).
    if (OneByte(c0) && EndsWrappedNumber(c1) && b.scores[0] <= 35 && a.scores[0] < 80) return 0;
    return one_two_byte && a.scores[0] < 20 && b.scores[0] < 20 ? 0 : reject();
  }
  if (a.width < 20 || b.width < 20) return reject();
  if (a.scores[0] <= 35 || b.scores[0] <= 35) return 0;
  if (SexAndNation(a, b)) return 0;
  return IsSurnameClass(c0) ? 0 : reject();
}

}  // namespace mirrit::idcard
