#include "recognition/idcard/document/newcard/new_line_reading.h"

#include <algorithm>
#include <string>
#include <functional>
#include <new>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/date_digit_cutting.h"
#include "recognition/idcard/document/newcard/date_dot_splitting.h"
#include "recognition/idcard/document/newcard/nation_cutting_cost.h"
#include "recognition/idcard/document/newcard/one_segment_line.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/address_digit_shapes.h"
#include "recognition/idcard/segmentation/enclosure_middle_stroke.h"
#include "recognition/idcard/segmentation/hanzi_value_recut.h"
#include "recognition/idcard/segmentation/heavy_print_mends.h"
#include "recognition/idcard/segmentation/line_checks.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/number_line_segmentation.h"
#include "recognition/idcard/segmentation/number_place_digits.h"
#include "recognition/idcard/segmentation/segment_line.h"
#include "recognition/idcard/segmentation/touching_print_regrouping.h"
#include "recognition/idcard/segmentation/touching_print_words.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
using shared::ClassText;

namespace {

// The two cell bytes of a class: a one-byte character written twice.
void CellOf(int cls, char* out) {
  const std::string t = ClassText(cls);
  if (t.size() == 1) {
    out[0] = out[1] = t[0];
  } else {
    out[0] = t.size() > 0 ? t[0] : 0;
    out[1] = t.size() > 1 ? t[1] : 0;
  }
}

int32_t Height(const PixelWindow& b) { return b.bottom - b.top; }

// The line state every line of the card starts from.
void StartLines(LineReadingState& line, int line_index, int accepted) {
  line.line_index = line_index;
  line.accepted_lines = accepted;
  line.previous_classes.clear();
}

// Binarises the box into a bordered label image and reads it. False when a
// buffer cannot be allocated.
// `mend_heavy_print` as for RecogNewLineRecords, `strokes` as for
// BinariseFieldWindow16. `prepare`, when given, works on the bordered label
// image before it is read and answers false to leave the record as it was.
bool ReadBox(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& b,
             NewLineRecord& record, bool number_mode, bool mend_heavy_print,
             FieldStrokes strokes = FieldStrokes::kPlain,
             const std::function<bool(int16_t*, int32_t, int32_t)>& prepare = nullptr) {
  const int32_t w = b.right - b.left + 1, h = b.bottom - b.top + 1;
  try {
    std::vector<int16_t> rows;
    BinariseFieldWindow16(pixels, width, height, &rows, b.left, b.top, b.right, b.bottom, strokes);
    if (rows.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
    std::vector<int16_t> labels(static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(h + 2));
    CopyIntoBordered16(labels.data(), w + 2, h + 2, rows.data());
    if (prepare && !prepare(labels.data(), w + 2, h + 2)) return false;
    ReadNewLine(ctx, labels.data(), w + 2, h + 2, record, b.left, b.bottom, number_mode, mend_heavy_print);
  } catch (const std::bad_alloc&) {
    return false;
  }
  record.box = b;
  return true;
}

bool Readable(const PixelWindow& b) { return b.right - b.left > 37 && b.bottom - b.top > 7; }

}  // namespace

int RecogNewLineRecords(SegmentationContext& ctx, int16_t* labels, int32_t width, int32_t height, bool number_mode,
                        bool mend_heavy_print) {
  LineReadingState& line = ctx.line;
  line.records.Clear();
  const int n = LabelLineComponents(labels, width, height, ctx.components);
  if (n == 0) return 0;
  int count = GroupComponentsIntoSegments(labels, width, height, n - 1, ctx.components, ctx.segments);
  if (!number_mode && mend_heavy_print && line.address_line && count == 1)
    count = CutLineOfOneSegment(labels, width, height, ctx.segments);
  FillLineProfiles(labels, width, 0, 0, width, height - 1, ctx.profiles);
  line.labels = labels;
  line.label_width = width;
  line.label_height = height;
  // The mode follows the line read: only the number line is read as one.
  line.hub.number_line_mode = line.classifier_context.number_line_mode = number_mode;
  line.classifier_context.appended_count = 0;
  line.classifier_context.last_class = -1;
  if (number_mode) {
    SegmentNumberLineNew(ctx, count);
    TrimNumberLine(ctx);
  } else {
    SegmentLine(ctx, count);
    if (mend_heavy_print) {
      // The pairs also on the back's authority: heavy WQY Zen Hei joins 都's
      // 阝 to 市 (成都市 read 成者随, three of 1000 independently drawn
      // backs, renderer seeds 10001-11000); on the fronts there it changed
      // no card.
      MendHeavyPrint(ctx, count);
      RegroupHanziPairs(ctx, count);
      RegroupTouchingPrint(ctx, count);
      SettleOnesReadAsHanzi(ctx);
      ReadNumberPlaceAsDigits(ctx, count);
      if (line.name_line) RecutNameValue(ctx, count);
      if (line.nation_line && !RecutNationValue(ctx, count)) RecutNationByList(ctx, count, NationCuttingCost);
      if (line.authority_line) RecutAuthorityPlace(ctx, count);
    }
  }
  if (!number_mode) KeepLineForWords(line);
  RerankLineCandidates(ctx);
  CorrectLineConfusions(ctx);
  SettleThreesReadAsEights(ctx);
  SettleSixesReadAsZeros(ctx);
  SettleSiAndEn(ctx);
  line.labels = nullptr;
  if (line.records.count > kMaxNewLineRecords) line.records.Clear();
  for (int i = 0; i < line.records.count; ++i) {
    CharRecord& r = line.records.records[static_cast<std::size_t>(i)];
    r.left = static_cast<uint16_t>(std::max(0, r.left - 1));
    r.top = static_cast<uint16_t>(std::max(0, r.top - 1));
  }
  return line.records.count;
}

void ReadNewLine(SegmentationContext& ctx, int16_t* labels, int32_t width, int32_t height, NewLineRecord& record,
                 int32_t left, int32_t bottom, bool number_mode, bool mend_heavy_print) {
  record.line.text.fill(0);
  record.candidates.fill(CellCandidates{});
  ctx.line.templates.Clear();
  ctx.line.classifier_context.line_index = ctx.line.line_index;
  ctx.line.classifications = 0;
  RecogNewLineRecords(ctx, labels, width, height, number_mode, mend_heavy_print);
  const CharRecordList& list = ctx.line.records;
  const int characters = std::min(list.count, kMaxLineCharacters);
  record.line.has_glyph.fill(false);
  for (int i = 0; i < characters; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    CellOf(r.classes[0], &record.line.text[static_cast<std::size_t>(2 * i)]);
    record.line.KeepGlyph(i, r.has_glyph, r.glyph);
    CellCandidates& cell = record.candidates[static_cast<std::size_t>(i)];
    cell.count = 0;
    for (int k = 0; k < kCandidateCount && cell.count < kNewCellCandidates; ++k)
      if (r.scores[static_cast<std::size_t>(k)] < kUnclassifiedScore && r.classes[static_cast<std::size_t>(k)] >= 0) {
        cell.classes[static_cast<std::size_t>(cell.count)] = r.classes[static_cast<std::size_t>(k)];
        cell.scores[static_cast<std::size_t>(cell.count++)] = r.scores[static_cast<std::size_t>(k)];
      }
    const auto b = static_cast<std::size_t>(4 * i);
    record.line.boxes[b] = left + r.left;
    record.line.boxes[b + 1] = record.line.boxes[b] + r.width;
    record.line.boxes[b + 2] = bottom - r.top - r.height;
    record.line.boxes[b + 3] = bottom - r.top;
  }
}

void AdjustNewCardBoxes(PixelWindow* boxes, int count) {
  if (count > 5) {
    PixelWindow& last = boxes[count - 1];
    const PixelWindow& before = boxes[count - 2];
    const int32_t gap = before.top - last.bottom;
    const bool narrow_in_reach = last.right - last.left <= 20 && gap >= 20 && gap <= 30;
    if (!narrow_in_reach) {
      const int32_t rise = before.top - last.top;
      if (rise >= 45 && rise <= 55 && std::abs(before.left - last.left) <= 5 && Height(before) - Height(last) > 10)
        last.top = last.bottom - Height(before);
    } else {
      last.top = last.bottom - Height(before);
      last.left = before.left;
      last.right = before.left + 50;
    }
  }
  if (count == 7) {
    const PixelWindow& four = boxes[4];
    PixelWindow& five = boxes[5];
    const int32_t rise = four.top - five.bottom;
    if (std::abs(four.left - five.left) <= 5 && rise >= 18 && rise <= 25 && Height(four) - Height(five) > 10)
      five.top = five.bottom - Height(four);
  }
}

int ReadNewCardLines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, PixelWindow* boxes,
                     int count, NewLineRecords& records) {
  StartLines(ctx.line, 0, 0);
  AdjustNewCardBoxes(boxes, count);
  count = std::min(count, kNewCardLineRecords);
  for (int i = 0; i < count; ++i) {
    if (!Readable(boxes[i])) continue;
    // The text lines keep a serif face's pale hairlines; the number line
    // is printed in a face without them.
    const FieldStrokes strokes = i > 0 ? FieldStrokes::kKeepPaleHairlines : FieldStrokes::kPlain;
    // The name is the first line after the number (read first).
    ctx.line.name_line = i == 1;
    ctx.line.nation_line = i == 2;
    ctx.line.address_line = i >= kFirstAddressBox;
    const bool read =
        ReadBox(ctx, pixels, width, height, boxes[i], records[static_cast<std::size_t>(i)], i == 0, i > 0, strokes);
    ctx.line.name_line = false;
    ctx.line.nation_line = false;
    ctx.line.address_line = false;
    if (!read) return 0;
  }
  return count;
}

