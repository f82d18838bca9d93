#include "recognition/idcard/document/kind1/card_lines.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/address_number_reread.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/newcard/date_dot_splitting.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {

bool CardLineLayout::PreviousBegins(const char* utf8) const {
  return accepted > 0 && StartsWith(records[accepted - 1].Text(), G(utf8));
}
bool CardLineLayout::RecordBegins(int i, const char* utf8) const {
  return i < accepted && StartsWith(records[i].Text(), G(utf8));
}

namespace {

// Lines from this one on may be the validity line.
constexpr int kFirstDateLine = 3;

// A late address line that starts far right is read from the label
// column: on a card of more than eight boxes, or right below the
// address's first line, where heavy print touching that line can leave
// only the end of the line below found as a box (区草庵村村56号 found as
// columns 746-856, two rows below 上海市嘉定区嘉定工业).
void AddressFromLabelColumn(const CardLineLayout& s, FieldBox& x) {
  if (!s.PreviousBegins("住址") || x.left <= 680 || x.right >= 1000 || s.label_column <= 300) return;
  const CardLineRecord& p = s.records[s.accepted - 1];
  const bool right_below = x.bottom < p.top && 2 * (p.top - x.bottom) <= p.bottom - p.top;
  if ((s.accepted == 5 && s.count > 8) || right_below) x.left = s.label_column;
}

// Boxes that hold no field line.
bool Skipped(const CardLineLayout& s, int j, const FieldBox& x) {
  if ((x.right - x.left < 200 && x.bottom - x.top < 29) || x.bottom - x.top < 25 ||
      (x.right - x.left < 100 && x.left > 900))
    return true;
  if (x.left >= 800 && x.right < 1100 && s.OutOfStep(x)) return true;
  if (x.left > 680 && s.label_column >= 1 && s.label_column <= 399) {
    const bool tall_birth_box =
        j == 3 && s.HasBox(3) && s.boxes[3].bottom - s.boxes[3].top >= 100 && s.PreviousBegins("出生");
    if (!tall_birth_box && s.OutOfStep(x)) return true;
  }
  return false;
}

void AdjustLastBox(const CardLineLayout& s, FieldBox& x) {
  if (x.right > 800 && x.right < 1070 && x.right + 35 < s.width) x.right += 38;
  if (s.label_column > 0 && s.label_column + 100 < x.left)
    x.left = s.label_column;
  else if (x.left > 420)
    x.left -= 10;
}

void AdjustLeftEdge(const CardLineLayout& s, int j, FieldBox& x) {
  const int32_t c = s.label_column;
  if (c <= 0) {
    if (x.left > 520) x.left -= 10;
    return;
  }
  const bool near_column =
      x.left >= c - 20 || (j >= s.count - 2 && s.HasBox(j + 1) && x.left >= s.boxes[j + 1].left - 10);
  if (!near_column) {
    x.left = c - 10;
  } else if (x.left >= c + 150 && (j == 3 || j + 2 == s.count)) {
    x.left = c;
  } else if (x.left >= c + 120 && j + 3 != s.count && x.bottom < 230) {
    x.left -= 120;
  } else if (x.left > 520) {
    x.left -= 10;
  }
}

void AdjustMiddleBox(const CardLineLayout& s, int j, FieldBox& x) {
  if (s.accepted == 3 && x.right < 430 && s.count == 7 && (s.RecordBegins(2, "出生") || s.RecordBegins(2, "出兰"))) {
    x.bottom += 5;
    x.right = 1000;
    return;
  }
  if (j == 2) {
    if (x.right > 900 && s.width > 1100) x.right += 50;
    if (s.HasBox(3) && x.top - s.boxes[3].bottom > 50) x.top -= 5;
  } else if (s.width > 1000 && x.right > 775 && x.right + 20 < s.width) {
    x.right += x.right >= 1080 ? 10 : 20;
  }
  AdjustLeftEdge(s, j, x);
}

void AdjustFirstLine(const CardLineLayout& s, FieldBox& x) {
  if (s.count < 7 || x.right <= 1000 || HasTwoTallBands(s.pixels, s.width, s.height, x.left, x.top, x.bottom)) {
    if (s.count == 6 && x.right < 650)
      x.right += 35;
    else if (s.count == 7 && x.right < 565 && x.left > 380)
      x.right += 150;
    else if (s.count > 7 && x.right < 600 && x.left > 360 && x.top > 600)
      x.right += 150;
  } else {
    x.right -= x.right > 1080 ? 235 : 200;
  }
}

// The last character of an address wrapped alone onto the next line (a
// 号 or 室) can be found as a short box: the part of it apart from its
// lower strokes. Such a box, one line below the previous line and within its
// text columns, is grown to that line's height, clear of the lines around.
void GrowLoneLastCharacter(const CardLineLayout& s, int j, FieldBox& x) {
  if (s.accepted < 4) return;
  const CardLineRecord& p = s.records[s.accepted - 1];
  const int32_t ph = p.bottom - p.top, h = x.bottom - x.top, w = x.right - x.left;
  // A 号 without its 口 stands 26-29 rows high beside address lines of
  // 40-50 (measured on the independently drawn cards); a whole character
  // stands at least 0.8 of the line.
  const bool part = h < 29 || 10 * h < 7 * ph;
  if (ph < 30 || h < 12 || !part || w < 20 || w > 70) return;
  if (x.bottom >= p.top || p.top - x.bottom > ph + 10) return;
  if (x.left < p.left - 15 || x.left > p.left + 200) return;
  const int32_t floor = s.HasBox(j + 1) && s.boxes[j + 1].bottom < x.top ? s.boxes[j + 1].bottom + 3 : 0;
  const int32_t top = std::max(floor, x.bottom - ph - 4);
  x.bottom = std::min(p.top - 3, x.top + ph + 4);
  x.top = top;
  x.left -= 10;
  x.right += 10;
}

// A whole character alone below the last line read, within its columns and
// about its height (an address's last 号 or 室 wrapped alone): glyphs
// condensed to 0.87 print it 38 columns wide beside lines 46 high, which
// the test for narrow marks would drop.
bool LoneCharacterBelow(const CardLineLayout& s, const FieldBox& x) {
  if (s.accepted < 4) return false;
  const CardLineRecord& p = s.records[s.accepted - 1];
  const int32_t ph = p.bottom - p.top, h = x.bottom - x.top, w = x.right - x.left;
  if (ph < 30 || 10 * h < 8 * ph || 10 * h > 12 * ph || 10 * w < 7 * h) return false;
  if (x.bottom >= p.top || p.top - x.bottom > ph + 10) return false;
  return x.left >= p.left - 15 && x.left <= p.left + 200;
}

// The box of a lone character below the last line is found where its ink
// is darkest and can leave out the pale columns of its edges: a serif 号
// 37 columns wide found in a box of 32 is cut into two narrow pieces read
// as digits, and the line is dropped (1556 | 号 read 1556, varied print,
// documents 26001-27000). Nothing stands beside such a character, and the
// box is widened as a partial one is (GrowLoneLastCharacter); a box wider
// than a character (a whole line below) is left as found.
bool OneCharacterWide(const FieldBox& x) { return 10 * (x.right - x.left) <= 13 * (x.bottom - x.top); }

void WidenLoneCharacter(const CardLineLayout& s, FieldBox& x) {
  x.left = std::max(0, x.left - 10);
  x.right = std::min(s.width - 1, x.right + 10);
}

}  // namespace

