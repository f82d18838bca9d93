// The result grid on screen: its cells, column widths, row numbers and copy.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>

#include "sqltool/app/grid/data_grid.h"
#include "sqltool/tests/app_test_support.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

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

struct GridTest : ::testing::Test {
  void SetUp() override { App(); }
};

TEST_F(GridTest, ThreeColumnsWithoutRowsShowOneEmptyRow) {
  DataGrid grid(MakeRows({"a", "b", "c"}, {}));
  EXPECT_EQ(grid.model()->columnCount() + 1, 4);  // the row numbers are the fourth
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "");
  EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "c");
  EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 0)).isValid());
  grid.selectAll();
  EXPECT_EQ(grid.SelectionAsText(), "");
}

TEST_F(GridTest, ColumnWidthsFromTitlesAndTheFirstRows) {
  std::vector<std::vector<Cell>> cells;
  for (int i = 0; i < 200; ++i) cells.push_back({"x", i == 150 ? std::string(300, 'w') : "y"});
  const std::string title(60, 'T');
  DataGrid grid(MakeRows({title, "v"}, cells));
  QFontMetrics metrics(grid.horizontalHeader()->font());
  EXPECT_GE(grid.columnWidth(0), metrics.horizontalAdvance(QString::fromStdString(title)) + 5);
  EXPECT_LT(grid.columnWidth(1), 100);  // the wide value lies far below

  cells[2][1] = std::string(300, 'w');
  DataGrid capped(MakeRows({"t", "v"}, cells));
  EXPECT_EQ(capped.columnWidth(1), 400);
}

TEST_F(GridTest, ScrollingToRow1000WidensTheRowNumbers) {
  std::vector<std::vector<Cell>> cells(1200, std::vector<Cell>{"v"});
  DataGrid grid(MakeRows({"a"}, cells));
  grid.resize(300, 200);
  grid.show();
  const int before = grid.RowNumberColumnWidth();
  grid.scrollTo(grid.model()->index(1000, 0), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  const int after = grid.RowNumberColumnWidth();
  EXPECT_GT(after, before);
  QFontMetrics metrics(grid.verticalHeader()->font());
  EXPECT_GE(after, metrics.horizontalAdvance(QStringLiteral("1000")) + 5);
}

TEST_F(GridTest, CopyingTwoRowsByThreeColumns) {
  DataGrid grid(
      MakeRows({"a", "b", "c", "d"}, {{"1", "2", "3", "4"}, {"5", std::nullopt, "7", "8"}, {"9", "9", "9", "9"}}));
  grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 1), grid.model()->index(1, 3)),
                                QItemSelectionModel::Select);
  EXPECT_EQ(grid.SelectionAsText(), "2\t3\t4\r\nNULL\t7\t8\r\n");
}

}  // namespace
}  // namespace lunvar::testing
