#include "sqltool/core/grid/grid_layout.h"

#include <algorithm>

namespace lunvar {

GridShape ShapeOf(const RowDataList& rows) {
  GridShape shape;
  shape.columns = static_cast<int>(rows.column_count()) + 1;
  shape.rows = rows.row_count() == 0 ? 2 : static_cast<int>(rows.row_count()) + 1;
  return shape;
}

int ColumnWidth(const RowDataList& rows, std::size_t column, int top_row, int visible_rows, const TextWidth& width) {
  int widest = 0;
  const long long first = std::max(0, top_row - 1);
  const long long last = std::min<long long>(static_cast<long long>(top_row) + visible_rows + 9,
                                             static_cast<long long>(rows.row_count()) - 1);
  for (long long r = first; r <= last; ++r) {
    int w = width(rows.cell(static_cast<std::size_t>(r), column)) + kCellPadding;
    if (w > kMaxColumnWidth) {
      widest = kMaxColumnWidth;
      break;
    }
    widest = std::max(widest, w);
  }
  return std::max(widest, width(rows.ColumnName(column)) + kCellPadding);
}

int RowNumberWidth(int top_row, int visible_rows, const TextWidth& width) {
  return std::max(kRowNumberMinWidth, width(std::to_string(visible_rows + top_row)) + kCellPadding);
}

std::string SelectionAsText(const RowDataList& rows, int left, int top, int right, int bottom) {
  std::string text;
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