// A short box right below the last line read, starting within a
// character of its left end and about its height, three heights wide at
// most: what an address wraps onto a third line (a house number's last
// digit and its 号 or 室: 68-73 columns by 42-46 rows, half a line or less
// below lines of 45-48 rows, varied print, documents 24001-25000).
bool WrappedAddressPiece(const CardLineLayout& s, const FieldBox& x) {
  if (s.accepted < 4) return false;
  const CardLineRecord& p = s.records[s.accepted - 1];
  const int32_t ph = p.bottom - p.top, h = x.bottom - x.top, w = x.right - x.left;
  if (ph < 30 || 10 * h < 8 * ph || 10 * h > 12 * ph || w > 3 * h) return false;
  if (x.bottom >= p.top || p.top - x.bottom > ph / 2) return false;
  // The line's text starts at its first cell: a first address line's box
  // starts at the label's column.
  const int32_t text_left = p.Has(0) ? p.L(0) : p.left;
  return x.left >= text_left - 15 && x.left <= text_left + 40;
}

void KeepCells(CardLineRecord& record, const std::function<bool(int)>& keep) {
  auto& text = record.line.text;
  auto& boxes = record.line.boxes;
  auto& digit = record.line.digit;
  auto& alternatives = record.line.alternatives;
  auto& glyphs = record.line.glyphs;
  auto& has_glyph = record.line.has_glyph;
  constexpr int kA = 2 * kCellAlternatives;
  const int cells = std::min(record.Cells(), kMaxLineCharacters);
  int kept = 0;
  for (int k = 0; k < cells; ++k) {
    if (!keep(k)) continue;
    if (kept != k) {
      const auto from = static_cast<std::size_t>(k), to = static_cast<std::size_t>(kept);
      std::copy_n(text.begin() + 2 * k, 2, text.begin() + 2 * kept);
      std::copy_n(boxes.begin() + 4 * k, 4, boxes.begin() + 4 * kept);
      digit[to] = digit[from];
      std::copy_n(alternatives.begin() + kA * k, kA, alternatives.begin() + kA * kept);
      // A cell's glyph goes with it: the listed words weigh a cell's
      // look-alikes against its own glyph.
      has_glyph[to] = has_glyph[from];
      if (has_glyph[to]) glyphs[to] = glyphs[from];
    }
    ++kept;
  }
  std::fill(text.begin() + 2 * kept, text.end(), 0);
  std::fill(boxes.begin() + 4 * kept, boxes.end(), 0);
  std::fill(digit.begin() + kept, digit.end(), 0);
  std::fill(alternatives.begin() + kA * kept, alternatives.end(), 0);
  std::fill(has_glyph.begin() + kept, has_glyph.end(), false);
}

