// The per-character rules of the line chain (line_chain.h), in chain
// order. Each answers 0 to pass the cell on, or nonzero once it has dealt
// with the cell: it appended what it decided and left ctx.index at the last
// cell it consumed, or cut the cell to its remainder and moved the index
// back by one (CutCellAt, cell_cut.h). A rule handed the character by value
// sees a copy; one handed the record may change the character for the rules
// after it. Rules whose chain entry passes the index by value cannot move
// it.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

int PrescreenLineCell(LineContext& ctx, CurrentCharRecord& record);
int RetryWithoutDetachedPart(LineContext& ctx, CurrentCharRecord& record);
int ResolveOpeningBracket(LineContext& ctx, int ch);
int ReadPAsZeroAbovePart(LineContext& ctx, int ch);
int DecideNarrowStrokeCell(LineContext& ctx, int ch);
int MergeFragmentRun(LineContext& ctx, int ch);
int DecideCellPair(LineContext& ctx, int ch);
int MergeAtSignFragments(LineContext& ctx, int ch);
int SplitAfterSlash(LineContext& ctx, int ch);
int DispatchWideCellRules(LineContext& ctx, int ch);
int SplitCellInHalves(LineContext& ctx, int ch);
int MergeTopFragment(LineContext& ctx);
int MergeSmallFragments(LineContext& ctx, int ch);
int SplitAtTwoFifths(LineContext& ctx, int ch);
int SplitWideCellByPieces(LineContext& ctx, int ch);
int SplitIntoEqualParts(LineContext& ctx, int ch);
int MergeStackedDots(LineContext& ctx, int ch);
int ReclassifyBelowDetachedTop(LineContext& ctx, int ch);
int SplitDashIntoHalves(LineContext& ctx, int ch);
int SplitUIntoIJ(LineContext& ctx, int ch);
int ResolveCapitalC(LineContext& ctx, int ch);
int SplitTouchingPairGroup(LineContext& ctx, int ch);
int MergeIntoCapitalM(LineContext& ctx, int ch);
int MergePunctuationFragment(LineContext& ctx, int ch);
int ResolveCapitalH(LineContext& ctx, int ch);
int SplitQIntoZeroAndMark(LineContext& ctx, int ch);
int SplitCapitalM(LineContext& ctx, int ch);
int PeelWideM(LineContext& ctx, int ch);
int MergeCapitalLWithNext(LineContext& ctx, int ch);
int ReadSWithoutLeftColumn(LineContext& ctx, int ch);
int SplitAtDigitWidth(LineContext& ctx, int ch);
int SplitZIntoTwoAndMark(LineContext& ctx, int ch);
int SplitPercentIntoDigits(LineContext& ctx, int ch);
int SplitBIntoEDash(LineContext& ctx, int ch);
int MergeNWithBarIntoM(LineContext& ctx, int ch);
int SplitRAndJoinNext(LineContext& ctx, int ch);
int SplitAIntoSlashOne(LineContext& ctx, int ch);
int SplitWAtBottomGap(LineContext& ctx, int ch);
int MergeOrSplitByShape(LineContext& ctx, int ch);
int SplitCellAtProfilePeaks(LineContext& ctx, int ch);
int MergeTWithNext(LineContext& ctx, int ch);
int ResolveDotBeforeStroke(LineContext& ctx, int ch);
int MergeCommaFragments(LineContext& ctx, int ch);
int MergeColonOrSmallPair(LineContext& ctx, int ch);
int SplitCapitalJ(LineContext& ctx, int ch);
int MergeColonIntoThree(LineContext& ctx, int ch);
int SplitByLearnedWidth(LineContext& ctx, int ch);
int SplitLComma(LineContext& ctx, int ch);
int SplitCellAtBottomPeak(LineContext& ctx, int ch);
int MergeByPairOrTriple(LineContext& ctx, int ch);
int SplitAtCapitalWidth(LineContext& ctx, int ch);
int ExtendToDescenderY(LineContext& ctx, CurrentCharRecord& record);
int ApplyWideCellSplitGroup(LineContext& ctx, int ch);
int SplitAtRememberedWidth(LineContext& ctx, int ch);
int SplitByGapPieces(LineContext& ctx, int ch);
int SplitAtInnerGapPeak(LineContext& ctx, int ch);
int DropSpecksAndPeelWidePart(LineContext& ctx, CurrentCharRecord& record);
int MergeWithNextCell(LineContext& ctx, int ch);
int ResolveRejectedCell(LineContext& ctx, CurrentCharRecord& record);
int DropStrayMark(LineContext& ctx, CurrentCharRecord& record);

}  // namespace mirrit::travel
