// Binarisation of one field line's window of the grey card image, adapting
// to uneven paper: a global threshold restricted to the darker pixels,
// band-wise local thresholds, a second pass over text runs and medium gaps,
// and removal of isolated pixels; and the two-tall-bands test.
//
// Windows are (left, top, right, bottom) in buffer columns and rows of an
// 8-bit engine image of `width` x `height`; a window may reach past the
// image (the document layer widens boxes): pixels outside count as paper.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::idcard {

// Widest window BinariseFieldWindow works on.
inline constexpr int32_t kMaxFieldWindowWidth = 1500;

// Counts the window's pixel values into hist (cleared first); outside
// pixels count as 255.
void WindowHistogram(const uint8_t* image, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, int64_t hist[256]);

// Otsu threshold searched only over the darker 70 % of the pixels; 0 for
// an empty histogram. A window of two grey values answers the darker one
// (scans never are two-level).
int LowerOtsuThreshold(const int64_t hist[256]);

// What becomes of pale thin strokes: left to the local thresholds, or, on
// a text line whose print may be a serif face, pale horizontal hairlines
// kept as ink (they read as strokes; the card's other lines and the model's
// training prints keep the plain binarisation). Both keeping modes look in
// a gap wider than a character too, but only up to half the window's
// height before the text after it: the hairlines a character reaches left
// of its stems (王 left of its stem, 飞 its top stroke, 土 both its
// horizontals), where a pale label stands further left and its own strokes
// are left to the thresholds. kKeepLeadingHairlines keeps only those in
// the gaps. kKeepFaintHairlines keeps them as kKeepPaleHairlines does, and
// fainter ones too (blurred thin bars that stand less far below the rows
// beside them), for a line read again where the first reading named
// nothing a list holds.
enum class FieldStrokes { kPlain, kKeepPaleHairlines, kKeepLeadingHairlines, kKeepFaintHairlines };

// Fills `out` with W x H bytes of 0/1 (1 = ink), the window's rows in
// reverse order (its last buffer row first). All white when W is above
// kMaxFieldWindowWidth, the window is empty or a buffer cannot be
// allocated.
void BinariseFieldWindow(const uint8_t* image, int32_t width, int32_t height, std::vector<uint8_t>* out, int32_t left,
                         int32_t top, int32_t right, int32_t bottom, FieldStrokes strokes = FieldStrokes::kPlain);

// The same into 16-bit values.
void BinariseFieldWindow16(const uint8_t* image, int32_t width, int32_t height, std::vector<int16_t>* out, int32_t left,
                           int32_t top, int32_t right, int32_t bottom, FieldStrokes strokes = FieldStrokes::kPlain);

// Clears `buffer` (buffer_width x buffer_height) and copies the
// (buffer_width - 2) x (buffer_height - 2) image `source` into it at row 1,
// column 1.
void CopyIntoBordered16(int16_t* buffer, int32_t buffer_width, int32_t buffer_height, const int16_t* source);

// 1 when, over the window's rows (at most 201 of them), the rows holding a
// pixel darker than the lower Otsu threshold of columns left .. left + 120
// (clipped to the image) form more than one run longer than 34 rows.
int HasTwoTallBands(const uint8_t* image, int32_t width, int32_t height, int32_t left, int32_t top, int32_t bottom);

}  // namespace mirrit::idcard
