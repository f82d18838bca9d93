/*
 * Works out a grid's measures and selection text from a RowDataList. ColumnWidth is the costly
 * part: for each cell CharacterSum gives a cheap upper bound, and only a text that might widen the
 * column is measured whole. ColumnWidth and SelectionAsText take data indices, whereas ShapeOf and
 * RowNumberWidth count in grid rows with the titles included.
 */
#include "sqltool/core/grid/grid_layout.h"

#include <algorithm>
#include <cmath>

namespace lunvar {

GridShape ShapeOf(const RowDataList& rows) {
  GridShape shape;
  shape.columns = static_cast<int>(rows.column_count()) + 1;
  shape.rows = rows.row_count() == 0 ? 2 : static_cast<int>(rows.row_count()) + 1;
  return shape;
}

namespace {

// Texts this close to the widest are not measured whole; the column takes
// that much more room instead.
constexpr double kSlack = 0.5;

// The sum of the character widths of UTF-8 `text`, or -1 when one of its
// characters has no width of its own or the text is not valid UTF-8.
double CharacterSum(std::string_view text, const std::function<double(char32_t)>& character) {
  double sum = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      code = lead & 0x07;
      length = 4;
    } else if (lead >= 0xE0) {
      code = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      code = lead & 0x1F;
      length = 2;
    } else if (lead >= 0x80) {
      // A continuation byte cannot start a character. As with every -1 here, the caller then
      // measures the text whole.
      return -1;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is not read past.
    if (i + length > text.size()) return -1;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 = 233,
      // which is U+00E9.
      code = (code << 6) | (next & 0x3F);
    }
    const double w = character(code);
    if (w < 0) return -1;
    sum += w;
    i += length;
  }
  return sum;
}

}  // namespace

int ColumnWidth(const RowDataList& rows, std::size_t column, const TextMeasure& measure, int margin,
                int title_width) {
  const double widest_allowed = kMaxColumnWidth - margin;
  double widest = 0;
  for (std::size_t r = 0; r < rows.row_count(); ++r) {
    const std::string_view text = rows.cell(r, column);
    const double bound = CharacterSum(text, measure.character);
    // With `widest` at 100.0, a bound of 100.4 is skipped; the slack added at the end makes the
    // column ceil(100.5) = 101 pixels, enough for both. A negative bound is no bound, so that text
    // is always measured.
    if (bound >= 0 && bound <= widest + kSlack) continue;  // cannot need more room
    widest = std::max(widest, measure.text(text));
    // Once the cap is reached no later row can change the result, so the scan stops. A title wider
    // than the cap still gets its full width.
    if (widest + kSlack >= widest_allowed) return std::max(kMaxColumnWidth, title_width);
  }
  const int pixels = widest > 0 ? static_cast<int>(std::ceil(widest + kSlack)) : 0;
  return std::max(pixels + margin, title_width);
}

int RowNumberWidth(int top_row, int visible_rows, const TextWidth& section_width) {
  // With grid row 1 at the top and 20 rows in view, the text measured is "21".
  return std::max(kRowNumberMinWidth, section_width(std::to_string(visible_rows + top_row)));
}

std::string SelectionAsText(const RowDataList& rows, int left, int top, int right, int bottom) {
  std::string text;
  // The row count becomes an int before 1 is taken off: for no rows this gives -1 and the loop
  // does not run, where the unsigned count would wrap round to a huge number.
  const int last_row = std::min(bottom, static_cast<int>(rows.row_count()) - 1);
  const int last_column = std::min(right, static_cast<int>(rows.column_count()) - 1);
  for (int r = std::max(0, top); r <= last_row; ++r) {
    for (int c = std::max(0, left); c <= last_column; ++c) {
      if (c > std::max(0, left)) text += '\t';
      text += rows.cell(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace lunvar
