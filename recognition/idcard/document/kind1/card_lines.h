// Reading the text lines of a kind-1 card: each cleaned line box is
// corrected with the card's layout (label column, known right ends) and
// read by the line reader into a line record.
#pragma once

#include <cstdint>
#include <functional>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// What the layout rules of line j look at besides its box: the page, all
// boxes, the lines accepted so far and the label column.
struct CardLineLayout {
  const uint8_t* pixels;
  int32_t width;
  int32_t height;
  const FieldBox* boxes;
  int count;
  const CardLineRecord* records;
  int accepted;
  int32_t label_column;

  bool HasBox(int j) const { return j >= 0 && j < count; }
  int32_t PreviousRight() const { return accepted > 0 ? records[accepted - 1].right : 0; }
  bool PreviousBegins(const char* utf8) const;
  bool RecordBegins(int i, const char* utf8) const;
  // Neither right of the previous line nor well short of it.
  bool OutOfStep(const FieldBox& x) const {
    return accepted == 0 || x.right >= PreviousRight() || x.right <= PreviousRight() - 30;
  }
};

// The box line j is read through: false when the box is skipped, else the
// box corrected by the card's layout.
bool PlaceLineBox(const CardLineLayout& layout, int j, FieldBox* box);

// Whether box x (as placed) is a short piece of an address wrapped onto the
// line below the last line read, which is then read as an address's.
bool WrappedAddressPiece(const CardLineLayout& layout, const FieldBox& x);

// Whether a line read as three characters or more, none of them read well,
// is no text but a piece of the background pattern or of the portrait read
// as hanzi; such a line is not taken.
bool IsPatternLine(const CharRecordList& list);

// Reads boxes 0 .. count - 1 of the straightened image (W x H) into
// records 0 .. n - 1 (room for kMaxCardLines); answers n, the lines
// accepted. Sets the line globals of the segmentation state and the label
// column of the card state; both start afresh here.
int ReadCardLines(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, const FieldBox* boxes,
                  int count, CardLineRecord* records);

// Keeps the cells k of the record for which keep(k) holds, in their
// order; the others are removed.
void KeepCells(CardLineRecord& record, const std::function<bool(int)>& keep);

// Removes each cell reaching more than five columns into both the cell
// before it and the cell after it: ink the line reader read a second time
// between two whole hanzi (新华 read 新厂华, 厂 boxed at 812-844 between a 新
// ending at 823 and a 华 starting at 826).
void DropCellsWithinNeighbours(CardLineRecord& record);

// Removes each cell lying within the columns of a neighbouring cell and
// no more than a third as high: a speck over or under that character read
// as a character of its own (黄 read 萨黄, a 萨 of 10 rows boxed within the
// columns of a 黄 of 44).
void DropSpecksWithinNeighbour(CardLineRecord& record);

// Keeps the cells of the record whose rows reach rows top..bottom, in
// their order; the others are removed.
void KeepCellsOfRows(CardLineRecord& record, int32_t top, int32_t bottom);

// When the label column is still unknown (below 0): the first of "姓名",
// "性别", "出生", "住址" found in the line's text becomes its first cell
// (the cells before it are removed) and the left of the line's first
// character box becomes the label column.
void TrimLabel(CardLineRecord& record, int32_t& label_column);

}  // namespace mirrit::idcard
