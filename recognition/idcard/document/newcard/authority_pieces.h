// The place an issuing authority names before its 公安, read again where
// heavy print cut its hanzi into pieces read as digits or letters (普 read
// 119, 青阳 read 1引41, 丰 read 1C). An authority never holds a digit or a
// Latin letter: the cells standing in one character's place of the line,
// at the line's hanzi pitch, are joined and read again as one hanzi, and
// the reading stands only where the place list vouches for the office it
// gives (AuthorityText).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "recognition/idcard/document/newcard/new_line_reading.h"
#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// One character read again: its hanzi candidates, best first. Its window
// is cut at the pitch, so its glyph is not kept to weigh look-alikes.
struct JoinedCell {
  CellCandidates candidates;
};

// Reads columns left .. right - 1 of the line as one hanzi; none when they
// hold no ink or no hanzi candidate.
using JoinedCellReader = std::function<std::optional<JoinedCell>(int32_t left, int32_t right)>;

// The reader over the line in `box` of the upright page (W x H), the box
// binarised once at the first read.
JoinedCellReader LineCellReader(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box);

// The authority with every place before its 公安 (its characters laid out
// at the pitch of 公, 安 and 局 from the line's start) that holds a cell
// read as a digit or a letter, or a hanzi cell narrower than six tenths of
// the pitch (丰 read 卜), made one cell, read by `read` over the columns
// of its cells. None when no place holds such a cell, the line has no 公安
// followed by a cell, or a place joined reads no hanzi.
std::optional<NewLineRecord> JoinPlacePieces(const NewLineRecord& record, const JoinedCellReader& read);

// Whether a hanzi cell of the line runs past the left of the cell after
// it: heavy print joined a character to the next one's first stroke and
// the line was cut where neither ends (县 and the left stroke of 公 read
// 墅, 公 read from the rest).
bool HanziCellsOverlap(const NewLineRecord& record);

// The authority read again as a whole at its pitch: the line's width, from
// its first cell's left to its last cell's right, shared alike among as
// many places as the median step between neighbouring hanzi cells (about
// as wide as high) gives, each place standing as read where one hanzi cell
// fills it (seven tenths of the pitch wide or wider, its left within a
// quarter of the pitch of the place's, its right within a third), else
// read by `read` over its columns. Heavy print cut and joined
// the words and the district of 重庆市公安局长寿分局 into 么号0融蹦局. None
// when the line has no such neighbours or a place reads no hanzi.
std::optional<NewLineRecord> ReadLineAtPitch(const NewLineRecord& record, const JoinedCellReader& read);

}  // namespace mirrit::idcard
