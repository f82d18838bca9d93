// Reading the back's validity line by the shape every such line has:
// "YYYY.MM.DD-YYYY.MM.DD", or "YYYY.MM.DD-长期". Print set close or with
// spread ink joins digits, dots, the dash and the word into runs the
// segmenter reads as hanzi (".12.2" read 崖, "4-长期" read 槲, "2005" read
// 蹦); the line's shape still says how many digits stand where. The line's
// columns are fitted to that shape at once: each digit a column range read
// by the digit classifier alone, each dot a range inked only near the
// baseline, the dash one inked only about the middle, either possibly of no
// width (joined into the digit beside it), the cheapest fit taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recognition/idcard/document/newcard/validity_unread_digits.h"
#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// The ink of each column of a line image and the line's measures.
struct ShapeColumn {
  int32_t top = -1;  // -1: no ink
  int32_t bottom = -1;
  int32_t count = 0;
};

struct LineInk {
  std::vector<ShapeColumn> columns;
  int32_t base = 0;  // the baseline's row at column base_x
  int32_t base_x = 0;
  int32_t slope_per_mille = 0;  // rows the baseline falls over 1000 columns
  int32_t digit_height = 0;     // 0: no line to read
  int32_t BaseAt(int32_t x) const { return base + (x - base_x) * slope_per_mille / 1000; }
};

// How a line's baseline is drawn through the bottoms of its columns: the
// middle bottom row of the line's first and second fifths, then of its
// second and third; or the row seven tenths of the bottoms of its first
// fifth, then of its third, stand at or above (the digits' round feet
// stand above the baseline, and fifths further apart halve what one row
// of quantisation tilts it by).
enum class Baseline { kMiddleBottoms, kLowBottoms };

// The columns of a `width` x `height` image (0 paper, anything else ink)
// and its baseline (drawn through the bottoms of the line's first three
// fifths, which hold digits in either shape, as `baseline` tells) and digit
// height.
LineInk InkOfLine(const int16_t* image, int32_t width, int32_t height, Baseline baseline = Baseline::kMiddleBottoms);

// Where the word 长期 begins: the first column of a run, right of the
// line's first third, whose ink stands above the digits' top or below
// their baseline by a tenth of the digit height over half a digit height
// of columns or more (the hanzi stand taller than the digits and reach
// below them). -1 when there is none.
int32_t LongTermWordStart(const LineInk& ink);

// A digit read from a column range: the best digit and the next, with
// their costs (lower is nearer).
struct DigitGuess {
  char digit = 0;
  int cost = 0;
  char second = 0;
  int second_cost = 0;
};
// Reads columns first .. last (bounds included, trimmed to their ink) as
// one digit; none when they hold no digit's ink.
using DigitReader = std::function<std::optional<DigitGuess>(int32_t first, int32_t last)>;

// The fitted line: its digits (8 before 长期, else 16) and each one's guess.
struct ShapeFit {
  std::string digits;
  std::vector<DigitGuess> guesses;
  bool long_term = false;
  bool word_found = false;  // a long-term fit's word found by its hanzi standing past the digits
};

// The cheapest fit of the line to the shape of two dates or, with
// `long_term`, of a start before 长期 (the word where LongTermWordStart
// finds it, else anywhere 1.5 to 3.6 digit heights before the line's end);
// none when the line holds no such shape (no way to place every digit).
std::optional<ShapeFit> FitValidityShape(const LineInk& ink, const DigitReader& read, bool long_term);

// The cheapest fit of the line to the shape of a start alone
// ("YYYY.MM.DD", its digits ending where the line's ink ends): a start
// printed before a span of years. Read as a long-term fit's start.
std::optional<ShapeFit> FitStartShape(const LineInk& ink, const DigitReader& read);

// Whether the ink in columns left..right, rows top..bottom of a 0/1
// label image (row stride `width`), which the digit classifier reads as a
// 0 with a 6 next, is a 6 whose hook heavy print drooped onto its loop:
// closed on the left below its middle, and open on the right above it,
// or, where the opening is a single row, with no counter above its upper
// third, or with none across its three middle rows where the hook closed
// onto its stem (a 0's ring encloses its middle; a long-term start's 16
// read 10 beside its dash, its middle rows solid between a small counter
// above and the loop below, varied print, tuning back 26644). The shapes
// the address lines' digits are told by.
bool DroopedSix(const int16_t* labels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom);

// The dates of a fit: the start and end 5, 10 or 20 years apart with the
// same month and day (or the start before 长期, a date of the calendar), as
// read or with one digit taken as its second guess where that alone gives
// them. None otherwise.
std::optional<ValidityDates> DatesOfFit(const ShapeFit& fit);

// Whether a long-term fit's start, which nothing but the calendar checks,
// reads well enough to be taken: every digit well, or, where the word was
// found by its hanzi and the line's cells gave no dates at all
// (`cells_gave_none`), every digit at least fairly.
bool LongTermStartReadsWell(const ShapeFit& fit, bool cells_gave_none);
// The validity line in `box` of the upright back (W x H) binarised and read
// by its shape with the model's digit classifier, its baseline drawn
// through the low bottoms (Baseline::kLowBottoms); `cells_gave_none` as for
// LongTermStartReadsWell.
std::optional<ValidityDates> ReadValidityByShape(const uint8_t* pixels, int32_t width, int32_t height,
                                                 const PixelWindow& box, bool cells_gave_none = false);

// The start alone in `box` (a line's columns up to where its span begins),
// read by its shape; taken only where every digit reads well and the start
// is a date of the calendar (`to` left empty). The box is binarised whole;
// ink outside rows `ink_top` .. `ink_bottom` of the page (ink of a
// neighbouring line reaching into the box) is then left out.
std::optional<ValidityDates> ReadValidityStartByShape(const uint8_t* pixels, int32_t width, int32_t height,
                                                      const PixelWindow& box, int32_t ink_top, int32_t ink_bottom);

}  // namespace mirrit::idcard
