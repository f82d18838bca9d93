/*
 * Pins the text a grid cell shows for a fetched field. Bound fields go through a table of cases
 * that covers NULL, the binary prefix and the cut of long values; fields read by value are checked
 * for being left whole. Further tests fix which driver version leads to which of the two fetch
 * paths, and the messages of the exceptions raised for a field in error and for a bad column
 * index.
 */
#include "sqltool/core/rows/cell_text.h"

#include <gtest/gtest.h>

#include "sqltool/core/rows/row_data_list.h"

namespace lunvar::testing {
namespace {

// Counts copies, not bytes: 257 copies of one hanzi are 771 bytes of UTF-8.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The limit counts GBK bytes but the result counts UTF-8 bytes, ready for cutting the UTF-8
// string.
TEST(DisplayPrefixLengthTest, CutsAtCharacterBoundariesCountingGbkBytes) {
  EXPECT_EQ(DisplayPrefixLength("abc", 2), 2u);
  EXPECT_EQ(DisplayPrefixLength("abc", 10), 3u);
  // Each of these characters is two bytes in GBK and three in UTF-8.
  EXPECT_EQ(DisplayPrefixLength("汉字", 4), 6u);
  // One hanzi uses two of the three bytes; the odd one cannot hold the next, so the cut falls
  // after 3 UTF-8 bytes.
  EXPECT_EQ(DisplayPrefixLength("汉字", 3), 3u);  // never half a character
  EXPECT_EQ(DisplayPrefixLength("a汉", 2), 1u);
  EXPECT_EQ(DisplayPrefixLength("", 5), 0u);
}

struct BoundCase {
  const char* name;
  BoundField field;
  ColumnClass kind;
  std::string text;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BoundCellTextTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundCellTextTest, GivesTheCellText) {
  EXPECT_EQ(BoundCellText(GetParam().field, GetParam().kind), GetParam().text);
}

// Text is cut at 256 GBK bytes, binary at 256 hex digits before "0x" is added, and other kinds at
// 50. For "a" and hanzi, 1 + 127 * 2 = 255 is the most that fits, because one more character would
// make 257.
INSTANTIATE_TEST_SUITE_P(
    Fields, BoundCellTextTest,
    ::testing::Values(
        BoundCase{"ShortText", {FieldState::kOk, "abc"}, ColumnClass::kText, "abc"},
        BoundCase{"Null", {FieldState::kNull, ""}, ColumnClass::kOther, "NULL"},
        BoundCase{"TextReadingNull", {FieldState::kOk, "NULL"}, ColumnClass::kText, "NULL"},
        BoundCase{"Binary", {FieldState::kOk, "00ff10"}, ColumnClass::kBinary, "0x00ff10"},
        BoundCase{"LongTextCutAt256", {FieldState::kTruncated, Repeat("x", 257)}, ColumnClass::kText, Repeat("x", 256)},
        BoundCase{"LongBinaryCutAt256Digits",
                  {FieldState::kTruncated, Repeat("ab", 130)},
                  ColumnClass::kBinary,
                  "0x" + Repeat("ab", 128)},
        BoundCase{"OtherCutAt50", {FieldState::kTruncated, Repeat("9", 51)}, ColumnClass::kOther, Repeat("9", 50)},
        BoundCase{"HanziCutWhole", {FieldState::kTruncated, Repeat("汉", 257)}, ColumnClass::kText, Repeat("汉", 128)},
        BoundCase{"MixedCutBeforeAHalf",
                  {FieldState::kTruncated, "a" + Repeat("汉", 256)},
                  ColumnClass::kText,
                  "a" + Repeat("汉", 127)}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// Caught by hand because the message is checked as well as the type.
TEST(BoundCellTextTest, FieldInErrorRaises) {
  try {
    BoundCellText(BoundField{FieldState::kError, ""}, ColumnClass::kText);
    FAIL() << "no exception";
  } catch (const RowFetchError& e) {
    EXPECT_STREQ(e.what(), "Lunvar: get field data error.");
  }
}

// The first flag means NULL and the second a blob. A plain value of 400 bytes comes back uncut,
// unlike a bound one.
TEST(ValueCellTextTest, NullBlobAndText) {
  EXPECT_EQ(ValueCellText(FieldValue{true, false, ""}), "NULL");
  EXPECT_EQ(ValueCellText(FieldValue{false, true, ""}), "(Blob)");
  EXPECT_EQ(ValueCellText(FieldValue{false, false, Repeat("y", 400)}), Repeat("y", 400));
}

// "03.52.0000" shows that a leading zero still reads as version 3; an empty version also takes the
// bound path.
TEST(FetchPathForVersionTest, BoundFromTwoOn) {
  EXPECT_EQ(FetchPathForVersion("2.0"), FetchPath::kBound);
  EXPECT_EQ(FetchPathForVersion("2.8"), FetchPath::kBound);
  EXPECT_EQ(FetchPathForVersion("6.0"), FetchPath::kBound);
  EXPECT_EQ(FetchPathForVersion("1.5"), FetchPath::kByValue);
  EXPECT_EQ(FetchPathForVersion("03.52.0000"), FetchPath::kBound);
  EXPECT_EQ(FetchPathForVersion(""), FetchPath::kBound);
}

// A list that has loaded nothing has no columns, so even index 0 is out of range.
TEST(RowDataListTest, ColumnNameOutsideTheColumnsRaises) {
  RowDataList list;
  try {
    list.ColumnName(0);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Index out of bound.");
  }
}

}  // namespace
}  // namespace lunvar::testing
