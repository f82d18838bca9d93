/*
 * Checks the helpers that cut fields out of fixed-position texts and lay them out for the receipt,
 * above all with short or malformed input, which must give blanks or zeros and not an error.
 */
#include "mobilepay/receipt/receipt_fields.h"

#include <gtest/gtest.h>

namespace zenoby {
namespace {

// From 8 only two of six characters are left; a start at or past the end gives an empty field.
TEST(ReceiptFields, FieldAtStaysInsideTheText) {
  const std::string_view text = "0123456789";
  EXPECT_EQ(FieldAt(text, 2, 3), "234");
  EXPECT_EQ(FieldAt(text, 8, 6), "89");
  EXPECT_EQ(FieldAt(text, 10, 2), "");
  EXPECT_EQ(FieldAt(text, 100, 2), "");
}

TEST(ReceiptFields, TrimSpacesDropsOnlySpacesAtBothEnds) {
  EXPECT_EQ(TrimSpaces("  OP 01  "), "OP 01");
  EXPECT_EQ(TrimSpaces("      "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("\tX "), "\tX");
}

// Fields count cents, so 12345 prints as 123.45. Digits are read up to the first other character
// ("12x" is 12 cents), and an amount wider than twelve columns is not cut.
TEST(ReceiptFields, AmountsPrintAsYuanInTwelveColumns) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"000000012345", "      123.45"},
      {"000000000001", "        0.01"},
      {"999999999999", "9999999999.99"},
      {"      50000 ", "      500.00"},
      {"", "        0.00"},
      {"abc", "        0.00"},
      {"12x", "        0.12"},
  };
  for (const auto& [field, expected] : cases) {
    SCOPED_TRACE(std::string(field));
    EXPECT_EQ(FormatAmount(field), expected);
  }
}

// Missing digits leave the separators standing.
TEST(ReceiptFields, DateAndTimeJoinTheirDigits) {
  EXPECT_EQ(FormatDateTime("20261214", "093015"), "2026/12/14 09:30:15");
  EXPECT_EQ(FormatDateTime("202612", ""), "2026/12/ ::");
}

TEST(ReceiptFields, RightAlignCountsBytes) {
  EXPECT_EQ(RightAlign("\xcf\xfb\xb7\xd1", 20), std::string(16, ' ') + "\xcf\xfb\xb7\xd1");
  EXPECT_EQ(RightAlign("too long for it", 4), "too long for it");
}

}  // namespace
}  // namespace zenoby
