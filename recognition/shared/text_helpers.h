// Small helpers over GBK text and over the cell text and character boxes of
// recognised lines, shared by both recognition engines.
//
// GBK text is zero-terminated; a byte of 0x80 or above starts a two-byte
// character. Cell text holds two bytes per character cell: a Chinese
// character as its GBK bytes, an ASCII letter, digit or sign written twice
// ("1" is stored as "11"). A character box is four 32-bit values: left,
// right, top, bottom.
#pragma once

#include <cstdint>

namespace mirrit::shared {

// Longest text FindGbkText and FindByteText search for.
inline constexpr int kMaxSearchText = 120;

// First occurrence of `text` in `string` starting on a character, or null:
// the string is walked as GBK, a lead byte (0x81-0xFE) with the byte after
// it as one character and any other byte alone, so a match may follow any
// number of one-byte characters but never starts on a trail byte. Null when
// the text is empty or longer than kMaxSearchText. A match never runs past
// the end of the string. On cell text (one-byte characters doubled) the
// matches fall on cells.
const char* FindGbkText(const char* string, const char* text);

// First occurrence of `text` at any byte offset, or null; null for an empty
// string or text and for a text longer than kMaxSearchText.
const char* FindByteText(const char* string, const char* text);

// Reads the string as (length + 1) / 2 two-byte units from its start; a unit
// with a byte of 0x80 or above counts as wide, any other as narrow.
void CountGbkUnits(const char* string, int32_t* wide, int32_t* narrow);

// Removes the single-byte characters in place, keeping the two-byte ones in
// order. Strings that are empty or longer than 200 bytes are left alone.
void KeepGbkOnly(char* string);

// 1 when both strings are at least n bytes long and their first n bytes are
// equal, else 0.
int PrefixEqual(const char* a, const char* b, int32_t n);

// Writes the text of `count` cells to `out` (room for 2 x count bytes): a
// doubled ASCII byte becomes one byte, anything else both. `out` is not
// zero-terminated.
void CellsToText(const char* cells, int32_t count, char* out);

// Number of the first `count` cells that hold a doubled digit.
int32_t CountDigitCells(const char* cells, int32_t count);

// Smallest top of boxes first .. end - 1, 10000 when first >= end.
int32_t MinTop(const int32_t* boxes, int32_t first, int32_t end);
// Largest bottom of boxes first .. end - 1, 0 when first >= end.
int32_t MaxBottom(const int32_t* boxes, int32_t first, int32_t end);

}  // namespace mirrit::shared
