/*
 * Takes a box of the grey image through binarising, reading and correction, and leaves the lines
 * in image coordinates. Text regions are read as field lines and then pass through word marks,
 * Latin re-reading and fixes; field regions are read either as several lines or as one strip,
 * depending on the region code. Until the end the boxes are relative to the region, as the label
 * image is, and ShiftBoxes moves them last, exactly once. The label image belongs to the call and
 * is freed before that shift.
 */
#include "recognition/travel/ocr/region_recognisers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "recognition/travel/ocr/region_binarisation.h"
#include "recognition/travel/ocr/region_field_lines.h"
#include "recognition/travel/ocr/region_text_steps.h"
#include "recognition/travel/ocr/speck_pixels.h"

namespace mirrit::travel {
namespace {

bool IsFieldCode(int code) { return code == -5 || code == -6 || code == -1 || code == -2; }

}  // namespace

bool IsNotTextLine(const char* text, int n) {
  int colons = 0, marks = 0;
  for (int i = 0; i < n; ++i) {
    colons += text[i] == ':';
    marks += text[i] == ',' || text[i] == '\'';
  }
  // Five characters with four commas or apostrophes are refused, while four commas alone are kept.
  // An empty text is not refused.
  return (n > 0 && colons == n) || (n >= 5 && marks >= n - 1);
}

namespace {

void ShiftBoxes(RegionTextLines* lines, int dx, int dy) {
  // The count is clamped so that a bad value in the record cannot lead past the slots.
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l) {
    TextLineSlot& s = lines->slot[l];
    const int chars = s.char_count & 0xFF;
    // A line without characters keeps its region coordinates.
    if (chars == 0) continue;
    s.left = static_cast<int16_t>(s.left + dx);
    s.right = static_cast<int16_t>(s.right + dx);
    s.top = static_cast<int16_t>(s.top + dy);
    s.bottom = static_cast<int16_t>(s.bottom + dy);
    for (int i = 0; i < chars && i < kTextLineCharRoom; ++i) {
      TextLineChar& c = s.ch[i];
      c.left = static_cast<int16_t>(c.left + dx);
      c.right = static_cast<int16_t>(c.right + dx);
      c.top = static_cast<int16_t>(c.top + dy);
      c.bottom = static_cast<int16_t>(c.bottom + dy);
    }
  }
}

}  // namespace

// Works in place; with an odd height the middle row stays where it is.
void FlipRows(int16_t* image, int width, int height) {
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image + static_cast<std::size_t>(top) * width, image + static_cast<std::size_t>(top + 1) * width,
                     image + static_cast<std::size_t>(bottom) * width);
}

// Filling works on the image itself in scan order, so a pixel just filled can help to fill the one
// right of it or below it. The outermost rows and columns are never changed by either step.
void CleanRegion(int16_t* image, int width, int height, int fill, int thin) {
  auto at = [&](int x, int y) -> int16_t& { return image[static_cast<std::size_t>(y) * width + x]; };
  if (fill)
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x)
        if (at(x, y) != 1 && ((at(x - 1, y) == 1 && at(x + 1, y) == 1) || (at(x, y - 1) == 1 && at(x, y + 1) == 1)))
          at(x, y) = 1;
  if (!thin || width < 3 || height < 3) return;
  // Specks and the ends of spurs go; a stroke one pixel wide (a horizontal
  // of small print) keeps its inner pixels. The neighbours are counted on
  // the image as it was, so clearing one end does not eat the whole stroke.
  const std::size_t size = static_cast<std::size_t>(width) * height;
  std::unique_ptr<int16_t[]> before(new (std::nothrow) int16_t[size]);
  if (!before) return;  // left uncleaned rather than cleaned on itself
  std::copy_n(image, size, before.get());
  for (int y = 1; y + 1 < height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      if (before[static_cast<std::size_t>(y) * width + x] != 0 && IsSpeckPixel(before.get(), width, height, x, y))
        at(x, y) = 0;
    }
}

// Reads the whole strip as one Latin line and turns its boxes over vertically, since the strip
// arrives with its rows reversed. Answers 1 when the slot was filled, else 0.
int RecogRotatedStrip(int16_t* strip, int width, int height, TextLineSlot* slot, int line_mode, int option) {
  auto result = std::unique_ptr<LineResult>(new (std::nothrow) LineResult);
  if (!result) return 0;
  const int n = RecogStripLine(strip, width, height, result.get(), line_mode, option);
  slot->left = 0;
  slot->right = static_cast<int16_t>(width - 1);
  slot->top = 0;
  slot->bottom = static_cast<int16_t>(height - 1);
  // Cleared before the text is judged, so a refused strip leaves an empty line and no stale
  // characters in view.
  slot->char_count = 0;
  if (IsNotTextLine(result->text, n)) return 0;
  for (int i = 0; i < n && i < kTextLineCharRoom; ++i) {
    TextLineChar& c = slot->ch[i];
    c = TextLineChar{};
    const CharBox& b = result->box[i];
    c.left = b.left;
    c.right = b.right;
    c.top = static_cast<int16_t>(height - b.bottom);
    c.bottom = static_cast<int16_t>(height - b.top);
    c.width = b.width;
    c.height = b.height;
    const auto ch = static_cast<uint8_t>(result->text[i]);
    // Latin characters are stored in both bytes: 'A', 0x41, becomes 0x4141.
    c.code[0] = static_cast<int16_t>(ch | ch << 8);
    c.kind = 'A';
  }
  slot->char_count = static_cast<int16_t>(n);
  return 1;
}

