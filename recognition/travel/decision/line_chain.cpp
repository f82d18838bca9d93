/*
 * Fixes the order in which the rules see a cell and runs them until one has dealt with it.
 * RunLineChain hands the table to RunChainEntries, which calls the one function set in each entry
 * and stops at the first nonzero answer. The entries communicate through the LineContext: one that
 * answers 0 may still have replaced the current character, and the next entry then works on the
 * new one. Moving an entry therefore changes what the later ones see.
 */
#include "recognition/travel/decision/line_chain.h"

#include "recognition/travel/decision/rules/line_rules.h"

namespace mirrit::travel {

// The array size is fixed by kLineChainEntries, so a rule added here needs kLineChainRules raised
// as well. A count larger than the list would leave trailing entries with no function set, which
// the runner cannot call.
const LineChainEntry kLineChain[kLineChainEntries] = {
    {.name = "PrescreenLineCell", .by_record = PrescreenLineCell},
    {.name = "RetryWithoutDetachedPart", .by_record = RetryWithoutDetachedPart},
    {.name = "ResolveOpeningBracket", .by_char = ResolveOpeningBracket},
    {.name = "ReadPAsZeroAbovePart", .by_char = ReadPAsZeroAbovePart},
    {.name = "DecideNarrowStrokeCell", .by_char = DecideNarrowStrokeCell},
    {.name = "MergeFragmentRun", .by_char = MergeFragmentRun},
    {.name = "DecideCellPair", .by_char = DecideCellPair},
    {.name = "MergeAtSignFragments", .by_char = MergeAtSignFragments},
    {.name = "SplitAfterSlash", .by_char = SplitAfterSlash},
    {.name = "DispatchWideCellRules", .by_char = DispatchWideCellRules},
    {.name = "SplitCellInHalves", .by_char = SplitCellInHalves},
    {.name = "MergeTopFragment", .without_char = MergeTopFragment},
    {.name = "dot adjustment", .adjustment = DotAdjustment},
    {.name = "MergeSmallFragments", .by_char = MergeSmallFragments},
    {.name = "SplitAtTwoFifths", .by_char = SplitAtTwoFifths},
    {.name = "SplitWideCellByPieces", .by_char = SplitWideCellByPieces},
    {.name = "SplitIntoEqualParts", .by_char = SplitIntoEqualParts},
    {.name = "MergeStackedDots", .by_char = MergeStackedDots},
    {.name = "ReclassifyBelowDetachedTop", .by_char = ReclassifyBelowDetachedTop},
    {.name = "SplitDashIntoHalves", .by_char = SplitDashIntoHalves},
    {.name = "SplitUIntoIJ", .by_char = SplitUIntoIJ, .index = IndexPassing::kByValue},
    {.name = "ResolveCapitalC", .by_char = ResolveCapitalC},
    {.name = "SplitTouchingPairGroup", .by_char = SplitTouchingPairGroup},
    {.name = "MergeIntoCapitalM", .by_char = MergeIntoCapitalM},
    {.name = "MergePunctuationFragment", .by_char = MergePunctuationFragment},
    {.name = "ResolveCapitalH", .by_char = ResolveCapitalH},
    {.name = "SplitQIntoZeroAndMark", .by_char = SplitQIntoZeroAndMark},
    {.name = "SplitCapitalM", .by_char = SplitCapitalM},
    {.name = "PeelWideM", .by_char = PeelWideM},
    {.name = "MergeCapitalLWithNext", .by_char = MergeCapitalLWithNext},
    {.name = "ReadSWithoutLeftColumn", .by_char = ReadSWithoutLeftColumn, .index = IndexPassing::kByValue},
    {.name = "SplitAtDigitWidth", .by_char = SplitAtDigitWidth},
    {.name = "SplitZIntoTwoAndMark", .by_char = SplitZIntoTwoAndMark},
    {.name = "SplitPercentIntoDigits", .by_char = SplitPercentIntoDigits},
    {.name = "SplitBIntoEDash", .by_char = SplitBIntoEDash, .index = IndexPassing::kByValue},
    {.name = "MergeNWithBarIntoM", .by_char = MergeNWithBarIntoM},
    {.name = "SplitRAndJoinNext", .by_char = SplitRAndJoinNext},
    {.name = "SplitAIntoSlashOne", .by_char = SplitAIntoSlashOne},
    {.name = "SplitWAtBottomGap", .by_char = SplitWAtBottomGap, .index = IndexPassing::kByValue},
    {.name = "MergeOrSplitByShape", .by_char = MergeOrSplitByShape},
    {.name = "SplitCellAtProfilePeaks", .by_char = SplitCellAtProfilePeaks},
    {.name = "MergeTWithNext", .by_char = MergeTWithNext},
    {.name = "ResolveDotBeforeStroke", .by_char = ResolveDotBeforeStroke},
    {.name = "MergeCommaFragments", .by_char = MergeCommaFragments},
    {.name = "MergeColonOrSmallPair", .by_char = MergeColonOrSmallPair},
    {.name = "dropped dash", .adjustment = DroppedDashAdjustment},
    {.name = "SplitCapitalJ", .by_char = SplitCapitalJ},
    {.name = "MergeColonIntoThree", .by_char = MergeColonIntoThree},
    {.name = "SplitByLearnedWidth", .by_char = SplitByLearnedWidth},
    {.name = "SplitLComma", .by_char = SplitLComma},
    {.name = "SplitCellAtBottomPeak", .by_char = SplitCellAtBottomPeak},
    {.name = "MergeByPairOrTriple", .by_char = MergeByPairOrTriple},
    {.name = "SplitAtCapitalWidth", .by_char = SplitAtCapitalWidth},
    {.name = "@ adjustment", .adjustment = AtSignAdjustment},
    {.name = "ExtendToDescenderY", .by_record = ExtendToDescenderY},
    {.name = "ApplyWideCellSplitGroup", .by_char = ApplyWideCellSplitGroup},
    {.name = "SplitAtRememberedWidth", .by_char = SplitAtRememberedWidth},
    {.name = "SplitByGapPieces", .by_char = SplitByGapPieces},
    {.name = "SplitAtInnerGapPeak", .by_char = SplitAtInnerGapPeak},
    {.name = "DropSpecksAndPeelWidePart", .by_record = DropSpecksAndPeelWidePart},
    {.name = "MergeWithNextCell", .by_char = MergeWithNextCell},
    {.name = "ResolveRejectedCell", .by_record = ResolveRejectedCell},
    {.name = "DropStrayMark", .by_record = DropStrayMark},
};

int RunLineChain(LineContext& ctx) { return RunChainEntries(ctx, kLineChain); }

int RunChainEntries(LineContext& ctx, std::span<const LineChainEntry> entries) {
  for (const LineChainEntry& entry : entries) {
    // Taken anew for each entry, so a move made by an earlier by-address entry is kept and only
    // the move of this entry can be undone.
    const int index = ctx.index;
    int answer = 0;
    if (entry.adjustment != nullptr) {
      answer = entry.adjustment(ctx);
    } else if (entry.by_char != nullptr) {
      // The character is read again on every turn and passed as a copy. A by_char rule that wants
      // to replace it for later entries has to write ctx.current.ch, while a by_record rule can do
      // so through its reference.
      answer = entry.by_char(ctx, ctx.current.ch);
    } else if (entry.by_record != nullptr) {
      answer = entry.by_record(ctx, ctx.current);
    } else {
      // Reached when the other three members are null; without_char is called without a test, so
      // an entry must have one function set.
      answer = entry.without_char(ctx);
    }
    // Comes before the return, so it also holds for an entry that dealt with the cell. If a rule
    // at index 5 moves the index to 7 and answers 1, by value the line loop goes on with cell 6,
    // by address with cell 8.
    if (entry.index == IndexPassing::kByValue) ctx.index = index;
    if (answer != 0) return 1;
  }
  return 0;
}

// With band_bottom at 40, a cell of at most 2 by 2 pixels reads "." from top row 37 on, but not at
// 36. The answer is 0, so the rules after it go on with the new character.
int DotAdjustment(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  if (c.width <= 2 && c.height <= 2 && c.top > ctx.result->band_bottom - 4) ctx.current.ch = '.';
  return 0;
}

// Rows count downwards, so a bottom at or above both neighbours' tops puts the dash over them. The
// first cell has no neighbour before it and is kept; for the last cell the neighbour after it is
// the first sentinel, not null. Answering 1 without appending anything is what drops the cell.
int DroppedDashAdjustment(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  const CharCell* before = CellAt(ctx, ctx.index - 1);
  const CharCell* after = CellAt(ctx, ctx.index + 1);
  if (ctx.index <= 0 || before == nullptr || after == nullptr) return 0;
  return ctx.current.ch == '-' && c.height <= 2 && c.bottom <= before->top && c.bottom <= after->top ? 1 : 0;
}

// LatinClassChar has no character for class 121, so it is supplied here. The test for 0 keeps a
// character that an earlier entry has already put in place.
int AtSignAdjustment(LineContext& ctx) {
  if (ctx.result->current.cls[0] == 121 && ctx.current.ch == 0) ctx.current.ch = '@';
  return 0;
}

}  // namespace mirrit::travel
