/*
 * Fills the rule tables and runs a cell through whichever table the caller passes. The first
 * non-zero answer ends the walk, so an entry's place is its priority, and moving it changes which
 * rule gets a cell. All rules share one context by reference, so whatever a rule writes there
 * before answering 0 is seen by the rules after it.
 */
#include "recognition/travel/decision/field_chain.h"

#include "recognition/travel/decision/field_rules/field_rules.h"

namespace mirrit::travel {

// The sizes come from the header. An entry removed without lowering its count would leave a null
// rule at the end, which RunFieldRules would call.
const FieldRuleEntry kFragmentRules[kFragmentRuleCount] = {
    {.name = "PairedSymbolAndFlatStrokeRule", .rule = PairedSymbolAndFlatStrokeRule},
    {.name = "MergeEightOrSevenFragments", .rule = MergeEightOrSevenFragments},
    {.name = "MergeSixFragments", .rule = MergeSixFragments},
    {.name = "MergeFiveFragments", .rule = MergeFiveFragments},
    {.name = "MergeFourFragments", .rule = MergeFourFragments},
    {.name = "MergeThreeFragments", .rule = MergeThreeFragments},
    {.name = "MergeTwoFragments", .rule = MergeTwoFragments},
};

const FieldRuleEntry kHanziPathRules[kHanziPathRuleCount] = {
    {.name = "AcceptWellProportionedCell", .rule = AcceptWellProportionedCell},
    {.name = "ReadMergedOrSplitHanzi", .rule = ReadMergedOrSplitHanzi},
    {.name = "AcceptConfidentCell", .rule = AcceptConfidentCell},
    {.name = "SplitWideCellIntoLatin", .rule = SplitWideCellIntoLatin},
    {.name = "CutHanziInsideNextCell", .rule = CutHanziInsideNextCell},
    {.name = "CutHanziInsideThirdCell", .rule = CutHanziInsideThirdCell},
    {.name = "ChooseHanziSpan", .rule = ChooseHanziSpan},
    {.name = "SplitCellAtInkValleys", .rule = SplitCellAtInkValleys},
    {.name = "SplitWideCellIntoPieces", .rule = SplitWideCellIntoPieces},
    {.name = "MergeAfterSingleReading", .rule = MergeAfterSingleReading},
    {.name = "JoinSplitHanziParts", .rule = JoinSplitHanziParts},
    {.name = "DecideHanziCellDefault", .rule = DecideHanziCellDefault},
};

// The default entry must stay last, since it settles whatever the rules before it declined.
const FieldRuleEntry kLatinPathRules[kLatinPathRuleCount] = {
    {.name = "MergeSmallLatinCellWithNext", .rule = MergeSmallLatinCellWithNext},
    {.name = "ResolveConfusableLatinCell", .rule = ResolveConfusableLatinCell},
    {.name = "ResolveStrokeCell", .rule = ResolveStrokeCell},
    {.name = "ReadLatinLookalikeAsHanzi", .rule = ReadLatinLookalikeAsHanzi},
    {.name = "DecideLatinCellDefault", .rule = DecideLatinCellDefault},
};

int RunFieldRules(FieldContext& ctx, std::span<const FieldRuleEntry> entries) {
  for (const FieldRuleEntry& entry : entries) {
    if (const int answer = entry.rule(ctx)) return answer;
  }
  // Also the result for an empty table.
  return 0;
}

}  // namespace mirrit::travel