void RecogSingleStripRegion(int16_t* strip, int width, int height, RegionTextLines* lines, int line_mode, int option) {
  RecogRotatedStrip(strip, width, height, &lines->slot[0], line_mode, option);
  // The region counts as one line even when the text was refused; that line then has no
  // characters.
  lines->slot[0].line_count = 1;
}

namespace {

// A region box the readers take: inside the image, left <= right and top <=
// bottom.
bool InsideImage(const uint8_t* image, int image_width, int image_height, const RegionBox& box) {
  // The box is inclusive, so right and bottom must be below the image size, not equal to it.
  return image != nullptr && box.left >= 0 && box.top >= 0 && box.left <= box.right && box.top <= box.bottom &&
         box.right < image_width && box.bottom < image_height;
}

// Narrower regions get the fixes meant for short lines.
inline constexpr int kNarrowRegion = 900;

}  // namespace

// Clears the slot headers only. The character entries keep their old contents and are out of use
// while char_count is 0.
void ResetTextLines(RegionTextLines* lines) {
  for (TextLineSlot& s : lines->slot) {
    s.line_count = 0;
    s.left = 0;
    s.right = 0;
    s.top = 0;
    s.bottom = 0;
    s.reference_row = 0;
    s.char_count = 0;
    s.line_width = 0;
    s.line_height = 0;
  }
}

int RecogTextRegion(const uint8_t* image, int image_width, int image_height, const RegionBox& box,
                    RegionTextLines* lines, int latin_line_mode, int caller_value, int mode) {
  if (lines == nullptr || !InsideImage(image, image_width, image_height, box)) return -1;
  const int width = box.right - box.left + 1;
  const int height = box.bottom - box.top + 1;
  // The trailing parentheses zero the array, which the binariser relies on because it writes only
  // the ink.
  std::unique_ptr<int16_t[]> labels(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  if (!labels) return -1;
  BinariseTextRegion(GreyRegion{image, image_width, image_height, box.left, box.top, box.right, box.bottom},
                     labels.get());
  // The reader flips a copy, so the labels are still in picture order for the Latin re-reading
  // below.
  RecogRegionFieldLines(labels.get(), width, height, lines, mode);
  MarkKnownWords(lines);
  // Needs the labels and the line boxes in the same region coordinates, hence before the shift.
  RereadLatinLines(labels.get(), width, height, lines, latin_line_mode, caller_value, mode);
  DropUnreadableChars(lines);
  if (width < kNarrowRegion) FixNarrowRegionLines(lines);
  FixLineQuotesAndSigns(lines);
  labels.reset();
  // Comes after every step that uses the boxes together with the label image. The answer is 0 even
  // if no line was found.
  ShiftBoxes(lines, box.left, box.top);
  return 0;
}

int RecogFieldRegion(const uint8_t* image, int image_width, int image_height, const RegionBox& box,
                     RegionTextLines* lines, int region_code, int mode) {
  if (lines == nullptr || !InsideImage(image, image_width, image_height, box)) return -1;
  const int width = box.right - box.left + 1;
  const int height = box.bottom - box.top + 1;
  std::unique_ptr<int16_t[]> labels(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  if (!labels) return -1;
  BinariseFieldRegion(GreyRegion{image, image_width, image_height, box.left, box.top, box.right, box.bottom},
                      labels.get());
  // Codes below -90 are the plain ones less 100: -105 is treated as -5 and -97 as 3.
  if (region_code < -90) region_code += 100;
  // Engine-wide state, not an argument: it is set before the reading starts and is not put back on
  // return, so it holds until it is written again.
  EngineFlags().FieldRegionFlag = region_code == -5 || region_code == -1 ? 1 : 0;
  if (IsFieldCode(region_code)) {
    // The field binariser delivered the rows reversed. This restores picture order, which
    // RecogRegionFieldLines expects before making its own flipped copy.
    FlipRows(labels.get(), width, height);
    // Gaps are filled for all four field codes, but specks are removed only for -5 and -6.
    CleanRegion(labels.get(), width, height, 1, region_code == -5 || region_code == -6 ? 1 : 0);
    RecogRegionFieldLines(labels.get(), width, height, lines, mode);
  } else {
    // Here the rows stay reversed, as RecogRotatedStrip expects, and the region code itself serves
    // as the line mode.
    RecogSingleStripRegion(labels.get(), width, height, lines, region_code, mode);
  }
  labels.reset();
  ShiftBoxes(lines, box.left, box.top);
  return 0;
}

}  // namespace mirrit::travel