void DropCellsWithinNeighbours(CardLineRecord& record) {
  constexpr int32_t kOverlap = 5;
  const CardLineRecord was = record;
  KeepCells(record, [&](int k) {
    return !(was.Has(k - 1) && was.Has(k + 1) && was.L(k) < was.R(k - 1) - kOverlap &&
             was.R(k) > was.L(k + 1) + kOverlap);
  });
}

void DropSpecksWithinNeighbour(CardLineRecord& record) {
  constexpr int32_t kSlack = 2;
  const CardLineRecord was = record;
  const auto speck_of = [&was](int k, int n) {
    return was.Has(n) && was.L(k) >= was.L(n) - kSlack && was.R(k) <= was.R(n) + kSlack && 3 * was.H(k) <= was.H(n);
  };
  KeepCells(record, [&](int k) { return !speck_of(k, k - 1) && !speck_of(k, k + 1); });
}

void KeepCellsOfRows(CardLineRecord& record, int32_t top, int32_t bottom) {
  const CardLineRecord was = record;
  KeepCells(record, [&](int k) { return was.B(k) >= top && was.T(k) <= bottom; });
}

bool PlaceLineBox(const CardLineLayout& s, int j, FieldBox* box) {
  FieldBox& x = *box;
  x = s.boxes[j];
  AddressFromLabelColumn(s, x);
  GrowLoneLastCharacter(s, j, x);
  if (Skipped(s, j, x)) return false;
  const bool lone = LoneCharacterBelow(s, x), widen = lone && OneCharacterWide(x);
  if (j == s.count - 1)
    AdjustLastBox(s, x);
  else if (s.accepted > 0)
    AdjustMiddleBox(s, j, x);
  else
    AdjustFirstLine(s, x);
  if (widen) WidenLoneCharacter(s, x);
  return lone || !(x.right - x.left < 39 && std::abs((x.right - x.left) - (x.bottom - x.top)) > 3);
}

void TrimLabel(CardLineRecord& record, int32_t& label_column) {
  if (label_column >= 0) return;
  const std::string text = record.Text();
  int at = -1;
  for (const char* label : {"姓名", "性别", "出生", "住址"}) {
    at = FindGbk(text, G(label));
    if (at >= 0) break;
  }
  if (at < 0) return;
  const int cells = at / 2;
  KeepCells(record, [cells](int k) { return k >= cells; });
  label_column = record.L(0);
}