int ReadBackLines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  const PixelWindow* boxes, NewLineRecords& records) {
  StartLines(ctx.line, 3, 3);
  // The authority's heavy print splits hanzi whose parts stand side by side
  // (圳 read 1111, 口市 read 7打): its line is mended as a front's value
  // lines are. The validity line is not: there the mends take a date's
  // narrow 1s and dots for a hanzi's parts (on 1000 independently drawn
  // backs mending both lines read 920 whole, the authority alone 962).
  for (int i = 0; i < 2; ++i) {
    if (!Readable(boxes[i])) continue;
    ctx.line.authority_line = i == 0;
    ctx.line.date_line = i == 1;
    const bool read = ReadBox(ctx, pixels, width, height, boxes[i], records[static_cast<std::size_t>(i)], false, i == 0);
    ctx.line.authority_line = false;
    ctx.line.date_line = false;
    if (!read) return 0;
  }
  return 2;
}

std::vector<ColumnSpan> CellsOfNoDigit(const NewLineRecord& record, bool long_term) {
  static const std::string chang = korvan::text::Gbk("长"), qi = korvan::text::Gbk("期"),
                           yi = korvan::text::Gbk("一");
  std::vector<ColumnSpan> spans;
  int digits = 0;
  for (int i = 0; i < kMaxLineCharacters && record.line.text[static_cast<std::size_t>(2 * i)] != 0; ++i) {
    const char c = record.line.text[static_cast<std::size_t>(2 * i)];
    const char c2 = record.line.text[static_cast<std::size_t>(2 * i + 1)];
    // The word ends the dates, and a long-term card's start date ends with
    // its eighth digit or its dash: what follows is the word, whatever it
    // was read as (长 as 氏, "-长" as 张).
    if ((c == chang[0] && c2 == chang[1]) || (c == qi[0] && c2 == qi[1]) || (long_term && digits >= 8)) break;
    if (c >= '0' && c <= '9') {
      ++digits;
      continue;
    }
    // The dash, read as itself or as 一, ends a long-term card's start.
    if (c == '-' || (c == yi[0] && c2 == yi[1])) {
      if (long_term && digits >= 4) break;
      continue;
    }
    const auto at = static_cast<std::size_t>(4 * i);
    spans.push_back({record.line.boxes[at] - record.box.left + 1, record.line.boxes[at + 1] - record.box.left + 1});
  }
  return spans;
}

