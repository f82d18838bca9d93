// Reading located code lines cell by cell at the code's fixed pitch. Every
// code-line character stands in a cell of the same width, the cells of all
// lines in the same columns; where soft print joins neighbouring glyphs or
// another printer's face breaks them, the ink does not part where the
// characters do, and the cells still do.
#pragma once

#include <cstdint>

#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kMostPitchCells = 44;
inline constexpr int kMostPitchLines = 3;

// The characters a cell may read as, nearest first, with their distances.
struct CellReading {
  int count = 0;
  char code[kCandidateCount] = {};
  int32_t distance[kCandidateCount] = {};
  // The distance of the nearest class at the threshold where the cell's
  // glyph lies nearest one (-1 when it was read at none).
  int32_t nearest = -1;
  // Whether the first character is the letter the cell's grey shape gave
  // (the classes read it as another).
  bool by_shape = false;
};

// One line read at the pitch: per cell whether it holds ink and, when it
// does, what its glyph reads as.
struct PitchLine {
  int cells = 0;
  bool inked[kMostPitchCells] = {};
  CellReading readings[kMostPitchCells] = {};
};

// How the lines are taken: as they lie, the cells of one width; or as a
// camera takes them, the light evened along each line (a photo lights a
// line unevenly: print under the brighter part is lighter), the print
// sharpened (a camera out of focus blurs the glyphs into blobs), the cells
// let grow or shrink along the lines (a line photographed at an angle, its
// nearer end larger) and a cell whose ink is much shorter than the lines'
// glyphs read as a filler first (blur and foreshortening smudge the
// chevron the classes know).
enum class PitchWay { kFlat, kPhotographed };

// Reads `count` (1-3) located line boxes of a grey engine image as lines of
// `chars` (1-44) cells each, at one pitch and left edge for all of them:
// those that put the least ink on the cells' borders while the cells hold
// the lines' ink. The glyph of a cell is its ink between the line's rows at
// a threshold; a line is read at its own (Otsu) threshold and darker ones,
// and a cell's characters are ranked by their distances summed over the
// thresholds at which the line reads nearly as near its classes as at
// the best (a cell far from every class at one counting as far, not
// farther), those at which the cell lies far from every class left out
// when at another it does not. false when the boxes are empty or too short
// for the cells (less than 4 pixels a cell), or out of memory.
bool ReadLinesByPitch(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count, int chars,
                      PitchWay way, PitchLine* lines);

// The same, reading only the cells whose bits `cells_read[i]` sets in the
// line of boxes[i] (bit k for cell k); the others are left without ink. The
// pitch and left edge are still those of all the boxes' ink, and a line's
// thresholds are judged on the cells read.
bool ReadLinesByPitch(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count, int chars,
                      PitchWay way, PitchLine* lines, const uint64_t* cells_read);

}  // namespace mirrit::travel
