// Shape tests of glyphs and small byte images (0/1 bytes, row stride =
// width), and membership tests of small arrays.
#pragma once

#include <cstdint>

namespace mirrit::idcard {

// 1 when (16-bit) key equals one of the first n 16-bit values (65535 equals
// -1); 0 for n <= 0.
int ShortArrayContains(const int16_t* values, int32_t key, int n);
// 1 when key equals one of the first n 32-bit values.
int IntArrayContains(const int32_t* values, int32_t key, int n);
// As ShortArrayContains, but the full key is compared with each
// sign-extended value (a key outside the 16-bit range never matches).
int ShortArrayContainsInt(const int16_t* values, int32_t key, int n);

int CountByteValue(const uint8_t* data, int32_t row_length, int32_t rows, uint8_t value);
void ReplaceByteValue(uint8_t* data, int32_t row_length, int32_t rows, uint8_t from, uint8_t to);
int RowSum(const uint8_t* data, int32_t row_length, int32_t row);

// Number of enclosed white regions larger than min_size pixels (diagonal
// one-pixel cracks in a stroke are closed first). The glyph is changed by
// the crack closing. -1 for a glyph without any white.
int CountHoles(uint8_t* glyph, int32_t width, int32_t height, int min_size);

// first = the first row from row 1 without ink; next = the first row after
// it (before the last row) with ink. Both 1 for rows of length 0; `rows`
// where none is found.
void FindBlankBand(const uint8_t* glyph, int32_t row_length, int32_t rows, int32_t* first, int32_t* next);

// Of a 64 x 64 glyph: 1 when the right margin (from the last column to the
// rightmost ink at column 32 or beyond) over rows 8..55 has a plateau of
// more than 10 columns starting after row 19 and ending at row 25..35,
// with every other row's margin more than 3 below it; else 0.
int RightMarginPlateau(const uint8_t* glyph, int32_t row_length, int32_t rows);

// 1 when some row from height / 2 to height - 2 has no ink in columns
// 1..32.
int LowerHalfLeftEmpty(const uint8_t* glyph, int32_t width, int32_t height);

}  // namespace mirrit::idcard
