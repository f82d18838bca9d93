// Rules of the field chain not built yet: each passes every cell on.
#include "recognition/travel/decision/field_rules/field_rules.h"

namespace mirrit::travel {

int MergeEightOrSevenFragments(FieldContext&) { return 0; }
int MergeSixFragments(FieldContext&) { return 0; }
int MergeFiveFragments(FieldContext&) { return 0; }
int MergeFourFragments(FieldContext&) { return 0; }
int MergeThreeFragments(FieldContext&) { return 0; }
int MergeTwoFragments(FieldContext&) { return 0; }

int ReadMergedOrSplitHanzi(FieldContext&) { return 0; }
int SplitWideCellIntoLatin(FieldContext&) { return 0; }
int CutHanziInsideNextCell(FieldContext&) { return 0; }
int CutHanziInsideThirdCell(FieldContext&) { return 0; }
int ChooseHanziSpan(FieldContext&) { return 0; }
int SplitCellAtInkValleys(FieldContext&) { return 0; }
int SplitWideCellIntoPieces(FieldContext&) { return 0; }
int MergeAfterSingleReading(FieldContext&) { return 0; }
int DecideHanziCellDefault(FieldContext&) { return 0; }

int ReadLatinLookalikeAsHanzi(FieldContext&) { return 0; }

}  // namespace mirrit::travel
