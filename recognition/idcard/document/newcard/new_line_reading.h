// Reading the lines of the newer card: every line box binarised into a
// bordered label image, segmented (the number line by the number-line
// walk), re-ranked and corrected, and turned into the line's cell text and
// character boxes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recognition/idcard/document/newcard/date_dot_splitting.h"
#include "recognition/idcard/document/newcard/line_boxes.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/segmentation/line_reader.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

inline constexpr int kNewCardLineRecords = 16;
// The front's boxes: the number line, the name, the sex and nation, the
// birth, then the address lines.
inline constexpr int kFirstAddressBox = 4;
// More records than this in one line leave the line empty.
inline constexpr int kMaxNewLineRecords = 199;

// The classifier's first few candidates of one cell, best first, with
// their distances (lower is nearer).
inline constexpr int kNewCellCandidates = 8;
struct CellCandidates {
  std::array<int16_t, kNewCellCandidates> classes{};
  std::array<int16_t, kNewCellCandidates> scores{};
  int count = 0;
};

// The rank of the candidate of `cell` that reads `gbk` (one character, two
// bytes), among the first `ranks`; -1 when none does.
int CandidateRank(const CellCandidates& cell, const char* gbk, int ranks);

// One read line: its box (zero for a box not read), its character boxes
// (left, right one past the last column, top, bottom in image rows), its
// cell text (two bytes a character, zero-terminated) and each cell's
// candidates (what the field steps weigh where a list of names is known).
struct NewLineRecord {
  PixelWindow box;
  IdLineRecord line;
  std::array<CellCandidates, kMaxLineCharacters> candidates{};
};
using NewLineRecords = std::array<NewLineRecord, kNewCardLineRecords>;

// Segments the bordered label image (0/1 on entry) into ctx.line.records:
// in number mode by the number-line walk and trimmed, else by the hub; then
// re-ranked and corrected; record lefts and tops made relative to the image
// without its border. With `mend_heavy_print` (the front's text lines) the
// hub's records of a text line are mended for heavy print
// (heavy_print_mends.h), their hanzi pairs regrouped after the mends,
// before they are re-ranked. The number of records (0
// when there were more than kMaxNewLineRecords).
int RecogNewLineRecords(SegmentationContext& ctx, int16_t* labels, int32_t width, int32_t height, bool number_mode,
                        bool mend_heavy_print = false);

// Reads one line: clears its text, runs RecogNewLineRecords and writes the
// text and the character boxes, placed by the box's `left` column and
// `bottom` row. Always succeeds.
void ReadNewLine(SegmentationContext& ctx, int16_t* labels, int32_t width, int32_t height, NewLineRecord& record,
                 int32_t left, int32_t bottom, bool number_mode, bool mend_heavy_print = false);

// The front's boxes after the adjustment of their last lines (more than 5
// boxes; exactly 7).
void AdjustNewCardBoxes(PixelWindow* boxes, int count);

// Reads boxes 0 .. count - 1 of the front into the records of the same
// index (box 0 in number mode, the others mended for heavy print and
// binarised keeping pale hairlines); boxes not wider than 37 or not higher
// than 7 are skipped. The number of boxes, 0 when a buffer cannot be allocated.
int ReadNewCardLines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, PixelWindow* boxes,
                     int count, NewLineRecords& records);

// Reads the back's two boxes into records 0 and 1, the authority (box 0)
// mended for heavy print. 0 when a buffer cannot be allocated, else 2.
int ReadBackLines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  const PixelWindow* boxes, NewLineRecords& records);

// Reads the back's authority box again into `record` as ReadBackLines does,
// but binarised with `strokes` (keeping a serif face's thin horizontals,
// which the plain binarisation drops: 丰 read 声, its bars' left halves
// gone). False when the box is too small or a buffer cannot be allocated.
bool RereadAuthorityKeepingHairlines(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                                     const PixelWindow& box, FieldStrokes strokes, NewLineRecord& record);

// The cells of a read validity line that are neither a digit nor a dash
// ("-" or 一) and may hold a date's digits, in the columns of the line's
// bordered label image: those before its word 长期 and, on a long-term
// card, before the eighth digit and before the dash.
std::vector<ColumnSpan> CellsOfNoDigit(const NewLineRecord& record, bool long_term);

// The cells whose dots and dash RereadWithDotsSplit cuts off: those of
// CellsOfNoDigit and, when no cell of the line reads a dash, the cell of
// the start's eighth digit. Narrow faces (WenQuanYi Zen Hei) print a short
// dash that touches the last digit of the start: on the renderer's backs
// of seeds 10001-11000 "16-" was read as one cell "0", 23-25 columns wide
// beside digits of 19-21, and the day read 10 (3 of 1000 backs).
std::vector<ColumnSpan> CellsToSplit(const NewLineRecord& record, bool long_term);

// Reads the back's validity box again into `record`, the dots cut off the
// digits where the first reading `first` has cells of CellsToSplit.
// False when there is no such cell, nothing was cut or a buffer cannot be
// allocated (`record` then as it was).
bool RereadWithDotsSplit(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                         const PixelWindow& box, const NewLineRecord& first, bool long_term, NewLineRecord& record);

// Reads the back's validity box again into `record` as RereadWithDotsSplit
// does, and also cuts the cells of CellsToSplit 1.4 digits wide or wider
// into digits (CutTouchingDigits, by the median width of the digits the
// first reading read other than 1s). False when there is no such cell,
// nothing was cut or a buffer cannot be allocated.
bool RereadWithDigitsCut(SegmentationContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                         const PixelWindow& box, const NewLineRecord& first, bool long_term, NewLineRecord& record);

}  // namespace mirrit::idcard
