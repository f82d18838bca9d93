// The result grid on screen: its cells, column widths, row numbers and copy.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <set>

#include "sqltool/app/grid/data_grid.h"
#include "sqltool/core/grid/grid_layout.h"
#include "sqltool/tests/app_test_support.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

// Loads by value so that long texts arrive whole, which the tooltip tests depend on; the bound
// path would cut them. Session and command end with this function, so the list returned has to
// stand on its own.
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

// Qt needs the application object before the first widget is built. App() makes it on the first
// call and hands back the same one afterwards.
struct GridTest : ::testing::Test {
  void SetUp() override { App(); }
};

// Lets the grid finish what it posted to itself (layouts, geometry).
void ServeEvents(QWidget&) {
  // Handling one posted event may post another, as a layout does when it changes a geometry, so a
  // single round could stop halfway.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
  }
}

TEST_F(GridTest, ThreeColumnsWithoutRowsShowOneEmptyRow) {
  DataGrid grid(MakeRows({"a", "b", "c"}, {}));
  // The model holds data columns only; the row numbers are drawn by the vertical header.
  EXPECT_EQ(grid.model()->columnCount() + 1, 4);  // the row numbers are the fourth
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "");
  EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "c");
  // The empty row exists for display alone. Its cell has no value and its header no number, and
  // selecting everything still copies nothing.
  EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 0)).isValid());
  grid.selectAll();
  EXPECT_EQ(grid.SelectionAsText(), "");
}

// The ink of `area` in `image`: each pixel that differs from the first one
// of its line (text never touches an area's left edge; backgrounds may
// shade from top to bottom), cropped to the ink's bounding box.
QImage Ink(const QImage& image, const QRect& area) {
  // One pass finds the bounding box, a second writes the pixels inside it as a one-bit mask.
  // Cropping makes the result independent of where the text stands, so a right-aligned number that
  // shifts in a wider column still compares equal.
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb background = image.pixel(area.left(), y);
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    }
  }
  // An area without ink gives a null image. Two null images compare equal, so a blank cell does
  // not count as cut.
  if (box.isEmpty()) return QImage();
  // A new QImage has undefined contents; the loops below set every pixel of it.
  QImage ink(box.size(), QImage::Format_Mono);
  for (int y = 0; y < box.height(); ++y) {
    const QRgb background = image.pixel(area.left(), box.top() + y);
    for (int x = 0; x < box.width(); ++x)
      ink.setPixel(x, y, image.pixel(box.left() + x, box.top() + y) != background ? 1 : 0);
  }
  return ink;
}