bool IsPatternLine(const CharRecordList& list) {
  // On the independently drawn cards of documents 1-1000 the best score of
  // the worst-read character of such lines was 81 and 92, of a text line
  // at most 52 (a heavy-print name).
  constexpr int kPatternScore = 70;
  if (list.count < 3) return false;
  for (int i = 0; i < list.count; ++i)
    if (list.records[static_cast<std::size_t>(i)].scores[0] < kPatternScore) return false;
  return true;
}

namespace {

// A line below the birth read as nothing at all: heavy or spread print
// can join an address line's characters into one segment wider than the
// line reader takes on another line (重庆市铜梁区团结街, 青年路99号), and the
// line is then read again as an address's.
bool LostWhole(const CardLineLayout& s, const CharRecordList& list) {
  return s.accepted >= kFirstDateLine && list.count == 0;
}

// How a record's line was read: its box's index and the line height
// estimate it was read with.
struct LineRead {
  int index = 0;
  int32_t height_estimate = 0;
};

// The record of the validity line: the one before the last record holding
// 15 digits or more; -1 when there is none.
int ValidityRecord(const CardLineRecord* records, int n) {
  for (int i = n - 1; i >= 1; --i) {
    int digits = 0;
    for (int k = 0; records[i].Has(k); ++k) digits += records[i].DigitCell(k) ? 1 : 0;
    if (digits >= 15) return i - 1;
  }
  return -1;
}

// A date printed with dots whose dots touch its digits (heavy or blurred
// print) reads as hanzi that stand for no digit (".0" as 薄, ".1" as 孔):
// the validity line is read again with the dots cleared from the places
// of its cells read as no digit, and that reading kept when it shows the
// dotted date. The heavy-print mends are left out there: a date holds no
// hanzi to join, and where the line's hanzi are the pale label's, lower
// than the digits, two 1s can pass for a broken hanzi (11 read 直).
void RereadDottedValidity(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                          CardLineRecord* records, int n, const std::vector<LineRead>& read) {
  const int v = ValidityRecord(records, n);
  if (v < 0) return;
  CardLineRecord& r = records[v];
  if (ReadsDottedDate(r) || ReadsYearMark(r)) return;
  std::vector<ColumnSpan> spans;  // page columns
  for (int k = 0; r.Has(k); ++k)
    if (!r.DigitCell(k)) spans.push_back({r.L(k), r.R(k)});
  if (spans.empty()) return;
  LineReadingState& line = ctx.segmentation.line;
  const LineReadingState was = line;
  line.line_index = read[static_cast<std::size_t>(v)].index;
  line.line_height_estimate = read[static_cast<std::size_t>(v)].height_estimate;
  line.accepted_lines = v;
  const auto prepare = [&spans](int16_t* labels, int32_t w, int32_t h, int32_t page_left) {
    std::vector<ColumnSpan> local;
    for (const ColumnSpan& s : spans) local.push_back({s.first - page_left, s.last - page_left});
    SplitDotsFromDigits(labels, w, h, local);
  };
  CardLineRecord again = r;
  again.line = IdLineRecord{};
  line.date_line = true;
  const bool read_again =
      ReadIdLine(ctx.segmentation, pixels, width, height, r.left, r.top, r.right, r.bottom, again.line, prepare,
                 false) == 0;
  line.date_line = false;
  line.line_index = was.line_index;
  line.line_height_estimate = was.line_height_estimate;
  line.accepted_lines = was.accepted_lines;
  if (read_again && ReadsDottedDate(again)) r = again;
}

// An address line holding a number out of form is read again with the
// address's rules for numbers (the regrouping of touching print around
// such a number); that reading is kept when the line reader takes it.
// The words of the line before are those the first reading saw.
void RereadAsAddress(SegmentationContext& seg, const CardLineLayout& s, const FieldBox& x,
                     const std::vector<int>& previous, CardLineRecord& record) {
  LineReadingState& line = seg.line;
  const std::vector<int> first = line.previous_classes;
  const int32_t height_estimate = line.line_height_estimate;
  line.previous_classes = previous;
  line.address_line = true;
  IdLineRecord again{};
  const bool taken = ReadIdLine(seg, s.pixels, s.width, s.height, x.left, x.top, x.right, x.bottom, again) == 0 &&
                     !IsPatternLine(line.records);
  line.address_line = false;
  line.line_height_estimate = height_estimate;
  if (taken)
    record.line = again;
  else
    line.previous_classes = first;
}

}  // namespace

