// The word-level rules of the field chain. Each takes the per-strip context
// with the index at the current cell and answers 0 to pass the cell on, or
// non-zero once it has appended what it decided (StoreSpanCell,
// StoreSpanResult, StoreFixedClassCell) and left the index at the last cell
// it consumed; answering non-zero without appending drops the cell. A rule
// that appends only the left part of a cut cell moves the cell's left edge
// past the cut and lowers the index by 1.
#pragma once

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

// Fragment rules, before the path is chosen.
int PairedSymbolAndFlatStrokeRule(FieldContext& ctx);
int MergeEightOrSevenFragments(FieldContext& ctx);
int MergeSixFragments(FieldContext& ctx);
int MergeFiveFragments(FieldContext& ctx);
int MergeFourFragments(FieldContext& ctx);
int MergeThreeFragments(FieldContext& ctx);
int MergeTwoFragments(FieldContext& ctx);

// Hanzi path, after the cell's single reading.
int AcceptWellProportionedCell(FieldContext& ctx);
int ReadMergedOrSplitHanzi(FieldContext& ctx);
int AcceptConfidentCell(FieldContext& ctx);
int SplitWideCellIntoLatin(FieldContext& ctx);
int CutHanziInsideNextCell(FieldContext& ctx);
int CutHanziInsideThirdCell(FieldContext& ctx);
int ChooseHanziSpan(FieldContext& ctx);
int SplitCellAtInkValleys(FieldContext& ctx);
int SplitWideCellIntoPieces(FieldContext& ctx);
int MergeAfterSingleReading(FieldContext& ctx);
int JoinSplitHanziParts(FieldContext& ctx);
int DecideHanziCellDefault(FieldContext& ctx);

// Latin path.
int MergeSmallLatinCellWithNext(FieldContext& ctx);
int ResolveConfusableLatinCell(FieldContext& ctx);
int ResolveStrokeCell(FieldContext& ctx);
int ReadLatinLookalikeAsHanzi(FieldContext& ctx);
int DecideLatinCellDefault(FieldContext& ctx);

// Called by DecideHanziCellDefault for a wide cell: cuts one wide cell, or
// two touching cells, at a valley of the ink. 1 after appending or cutting.
int SplitWideCellAtValley(FieldContext& ctx);

}  // namespace mirrit::travel
