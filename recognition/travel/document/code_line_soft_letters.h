// Letters no check digit covers, read again at the code's pitch where soft
// print may have swollen them into others, or where the first reading lost
// one of the names' glyphs. A reading whose every check holds vouches for
// its digits and for the letters the checks cover, not for the document
// code's second letter or the names: there a T read as Y, an N or H as M,
// a K as X, a U as O or an E whose thin bottom bar went faint as F, a T,
// an L or an E whose every bar went faint as I, or a name a letter short,
// holds every check all the same.
#pragma once

#include <cstdint>

#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Where a letter no check covers (a layout's letters and names, the state
// codes left out) in the `line_count` (2 or 3) code-line slots is one
// print makes another into (SwellsInto), reads its cell of the located
// line boxes at the pitch (ReadLinesByPitch, the format of the lines'
// length, those cells alone; not the permit's lines, whose line 1 begins
// "C<"). A cell whose nearest there (its grey shape weighed) is the letter
// the one read swells from, the letter read among its candidates (a cell
// off its glyph reads otherwise), gives that letter. The slots' fields (the
// first `cleared_slots` slots) are then assembled again; they are left as
// they are when no letter changes or fewer checks then hold. The I's a
// stem leaves are read so after the swollen letters, in a reading of their
// own.
void RereadSoftLetters(const uint8_t* grey, int width, int height, TravelDocSlots* slots, const CodeLineBox* boxes,
                       int line_count, int cleared_slots);

// A names line first read one glyph short or long (`read_lengths` in text
// order, as ReadCodeRegionLines gives them): a glyph lost in the names (a
// J whose hook runs into the filler before it), which the assembly fills
// out with a filler at the line's end, or a glyph split in two (soft or
// faint print parting a letter's strokes), which pushes the last filler
// out, shifts the names after it by a cell, and no check covers them. Such
// a line is read at the pitch (the format of line 2's length); when that
// reading, its names followed by fillers only, is the line as read with one
// letter more or one letter fewer, it is taken. The fields are then
// assembled again, and kept only when as many checks hold.
void RereadNamesReadAGlyphOff(const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                              const CodeLineBox* boxes, int line_count, const int* read_lengths, int cleared_slots);

}  // namespace mirrit::travel