int ReadCardLines(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, const FieldBox* boxes,
                  int count, CardLineRecord* records) {
  LineReadingState& line = ctx.segmentation.line;
  line.accepted_lines = 0;
  line.line_height_estimate = height - 1;
  line.previous_classes.clear();
  ctx.card.label_column = -1;
  count = std::min(count, kMaxCardLines);
  CardLineLayout s{pixels, width, height, boxes, count, records, 0, -1};
  std::vector<LineRead> read;
  for (int j = 0; j < count && s.accepted < kMaxCardLines; ++j) {
    line.line_index = j;
    s.label_column = ctx.card.label_column;
    FieldBox x{};
    if (!PlaceLineBox(s, j, &x)) continue;
    CardLineRecord& record = records[s.accepted];
    record = CardLineRecord{};
    const LineRead now{j, line.line_height_estimate};
    // The card's first line is its name.
    line.name_line = s.accepted == 0;
    // The name, sex and birth come first; the birth's digits are weighed
    // against the number's.
    line.date_line = s.accepted >= kFirstDateLine;
    const std::vector<int> previous = line.previous_classes;
    int taken = ReadIdLine(ctx.segmentation, pixels, width, height, x.left, x.top, x.right, x.bottom, record.line);
    if (taken != 0 && LostWhole(s, line.records)) {
      // The line before is the one the address goes on from, not what the
      // first reading kept.
      line.previous_classes = previous;
      line.address_line = true;
      taken = ReadIdLine(ctx.segmentation, pixels, width, height, x.left, x.top, x.right, x.bottom, record.line);
      line.address_line = false;
    }
    line.name_line = false;
    line.date_line = false;
    // Such a piece of one or two characters is taken only when read well
    // by itself; read as an address's, a digit run into its 号 is cut.
    if (taken != 0 && WrappedAddressPiece(s, x)) {
      // The line before the piece is the one it goes on from, not the
      // piece's own first reading.
      line.previous_classes = previous;
      line.address_line = true;
      taken = ReadIdLine(ctx.segmentation, pixels, width, height, x.left, x.top, x.right, x.bottom, record.line);
      line.address_line = false;
    }
    if (taken != 0 || IsPatternLine(line.records)) continue;
    if (AddressNumberOutOfForm(line.records, s.accepted) || AddressEndJoined(line.records, s.accepted) ||
        AddressEndsWithDigitPiece(line.records, s.accepted) || AddressDigitInDoubt(line.records, s.accepted) ||
        AddressNumberCellInDoubt(line.records, s.accepted, line.number_cell_in_doubt))
      RereadAsAddress(ctx.segmentation, s, x, previous, record);
    // A piece grown to the line's height (a lone last character) can take
    // in marks below or above it (a 号 read 号黼): only what reaches the
    // piece's own rows is of the line.
    if (const FieldBox& raw = boxes[j]; x.bottom - x.top > raw.bottom - raw.top + 20)
      KeepCellsOfRows(record, raw.top, raw.bottom);
    DropCellsWithinNeighbours(record);
    DropSpecksWithinNeighbour(record);
    line.line_height_estimate = x.bottom - x.top + 1;
    TrimLabel(record, ctx.card.label_column);
    record.left = static_cast<int16_t>(x.left);
    record.top = static_cast<int16_t>(x.top);
    record.right = static_cast<int16_t>(x.right);
    record.bottom = static_cast<int16_t>(x.bottom);
    ++line.accepted_lines;
    ++s.accepted;
    read.push_back(now);
  }
  RereadDottedValidity(ctx, pixels, width, height, records, s.accepted, read);
  return s.accepted;
}

}  // namespace mirrit::idcard
