// A result grid's shape, column widths and copied text.
#include <gtest/gtest.h>

#include "sqltool/core/grid/grid_layout.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

// Rows filled through the fetch the run uses.
RowDataList MakeRows(std::vector<std::string> names, std::vector<std::vector<Cell>> cells) {
  // The rows travel through a scripted session that answers the statement "q" with one result, so
  // NULLs become text just as Load makes them.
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
  // Stays false during the whole load, so nothing interrupts it.
  const std::atomic<bool> never{false};
  rows.Load(command->Rows(), never, FetchPath::kByValue);
  return rows;
}

// One pixel per byte, and per byte of a character. A column takes half a
// pixel more than its widest text, rounded up.
const TextMeasure kBytes{
    .text = [](std::string_view text) { return static_cast<double>(text.size()); },
    .character = [](char32_t c) { return c < 0x80 ? 1.0 : c < 0x800 ? 2.0 : c < 0x10000 ? 3.0 : -1.0; },
};

// The shape counts the row number column and the title row too: 3 + 1 columns, and 1 + 1 rows with
// the empty one.
TEST(GridLayoutTest, AResultWithoutRowsShowsOneEmptyRow) {
  RowDataList rows = MakeRows({"a", "b", "c"}, {});
  GridShape shape = ShapeOf(rows);
  EXPECT_EQ(shape.columns, 4);
  EXPECT_EQ(shape.rows, 2);
  EXPECT_EQ(SelectionAsText(rows, 0, 0, 2, 0), "");  // no row to read
  // The title's width is taken as given; the padding of 7 is not added to it.
  EXPECT_EQ(ColumnWidth(rows, 0, kBytes, 7, 20), 20);  // the title's section
}

// Thirty bytes measure 30, half a pixel more rounds up to 31, and the padding of 7 makes 38.
// Titles compete unpadded and escape the cap.
TEST(GridLayoutTest, ColumnWidthsCoverEveryRow) {
  // The widest text of a column may sit anywhere, the last row included.
  struct Case {
    const char* what;
    std::size_t wide_row;
    std::string wide;
    int title;
    int expected;
  };
  // The measure answers -1 for a character past the first plane, so that text has to be measured
  // whole: 8 bytes give 9 + 7. Twelve invalid bytes give 13 + 7 likewise.
  const Case cases[] = {
      {"the title is wider", 3, "xxxx", 40, 40},
      {"first row", 0, std::string(30, 'x'), 5, 31 + 7},
      {"last of 5000 rows", 4999, std::string(30, 'x'), 5, 31 + 7},
      {"two-byte characters", 2500, "\xC3\xA9\xC3\xA9\xC3\xA9", 5, 7 + 7},
      {"past the first plane", 4000, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5, 9 + 7},
      {"invalid UTF-8", 1234, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 5, 13 + 7},
      {"capped", 4321, std::string(600, 'w'), 5, kMaxColumnWidth},
      {"a long title is not capped", 1, "x", 450, 450},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Cell>> cells(5000, std::vector<Cell>{"1"});
    cells[c.wide_row][0] = c.wide;
    // With padding this comes to 5 + 7 = 12, below the 14 of the two-byte case, so it does not
    // decide a width. No case puts its wide text in row 10.
    cells[10][0] = std::nullopt;  // shows as NULL: 4 wide
    RowDataList rows = MakeRows({"v"}, cells);
    EXPECT_EQ(ColumnWidth(rows, 0, kBytes, 7, c.title), c.expected) << c.what;
  }
}

// Summing single characters is enough to pass over the 998 repeats of "12345". Only its first
// occurrence and the longer "123456" reach the whole-text measure, and 6.5 rounds up to 7.
TEST(GridLayoutTest, OnlyTextsThatMayBeWidestAreMeasuredWhole) {
  std::vector<std::vector<Cell>> cells(1000, std::vector<Cell>{"12345"});
  cells[500][0] = "123456";
  RowDataList rows = MakeRows({"v"}, cells);
  int measured = 0;
  const TextMeasure counting{
      .text =
          [&](std::string_view text) {
            ++measured;
            return static_cast<double>(text.size());
          },
      .character = kBytes.character,
  };
  EXPECT_EQ(ColumnWidth(rows, 0, counting, 0, 0), 7);
  EXPECT_EQ(measured, 2);
}

TEST(GridLayoutTest, RowNumbersWidenWithTheLastNumberInView) {
  const TextWidth section = [](std::string_view text) { return 7 * static_cast<int>(text.size()) + 9; };
  // One digit would need 7 + 9 = 16, so 25 is a lower bound for short numbers. Four digits exceed
  // it with 37.
  EXPECT_EQ(RowNumberWidth(1, 1, section), 25);
  EXPECT_EQ(RowNumberWidth(4979, 21, section), 4 * 7 + 9);
}

TEST(GridLayoutTest, SelectionAsTabsAndCrLf) {
  RowDataList rows =
      MakeRows({"a", "b", "c", "d"}, {{"1", "2", "3", "4"}, {"5", std::nullopt, "7", "8"}, {"9", "", "", ""}});
  // The arguments are left column, top row, right column and bottom row, both ends included. Each
  // row ends in CRLF, the last one too.
  EXPECT_EQ(SelectionAsText(rows, 0, 0, 2, 1), "1\t2\t3\r\n5\tNULL\t7\r\n");
  // Bounds past the data are clipped: only the empty cell in column 3 of row 2 is left, giving a
  // bare line end.
  EXPECT_EQ(SelectionAsText(rows, 3, 2, 9, 9), "\r\n");
}

// The 5 MiB text sits between two small rows, so the rows stored before and after it are checked
// for damage as well.
TEST(RowDataListTest, PackedRowsAroundOneLargerThanABlock) {
  const std::string big(5u << 20, 'b');
  RowDataList rows = MakeRows({"a", "b"}, {{"1", ""}, {"2", big}, {"3", std::nullopt}});
  ASSERT_EQ(rows.row_count(), 3u);
  EXPECT_EQ(rows.row(0), (RowDataList::Row{"1", ""}));
  EXPECT_EQ(rows.cell(1, 1), big);
  EXPECT_EQ(rows.row(2), (RowDataList::Row{"3", "NULL"}));
  // Both indexes are checked against the loaded data: 3 is one past the last row, 2 one past the
  // last column.
  EXPECT_THROW(rows.cell(3, 0), std::out_of_range);
  EXPECT_THROW(rows.cell(0, 2), std::out_of_range);
  EXPECT_GE(rows.MemoryBytes(), big.size());
}

}  // namespace
}  // namespace lunvar::testing
