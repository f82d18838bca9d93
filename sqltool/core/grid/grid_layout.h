// What a result grid decides without drawing: its shape, its column widths
// and the text of a selection. Reads the texts of the RowDataList in place.
//
// Grid column 0 holds row numbers and grid row 0 the titles; data row r,
// column c sits at grid row r + 1, grid column c + 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sqltool/core/rows/row_data_list.h"

namespace lunvar {

// Width in pixels of a text in the grid's font.
using TextWidth = std::function<int(std::string_view)>;
// How a grid measures its texts, in fractions of a pixel as the font lays
// them out. `character` gives one character's width, or a negative number
// when it has none of its own (the text must then be measured whole). The
// sum of a text's character widths must never be less than the text's own
// width (kerning only narrows a text): it spares measuring texts that cannot
// be the widest.
struct TextMeasure {
  std::function<double(std::string_view)> text;
  std::function<double(char32_t)> character;
};

inline constexpr int kMaxColumnWidth = 400;
inline constexpr int kRowNumberMinWidth = 25;
inline constexpr int kGridRowHeight = 18;

struct GridShape {
  int columns = 1;  // row-number column included
  int rows = 1;     // title row included
};

// The data columns plus the row numbers; the rows plus the titles, with one
// empty row when the result has none.
GridShape ShapeOf(const RowDataList& rows);

// Width of data column `column`: the widest text of all its rows plus
// `margin` (what the cell draws beside its text), `kMaxColumnWidth` at most
// (a wider text is cut and shown whole in a tooltip), and never narrower
// than `title_width`, the title's whole header section.
int ColumnWidth(const RowDataList& rows, std::size_t column, const TextMeasure& measure, int margin,
                int title_width);

// Width of the row-number column with grid row `top_row` at the top: the
// last number in view as `section_width` gives its header section, at
// least 25.
int RowNumberWidth(int top_row, int visible_rows, const TextWidth& section_width);

// Data rows top..bottom and columns left..right (inclusive, data indices):
// each row's texts joined by tabs and followed by CR LF. Rows and columns
// past the data give nothing.
std::string SelectionAsText(const RowDataList& rows, int left, int top, int right, int bottom);

}  // namespace lunvar
