// Region recognisers: read the text of a located region of an 8-bit engine
// image (rows stored bottom first, stride a multiple of 4) into a
// RegionTextLines record, boxes shifted to image coordinates.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Reads a region of Chinese/mixed field text (region codes -5, -6, -1, -2;
// codes below -90 count 100 more), or a single Latin strip with the code as
// line mode, inside `box` into `lines`. Sets the engine's FieldRegionFlag
// for codes -5 and -1 and clears it otherwise. 0, or -1 when the box does
// not lie inside the image or its work image cannot be allocated (the
// record is then unchanged).
int RecogFieldRegion(const uint8_t* image, int image_width, int image_height, const RegionBox& box,
                     RegionTextLines* lines, int region_code, int mode);

// Reads `strip` (a region label image in picture row order) as one Latin
// line into line 0 of `lines` (line count 1); the line box is the strip's
// own box.
void RecogSingleStripRegion(int16_t* strip, int width, int height, RegionTextLines* lines, int line_mode, int option);

// Reads a strip as one Latin line into `slot`, character rows counted from
// the strip's other end. 1 when stored, 0 when the text is judged not to
// be text (only colons, or commas and quotes).
int RecogRotatedStrip(int16_t* strip, int width, int height, TextLineSlot* slot, int line_mode, int option);

// Reads a region of printed text lines (Chinese words mixed with Latin and
// digits) inside `box` into `lines`: its field lines, then the word marks,
// the Latin re-reading with `latin_line_mode`, `caller_value` and `mode`,
// and the character fixes. 0, or -1 as RecogFieldRegion.
int RecogTextRegion(const uint8_t* image, int image_width, int image_height, const RegionBox& box,
                    RegionTextLines* lines, int latin_line_mode, int caller_value, int mode);

// Readies a record that held an earlier region's lines for the next
// RecogTextRegion, in place of zeroing all of it (half a megabyte): every
// slot's header is zeroed. The region readers read a slot only below the
// line count and its entries only below its character count, and write
// each entry whole before raising that count, so the entries an earlier
// read left are never read again: the next region reads as into a zeroed
// record.
void ResetTextLines(RegionTextLines* lines);

// True when a read line is not text: only ":" characters, or 5 or more
// characters all but at most one of which are "," or "'".
bool IsNotTextLine(const char* text, int n);

// Reverses the row order of an image in place.
void FlipRows(int16_t* image, int width, int height);

// Fills one-pixel gaps between ink (fill) and removes specks and the ends
// of spurs (thin, IsSpeckPixel), in place.
void CleanRegion(int16_t* image, int width, int height, int fill, int thin);

}  // namespace mirrit::travel
