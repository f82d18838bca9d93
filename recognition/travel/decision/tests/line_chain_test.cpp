/*
 * Pins down the ordered table of rules that decides a cell, and the runner that walks it. The
 * runner calls the entries in turn on one shared context until one answers 1, meaning the cell is
 * dealt with; an answer of 0 passes the cell on, with any changes made to it. Order is therefore
 * part of the behaviour, since an earlier rule can take or alter a cell before a later one sees
 * it. The tests cover the real table, the small adjustments inside it, the state the harness
 * prepares, and the runner alone with probe rules.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "recognition/travel/decision/line_chain.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(LineDecisionChain, EntriesStandInChainOrder) {
  const std::vector<std::string> expected = {"PrescreenLineCell",
                                             "RetryWithoutDetachedPart",
                                             "ResolveOpeningBracket",
                                             "ReadPAsZeroAbovePart",
                                             "DecideNarrowStrokeCell",
                                             "MergeFragmentRun",
                                             "DecideCellPair",
                                             "MergeAtSignFragments",
                                             "SplitAfterSlash",
                                             "DispatchWideCellRules",
                                             "SplitCellInHalves",
                                             "MergeTopFragment",
                                             "dot adjustment",
                                             "MergeSmallFragments",
                                             "SplitAtTwoFifths",
                                             "SplitWideCellByPieces",
                                             "SplitIntoEqualParts",
                                             "MergeStackedDots",
                                             "ReclassifyBelowDetachedTop",
                                             "SplitDashIntoHalves",
                                             "SplitUIntoIJ",
                                             "ResolveCapitalC",
                                             "SplitTouchingPairGroup",
                                             "MergeIntoCapitalM",
                                             "MergePunctuationFragment",
                                             "ResolveCapitalH",
                                             "SplitQIntoZeroAndMark",
                                             "SplitCapitalM",
                                             "PeelWideM",
                                             "MergeCapitalLWithNext",
                                             "ReadSWithoutLeftColumn",
                                             "SplitAtDigitWidth",
                                             "SplitZIntoTwoAndMark",
                                             "SplitPercentIntoDigits",
                                             "SplitBIntoEDash",
                                             "MergeNWithBarIntoM",
                                             "SplitRAndJoinNext",
                                             "SplitAIntoSlashOne",
                                             "SplitWAtBottomGap",
                                             "MergeOrSplitByShape",
                                             "SplitCellAtProfilePeaks",
                                             "MergeTWithNext",
                                             "ResolveDotBeforeStroke",
                                             "MergeCommaFragments",
                                             "MergeColonOrSmallPair",
                                             "dropped dash",
                                             "SplitCapitalJ",
                                             "MergeColonIntoThree",
                                             "SplitByLearnedWidth",
                                             "SplitLComma",
                                             "SplitCellAtBottomPeak",
                                             "MergeByPairOrTriple",
                                             "SplitAtCapitalWidth",
                                             "@ adjustment",
                                             "ExtendToDescenderY",
                                             "ApplyWideCellSplitGroup",
                                             "SplitAtRememberedWidth",
                                             "SplitByGapPieces",
                                             "SplitAtInnerGapPeak",
                                             "DropSpecksAndPeelWidePart",
                                             "MergeWithNextCell",
                                             "ResolveRejectedCell",
                                             "DropStrayMark"};
  // Stops the test on a size mismatch, since the loop below indexes both lists with the same k. A
  // rule added to the chain needs its name added above at the same place.
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kLineChainEntries));
  std::vector<std::string> by_value, by_record, without_char;
  for (int k = 0; k < kLineChainEntries; ++k) {
    const LineChainEntry& e = kLineChain[k];
    EXPECT_EQ(e.name, expected[k]) << "entry " << k;
    const int set =
        (e.by_char != nullptr) + (e.by_record != nullptr) + (e.without_char != nullptr) + (e.adjustment != nullptr);
    EXPECT_EQ(set, 1) << e.name;
    if (e.index == IndexPassing::kByValue) by_value.push_back(e.name);
    if (e.by_record != nullptr) by_record.push_back(e.name);
    if (e.without_char != nullptr) without_char.push_back(e.name);
  }
  // These rules get the index by value, so a move they make is undone when they return. Switching
  // an entry to the other kind changes which cell the later rules work on.
  EXPECT_EQ(by_value, (std::vector<std::string>{"SplitUIntoIJ", "ReadSWithoutLeftColumn", "SplitBIntoEDash",
                                                "SplitWAtBottomGap"}));
  EXPECT_EQ(by_record, (std::vector<std::string>{"PrescreenLineCell", "RetryWithoutDetachedPart", "ExtendToDescenderY",
                                                 "DropSpecksAndPeelWidePart", "ResolveRejectedCell", "DropStrayMark"}));
  EXPECT_EQ(without_char, std::vector<std::string>{"MergeTopFragment"});
}

// The adjustments act on the cell under way when the chain reaches them;
// the rules before them pass these cells. The chain runs up to the
// adjustment: the rules after it decide cells of their own (a confident
// cell with a character is screened and appended, a doubtful "." is read
// with its neighbours).
TEST(LineDecisionChain, AdjustmentsChangeOrDropTheCell) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int index;
    int ch;
    int best_class;
    int answer;
    int ch_after;
    const char* adjustment;
  };
  // The dots have a cell close after them, so that screening does not drop
  // them as isolated dots before the adjustment.
  const std::vector<std::string> low_dot = {"AAA.....CC", "AAA.....CC", "AAA.....CC", "AAA.....CC",
                                            "AAA.....CC", "AAA.....CC", "AAA..BB.CC", "AAA..BB.CC"};
  // The same cell in rows 0 and 1, so that height in the band is the only difference between the
  // two dot cases.
  const std::vector<std::string> high_dot = {"AAA..BB.CC", "AAA..BB.CC", "AAA.....CC", "AAA.....CC",
                                             "AAA.....CC", "AAA.....CC", "AAA.....CC", "AAA.....CC"};
  // The dash lies in row 0 while both neighbours start in row 1, which puts it wholly above them.
  const std::vector<std::string> raised_dash = {"....BB....", "A.......CC", "A.......CC",
                                                "A.......CC", "A.......CC", "A.......CC"};
  // Here the neighbours start in row 0 and the dash in row 1, inside their height, so it has to
  // survive.
  const std::vector<std::string> level_dash = {"A.......CC", "A...BB..CC", "A.......CC",
                                               "A.......CC", "A.......CC", "A.......CC"};
  const Case cases[] = {
      {"a 2 x 2 cell low in the band reads '.'", low_dot, 1, 'x', 0, 0, '.', "dot adjustment"},
      {"a 2 x 2 cell high in the band keeps its character", high_dot, 1, 'x', 0, 0, 'x', "dot adjustment"},
      {"a dash above both neighbours is dropped", raised_dash, 1, '-', 12, 1, '-', "dropped dash"},
      {"a dash level with its neighbours is kept", level_dash, 1, '-', 12, 0, '-', "dropped dash"},
      {"class 121 without a character reads '@'", low_dot, 0, 0, 121, 0, '@', "@ adjustment"},
      {"class 121 with a character keeps it", low_dot, 0, 'Q', 121, 0, 'Q', "@ adjustment"},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows);
    // Context alone is used instead of CellUnderWay, so the index, character, class and score are
    // set by hand below.
    LineContext ctx = h.Context();
    ctx.index = c.index;
    ctx.current.ch = c.ch;
    h.result.current.cls[0] = static_cast<int16_t>(c.best_class);
    h.result.current.score[0] = 70;
    int upto = 0;
    while (upto < kLineChainEntries && std::string(kLineChain[upto].name) != c.adjustment) ++upto;
    // If the name is not found, upto equals the table size and the span of upto + 1 entries would
    // run past the end of the array, so the test must stop here.
    ASSERT_LT(upto, kLineChainEntries) << c.adjustment;
    // The span includes the adjustment as its last entry. An answer of 0 means that neither it nor
    // a rule before it dealt with the cell; for the dropped dash the answer is 1.
    EXPECT_EQ(RunChainEntries(ctx, std::span<const LineChainEntry>(kLineChain, upto + 1)), c.answer) << c.what;
    EXPECT_EQ(ctx.current.ch, c.ch_after) << c.what;
    EXPECT_EQ(ctx.index, c.index) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// The state a rule finds when the chain reaches it.
TEST(LineDecisionChain, CellUnderWayIsPreparedAsTheLoopLeavesIt) {
  // Cell 0 covers columns 0 to 3 and cell 1 columns 7 to 12, both 9 rows high; the readings for
  // them are registered before CellUnderWay asks for them.
  LineHarness h({"AAAA...BBBBBB", "AAAA...BBBBBB", "AAAA...BBBBBB", "AAAA...BBBBBB", "AAAA...BBBBBB", "AAAA...BBBBBB",
                 "AAAA...BBBBBB", "AAAA...BBBBBB", "AAAA...BBBBBB"});
  // The characters and scores pair up in order: "H" at 30 is the best reading and "N" at 40 the
  // second, so cls[1] below is the class of the runner-up.
  h.Read("B", "HN", {30, 40});
  h.Read("A", "I", {20});
  LineContext ctx = h.CellUnderWay(1);
  EXPECT_EQ(ctx.index, 1);
  EXPECT_EQ(ctx.current.ch, 'H');
  EXPECT_EQ(ctx.current.tight.left, 7);
  EXPECT_EQ(ctx.current.tight.width, 6);
  EXPECT_EQ(h.result.current.cls[1], 45);
  EXPECT_EQ(h.result.current.extra[3], 1);
  // Cell 1 is the last one, so nothing follows it to look ahead to, and the lookahead record holds
  // 200 as its score.
  EXPECT_EQ(h.result.lookahead.score[0], 200);
  // The pre-pass has also read the cell before the one under way, so rules can consult the
  // neighbour's character.
  EXPECT_EQ(h.cells[0].prepass_char, 'I');
  // Columns 4 to 6 are blank, which makes the gap before cell 1 three columns. The entry after the
  // last cell carries 255 instead of a measured gap.
  EXPECT_EQ(h.cells[1].gap, 3);
  EXPECT_EQ(h.cells[2].gap, 255);
  EXPECT_EQ(h.CallsFor(1, 1, 7, 0, 12, 8), 1);  // the pre-pass reading, then the cache
  // A confident "H" is screened and appended by the chain.
  EXPECT_EQ(RunLineChain(ctx), 1);
  EXPECT_EQ(h.Text(), "H");
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// What the rules of a chain see of each other, through a table of probes.
std::vector<std::string> seen;

// Logs what it was given, then moves the index and answers 0 so that the run goes on. Whether the
// next probe sees the move shows how the index was passed.
int ProbeByChar(LineContext& ctx, int ch) {
  seen.push_back("char " + std::string(1, static_cast<char>(ch)) + " at " + std::to_string(ctx.index));
  ctx.index += 5;  // moved: kept by address, restored by value
  return 0;
}
// Changes the character through the record; the next rule called with a character must receive the
// new one.
int ProbeRecord(LineContext&, CurrentCharRecord& record) {
  seen.push_back("record " + std::string(1, static_cast<char>(record.ch)));
  record.ch = 'Z';
  return 0;
}
// Answers 1, which has to end the run; the index it logs shows that the move before it was kept.
int ProbeDeals(LineContext& ctx) {
  seen.push_back("deals at " + std::to_string(ctx.index));
  return 1;
}
// Stands after the entry that ends the run, so its word in the log would mean the runner went on
// too far.
int ProbeNever(LineContext&) {
  seen.push_back("never");
  return 1;
}

TEST(LineDecisionChain, RunnerPassesCopiesRecordsAndIndexes) {
  // Members not named in an entry keep their defaults, so each row has one function set. The entry
  // "by address" names no index passing and thereby also checks that this is the default.
  const LineChainEntry table[] = {
      {.name = "by value", .by_char = ProbeByChar, .index = IndexPassing::kByValue},
      {.name = "record", .by_record = ProbeRecord},
      {.name = "by address", .by_char = ProbeByChar},
      {.name = "deals", .without_char = ProbeDeals},
      {.name = "after", .without_char = ProbeNever},
  };
  LineHarness h({"AA", "AA"});
  LineContext ctx = h.Context();
  ctx.current.ch = 'Q';
  // The log is shared by the whole file's probes and has to be emptied before a run.
  seen.clear();
  EXPECT_EQ(RunChainEntries(ctx, table), 1);
  // The first probe moves the index from 0 to 5, but it is restored to 0. The record probe sees
  // "Q" and turns it into "Z". The third entry then gets "Z" at 0 and its move to 5 stays, so the
  // last one logged deals at 5.
  EXPECT_EQ(seen, (std::vector<std::string>{"char Q at 0", "record Q", "char Z at 0", "deals at 5"}));
  EXPECT_EQ(ctx.index, 5);
  EXPECT_EQ(ctx.current.ch, 'Z');
}

}  // namespace
}  // namespace mirrit::travel::testing
