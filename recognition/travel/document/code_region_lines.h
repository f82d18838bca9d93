// Reading the located code lines of a code-line region into the slots.
#pragma once

#include <cstdint>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/travel_doc_slots.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// A located code line: left, right, top, bottom (inclusive).
struct CodeLineBox {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};

// Reads one region into `lines` (the shape of RecogFieldRegion); 0 on
// success.
using RegionReader = int (*)(const uint8_t* image, int image_width, int image_height, const RegionBox& box,
                             RegionTextLines* lines, int region_code, int mode);

// Reads the `line_count` (2 or 3) located line boxes, last to first, into
// the code-line slots (2 lines: slots 14 and 15; 3 lines: 13, 14 and 15),
// then derives the other fields (AssembleCodeRegionFields). A box less than
// 8 or more than 64 rows high is zeroed in `boxes` and its slot stays empty;
// so does a line that cannot be read or reads empty. At most 50 characters
// of a line's first text line are kept. Always answers 0.
// `read_lengths`, when given, receives each line's length as read (text
// order, 0 for a line not read), before the assembly mends it; a line that
// filled the reader's room of characters with ink left past its last glyph
// counts one more.
int ReadCodeRegionLines(const uint8_t* grey, int width, int height, TravelDocSlots* slots, CodeLineBox* boxes,
                        int line_count, int* read_lengths = nullptr);

// The same with another region reader (tests).
int ReadCodeRegionLinesWith(RegionReader reader, const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                            CodeLineBox* boxes, int line_count, int* read_lengths = nullptr);

// True when the composite check of the `line_count` (2 or 3) code-line
// slots holds, or their format has none (a visa, the permit; the French
// national card's is one of its counted checks). CountCodeChecks leaves it
// out, as specimens print it wrong.
bool CodeCompositeHolds(const TravelDocSlots& slots, int line_count);

// True when the `line_count` (2 or 3) code-line slots are written as code
// lines are: their state codes three letters or one of the standard's
// codes (IsStateCodeAt), the issuing state and, but on the French national
// card, the nationality (a state the table does not list is still a
// code); and no letter after three fillers ending the names. The permit's
// three lines (line 1 "C<") are not judged so: true.
bool CodeLinesWritten(const TravelDocSlots& slots, int line_count);

// Reads the `line_count` (2 or 3) located line boxes (not the permit's,
// whose line 1 begins "C<") again cell by cell at
// the code's pitch (ReadLinesByPitch), once for each format of that many
// lines with the characters chosen in its layout, its state codes mended
// (MendStateCode) and a field's one erased cell filled in by its check
// (FillErasedCells), and assembles in a copy of the slots every choice
// of lines read so, the others as first read (those first read in the
// format's length, without letters after their names). A choice replaces the slots'
// texts and fields (the first `cleared_slots` slots) when more of its check
// digits hold than of `read` (the checks of the slots as they are), every
// one of its own and three at least, or, `read` vouching for the first
// reading, as many hold and more of its state codes are known states.
// Among those, more checks held, more known states and fewer lines read
// again come first. Answers the checks of what the slots then hold.
CodeChecks RereadCodeLinesByPitch(const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                                  const CodeLineBox* boxes, int line_count, int cleared_slots, CodeChecks read);

}  // namespace mirrit::travel
