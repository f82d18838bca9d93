/*
 * Checks how a script is cut into batches at lines holding nothing but GO, and how a text is cut
 * into lines. Each case pairs a script with the batches it must give, and one parameterised test
 * compares the two as whole vectors, so a missing, extra or reordered batch fails. The line rules
 * are pinned apart from the batches in a plain test at the end.
 */
#include "sqltool/core/batch/batch_splitter.h"

#include <gtest/gtest.h>

namespace lunvar::testing {
namespace {

struct SplitCase {
  const char* name;
  std::string script;
  // Lines end in CRLF here whatever break the script used: "a\r\nb\nGO\rc\r\n" gives "a\r\nb\r\n"
  // and "c\r\n".
  std::vector<std::string> batches;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitBatchesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBatchesTest, GivesTheBatches) { EXPECT_EQ(SplitBatches(GetParam().script), GetParam().batches); }

// GO in any letter case separates only when blanks and tabs are all that surround it; "GO 5" is
// ordinary text. Batches of blank lines alone are dropped. Names must be unique and valid in a
// test name, since the lambda below puts them there.
INSTANTIATE_TEST_SUITE_P(
    GoLines, SplitBatchesTest,
    ::testing::Values(
        SplitCase{"OneBatchWithoutGo", "select 1", {"select 1\r\n"}},
        SplitCase{"UpperCaseGo", "select 1\r\nGO\r\nselect 2", {"select 1\r\n", "select 2\r\n"}},
        SplitCase{"LowerAndMixedCase",
                  "select 1\r\ngo\r\nselect 2\r\nGo\r\nselect 3",
                  {"select 1\r\n", "select 2\r\n", "select 3\r\n"}},
        SplitCase{"BlanksAndTabsAround", "select 1\r\n   go \t\r\nselect 2", {"select 1\r\n", "select 2\r\n"}},
        SplitCase{"GoWithCountStaysInBatch", "select 1\r\nGO 5\r\nselect 2", {"select 1\r\nGO 5\r\nselect 2\r\n"}},
        SplitCase{"GoWithSemicolonStaysInBatch", "select 1\r\nGO;\r\nselect 2", {"select 1\r\nGO;\r\nselect 2\r\n"}},
        SplitCase{"GoWithCommentStaysInBatch", "select 1\r\ngo -- next\r\n", {"select 1\r\ngo -- next\r\n"}},
        SplitCase{"GoInsideALineIsText", "select 'go' as go", {"select 'go' as go\r\n"}},
        SplitCase{"FinalGo", "select 1\r\nGO\r\n", {"select 1\r\n"}},
        SplitCase{"FinalGoWithoutLineBreak", "select 1\r\nGO", {"select 1\r\n"}},
        SplitCase{"LfLineBreaks", "select 1\ngo\nselect 2\n", {"select 1\r\n", "select 2\r\n"}},
        SplitCase{"CrLineBreaks", "select 1\rgo\rselect 2", {"select 1\r\n", "select 2\r\n"}},
        SplitCase{"MixedLineBreaks", "a\r\nb\nGO\rc\r\n", {"a\r\nb\r\n", "c\r\n"}},
        SplitCase{"BlankLinesKeptInsideBatch", "\r\nselect 1\r\n\r\nGO", {"\r\nselect 1\r\n\r\n"}},
        SplitCase{"OnlyGoAndBlankLines", "GO\r\n\r\n  go\r\n\t\r\nGO", {}}, SplitCase{"EmptyScript", "", {}},
        SplitCase{"GoAlone", "go", {}},
        SplitCase{"MultiLineBatch",
                  "select a,\r\n  b from t\r\nGO\r\nprint 'x'",
                  {"select a,\r\n  b from t\r\n", "print 'x'\r\n"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A break ends a line rather than opening another, so "a\r\n" is one line, while two breaks in a
// row leave an empty line between them.
TEST(SplitLinesTest, FollowsStringListRules) {
  EXPECT_EQ(SplitLines("a\r\nb"), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(SplitLines("a\n\r\nb\r"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\r\n"), (std::vector<std::string_view>{""}));
  EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace lunvar::testing