std::vector<ColumnSpan> CellsToSplit(const NewLineRecord& record, bool long_term) {
  static const std::string yi = korvan::text::Gbk("一");
  std::vector<ColumnSpan> spans = CellsOfNoDigit(record, long_term);
  const char* text = record.line.text.data();
  int cells = 0;
  while (cells < kMaxLineCharacters && text[2 * cells] != 0) ++cells;
  for (int i = 0; i < cells; ++i)
    if (text[2 * i] == '-' || (text[2 * i] == yi[0] && text[2 * i + 1] == yi[1])) return spans;
  // No dash read: it may be joined to the side of the start's last digit
  // (the eighth), and that cell read as a digit.
  for (int i = 0, digits = 0; i < cells; ++i) {
    if (text[2 * i] < '0' || text[2 * i] > '9' || ++digits != 8) continue;
    const auto at = static_cast<std::size_t>(4 * i);
    spans.push_back({record.line.boxes[at] - record.box.left + 1, record.line.boxes[at + 1] - record.box.left + 1});
    break;
  }
  return spans;
}

bool RereadAuthorityKeepingHairlines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                                     const PixelWindow& box, FieldStrokes strokes, NewLineRecord& record) {
  if (!Readable(box)) return false;
  StartLines(ctx.line, 3, 3);
  ctx.line.authority_line = true;
  const bool read = ReadBox(ctx, pixels, width, height, box, record, false, true, strokes);
  ctx.line.authority_line = false;
  return read;
}