// The cells in view that draw other ink than they do with room to spare:
// a cut text ("2024-01-…") draws other ink than the whole one. Each area
// leaves out the cell's grid line or the section's border.
std::vector<std::string> CutCellsInView(DataGrid& grid, const std::set<QString>& may_be_cut) {
  // Draws the grid, widens the columns and the row numbers by 100 pixels, draws it again and
  // compares the ink of each area. An empty result means nothing was cut. The grid stays widened,
  // so a caller that wants to examine another position needs a fresh grid.
  std::vector<std::string> cut;
  // The current cell's frame, or the hovered cell's shade, would change with
  // the width.
  auto no_current = [&grid] {
    // Tells the view that the pointer has left, wherever it really is on the test's screen.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
    QCoreApplication::sendEvent(grid.viewport(), &leave);
    grid.setFocusPolicy(Qt::NoFocus);  // focus would bring a current cell back
    grid.clearFocus();
    grid.selectionModel()->clear();
    grid.selectionModel()->clearCurrentIndex();
    // Pending changes must be applied before the next picture is grabbed.
    QCoreApplication::processEvents();
  };
  no_current();
  const QImage cells = grid.viewport()->grab().toImage();
  const QImage numbers = grid.verticalHeader()->grab().toImage();
  struct Shown {
    QModelIndex index;
    QRect area;
  };
  std::vector<Shown> shown;
  const int first = grid.rowAt(0);
  // rowAt gives -1 below the last row when the rows do not fill the viewport; the model's last row
  // is then the last in view.
  const int last = grid.rowAt(grid.viewport()->height() - 1) < 0 ? grid.model()->rowCount() - 1
                                                                  : grid.rowAt(grid.viewport()->height() - 1);
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
      const QModelIndex index = grid.model()->index(r, c);
      const QRect area = grid.visualRect(index).adjusted(0, 0, -1, -1);
      // A cell half outside the viewport would show less ink in the first picture and be taken for
      // a cut one.
      if (cells.rect().contains(area)) shown.push_back({index, area});  // whole cells only
    }
  }
  std::vector<QImage> before;
  for (const Shown& s : shown) before.push_back(Ink(cells, s.area));
  std::vector<QImage> numbers_before;
  // Insets of 2 pixels keep the section's border out. The header's current width is read at each
  // call, so the first set of inks has to be taken before the header is widened.
  auto number_area = [&](int r) {
    const int y = grid.verticalHeader()->sectionViewportPosition(r);
    return QRect(2, y + 2, grid.verticalHeader()->width() - 4, grid.verticalHeader()->sectionSize(r) - 4);
  };
  for (int r = first; r <= last; ++r) numbers_before.push_back(Ink(numbers, number_area(r)));

  for (int c = 0; c < grid.model()->columnCount(); ++c) grid.setColumnWidth(c, grid.columnWidth(c) + 100);
  grid.verticalHeader()->setFixedWidth(grid.verticalHeader()->width() + 100);
  // The two pictures must differ in width alone, so focus, selection and hover are cleared a
  // second time.
  no_current();
  const QImage wide_cells = grid.viewport()->grab().toImage();
  const QImage wide_numbers = grid.verticalHeader()->grab().toImage();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const QModelIndex& index = shown[i].index;
    const QString text = index.data().toString();
    // Comes before the check for movement, so a column that is allowed to be cut may also be
    // pushed out of view.
    if (may_be_cut.contains(text)) continue;
    const QRect wide = grid.visualRect(index).adjusted(0, 0, -1, -1);
    // Widening can push a cell out of the viewport, and a new scroll bar can shift rows. Such a
    // cell cannot be compared, so it is reported instead of being passed over; callers need a grid
    // wide enough for the extra 100 pixels per column.
    if (!wide_cells.rect().contains(wide) || wide.top() != shown[i].area.top()) {
      cut.push_back("row " + std::to_string(index.row() + 1) + " moved");
      continue;
    }
    if (Ink(wide_cells, wide) != before[i])
      cut.push_back("row " + std::to_string(index.row() + 1) + ": " + text.toStdString());
  }
  for (int r = first; r <= last; ++r) {
    // Row r has its earlier ink at r - first, as that list starts with the first row in view.
    if (Ink(wide_numbers, number_area(r)) != numbers_before[static_cast<std::size_t>(r - first)])
      cut.push_back("row number " + std::to_string(r + 1));
  }
  return cut;
}

// Rows as an operator's query returns them: Chinese text, numbers, dates,
// times, amounts and NULLs, with the widest values far down.
RowDataList GuestRows(const std::string& long_text) {
  std::vector<std::vector<Cell>> cells;
  const char* names[] = {"宾客", "张三", "欧阳明月", "李四"};
  // Row 4990, for one, reads 欧阳明月, 2024-11-07, 2024-01-01 22:10:10, 84630.90 and 14970, with the
  // long text at the end. Days stop at 28, so every date exists in its month, and each ninth row
  // has a NULL quantity.
  for (int i = 1; i <= 5000; ++i) {
    char date[16];
    char time[32];
    char amount[32];
    std::snprintf(date, sizeof date, "2024-%02d-%02d", i % 12 + 1, i % 28 + 1);
    std::snprintf(time, sizeof time, "2024-01-01 %02d:%02d:%02d", i % 24, i % 60, (i * 7) % 60);
    std::snprintf(amount, sizeof amount, "%d.%02d", (i * 37) % 100000, i % 100);
    cells.push_back({std::to_string(i), names[i % 4], date, time, amount,
                     i % 9 == 0 ? Cell() : Cell(std::to_string(i * 3)), i == 4990 ? long_text : "备注"});
  }
  return MakeRows({"id", "名称", "日期", "时间", "金额", "数量", "说明"}, cells);
}

TEST_F(GridTest, NothingThatFitsIsCutAtTheTopOrTheEnd) {
  const std::string long_text(2000, 'w');
  DataGrid grid(GuestRows(long_text));
  grid.resize(2000, 500);
  grid.show();
  // This text is wider than the column cap, so its being cut is expected.
  const std::set<QString> capped{QString::fromStdString(long_text)};
  EXPECT_EQ(CutCellsInView(grid, capped), std::vector<std::string>{}) << "at the top";

  // A second grid, because the check has left the first one with widened columns.
  DataGrid end(GuestRows(long_text));
  end.resize(2000, 500);
  end.show();
  end.scrollToBottom();
  // The bottom pixel must belong to row index 4999; otherwise the check would look at rows short
  // of the end.
  ASSERT_EQ(end.rowAt(end.viewport()->height() - 1) + 1, 5000);  // at the end
  EXPECT_EQ(CutCellsInView(end, capped), std::vector<std::string>{}) << "at the end";
}

