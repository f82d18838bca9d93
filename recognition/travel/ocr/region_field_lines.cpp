/*
 * Reads the text lines of a region from a row-reversed copy of its label image and stores them in
 * picture coordinates. RecogRegionFieldLines resets slot 0 to the region box and hands the copy to
 * RecogFieldLines, which splits it into strips, reads each into one reused cell buffer, marks the
 * cells and lets StoreLine turn the vertical axis back. The running line count lives in slot 0,
 * and the slot at that count supplies the origin, so its left and bottom must be set beforehand.
 */
#include "recognition/travel/ocr/region_field_lines.h"

#include <algorithm>
#include <memory>
#include <new>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/field_cell_marks.h"
#include "recognition/travel/ocr/field_strip_reader.h"
#include "recognition/travel/ocr/region_line_split.h"

namespace mirrit::travel {
namespace {

constexpr int kMinRegionWidth = 8, kMaxRegionWidth = 5000;
constexpr int kMinRegionHeight = 10, kMaxRegionHeight = 999;
constexpr int kLowLoneStrip = 15;
constexpr int kLevelOneEnd = 3755;
constexpr int kLevelTwoEnd = 6720;
constexpr int kNoClass = 9001;

// Unlike IsLatinClass, this leaves out 8963 to 8973 and 9003.
bool IsLatinKindClass(int c) { return (c >= 8831 && c <= 8962) || (c >= 8974 && c <= 9002); }
bool IsLatinClass(int c) { return c >= kLatinClassBase && c <= 9003; }

int16_t Narrow(int v) { return static_cast<int16_t>(std::clamp(v, -INT16_MAX, static_cast<int>(INT16_MAX))); }

// One read strip into the slot at the current line count.
void StoreLine(TextLineSlot& slot, const FieldCell* cells, int n, const CharCell& strip, int x0, int y0) {
  // The slot holds 255 entries: a longer line keeps its first 255.
  const int kept = std::min(n, kTextLineCharRoom);
  // Strip rows run against the picture's, so the strip's bottom becomes the line's top: y0 = 99
  // and strip rows 60 to 89 give 10 to 39.
  const int line_top = y0 - strip.bottom;
  const int line_bottom = y0 - strip.top;
  slot.char_count = static_cast<int16_t>(kept & 0xFF);
  slot.top = Narrow(line_top);
  slot.bottom = Narrow(line_bottom);
  for (int i = 0; i < kept; ++i) {
    const FieldCell& c = cells[i];
    TextLineChar& e = slot.ch[i];
    e = TextLineChar{};
    e.left = Narrow(c.left + x0);
    e.right = Narrow(e.left + c.width - 1);
    // Cell tops count from the strip's top: with line_bottom 39, top 5 and height 20 give rows 15
    // to 34.
    e.top = Narrow(line_bottom - c.top - c.height + 1);
    e.bottom = Narrow(line_bottom - c.top);
    e.width = c.width;
    e.height = c.height;
    e.score = c.score[0];
    e.marks = c.marks;
    FillCharEntry(&e, c.cls, c.score);
    e.zero = 0;
  }
  // Needs at least one kept cell; the caller skips strips that gave none.
  slot.left = slot.ch[0].left;
  slot.right = slot.ch[kept - 1].right;
  slot.line_width = Narrow(slot.right - slot.left + 1);
  slot.line_height = Narrow(slot.bottom - slot.top + 1);
}

}  // namespace

int ClassCodeOf(int cls) {
  if (cls < 0 || cls >= kCodeIndexEntries) return 0;
  return Tables().code_index[cls];
}

void FillCharEntry(TextLineChar* entry, const int16_t* classes, const int16_t* scores) {
  int cls[kCandidateCount];
  std::copy_n(classes, kCandidateCount, cls);
  // A cell without a best class counts as 9001. That passes the Latin test below as 'A', but the
  // later list turns it into 'D' when its score is above 40.
  if (cls[0] < 0) cls[0] = kNoClass;
  const int c0 = cls[0], c1 = cls[1], s0 = scores[0], s1 = scores[1];

  // 'D' marks a poor score or a close runner-up: for two hanzi, scores 70 and 73 give 'D', 70 and
  // 74 leave 'A'.
  char kind = 'A';
  if (c0 == 3222 || IsLatinKindClass(c0) || c1 == -1)
    kind = 'A';
  else if (s0 >= 85 || (s1 < s0 + 4 && s0 > 64 && !IsLatinClass(c1) && c0 <= 9004))
    kind = 'D';
  // Runs after the choice above so that it can overrule an 'A'.
  if ((c0 == 39 || c0 == 1628 || c0 == 3627 || c0 == 8963 || c0 == kNoClass) && s0 > 40) kind = 'D';
  entry->kind = static_cast<uint8_t>(kind);

  // A level-1 runner-up as good as a level-2 best goes first.
  if (s1 < s0 + 3 && c1 >= 0 && c1 < kLevelOneEnd && c0 >= kLevelOneEnd && c0 <= kLevelTwoEnd) std::swap(cls[0], cls[1]);
  // Classes 5000 at 50 and 1200 at 52 have changed places by now; with 1200 at 53 they would not.
  // The kind was settled on the order before the swap.
  for (int k = 0; k < 5; ++k) entry->code[k] = static_cast<int16_t>(ClassCodeOf(cls[k]));
}

// The two images must not overlap, as rows are copied straight across.
void FlipRowsCopy(const int16_t* source, int16_t* destination, int width, int height) {
  for (int y = 0; y < height; ++y)
    std::copy_n(source + static_cast<std::size_t>(height - 1 - y) * width, width,
                destination + static_cast<std::size_t>(y) * width);
}

void RecogFieldLines(int16_t* image, int width, int height, RegionTextLines* lines, int mode) {
  if (image == nullptr || lines == nullptr || width < kMinRegionWidth || width > kMaxRegionWidth ||
      height < kMinRegionHeight || height > kMaxRegionHeight)
    return;
  // A reference into slot 0, so counting a line updates the record itself; StoreLine leaves this
  // field alone even when it fills slot 0.
  int16_t& count = lines->slot[0].line_count;
  count = static_cast<int16_t>(std::clamp<int>(count, 0, kRegionMaxLines));
  if (count >= kRegionMaxLines) return;
  // Room for the strip's entries and the two sentinels the marks read.
  std::unique_ptr<FieldCell[]> cells(new (std::nothrow) FieldCell[kFieldCellRoom + 2]);
  if (!cells) return;
  // Taken before the loop, because StoreLine overwrites the box of this very slot.
  const int x0 = lines->slot[count].left;
  const int y0 = lines->slot[count].bottom;

  CharCell strips[kMaxRegionStrips];
  const int found = SplitRegionLines(image, width, height, strips);
  if (found == 1 && strips[0].height <= kLowLoneStrip) {
    strips[0].top = 0;
    strips[0].bottom = static_cast<int16_t>(height - 1);
    strips[0].height = static_cast<int16_t>(height);
  }
  // A failed split answers -1, which skips the loop and leaves the count as it was.
  for (int k = 0; k < found && count < kRegionMaxLines; ++k) {
    const CharCell& s = strips[k];
    // Each argument packs two 16-bit values, the first in the low half: left 0 and right 499 make
    // 499 x 65,536 = 32,702,464.
    const int n = RecogFieldStrip(image, width, s.left + (s.right << 16), s.top + (s.bottom << 16),
                                  s.width + (s.height << 16), cells.get(), mode);
    if (n <= 0) continue;
    // Marking comes before StoreLine, which copies the marks into the slot.
    MarkFieldCells(cells.get(), n);
    MarkRegularHanzi(cells.get(), n, s.height);
    MarkLoweredDigits(cells.get(), n);
    StoreLine(lines->slot[count], cells.get(), n, s, x0, y0);
    ++count;
  }
}

void RecogRegionFieldLines(int16_t* image, int width, int height, RegionTextLines* lines, int mode) {
  if (lines == nullptr) return;
  TextLineSlot& first = lines->slot[0];
  // The reset precedes the size checks, so a refused region still reports its box and no lines.
  // Left 0 and bottom height - 1 are also the origin RecogFieldLines uses to undo the flip.
  first.line_count = 0;
  first.left = 0;
  first.right = static_cast<int16_t>(std::max(0, width - 1));
  first.top = 0;
  first.bottom = static_cast<int16_t>(std::max(0, height - 1));
  first.line_width = static_cast<int16_t>(std::max(0, width));
  first.line_height = static_cast<int16_t>(std::max(0, height));
  if (image == nullptr || width < kMinRegionWidth || width > kMaxRegionWidth || height < kMinRegionHeight ||
      height > kMaxRegionHeight)
    return;
  std::unique_ptr<int16_t[]> flipped(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]);
  if (!flipped) return;
  FlipRowsCopy(image, flipped.get(), width, height);
  RecogFieldLines(flipped.get(), width, height, lines, mode);
}

}  // namespace mirrit::travel