bool RereadWithDotsSplit(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                         const PixelWindow& box, const NewLineRecord& first, bool long_term, NewLineRecord& record) {
  if (!Readable(box)) return false;
  const std::vector<ColumnSpan> spans = CellsToSplit(first, long_term);
  if (spans.empty()) return false;
  StartLines(ctx.line, 3, 3);
  ctx.line.date_line = true;
  const bool read =
      ReadBox(ctx, pixels, width, height, box, record, false, false, FieldStrokes::kPlain,
              [&](int16_t* labels, int32_t w, int32_t h) { return SplitDotsFromDigits(labels, w, h, spans) > 0; });
  ctx.line.date_line = false;
  return read;
}

bool RereadWithDigitsCut(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                         const PixelWindow& box, const NewLineRecord& first, bool long_term, NewLineRecord& record) {
  if (!Readable(box)) return false;
  const std::vector<ColumnSpan> spans = CellsToSplit(first, long_term);
  if (spans.empty()) return false;
  // The digits' own width (a 1's left out), to cut digits joined side by
  // side by.
  std::vector<int32_t> digit_widths;
  for (int i = 0; i < kMaxLineCharacters && first.line.text[static_cast<std::size_t>(2 * i)] != 0; ++i) {
    const char c = first.line.text[static_cast<std::size_t>(2 * i)];
    const auto at = static_cast<std::size_t>(4 * i);
    if (c >= '0' && c <= '9' && c != '1') digit_widths.push_back(first.line.boxes[at + 1] - first.line.boxes[at] + 1);
  }
  const int32_t digit = DigitWidthOf(digit_widths);
  StartLines(ctx.line, 3, 3);
  ctx.line.date_line = true;
  const bool read = ReadBox(ctx, pixels, width, height, box, record, false, false, FieldStrokes::kPlain,
                            [&](int16_t* labels, int32_t w, int32_t h) {
                              SplitDotsFromDigits(labels, w, h, spans);
                              return CutTouchingDigits(labels, w, h, spans, digit) > 0;
                            });
  ctx.line.date_line = false;
  return read;
}

int CandidateRank(const CellCandidates& cell, const char* gbk, int ranks) {
  for (int k = 0; k < std::min(cell.count, ranks); ++k)
    if (ClassText(cell.classes[static_cast<std::size_t>(k)]).compare(0, std::string::npos, gbk, 2) == 0) return k;
  return -1;
}

}  // namespace mirrit::idcard