// The single row leaves most of the viewport empty, and each column is sized by one short value
// and its title.
TEST_F(GridTest, OneValueAloneIsNotCut) {
  DataGrid grid(MakeRows({"名称", "count"}, {{"宾客", "1"}}));
  grid.resize(600, 200);
  grid.show();
  EXPECT_EQ(CutCellsInView(grid, {}), std::vector<std::string>{});
}

TEST_F(GridTest, AValueWiderThanTheCapIsCutAndShownWholeInATooltip) {
  const std::string long_text = "开头" + std::string(600, 'w') + "结尾";
  DataGrid grid(MakeRows({"t", "v"}, {{"x", long_text}, {"x", "short"}}));
  grid.resize(900, 200);
  grid.show();
  QCoreApplication::processEvents();
  // The 600 letters would need more than the cap, so the column stops exactly there, while "short"
  // in the same column still fits.
  EXPECT_EQ(grid.columnWidth(1), kMaxColumnWidth);
  EXPECT_FALSE(grid.CellTextFits(grid.model()->index(0, 1)));
  EXPECT_TRUE(grid.CellTextFits(grid.model()->index(1, 1)));
  const QRect cell = grid.visualRect(grid.model()->index(0, 1));
  // Sent straight to the viewport, so the test need not move the pointer or wait for the hover
  // delay. The cell is found by the local position; the global one is the same point on the
  // screen.
  QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
  QCoreApplication::sendEvent(grid.viewport(), &help);
  ASSERT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
  // The tooltip breaks the value into lines. The value has no line breaks of its own, so removing
  // them must give it back exactly.
  EXPECT_EQ(QToolTip::text().remove(u'\n'), QString::fromStdString(long_text));
  const QRect fits = grid.visualRect(grid.model()->index(1, 1));
  // Asking over a cell that fits also has to take down the tooltip still showing. Qt may hide it
  // with a delay, hence the wait.
  QHelpEvent none(QEvent::ToolTip, fits.center(), grid.viewport()->mapToGlobal(fits.center()));
  QCoreApplication::sendEvent(grid.viewport(), &none);
  EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

// The dark ink of `area` in `image`, cropped to its bounding box: the text
// of a header section, whose background shades both ways when selected.
QImage DarkInk(const QImage& image, const QRect& area) {
  // A section can reach past the grabbed picture, and reading a pixel outside an image is invalid.
  const QRect inside = area & image.rect();
  QRect box;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      // Grey runs from 0 to 255. Anything from 128 up counts as background, so light shading
      // leaves no ink, whichever way it runs.
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty()) return QImage();
  QImage ink(box.size(), QImage::Format_Mono);
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x)
      ink.setPixel(x, y, qGray(image.pixel(box.left() + x, box.top() + y)) < 128 ? 1 : 0);
  }
  return ink;
}

// The tooltip's window while one shows.
QWidget* ToolTipWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // QTipLabel is private to Qt, so the window is recognised by its class name instead of a cast.
    if (widget->isVisible() && widget->inherits("QTipLabel")) return widget;
  }
  return nullptr;
}

// A long value can be read whole: its tooltip breaks it into lines that
// stay on the screen, taking nothing away.
TEST_F(GridTest, ALongValuesTooltipIsWrappedOntoTheScreen) {
  // The phrase has 26 characters, so the loop stops at 520 and the case takes the first 500.
  std::string words;
  while (words.size() < 500) words += "room 1203 late check-out, ";
  std::string hanzi;
  for (int i = 0; i < 125; ++i) hanzi += "客房备注";
  // One run without a blank to break at, words with blanks, 500 hanzi, and hanzi followed by a
  // long run: line breaking has to cope with all four.
  const std::string cases[] = {std::string(400, 'w'), words.substr(0, 500), hanzi, "开头" + std::string(496, 'w')};
  for (const std::string& value : cases) {
    SCOPED_TRACE(value.substr(0, 40));
    DataGrid grid(MakeRows({"t", "v"}, {{"x", value}}));
    grid.resize(700, 200);
    grid.show();
    QCoreApplication::processEvents();
    // Only a value that does not fit gets a tooltip, so without this the wait below would just run
    // out.
    ASSERT_FALSE(grid.CellTextFits(grid.model()->index(0, 1)));
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    ASSERT_TRUE(WaitFor([] { return ToolTipWindow() != nullptr; }));
    QWidget* tip = ToolTipWindow();
    // The available geometry leaves out areas such as a task bar, where part of the tooltip could
    // be covered.
    const QRect screen = tip->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(tip->geometry()))
        << tip->geometry().width() << "x" << tip->geometry().height() << " on " << screen.width() << "x"
        << screen.height();
    // Shows that the text was really wrapped; the next line alone would also hold for an unbroken
    // one.
    EXPECT_GT(QToolTip::text().count(u'\n'), 0);
    EXPECT_EQ(QToolTip::text().remove(u'\n'), QString::fromStdString(value));
    // The tooltip must be gone before the next value, or the next round would find and measure
    // this one.
    QToolTip::hideText();
    ASSERT_TRUE(WaitFor([] { return ToolTipWindow() == nullptr; }));
  }
}

