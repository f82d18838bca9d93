// Rules of the field chain not built yet: each passes every cell on.
#include "recognition/travel/decision/field_rules/field_rules.h"

namespace mirrit::travel {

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
