// A result grid's shape, column widths and copied text.
#include <gtest/gtest.h>

#include "sqltool/core/grid/grid_layout.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

// Rows filled through the fetch the run uses.
RowDataList MakeRows(std::vector<std::string> names, std::vector<std::vector<Cell>> cells) {
  ScriptedResult result;
  for (std::string& name : names) result.columns.push_back(ResultColumn{.name = std::move(name)});
  result.rows = std::move(cells);
  ScriptedAnswer answer;
  answer.results = {result};
  ScriptedSession session;
  session.Answer("q", answer);
  auto command = session.NewCommand();
  command->Execute("q");
  RowDataList rows;
  const std::atomic<bool> never{false};
  rows.Load(command->Rows(), never, FetchPath::kByValue);
  return rows;
}

// One pixel per byte.
const TextWidth kBytes = [](std::string_view text) { return static_cast<int>(text.size()); };

TEST(GridLayoutTest, AResultWithoutRowsShowsOneEmptyRow) {
  RowDataList rows = MakeRows({"a", "b", "c"}, {});
  GridShape shape = ShapeOf(rows);
  EXPECT_EQ(shape.columns, 4);
  EXPECT_EQ(shape.rows, 2);
  EXPECT_EQ(SelectionAsText(rows, 0, 0, 2, 0), "");  // no row to read
}

TEST(GridLayoutTest, ColumnWidths) {
  std::vector<std::vector<Cell>> cells;
  for (int i = 0; i < 100; ++i) cells.push_back({"ab", std::string(i == 60 ? 500 : 10, 'x')});
  cells[3][1] = std::string(450, 'y');  // wide within the first rows
  RowDataList rows = MakeRows({std::string(30, 't'), "v"}, cells);
  EXPECT_EQ(ColumnWidth(rows, 0, 1, 20, kBytes), 35);   // the title, not the short values
  EXPECT_EQ(ColumnWidth(rows, 1, 1, 20, kBytes), 400);  // capped
  std::vector<std::vector<Cell>> tail;
  for (int i = 0; i < 100; ++i) tail.push_back({std::string(i == 60 ? 500 : 10, 'x')});
  RowDataList only_later = MakeRows({"v"}, tail);
  EXPECT_EQ(ColumnWidth(only_later, 0, 1, 20, kBytes), 15);    // row 60 lies beyond the first 31
  EXPECT_EQ(ColumnWidth(only_later, 0, 50, 20, kBytes), 400);  // scrolled near it
}

TEST(GridLayoutTest, RowNumbersWidenWithTheLastNumberInView) {
  const TextWidth seven_per_digit = [](std::string_view text) { return 7 * static_cast<int>(text.size()); };
  EXPECT_EQ(RowNumberWidth(1, 20, seven_per_digit), 25);
  EXPECT_EQ(RowNumberWidth(990, 20, seven_per_digit), 4 * 7 + 5);
}

TEST(GridLayoutTest, SelectionAsTabsAndCrLf) {
  RowDataList rows =
      MakeRows({"a", "b", "c", "d"}, {{"1", "2", "3", "4"}, {"5", std::nullopt, "7", "8"}, {"9", "", "", ""}});
  EXPECT_EQ(SelectionAsText(rows, 0, 0, 2, 1), "1\t2\t3\r\n5\tNULL\t7\r\n");
  EXPECT_EQ(SelectionAsText(rows, 3, 2, 9, 9), "\r\n");
}

TEST(RowDataListTest, PackedRowsAroundOneLargerThanABlock) {
  const std::string big(5u << 20, 'b');
  RowDataList rows = MakeRows({"a", "b"}, {{"1", ""}, {"2", big}, {"3", std::nullopt}});
  ASSERT_EQ(rows.row_count(), 3u);
  EXPECT_EQ(rows.row(0), (RowDataList::Row{"1", ""}));
  EXPECT_EQ(rows.cell(1, 1), big);
  EXPECT_EQ(rows.row(2), (RowDataList::Row{"3", "NULL"}));
  EXPECT_THROW(rows.cell(3, 0), std::out_of_range);
  EXPECT_THROW(rows.cell(0, 2), std::out_of_range);
  EXPECT_GE(rows.MemoryBytes(), big.size());
}

}  // namespace
}  // namespace lunvar::testing