// The current row's number is drawn bold; its section is as wide as the
// bold number needs ("500…" was drawn for 5000).
TEST_F(GridTest, TheCurrentRowsBoldNumberIsNotCut) {
  // Four and six digits, so the width has to follow the number's length.
  for (const int count : {5000, 100060}) {
    SCOPED_TRACE(count);
    DataGrid grid(MakeRows({"a"}, std::vector<std::vector<Cell>>(static_cast<std::size_t>(count), {"v"})));
    grid.resize(300, 300);
    grid.show();
    ServeEvents(grid);
    grid.setFocus();
    // The last row becomes the current one and so carries the longest number, in bold.
    grid.setCurrentIndex(grid.model()->index(count - 1, 0));
    grid.scrollToBottom();
    ServeEvents(grid);
    QHeaderView* header = grid.verticalHeader();
    // Grabs the header anew at each call, so the same code draws the number before and after the
    // widening. Only dark pixels count, since the section's selected background shades both ways.
    auto number = [header, count] {
      const int y = header->sectionViewportPosition(count - 1);
      return DarkInk(header->grab().toImage(), QRect(0, y, header->width(), header->sectionSize(count - 1)));
    };
    const QImage drawn = number();
    // Two null images would compare equal, and the test would pass without any number drawn.
    ASSERT_FALSE(drawn.isNull());
    // The wider section gives the reference: if the number had been cut before, more ink appears
    // now.
    header->setFixedWidth(header->width() + 100);
    ServeEvents(grid);
    EXPECT_EQ(drawn, number());
  }
}

TEST_F(GridTest, ScrollingToRow1000WidensTheRowNumbers) {
  std::vector<std::vector<Cell>> cells(1200, std::vector<Cell>{"v"});
  DataGrid grid(MakeRows({"a"}, cells));
  grid.resize(300, 200);
  grid.show();
  const int before = grid.RowNumberColumnWidth();
  // Row index 1000 carries the number 1001. With it at the top, all numbers in view have four
  // digits, and the 1200 rows leave enough below it to scroll that far.
  grid.scrollTo(grid.model()->index(1000, 0), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  const int after = grid.RowNumberColumnWidth();
  EXPECT_GT(after, before);
  grid.selectionModel()->clearCurrentIndex();
  EXPECT_EQ(CutCellsInView(grid, {}), std::vector<std::string>{});
}

// Row numbers that widen as the user scrolls push the cells aside rather
// than cover the first column.
TEST_F(GridTest, WiderRowNumbersNeverCoverTheFirstColumn) {
  std::vector<std::vector<Cell>> cells;
  for (int i = 1; i <= 5000; ++i) cells.push_back({std::to_string(i), "x"});
  DataGrid grid(MakeRows({"id", "v"}, cells));
  grid.resize(600, 400);
  grid.show();
  ServeEvents(grid);
  const int before = grid.RowNumberColumnWidth();
  grid.setFocus();
  grid.setCurrentIndex(grid.model()->index(0, 0));
  // Ctrl+End makes the last cell current through the view's own key handling, so the scrolling and
  // widening happen as they do for a user.
  QTest::keyClick(grid.viewport(), Qt::Key_End, Qt::ControlModifier);
  ServeEvents(grid);
  ASSERT_EQ(grid.currentIndex().row(), 4999);
  EXPECT_GT(grid.RowNumberColumnWidth(), before);
  // Header and viewport share the grid's coordinates. QRect's right() is the last pixel inside, so
  // when the two just touch it is one less than the viewport's left.
  EXPECT_LE(grid.verticalHeader()->geometry().right(), grid.viewport()->geometry().left() - 1);
}

TEST_F(GridTest, CopyingTwoRowsByThreeColumns) {
  DataGrid grid(
      MakeRows({"a", "b", "c", "d"}, {{"1", "2", "3", "4"}, {"5", std::nullopt, "7", "8"}, {"9", "9", "9", "9"}}));
  // Model columns 1 to 3 are b to d, both corners included. The NULL is copied as the word the
  // cell shows.
  grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 1), grid.model()->index(1, 3)),
                                QItemSelectionModel::Select);
  EXPECT_EQ(grid.SelectionAsText(), "2\t3\t4\r\nNULL\t7\t8\r\n");
}

}  // namespace
}  // namespace lunvar::testing
